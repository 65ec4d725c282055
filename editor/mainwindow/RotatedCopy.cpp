// The turned copy of a project: pixel movers, the turned image library and the copy folder.
#include "editor/mainwindow/RotatedCopy.h"

#include <cstring>

#include "editor/mainwindow/ExportPagePictures.h"
#include "platform/fs/Fs.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/PageExport.h"
#include "shared/image/PictureFiles.h"
#include "shared/image/PixelConvert.h"

namespace {

bool ValidAngle(int angle) { return angle == 90 || angle == 180 || angle == 270; }

// Whether width and height change places, which decides the size of the destination.
bool Turns(int angle) { return angle == 90 || angle == 270; }

// Whether the record's pixel block holds its rows.
bool Whole(const ImageRecord* r) {
  // The stride may exceed the pixel bytes, as rows can be padded, and the size is compared in 64
  // bits so the product cannot overflow. Five 3-byte pixels in a stride of 16 over 4 rows need 64
  // bytes.
  return r && r->cptr && r->width > 0 && r->height > 0 && r->nchannels >= 1 && r->nchannels <= 4 &&
         r->stride >= r->width * r->nchannels &&
         int64_t(r->size) >= int64_t(r->stride) * r->height;
}

bool RotateInto(ImageRecord* dst, const ImageRecord* src, int angle) {
  // All checks come before the first pixel is written, so a refused call leaves the destination
  // untouched. Source and destination must be separate blocks, because pixels written early would
  // otherwise be read again later.
  if (!Whole(dst) || !Whole(src) || dst->nchannels != src->nchannels || !ValidAngle(angle))
    return false;
  const int w = src->width, h = src->height;
  if (Turns(angle) ? (dst->width != h || dst->height != w) : (dst->width != w || dst->height != h))
    return false;
  const size_t unit = size_t(src->nchannels);
  for (int y = 0; y < h; ++y) {
    // Each row starts at its stride, which skips any padding; the destination offset below uses
    // its own stride, so the two may differ.
    const uint8_t* s = src->cptr + size_t(y) * size_t(src->stride);
    for (int x = 0; x < w; ++x, s += unit) {
      int dx, dy;
      // For a source 4 wide and 3 high, the pixel at (0,0) goes to (2,0) at 90 degrees, to (3,2)
      // at 180 and to (0,3) at 270.
      switch (angle) {
        case 90: dx = h - 1 - y; dy = x; break;
        case 180: dx = w - 1 - x; dy = h - 1 - y; break;
        default: dx = y; dy = w - 1 - x; break;
      }
      std::memcpy(dst->cptr + size_t(dy) * size_t(dst->stride) + size_t(dx) * unit, s, unit);
    }
  }
  return true;
}

ImageRecord* TurnedPicture(const ImageRecord* src, int angle) {
  if (!Whole(src) || src->nchannels != 3) return nullptr;
  // The caller owns the new record and must release it.
  ImageRecord* out = Turns(angle) ? CreatImage(src->height, src->width, 3)
                                  : CreatImage(src->width, src->height, 3);
  // The return below hands out whatever is left in the pointer, so this relies on ReleaseImage
  // resetting it to null.
  if (out && !RotateInto(out, src, angle)) ReleaseImage(&out);
  return out;
}

std::string NoSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// One JPEG page picture turned into `destination`; false when it cannot be read or written.
bool RotateJpegPicture(const std::string& source, const std::string& destination, int angle) {
  Bitmap bmp;
  if (!LoadBitmapFile(source, &bmp)) return false;
  ImageRecord* rec = nullptr;
  // Three channels are asked for because TurnedPicture accepts nothing else.
  BitmapToImage(&rec, bmp, 3);
  if (!rec) return false;
  ImageRecord* turned = TurnedPicture(rec, angle);
  // Each record is released as soon as the next form exists and before the result is tested, so
  // the early returns leak nothing.
  ReleaseImage(&rec);
  if (!turned) return false;
  const Bitmap out = ImageRecordToPicture(*turned);
  ReleaseImage(&turned);
  std::vector<uint8_t> jpeg;
  // The steps stop at the first failure, so nothing is written unless the encoding succeeded.
  return !out.Empty() && EncodeJpeg(out, 100, &jpeg) && plat::WriteFile(destination, jpeg);
}

}  // namespace

bool RotateLibraryEntry90(ImageRecord* dst, const ImageRecord* src) {
  return RotateInto(dst, src, 90);
}
bool RotateLibraryEntry180(ImageRecord* dst, const ImageRecord* src) {
  return RotateInto(dst, src, 180);
}
bool RotateLibraryEntry270(ImageRecord* dst, const ImageRecord* src) {
  return RotateInto(dst, src, 270);
}

ImageRecord* RotatePicture90(const ImageRecord* src) { return TurnedPicture(src, 90); }
ImageRecord* RotatePicture180(const ImageRecord* src) { return TurnedPicture(src, 180); }
ImageRecord* RotatePicture270(const ImageRecord* src) { return TurnedPicture(src, 270); }

