// The turned copy of a project for a screen mounted turned by 90, 180 or 270 degrees (clockwise):
// a folder "Rotate_<angle>" beside Tarn_Set holding the settings folder with its JPEG page
// pictures and its image libraries turned; everything else is copied unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/image/ImageRecord.h"
#include "shared/image/Picture.h"

// Moves the pixels of `src` (1 to 4 bytes per pixel, moved as units of that size) into `dst`,
// which is already made at the turned size with the same bytes per pixel. False when the two do
// not fit each other (then `dst` is untouched).
bool RotateLibraryEntry90(ImageRecord* dst, const ImageRecord* src);
bool RotateLibraryEntry180(ImageRecord* dst, const ImageRecord* src);
bool RotateLibraryEntry270(ImageRecord* dst, const ImageRecord* src);

// A new 3-byte record (rows padded to whole words) of a 3-byte picture turned; null when `src`
// is not a 3-byte record or memory runs out.
ImageRecord* RotatePicture90(const ImageRecord* src);
ImageRecord* RotatePicture180(const ImageRecord* src);
ImageRecord* RotatePicture270(const ImageRecord* src);

// A 24-bit bitmap of a 3-byte record's size and pixels.
Bitmap ImageRecordToPicture(const ImageRecord& rec);

// The turned form of a whole .ilib library held in `file`: the same entries in the same order,
// each turned with its kind, bytes per pixel and key colour, rows packed. False, `out` empty,
// when any entry the head lists is not whole in the file or the angle is not 90, 180 or 270.
bool RotateLibraryBytes(const uint8_t* file, size_t size, int angle, std::vector<uint8_t>* out);
// Turns the library file `source` into `destination` (replaced only once the turned library is
// written whole). False, `destination` untouched, when the source cannot be read or turned.
bool RotateImageLibrary(const std::string& source, const std::string& destination, int angle);

// Rebuilds the copy for the settings folder (ending in "Tarn_Set/") in its parent folder. An
// angle other than 90, 180 or 270 stops after the plain copies. False when the copy folder could
// not be made or the angle is not one of the three.
bool WriteRotatedProject(const std::string& settingsFolder, int angle);
