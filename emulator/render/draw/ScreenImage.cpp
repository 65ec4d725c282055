/*
 * Composes the emulated screen in a 16-bit render image: pictures, icons and page cuts are drawn
 * there, and region messages announce which rectangles changed. The copy functions then bring the
 * render image to the window, straight into the window's own image when the sizes match, otherwise
 * into a frame kept in memory. Erasing takes pixels from a background, which is either private
 * storage or a shared picture that is copied before the first write. Dragging between pages uses a
 * buffer three screens wide, from which one screen is cut at a chosen column. CreateScreenImages
 * has to succeed before anything can be drawn.
 */
#include "emulator/render/draw/ScreenImage.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emulator/state/EmuSettings.h"
#include "emulator/state/EventQueue.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/PictureFile.h"
#include "emulator/render/draw/ScreenPictures.h"
#include "platform/window/EmuWindow.h"
#include "shared/image/RowConvert.h"

ImageRecord* g_ScreenImage = nullptr;
// An alias, not an owner: it points at g_ownBack or at the image inside g_sharedBack, so it has to
// be reassigned whenever either changes and must not be released through this pointer.
const ImageRecord* g_PageBackImage = nullptr;
// The frame in memory. Its pixels can be stale while g_frameBehind is set, so read it through
// WindowFrame().
ImageRecord* g_WindowImage = nullptr;
// Three screens side by side: slot 0 starts at column 0, slot 1 (the current render) at one screen
// width, slot 2 at two.
ImageRecord* g_WindowBuffer = nullptr;
// Also the source of ScreenWidth() and ScreenHeight(). Its pixel pointer aliases g_ScreenImage, so
// the two are set and cleared together.
ScreenDescriptor g_ScreenDesc{};

