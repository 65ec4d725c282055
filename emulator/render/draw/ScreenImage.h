// The emulator's screen images: the render image (what every renderer draws into), the page
// background image (the current page's picture without controls), the window frame (what the
// window shows) and the window buffer of sliding pages (three screens side by side).
//
// All four are made once at start-up, before the project is loaded, and live for the process.
// Everything here runs on the runtime thread except CreateScreenImages (start-up, before the
// threads) and the readers of the sizes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "emulator/state/Rect.h"
#include "shared/image/ImageRecord.h"

// The description of one screen image; copied whole from one image's descriptor to the next.
struct ScreenDescriptor {
  int32_t width;
  int32_t height;
  int32_t bitsPerPixel;   // 16
  int32_t size;           // stride * height
  int32_t stride;         // (width * 2 + 3) rounded down to 4
  int32_t bytesPerPixel;  // 2
  uint8_t* pixels;
};

// Each screen-sized image as an image record (2 bytes per pixel, RGB565 low byte first); null
// until CreateScreenImages succeeded.
extern ImageRecord* g_ScreenImage;    // render image
extern const ImageRecord* g_PageBackImage;  // background image (read-only: see WritablePageBackImage)
extern ImageRecord* g_WindowImage;    // window frame (read it through WindowFrame())
extern ImageRecord* g_WindowBuffer;   // 3 x width by height; slot 0 right-drag page, 1 current, 2 left-drag page
extern ScreenDescriptor g_ScreenDesc; // the render image's descriptor

constexpr int kFallbackScreenWidth = 320;
constexpr int kFallbackScreenHeight = 240;

// 1 when width x height can be the screen (every image, the window buffer included, can be made).
int ScreenSizeUsable(int width, int height);
// Makes the window frame, the background image, the window buffer and the render image, in that
// order, all zeroed. A size that cannot be made is replaced by 320 x 240 with a console line.
// A second call replaces the images, or zeroes them when they have that size already (tests, a
// start-up after another). 1 on success, 0 when even 320 x 240 failed.
int CreateScreenImages(int width, int height);
int ScreenWidth();   // 0 before CreateScreenImages
int ScreenHeight();

// The background image shares the pixels of the shown page's picture in memory while nothing
// has drawn into it, so a page show does not copy them. SetPageBackImage makes it the picture
// (shared when the picture has the screen's form, else a copy of the render image); whatever
// writes into the background takes it through WritablePageBackImage, which first gives it its
// own copy of those pixels (the picture in memory and the other pages keep theirs). Runtime
// thread only; null before CreateScreenImages.
struct ScreenPicture;
void SetPageBackImage(std::shared_ptr<const ScreenPicture> shown);
ImageRecord* WritablePageBackImage();

// Posts a region update: event 24 with (x | y << 16, (x + w) | (y + h) << 16).
void PostRegionUpdate(int x, int y, int w, int h);
// While one lives, this thread's region updates are not posted: a page draw that posts the whole
// screen when it is done holds those of its controls.
struct RegionUpdateHold {
  RegionUpdateHold();
  ~RegionUpdateHold();
  RegionUpdateHold(const RegionUpdateHold&) = delete;
  RegionUpdateHold& operator=(const RegionUpdateHold&) = delete;
};

// Copies the whole render image into the window's image (EmuWindowCopyIn, which repaints it)
// when a window of the screen's size is open, else into the window frame. The frame stands for
// the window's image and is not written while a window takes the render image straight:
// WindowFrame() brings it up to date.
void CopyScreenToWindow();
// The same for the rectangles of a region update only (EmuWindowCopyInRects, which repaints
// them alone). No rectangle (the update's flag without its list), a rectangle of the whole screen
// or more rectangles than the window keeps apart take the whole-frame path.
struct RegionRect;
void CopyScreenRegionsToWindow(const RegionRect* regions);
// The window frame as the window shows it: read back from the window's image when updates went
// there straight since the frame was last written (the render image, when that window has gone
// since). Null before CreateScreenImages.
const ImageRecord* WindowFrame();