Bitmap ImageRecordToPicture(const ImageRecord& rec) {
  // Any other record gives an empty bitmap, which RotateJpegPicture tests for.
  if (!Whole(&rec) || rec.nchannels != 3) return Bitmap{};
  Bitmap bmp = MakeBitmap(rec.width, rec.height, 24);
  // Copied row by row because the record and the bitmap may pad their rows differently.
  for (int y = 0; y < rec.height; ++y)
    std::memcpy(bmp.Row(y), rec.cptr + size_t(y) * size_t(rec.stride), size_t(rec.width) * 3);
  return bmp;
}

bool RotateLibraryBytes(const uint8_t* file, size_t size, int angle, std::vector<uint8_t>* out) {
  if (!out) return false;
  // Cleared up front and filled only after the last entry, so every later failure leaves it empty.
  out->clear();
  if (!file || !ValidAngle(angle)) return false;
  LibraryIndex index;
  // A file shorter than the head is passed with its own length, so the parser is not told of bytes
  // beyond the buffer.
  const size_t head = size < size_t(kLibraryHeadBytes) ? size : size_t(kLibraryHeadBytes);
  if (!ParseLibraryIndex(file, head, size, LibraryFormat::kIlib, &index)) return false;
  // Every entry the head counts must be listed in the head and lie whole in the file: a turned
  // library with an entry left out would shift the entry numbers the controls refer to.
  if (index.storedCount != uint32_t(index.count)) return false;
  ImageLibraryWriter writer;
  // Entries are turned one at a time and in order, with both records released before the next, so
  // memory holds one pair besides the growing output.
  for (int k = 0; k < index.count; ++k) {
    ImageRecord* src = LibraryEntryFromBytes(index, k, file, size);
    if (!src) return false;
    ImageRecord* dst = Turns(angle) ? CreatImagePacked(src->height, src->width, src->nchannels)
                                    : CreatImagePacked(src->width, src->height, src->nchannels);
    bool ok = dst != nullptr;
    if (ok) {
      // RotateInto moves only pixels, so kind and key have to be carried over here.
      dst->kind = src->kind;
      dst->key = src->key;
      ok = RotateInto(dst, src, angle) && writer.Add(*dst);
    }
    // Both records are released before the result is looked at, so a failed entry does not leak
    // them.
    ReleaseImage(&dst);
    ReleaseImage(&src);
    if (!ok) return false;
  }
  *out = writer.Bytes();
  return true;
}

bool RotateImageLibrary(const std::string& source, const std::string& destination, int angle) {
  std::vector<uint8_t> file, turned;
  if (!plat::ReadFile(source, file)) return false;
  if (!RotateLibraryBytes(file.data(), file.size(), angle, &turned)) return false;
  // The source bytes are no longer needed; clear alone would keep the capacity, so shrink_to_fit
  // asks for it to be given back before the write.
  file.clear();
  file.shrink_to_fit();
  return plat::WriteFile(destination, turned);
}

bool WriteRotatedProject(const std::string& settingsFolder, int angle) {
  const std::string settings = plat::EnsureSlash(settingsFolder);
  // The trailing slash has to go first so that FolderOf yields the parent: "/p/Tarn_Set/" with
  // angle 90 leads to "/p/Rotate_90/".
  const std::string project = plat::FolderOf(NoSlash(settings));
  const std::string copy = project + "Rotate_" + std::to_string(angle) + "/";
  // An earlier copy is deleted whole, so files since removed from the project do not linger in the
  // new one.
  if (plat::FolderExists(copy)) DeleteFolderTree(copy);
  if (!plat::CreateFolder(copy)) return false;
  const std::string set = copy + "Tarn_Set/";
  plat::CreateFolder(set);
  CopyFolderFiles(settings, set);
  // Made empty; the picture loop below fills it with turned JPEG files.
  plat::CreateFolder(set + "Tarn_Pic");
  for (const char* folder : {"Tarn_Res", "Tarn_Mp3", "Tarn_User"}) {
    // A project need not have all three folders; a missing one is skipped.
    if (!plat::FolderExists(settings + folder)) continue;
    plat::CreateFolder(set + folder);
    CopyFolderFiles(settings + folder, set + folder);
  }
  if (!ValidAngle(angle)) return false;

  // A page picture that cannot be read is left out of the copy.
  const std::string pictures = settings + "Tarn_Pic/";
  for (const std::string& name : plat::ListFolder(pictures, "*.jpg"))
    RotateJpegPicture(pictures + name, set + "Tarn_Pic/" + name, angle);
  // A library that cannot be turned keeps its plain copy.
  const std::string resources = settings + "Tarn_Res/";
  // Has to run after the plain copies above, which would otherwise overwrite the turned libraries
  // with unturned ones.
  for (const std::string& name : plat::ListFolder(resources, "*.ilib"))
    RotateImageLibrary(resources + name, set + "Tarn_Res/" + name, angle);
  // Pictures and libraries that could not be turned do not change the result.
  return true;
}