namespace {

ImageRecord* g_ownBack = nullptr;                   // the background's own pixels
// While a window of the frame's size is open the render image goes into the window's image
// straight, so a frame copy is saved on every update, and the frame falls behind what the window
// shows; WindowFrame() brings it up to date for the few that read it.
bool g_frameBehind = false;
std::shared_ptr<const ScreenPicture> g_sharedBack;  // the picture it shows while it shares one
// Pictures that belong in the window buffer's slots, copied in when the buffer is next read: the
// swipe neighbours of a page are only looked at once it is dragged.
std::shared_ptr<const ScreenPicture> g_slotDue[3];

void ForgetDueSlots() {
  for (auto& due : g_slotDue) due.reset();
}

// The window buffer may be wider than an image record made by CreatImage may be, so it is made
// here: 3 x width by height, 2 bytes per pixel.
ImageRecord* MakeWindowBuffer(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  auto* rec = static_cast<ImageRecord*>(std::calloc(1, sizeof(ImageRecord)));
  if (rec == nullptr) return nullptr;
  rec->kind = kImageRgb565;
  rec->width = width * 3;
  rec->height = height;
  rec->nchannels = 2;
  // Three screens of 2-byte pixels make 6 bytes per column of one screen, rounded up to a multiple
  // of 4: a width of 101 gives 606 bytes and a stride of 608.
  rec->stride = (width * 6 + 3) & ~3;
  rec->size = rec->stride * height;
  // Zeroed memory makes a slot that was not filled yet show black instead of leftover bytes.
  rec->cptr = static_cast<uint8_t*>(std::calloc(size_t(rec->stride), size_t(height)));
  if (rec->cptr == nullptr) {
    std::free(rec);
    return nullptr;
  }
  return rec;
}

// Counterpart of MakeWindowBuffer: record and pixels both came from calloc, so they go back
// through free and not through ReleaseImage. The holder ends up null, so a second call does
// nothing.
void FreeRecord(ImageRecord** holder) {
  if (*holder == nullptr) return;
  std::free((*holder)->cptr);
  (*holder)->cptr = nullptr;
  std::free(*holder);
  *holder = nullptr;
}

void FreeAll() {
  g_frameBehind = false;
  ReleaseImage(&g_WindowImage);
  g_sharedBack.reset();
  ForgetDueSlots();
  // Cleared along with both things it can point at, so that no dangling background pointer
  // survives.
  g_PageBackImage = nullptr;
  ReleaseImage(&g_ownBack);
  FreeRecord(&g_WindowBuffer);
  ReleaseImage(&g_ScreenImage);
  g_ScreenDesc = ScreenDescriptor{};
}

// The images of this size again: the ones there are zeroed (the background back on its own
// pixels), so that a start-up after another costs no new allocation.
bool ZeroAll(int width, int height) {
  // Reuse needs exactly the same width and height; on a mismatch nothing has been touched yet and
  // MakeAll builds everything anew.
  if (g_ScreenImage == nullptr || g_ScreenDesc.width != width || g_ScreenDesc.height != height) return false;
  g_sharedBack.reset();
  ForgetDueSlots();
  // The alias has to leave the shared picture here, since the reference that kept it alive was
  // just dropped.
  g_PageBackImage = g_ownBack;
  for (ImageRecord* image : {g_WindowImage, g_ownBack, g_WindowBuffer, g_ScreenImage})
    std::memset(image->cptr, 0, size_t(image->size));
  return true;
}

// Returns 1 with the whole set of images ready, or 0 with none of them left allocated.
int MakeAll(int width, int height) {
  if (ZeroAll(width, height)) return 1;
  FreeAll();
  g_WindowImage = CreatImage(width, height, 2);
  g_ownBack = g_WindowImage ? CreatImage(width, height, 2) : nullptr;
  g_PageBackImage = g_ownBack;
  // The window buffer takes its size from g_WindowImage, which therefore has to exist by now.
  if (g_ownBack) InitWindowBuffer();
  // Each allocation is tried only if the one before it worked and the render image comes last, so
  // the single null test below catches a failure anywhere in the chain.
  g_ScreenImage = g_WindowBuffer ? CreatImage(width, height, 2) : nullptr;
  if (g_ScreenImage == nullptr) {
    FreeAll();
    return 0;
  }
  g_ScreenDesc = {width, height, 16, g_ScreenImage->size, g_ScreenImage->stride, 2, g_ScreenImage->cptr};
  return 1;
}

// The rectangles one region update hands to the window apart; more take the whole frame.
constexpr int kMostRegionRects = 16;

inline uint8_t* Row(ImageRecord* img, int y) { return img->cptr + size_t(y) * size_t(img->stride); }

// The window takes the frame only when it has the frame's size (none has without a window).
bool WindowTakesFrame() {
  // Both copy routes depend on this test: a window of another size cannot take these rows
  // unscaled, so the frame then stays in memory.
  return g_WindowImage != nullptr && EmuWindowWidth() == g_WindowImage->width &&
         EmuWindowHeight() == g_WindowImage->height;
}

void HandToWindow() {
  if (!WindowTakesFrame()) return;
  EmuWindowCopyIn(g_WindowImage->cptr, size_t(g_WindowImage->stride));
  g_frameBehind = false;
}

}  // namespace

int ScreenSizeUsable(int width, int height) {
  return width >= 1 && height >= 1 && width <= kMaxScreenSide && height <= kMaxScreenSide;
}

// An unusable size and a failed allocation both lead to the fallback size, so callers should read
// the real size from ScreenWidth() and ScreenHeight() afterwards. The result is 0 only when the
// fallback cannot be allocated either.
int CreateScreenImages(int width, int height) {
  if (ScreenSizeUsable(width, height) && MakeAll(width, height)) return 1;
  ConsolePrintf("screen size %d x %d cannot be used, using %d x %d\n", width, height, kFallbackScreenWidth,
              kFallbackScreenHeight);
  return MakeAll(kFallbackScreenWidth, kFallbackScreenHeight);
}

int ScreenWidth() { return g_ScreenDesc.width; }
int ScreenHeight() { return g_ScreenDesc.height; }

namespace {
// Stride and pixel size have to match as well as width and height, because a shared picture stands
// in for g_ownBack wherever the background is read.
bool SameForm(const ImageRecord* a, const ImageRecord* b) {
  return a != nullptr && b != nullptr && a->cptr != nullptr && b->cptr != nullptr && a->width == b->width &&
         a->height == b->height && a->nchannels == b->nchannels && a->stride == b->stride;
}
}  // namespace