// Blits an image record into the render image at (x, y), or with its right edge at x when
// rightAligned is set (2 bytes: copy or colour key; 3 bytes: RGB565 with alpha; 4 bytes: BGRA),
// clipped to the screen, and posts a region update of the drawn rectangle.
void DrawImageToScreen(const ImageRecord* image, int opaque, int x, int y, int rightAligned);
// A part of an image for the slider's progress bar, at (x, y) or right-aligned at x: 2-byte
// images put their last n columns at x .. x + n - 1 (colour-key images always with the key test,
// whatever `opaque` says); 3- and 4-byte images blend their first n columns. Posts (x, y) to
// (x + n, y + height), clipped to the screen. The sixth argument is not used.
void DrawImageTailToScreen(const ImageRecord* image, int opaque, int x, int y, int n, int unused,
                           int rightAligned);
// Alpha blends into the render image, clipped; no region update. BlendAlpha565ToScreen and
// BlendAlpha565ColsToScreen (the first n columns) take 3-byte images (RGB565 high byte, low byte,
// alpha), BlendBgraToScreen 4-byte ones (blue, green, red, alpha); other images draw nothing.
void BlendAlpha565ToScreen(const ImageRecord* image, int x, int y);
void BlendAlpha565ColsToScreen(const ImageRecord* image, int x, int y, int n);
void BlendBgraToScreen(const ImageRecord* image, int x, int y);
// Icon n of library m drawn by DrawImageToScreen; its size goes to *w, *h (0 when missing).
void DrawIcon(int library, int icon, int opaque, int x, int y, int* w, int* h, int rightAligned);
// Copies the rectangle of the background image into the render image (clipped); no region update.
void RestoreBackgroundRect(int x, int y, int w, int h);
// Copies the w x h rectangle at (sx, sy) of the page's picture into the render image at (dx, dy)
// and posts its region. BMP pictures are read by rectangle; JPEG pictures are decoded whole and the
// rectangle is also copied into the background image (then the region is the whole screen).
// Nothing happens for a page outside the page table or a picture that cannot be read.
struct DecodedPicture;
// Decoded JPEG page pictures kept across the DrawPagePictureRect calls of one caller (a graphics
// block cutting from the same pages item after item decodes each page once): at most kSlots pages,
// the oldest replaced. ReleasePagePictureCache frees them.
struct PagePictureCache {
  static constexpr int kSlots = 4;
  int page[kSlots] = {-1, -1, -1, -1};
  DecodedPicture* picture[kSlots] = {};
  int next = 0;
};
void ReleasePagePictureCache(PagePictureCache* cache);
void DrawPagePictureRect(int page, int dx, int dy, int sx, int sy, int w, int h, PagePictureCache* cache = nullptr);
// DrawPagePictureRect(page, dx + left, dy + top, left, top, width, height), then a region update of
// the rectangle.
void RestoreRectFromBack(const RectU16* rect, int dx, int dy, int page);

// Decodes a page picture: the BMP reader when the third-last character of the path is 'b' or
// 'B', else the JPEG reader. Null when it cannot be decoded.
struct DecodedPicture;
DecodedPicture* DecodePagePicture(const std::string& path);
// Puts a decoded picture into a screen-sized 2-byte image: scaled to the screen size (bilinear)
// when its size differs, 16-bit rows copied, 24- and 32-bit pixels converted to RGB565. Pictures of
// other depths leave the image as it was (result 0).
int PutPictureOnScreenImage(ImageRecord* destination, const DecodedPicture* picture);

// Window buffer: slot s is columns s * width .. (s + 1) * width - 1.
// (Re)makes the window buffer for the window frame's size, zeroed; 1 on success.
int InitWindowBuffer();
void CopyRenderToWindowBuffer();
void CopyImageToWindowSlot(const ImageRecord* image, int slot);
// Puts the page's picture (LoadScreenPicture: scaled to the screen when its size differs) into the
// slot. "fileName is NULL" for a page outside the table or without a picture, "decode bitmap file
// fail!!!" when it cannot be read; the slot is kept then. The picture is read at once but copied
// into the buffer only when the buffer is next read (UpdateWindowBuffer, FillWindowBufferSlots),
// so a page that is never dragged does not pay for its neighbours.
void LoadPageIntoWindowSlot(int page, int slot);
// Copies the pictures LoadPageIntoWindowSlot left due into their slots.
void FillWindowBufferSlots();
// Copies the screen-wide view of the window buffer from column `column` (held to 0 .. 2 * width)
// into the window frame and hands it to the window.
void UpdateWindowBuffer(int column);
