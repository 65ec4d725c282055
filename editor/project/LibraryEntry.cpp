/*
 * Reads one library entry from disk and turns it into an RGBA picture. LibraryEntryToPicture picks
 * the format by file ending, reads the record, has ImageRecordToPicture convert it and then
 * releases it.
 */
#include "editor/project/LibraryEntry.h"

#include <cstdio>

#include "platform/fs/Fs.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/PixelConvert.h"

namespace {

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

std::unique_ptr<TPicture> LibraryEntryToPicture(const std::string& path, int entry) {
  if (entry == -1) return nullptr;
  // Opened only to tell an unreadable file (null) from an unusable entry (empty picture);
  // MyImageResize tests for that null.
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return nullptr;
  std::fclose(f);
  auto picture = std::make_unique<TPicture>();
  LibraryFormat format;
  if (EndsWith(path, ".ilib")) format = LibraryFormat::kIlib;
  else if (EndsWith(path, ".ico") || EndsWith(path, ".ICO")) format = LibraryFormat::kIco;
  else return picture;
  ImageRecord* rec = ReadLibraryEntry(path, format, entry);
  if (!rec) return picture;
  // Only icon files count as icon slots; .ilib records take the ShowImageRecord route.
  picture = ImageRecordToPicture(rec, format == LibraryFormat::kIco);
  // Released only after the conversion, which reads the record.
  ReleaseImage(&rec);
  return picture;
}

std::unique_ptr<TPicture> ImageRecordToPicture(const ImageRecord* rec, bool iconSlot) {
  auto picture = std::make_unique<TPicture>();
  if (!rec) return picture;
  Bitmap bmp = iconSlot ? Rgb565BEToBitmap(rec) : ShownPictureToBitmap(ShowImageRecord(rec));
  if (bmp.Empty()) return picture;
  const std::vector<uint8_t> rgba = BitmapToRgba(bmp);
  picture->SetRgba(bmp.width, bmp.height, rgba.data());
  return picture;
}