// Sets the background after a page is shown. A picture of matching form is shared without copying
// a pixel; with null or another form, the present render image is copied into the private
// background instead.
void SetPageBackImage(std::shared_ptr<const ScreenPicture> shown) {
  if (g_ownBack == nullptr) return;
  if (shown != nullptr && SameForm(shown->image, g_ownBack)) {
    g_sharedBack = std::move(shown);
    // Read through g_sharedBack because the parameter has been moved from and is empty now.
    g_PageBackImage = g_sharedBack->image;
    return;
  }
  g_sharedBack.reset();
  g_PageBackImage = g_ownBack;
  if (g_ScreenImage != nullptr) CopyWholeImage(g_ownBack, g_ScreenImage);
}

// Copy on write: a shared picture may be in use elsewhere, so its pixels are first copied into the
// private background, which then becomes the current one. Anything that changes the background has
// to get its pointer here.
ImageRecord* WritablePageBackImage() {
  if (g_sharedBack != nullptr) {
    CopyWholeImage(g_ownBack, g_sharedBack->image);
    g_sharedBack.reset();
    g_PageBackImage = g_ownBack;
  }
  return g_ownBack;
}

namespace {
// Counted per thread, so holds can nest and a hold on one thread does not silence updates posted
// by another.
thread_local int t_regionHolds = 0;
}

RegionUpdateHold::RegionUpdateHold() { ++t_regionHolds; }
RegionUpdateHold::~RegionUpdateHold() { --t_regionHolds; }

// Packs two corners into the two message values, x in the low and y in the high 16 bits; right and
// bottom are exclusive. For x 10, y 20, w 100, h 50 the values are 10 | 20 << 16 = 1310730 and 110
// | 70 << 16 = 4587630. The mask keeps a negative or large x from spilling into the y half.
void PostRegionUpdate(int x, int y, int w, int h) {
  if (t_regionHolds > 0) return;
  const unsigned x1 = unsigned(x + w), y1 = unsigned(y + h);
  PostEBMessage(nullptr, EB_REGION, int((unsigned(x) & 0xFFFF) | (unsigned(y) << 16)),
                int((x1 & 0xFFFF) | (y1 << 16)));
}

void CopyScreenToWindow() {
  if (g_ScreenImage == nullptr || g_WindowImage == nullptr) return;
  if (WindowTakesFrame()) {
    EmuWindowCopyIn(g_ScreenImage->cptr, size_t(g_ScreenImage->stride));
    g_frameBehind = true;
    return;
  }
  // One block copy is enough because MakeAll creates both images with the same size and pixel
  // format, hence the same stride.
  std::memcpy(g_WindowImage->cptr, g_ScreenImage->cptr, size_t(g_ScreenImage->size));
}

// Reads the picture back from the window when direct copies have bypassed the frame. The pointer
// returned is the shared g_WindowImage itself, so the caller must not free it.
const ImageRecord* WindowFrame() {
  if (g_frameBehind && g_WindowImage != nullptr) {
    g_frameBehind = false;
    // A window closed since shows nothing more; the render image is then the nearest frame.
    if (!WindowTakesFrame() || !EmuWindowReadImage(g_WindowImage->cptr, size_t(g_WindowImage->stride)))
      if (g_ScreenImage != nullptr) CopyWholeImage(g_WindowImage, g_ScreenImage);
  }
  return g_WindowImage;
}

