// Page pictures kept in memory as they are shown: screen-sized RGB565 images made once per file
// and copied from on every later show, so a page switch costs a few frame copies instead of a
// decode. Entries are keyed by the staged path and the screen size, and checked on every use
// against the file's size, modification time and inode (one stat), so a restaged or edited
// picture is read again. The least recently used entries are dropped beyond a memory budget.
// Safe to call from any thread; an entry handed out stays valid while its holder keeps it.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "shared/image/ImageRecord.h"

struct ScreenPicture {
  ScreenPicture() = default;
  ScreenPicture(const ScreenPicture&) = delete;
  ScreenPicture& operator=(const ScreenPicture&) = delete;
  ~ScreenPicture() { ReleaseImage(&image); }
  // The picture on the screen (2 bytes per pixel, screen-sized); null for a picture of a depth
  // the screen does not show (palette BMP), which leaves the screen as it was.
  ImageRecord* image = nullptr;
  bool scaled = false;  // the file's picture has another size and was scaled to the screen
};

// The page picture at `path` for a width x height screen, read when it is not in memory (or its
// file changed): a picture of the screen's size straight into RGB565 (PictureFileToRgb565), one
// of another size decoded whole and scaled (DecodePagePicture, PutPictureOnScreenImage). Null
// when it cannot be read; the readers have written their console messages then.
std::shared_ptr<const ScreenPicture> LoadScreenPicture(const std::string& path, int width, int height);

// Drops every entry (a project reload: its pictures are staged anew).
void ClearScreenPictures();

constexpr size_t kScreenPictureBudget = size_t(64) << 20;
// Bytes of pixels kept at most (kScreenPictureBudget until set); entries beyond it are dropped,
// least recently used first. A picture larger than the budget is handed out but not kept.
void SetScreenPictureBudget(size_t bytes);

struct ScreenPictureCounts {
  size_t entries = 0;
  size_t bytes = 0;
  size_t reads = 0;  // pictures read from their files since start-up
};
ScreenPictureCounts ScreenPictureTally();
