// Building blocks of the save, the save-as and the emulator staging: picture names, folder copies
// and the page picture export.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMainForm;
namespace plat {
class SaveFile;
class SyncGroup;
}

// The file name of `path`, trimmed of blanks and control characters at both ends, without its last
// four characters (a shorter name keeps its text), followed by ".bmp" / ".jpg".
std::string PictureNameAsBmp(const std::string& path);
std::string PictureNameAsJpg(const std::string& path);

// Deletes every file of the folder and of its sub-folders; the folders stay.
void DeleteFolderTree(const std::string& folder);
// Copies every file of `source` (hidden files and sub-folders are skipped) to the same name in
// `destination`, replacing existing files. Stops at the first file that cannot be copied and
// gives false with its name in *failed.
bool CopyFolderFiles(const std::string& source, const std::string& destination,
                     std::string* failed = nullptr);
// Puts the finished folder `work` in the place of `target` (any spelling of its name): the old
// folder is moved aside, `work` renamed, and the old one deleted. False, with `target` as it was,
// when the folders could not be moved.
bool ReplaceFolder(const std::string& work, const std::string& target);

// One page picture written into `file` in the image format (0 24-bit BMP, 1 JPEG, 2 RGB565 BMP)
// at width x height; format 1 copies a source whose extension is exactly ".jpg" unchanged.
// `file` must not exist yet (it is new in the save's work folder). False with the reason in
// *error, and *unreadable (may be null) true when it was the source that could not be read.
// `buffer` holds the file's bytes; a worker passes the same one for every page. With `synced` the
// file is synced with the group's others (plat::SyncGroup), else before returning.
bool ExportPagePicture(const std::string& source, const std::string& file, int format, int width,
                       int height, std::string* error, std::vector<uint8_t>* buffer,
                       plat::SyncGroup* synced = nullptr, bool* unreadable = nullptr);

// Exported names of the pages' sources: the format's name of each source, made unique where two
// different sources would share one (a suffix "_1", "_2" ... before the extension; names are
// compared without regard to ASCII case). Pages with the same source share their name.
std::vector<std::string> ExportNames(const std::vector<std::string>& sources, int format);

// The record model rebuilt from the pages (SyncProjectRecords, with the control name counter)
// and written to `path`, then freed again; false, with its message shown, when not written.
// sliderListFolder, when not empty: the slider resource list is written first into that settings
// folder (SaveSliderResList), and the project file only when that succeeded.
// made: the project file written already from the same records and synced (not committed); it is
// put in place as the one written here would be. madeList, with made: the slider list made in
// the same way (MakeSliderResList), put in place in the list's stead.
bool WriteProjectRecords(TMainForm* form, const std::string& path, const std::string& sliderListFolder = {},
                         plat::SaveFile* made = nullptr, plat::SaveFile* madeList = nullptr);

// How many pictures are made at once: at most one per job and per core, and no more than a fixed
// memory budget holds at this screen size (at least one).
size_t ExportWorkerCount(size_t jobs, int width, int height, unsigned cores);