// Copies only the listed rectangles, falling back to the whole frame where a list is absent, too
// long or covers the screen anyway. Right and bottom edges are clipped to the screen; rectangles
// left empty by that are skipped.
void CopyScreenRegionsToWindow(const RegionRect* regions) {
  if (g_ScreenImage == nullptr || g_WindowImage == nullptr) return;
  const int width = g_ScreenImage->width, height = g_ScreenImage->height;
  EmuWindowRect rects[kMostRegionRects];
  int count = 0;
  for (const RegionRect* r = regions; r != nullptr; r = r->next) {
    const int x0 = r->rc.left, y0 = r->rc.top;
    const int x1 = std::min<int>(r->rc.right, width), y1 = std::min<int>(r->rc.bottom, height);
    if (x1 <= x0 || y1 <= y0) continue;
    // With kMostRegionRects at 16, the seventeenth non-empty rectangle ends the collecting.
    // Nothing has been copied up to here, so the whole-frame copy replaces the list completely.
    if (count == kMostRegionRects || (x1 - x0 == width && y1 - y0 == height)) return CopyScreenToWindow();
    rects[count++] = EmuWindowRect{x0, y0, x1 - x0, y1 - y0};
  }
  // No list at all means the whole frame, whereas a list with nothing but empty rectangles copies
  // nothing.
  if (regions == nullptr) return CopyScreenToWindow();
  if (WindowTakesFrame()) {
    if (count == 0) return;
    EmuWindowCopyInRects(g_ScreenImage->cptr, size_t(g_ScreenImage->stride), rects, count);
    g_frameBehind = true;
    return;
  }
  for (int i = 0; i < count; ++i) {
    const EmuWindowRect& r = rects[i];
    for (int y = r.y; y < r.y + r.height; ++y)
      std::memcpy(Row(g_WindowImage, y) + size_t(r.x) * 2, Row(g_ScreenImage, y) + size_t(r.x) * 2,
                  size_t(r.width) * 2);
  }
}

namespace {

// Clipping can leave nothing drawn, and then no message is posted.
void PostDrawn(const RectU16& r) {
  if (r.right > r.left && r.bottom > r.top) PostRegionUpdate(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The first n columns of an image with alpha (3 or 4 bytes per pixel), blended; the rectangle drawn.
RectU16 BlendColumns(const ImageRecord* image, int bytesPerPixel, int x, int y, int n) {
  // An image of another pixel size draws nothing and yields an empty rectangle, which PostDrawn
  // ignores.
  if (image == nullptr || g_ScreenImage == nullptr || image->nchannels != bytesPerPixel || n <= 0)
    return RectU16{0, 0, 0, 0};
  return BlitImageRect(g_ScreenImage, x, y, image, 0, 0, std::min(n, int(image->width)), image->height, 0);
}

}  // namespace

// The drawn rectangle is dropped here and in the two blend functions below, so unlike
// DrawImageToScreen they post no region update of their own.
void BlendAlpha565ToScreen(const ImageRecord* image, int x, int y) {
  if (image != nullptr) BlendColumns(image, 3, x, y, image->width);
}

void BlendAlpha565ColsToScreen(const ImageRecord* image, int x, int y, int n) { BlendColumns(image, 3, x, y, n); }

void BlendBgraToScreen(const ImageRecord* image, int x, int y) {
  if (image != nullptr) BlendColumns(image, 4, x, y, image->width);
}

void DrawImageToScreen(const ImageRecord* image, int opaque, int x, int y, int rightAligned) {
  if (image == nullptr || g_ScreenImage == nullptr) return;
  // For right alignment x names the edge just past the image: x 200 with a width of 40 starts
  // drawing at 160.
  if (rightAligned) x -= image->width;
  PostDrawn(BlitImageRect(g_ScreenImage, x, y, image, 0, 0, image->width, image->height, opaque));
}

// The opaque flag only chooses this path: key pixels of a colour-key bar stay see-through.
void DrawImageTailToScreen(const ImageRecord* image, int, int x, int y, int n, int, int rightAligned) {
  if (image == nullptr || g_ScreenImage == nullptr) return;
  if (rightAligned) x -= image->width;
  n = std::min(n, int(image->width));
  if (n <= 0) return;
  RectU16 drawn{0, 0, 0, 0};
  if (image->nchannels == 2) {
    // Source columns are counted from the right end: for a width of 100 and n 30, columns 70 to 99
    // land at x onwards.
    drawn = BlitImageRect(g_ScreenImage, x, y, image, image->width - n, 0, n, image->height, 0);
  } else {
    drawn = BlendColumns(image, image->nchannels, x, y, n);
  }
  PostDrawn(drawn);
}

// Reports the icon's size even to callers that only measure, with 0 x 0 for a missing icon; w and
// h may be null. The image is handed back through FreeIconImage once drawn.
void DrawIcon(int library, int icon, int opaque, int x, int y, int* w, int* h, int rightAligned) {
  ImageRecord* image = GetIconImage(library, icon);
  if (w) *w = image ? image->width : 0;
  if (h) *h = image ? image->height : 0;
  if (image == nullptr) return;
  DrawImageToScreen(image, opaque, x, y, rightAligned);
  FreeIconImage(image);
}

// Erases by copying the background from the same position. It posts no update, which leaves that
// to the caller.
void RestoreBackgroundRect(int x, int y, int w, int h) {
  if (g_ScreenImage == nullptr) return;
  CopyImageRect(g_ScreenImage, x, y, g_PageBackImage, x, y, w, h);
}

// Frees the pictures but not the cache object, which can be used again: page -1 marks a slot as
// empty.
void ReleasePagePictureCache(PagePictureCache* cache) {
  if (cache == nullptr) return;
  for (int k = 0; k < PagePictureCache::kSlots; ++k) {
    FreeDecodedPicture(cache->picture[k]);
    cache->picture[k] = nullptr;
    cache->page[k] = -1;
  }
}

namespace {
// The page's decoded JPEG from the cache, decoding it into the oldest slot when it is not there.
DecodedPicture* CachedJpeg(PagePictureCache* cache, int page, const std::string& path) {
  // Slots are matched by page number, not by path, so a cache has to be released if a page gets
  // another picture. What is returned still belongs to the cache and stays valid only until its
  // slot is reused.
  for (int k = 0; k < PagePictureCache::kSlots; ++k)
    if (cache->page[k] == page && cache->picture[k] != nullptr) return cache->picture[k];
  DecodedPicture* pic = JpegLoadToImage(path.c_str());
  if (pic == nullptr) return nullptr;
  const int slot = cache->next;
  // Advanced only after a successful decode, so a failed one evicts nothing. Replacement follows
  // loading order; a hit does not make a picture younger.
  cache->next = (cache->next + 1) % PagePictureCache::kSlots;
  FreeDecodedPicture(cache->picture[slot]);
  cache->picture[slot] = pic;
  cache->page[slot] = page;
  return pic;
}
}  // namespace

// Draws a rectangle of a page's picture at (dx, dy) by one of three routes: from the screen copy
// in memory, from a BMP file by rectangle, or from a fully decoded JPEG. JPEG cuts also go into
// the background and update the whole screen, while BMP cuts touch only the render image and their
// own rectangle.
void DrawPagePictureRect(int page, int dx, int dy, int sx, int sy, int w, int h, PagePictureCache* cache) {
  const EmuPage* p = EmuGetPage(page);
  if (p == nullptr || p->picturePath.empty() || g_ScreenImage == nullptr) return;
  const int width = ScreenWidth(), height = ScreenHeight();
  if (sx < 0 || sy < 0 || dx < 0 || dy < 0) return;
  // The size is limited at the source and then at the destination. On a screen 800 wide, sx 700
  // and dx 750 reduce a w of 200 first to 100 and then to 50.
  w = std::min(w, width - sx);
  h = std::min(h, height - sy);
  w = std::min(w, width - dx);
  h = std::min(h, height - dy);
  if (w <= 0 || h <= 0) return;
  const bool bmp = IsBmpPicturePath(p->picturePath);
  // A picture of the screen's size is cut from its screen copy in memory (the same pixels).
  const std::shared_ptr<const ScreenPicture> shown = LoadScreenPicture(p->picturePath, width, height);
  if (shown == nullptr) return;  // unreadable (the readers said why)
  // Source coordinates count pixels of the picture file, so a scaled copy cannot serve them and
  // the file is read below instead.
  if (shown->image != nullptr && !shown->scaled) {
    CopyImageRect(g_ScreenImage, dx, dy, shown->image, sx, sy, w, h);
    if (bmp) {
      PostRegionUpdate(dx, dy, w, h);
    } else {
      // A cut of the shared picture at its own place is already in the background.
      if (shown != g_sharedBack || dx != sx || dy != sy)
        CopyImageRect(WritablePageBackImage(), dx, dy, shown->image, sx, sy, w, h);
      PostRegionUpdate(0, 0, width, height);
    }
    return;
  }
  if (bmp) {
    ImageRecord* part = BMPLoadFromFile(p->picturePath.c_str(), sx, sy, w, h);
    if (part == nullptr) return;
    const int bpp = part->nchannels;
    for (int i = 0; i < h; ++i) {
      const uint8_t* s = part->cptr + size_t(i) * size_t(part->stride);
      uint8_t* d = Row(g_ScreenImage, dy + i) + size_t(dx) * 2;
      if (bpp == 3 || bpp == 4) {
        RowToRgb565(bpp == 3 ? RowPixels::kBgr24 : RowPixels::kBgrx32, Rgb565Bytes::kLowFirst, s, d, w);
      } else if (bpp == 2) {
        std::memcpy(d, s, size_t(w) * 2);
      }
    }
    ReleaseImage(&part);
    PostRegionUpdate(dx, dy, w, h);
    return;
  }
  DecodedPicture* pic =
      cache != nullptr ? CachedJpeg(cache, page, p->picturePath) : JpegLoadToImage(p->picturePath.c_str());
  if (pic == nullptr) return;
  w = std::min(w, pic->width - sx);
  h = std::min(h, pic->height - sy);
  // Fetched before the loop so that a shared picture is detached first. Each converted row then
  // goes to both images, and a later RestoreBackgroundRect brings this cut back instead of erasing
  // it.
  ImageRecord* back = WritablePageBackImage();
  for (int i = 0; i < h; ++i) {
    const uint8_t* s = pic->pixels + size_t(sy + i) * size_t(pic->stride) + size_t(sx) * 3;
    uint8_t* d = Row(g_ScreenImage, dy + i) + size_t(dx) * 2;
    RowToRgb565(RowPixels::kBgr24, Rgb565Bytes::kLowFirst, s, d, w);
    if (back != nullptr) std::memcpy(Row(back, dy + i) + size_t(dx) * 2, d, size_t(w) * 2);
  }
  // With a cache the picture belongs to its slot and freeing it here would leave a dangling entry.
  if (cache == nullptr) FreeDecodedPicture(pic);
  PostRegionUpdate(0, 0, width, height);
}

// Takes its pixels from the page's picture, not from the background image: rect is the source
// place, and (dx, dy) shifts only the destination. No cache is passed, so a JPEG that memory
// cannot serve is decoded on every call.
void RestoreRectFromBack(const RectU16* rect, int dx, int dy, int page) {
  if (rect == nullptr) return;
  const int w = RectWidth(rect), h = RectHeight(rect);
  DrawPagePictureRect(page, dx + rect->left, dy + rect->top, rect->left, rect->top, w, h);
  PostRegionUpdate(rect->left, rect->top, w, h);
}

// Replaces the buffer by a zeroed one of three times the frame's width. Pictures still due are
// forgotten too, and the result is 0 when there is no frame to take the size from.
int InitWindowBuffer() {
  if (g_WindowBuffer != nullptr) {
    std::free(g_WindowBuffer->cptr);
    std::free(g_WindowBuffer);
    g_WindowBuffer = nullptr;
  }
  ForgetDueSlots();
  if (g_WindowImage == nullptr) return 0;
  g_WindowBuffer = MakeWindowBuffer(g_WindowImage->width, g_WindowImage->height);
  return g_WindowBuffer != nullptr;
}

void CopyRenderToWindowBuffer() {
  if (g_ScreenImage == nullptr || g_WindowBuffer == nullptr) return;
  // A picture still due for the middle slot would otherwise overwrite this copy at the next fill.
  g_slotDue[1].reset();
  CopyImageRect(g_WindowBuffer, ScreenWidth(), 0, g_ScreenImage, 0, 0, ScreenWidth(), ScreenHeight());
}

// Accepts 2-byte pixels only. Wider images are cut to one screen width, since the excess columns
// would run into the next slot.
void CopyImageToWindowSlot(const ImageRecord* image, int slot) {
  if (image == nullptr || g_WindowBuffer == nullptr || slot < 0 || slot > 2 || image->nchannels != 2) return;
  g_slotDue[slot].reset();
  CopyImageRect(g_WindowBuffer, slot * ScreenWidth(), 0, image, 0, 0, std::min(image->width, ScreenWidth()),
                image->height);
}

// Loads the picture now but only notes it for the slot; the pixels reach the buffer in
// FillWindowBufferSlots. The shared pointer keeps the picture alive until then.
void LoadPageIntoWindowSlot(int page, int slot) {
  const EmuPage* p = EmuGetPage(page);
  if (p == nullptr || p->picturePath.empty()) {
    ConsoleWrite("fileName is NULL\n");
    return;
  }
  const std::shared_ptr<const ScreenPicture> shown = LoadScreenPicture(p->picturePath, ScreenWidth(), ScreenHeight());
  if (shown == nullptr) {
    ConsoleWrite("decode bitmap file fail!!!\n");
    return;
  }
  // A picture the screen does not show leaves the slot as it was.
  if (shown->image != nullptr && g_WindowBuffer != nullptr && slot >= 0 && slot <= 2) g_slotDue[slot] = shown;
}

void FillWindowBufferSlots() {
  for (int slot = 0; slot < 3; ++slot)
    if (g_slotDue[slot] != nullptr) CopyImageToWindowSlot(g_slotDue[slot]->image, slot);
}

// The caller owns the result and frees it with FreeDecodedPicture; null means the file could not
// be read.
DecodedPicture* DecodePagePicture(const std::string& path) {
  return IsBmpPicturePath(path) ? BMPLoadFromFileW(path.c_str()) : JpegLoadToImage(path.c_str());
}

namespace {

// Needs a picture of the destination's exact size, as nothing is scaled here. Pixel sizes other
// than 2, 3 or 4 bytes give 0.
int PutScreenSized(ImageRecord* destination, const ImageRecord* picture) {
  switch (picture->nchannels) {
    case 2:
      CopyImageRect(destination, 0, 0, picture, 0, 0, picture->width, picture->height);
      return 1;
    case 3:
      return Conver24to16(destination, picture);
    case 4:
      return Conver32to16(destination, picture);
    default:
      return 0;
  }
}

}  // namespace

// Returns nonzero once the picture is in the destination, scaled if its size differs. The view
// only borrows the picture's pixels, so it is not released here.
int PutPictureOnScreenImage(ImageRecord* destination, const DecodedPicture* picture) {
  ImageRecord view{};
  if (destination == nullptr || picture == nullptr || !DecodedPictureAsImage(picture, &view)) return 0;
  if (view.width == destination->width && view.height == destination->height)
    return PutScreenSized(destination, &view);
  if (view.nchannels < 2) return 0;
  // Scaling is done in the picture's own pixel format and the reduction to 16 bits comes last.
  ImageRecord* scaled = CreatImage(destination->width, destination->height, view.nchannels);
  int done = 0;
  if (scaled != nullptr && ScaleImageBilinear(scaled, &view) != nullptr) done = PutScreenSized(destination, scaled);
  ReleaseImage(&scaled);
  return done;
}

// Shows one screen of the three-screen buffer, starting at the given column. With a width of 480,
// column 480 shows the middle slot, and column 240 shows the right half of slot 0 beside the left
// half of slot 1.
void UpdateWindowBuffer(int column) {
  if (g_WindowBuffer == nullptr || g_WindowImage == nullptr) return;
  const int width = ScreenWidth();
  // Beyond two widths the cut would run past the right end of the buffer.
  column = std::clamp(column, 0, 2 * width);
  // Pictures still due have to be in the buffer before the cut below reads it.
  FillWindowBufferSlots();
  CopyImageRect(g_WindowImage, 0, 0, g_WindowBuffer, column, 0, width, ScreenHeight());
  g_frameBehind = false;  // all of it written
  HandToWindow();
}
