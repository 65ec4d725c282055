/*
 * Runs a row or column of icons that slides inside a control's rectangle. The page show composes
 * the icons into one RGB565 strip kept in the record, and SliderBlit copies a window of that strip
 * to the screen image. A press stores its point, moves shift the window by the distance from it,
 * and the release either commits the shift to the record's offset or, without movement along the
 * axis, acts as a tap that writes key values and asks for a page. The page show must come before
 * touches, since it sets up the strip, and a press before moves and releases.
 */
#include "emulator/render/controls/PicSlider.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "emulator/state/EmuPaths.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/RunState.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/PictureFile.h"
#include "emulator/render/controls/TouchFields.h"
#include "platform/fs/Fs.h"
#include "shared/image/PictureFiles.h"

using namespace touchf;
using tarn::IconSliderRecord;
using tarn::SpecialHead;

static_assert(std::endian::native == std::endian::little, "the strip's words are its pixel bytes");

namespace {

constexpr const char* kResPrefix = "tmpEmu\\Tarn_Set\\Tarn_Res\\";
constexpr size_t kPathBuffer = 128;  // with its NUL

// The point of the last press on any slider.
int g_SliderPressX = 0;
int g_SliderPressY = 0;

// A snapshot in screen pixels taken from the record for one event. The offset is not in it, so a
// changed offset needs no new snapshot.
struct Geometry {
  int x, y, w, h;     // the control
  int n;              // icons
  int iw, ih, sp;
  bool vertical;
  int pitch;          // iw + sp or ih + sp
};

// The slide direction: the low half of its field, as the panel reads it.
bool Vertical(const EmuRecord* r) { return int16_t(FieldOf(r, &IconSliderRecord::slideVertical)) != 0; }

Geometry GeometryOf(const EmuRecord* r) {
  Geometry g{};
  g.x = FieldOf(r, &SpecialHead::x1);
  g.y = FieldOf(r, &SpecialHead::y1);
  g.w = FieldOf(r, &SpecialHead::x2) - g.x;
  g.h = FieldOf(r, &SpecialHead::y2) - g.y;
  // Never more than the icons loaded: a count of 6 with 4 icons gives 4, a negative one 0. Any
  // index below n is therefore valid in r->icons.
  g.n = std::min<int>(std::max<int>(FieldOf(r, &IconSliderRecord::iconCount), 0), int(r->icons.size()));
  g.iw = FieldOf(r, &IconSliderRecord::iconWidth);
  g.ih = FieldOf(r, &IconSliderRecord::iconHeight);
  g.sp = FieldOf(r, &IconSliderRecord::iconSpacing);
  g.vertical = Vertical(r);
  // Distance between the starts of neighbouring icons: width 60 and spacing 10 give 70.
  g.pitch = g.vertical ? g.ih + g.sp : g.iw + g.sp;
  return g;
}

// Zero or negative once a slide is committed: -70 means that the first 70 pixels of the strip lie
// before the window.
int32_t Offset(const EmuRecord* r) { return FieldOf(r, &IconSliderRecord::slideOffset); }
void SetOffset(EmuRecord* r, int32_t v) { SetFieldOf(r, &IconSliderRecord::slideOffset, v); }

// The strip as an image record over the record's pixels; false while there is none.
bool StripView(EmuRecord* r, ImageRecord* view) {
  const int w = FieldOf(r, &IconSliderRecord::stripWidth), h = FieldOf(r, &IconSliderRecord::stripHeight);
  // The sides and the pixel buffer must agree before a view is made, or reads through it would
  // leave the buffer.
  if (w <= 0 || h <= 0 || r->strip.size() != size_t(w) * size_t(h)) return false;
  *view = ImageRecord{};
  view->kind = kImageRgb565;
  view->width = w;
  view->height = h;
  view->nchannels = 2;
  view->stride = w * 2;
  view->size = view->stride * h;
  // The view borrows the record's pixels. It must not be released as an image, nor used after the
  // strip vector is resized.
  view->cptr = reinterpret_cast<uint8_t*>(r->strip.data());
  return true;
}

// Staged path of a picture name of Slider_Res.txt; empty when the name is not a plain file name
// or the path would not fit its buffer.
std::string PicturePath(const char* name) {
  if (name == nullptr) return {};
  const std::string path = std::string(kResPrefix) + name;
  // The prefix has 25 characters, so a name of up to 102 bytes fits with its NUL; 103 bytes give
  // 129 and are refused.
  if (!plat::IsPlainName(name) || path.size() + 1 > kPathBuffer) return {};
  return EmuPath(path);
}

// Top-left corner of icon i's slot in the strip.
void SlotOf(const Geometry& g, int i, int* x, int* y) {
  *x = g.vertical ? 0 : i * (g.iw + g.sp);
  *y = g.vertical ? i * (g.ih + g.sp) : 0;
}

void LoadIntoSlot(EmuRecord* r, const Geometry& g, int i, const char* name) {
  const std::string path = PicturePath(name);
  ImageRecord strip;
  // A null or refused name, or a missing strip, leaves the slot's pixels unchanged.
  if (path.empty() || !StripView(r, &strip)) return;
  int x, y;
  SlotOf(g, i, &x, &y);
  LoadPictureIntoStrip(path, x, y, &strip);
}

// The icon under a screen point, or -1.
int IconAt(const EmuRecord* r, const Geometry& g, int x, int y) {
  if (g.pitch <= 0) return -1;
  const int along = g.vertical ? y - g.y : x - g.x;
  // With the control at x = 100, offset -140 and pitch 70, a touch at 150 gives (50 + 140) / 70 =
  // 2. The gap after an icon counts as part of that icon, and the position across the axis is not
  // checked.
  const int i = (along - Offset(r)) / g.pitch;
  return i >= 0 && i < g.n ? i : -1;
}

void PostControlRegion(const Geometry& g) {
  if (g.w > 0 && g.h > 0) PostRegionUpdate(g.x, g.y, g.w, g.h);
}

void Redraw(EmuRecord* r, const Geometry& g) {
  SliderBlit(g_ScreenImage, g.x, g.y, 0, 0, g.w, g.h, r);
  PostControlRegion(g);
}

// Writes the key value into the slider's variable and reports it.
void WriteKey(EmuRecord* r, uint16_t value) {
  const uint16_t address = FieldOf(r, &SpecialHead::varAddress);
  WriteVarInt16(address, value);
  // High byte first: 0x1234 is reported as 0x12, 0x34.
  const uint8_t b[2] = {uint8_t(value >> 8), uint8_t(value)};
  SendVarChangeEx(r->bytes.data(), b, 2);
}

void ShowPageLater(int page) {
  // A negative page means no page change; page 0 is a real target. The change is posted as an
  // event instead of being made inside the touch handler.
  if (page >= 0) PostEBMessage(nullptr, EB_SHOW_PAGE, g_CurrentPage.load(), page);
}

void OnShow(EmuRecord* r) {
  const Geometry g = GeometryOf(r);
  SetOffset(r, 0);
  // Computed in 64 bits so that the limits are tested on the true size. Five icons of pitch 70 and
  // height 50 make a strip of 350 x 50, the last gap included.
  int64_t along = int64_t(g.n) * g.pitch;
  int64_t across = g.vertical ? g.iw : g.ih;
  if (along < 0) along = 0;
  if (across < 0) across = 0;
  const int64_t sw = g.vertical ? across : along, sh = g.vertical ? along : across;
  if (along > kSliderStripMaxSide || across > kSliderStripMaxSide || sw * sh > kSliderStripMaxPixels) {
    ConsolePrintf("slider strip %lld x %lld too large\n", static_cast<long long>(sw), static_cast<long long>(sh));
    // Zero sides make StripView fail, so later loads and blits for this slider do nothing.
    SetFieldOf(r, &IconSliderRecord::stripWidth, 0);
    SetFieldOf(r, &IconSliderRecord::stripHeight, 0);
    r->strip.clear();
    return;
  }
  // Stored only after the limit test, as the fields hold 16-bit values.
  SetFieldOf(r, &IconSliderRecord::stripWidth, int16_t(sw));
  SetFieldOf(r, &IconSliderRecord::stripHeight, int16_t(sh));
  // Made once and kept for the run; the gaps between pictures stay black.
  if (r->strip.size() != size_t(sw) * size_t(sh)) r->strip.assign(size_t(sw) * size_t(sh), 0);
  // Loading the display pictures again on each show replaces press pictures left in the slots by
  // earlier touches.
  for (int i = 0; i < g.n; ++i) LoadIntoSlot(r, g, i, r->icons[size_t(i)].displayName);
  // No region is posted here, because ShowPage posts the whole screen after its controls.
  SliderBlit(g_ScreenImage, g.x, g.y, 0, 0, g.w, g.h, r);
}

void OnPress(EmuRecord* r, int x, int y) {
  // Kept even when no icon is hit, so that a slide can start anywhere on the control.
  g_SliderPressX = x;
  g_SliderPressY = y;
  const Geometry g = GeometryOf(r);
  const int i = IconAt(r, g, x, y);
  if (i < 0 || r->icons[size_t(i)].item.displayIndex < 0) return;
  SliderIconTouch(r, i, EB_PRESS, x, y);
  Redraw(r, g);
}

void OnMove(EmuRecord* r, int x, int y) {
  const Geometry g = GeometryOf(r);
  // Measured from the press, not from the last move, and the stored offset is untouched. Offset
  // -70, press at 200 and finger at 170 give dx = -30 and a window starting at 100.
  const int dx = g.vertical ? 0 : x - g_SliderPressX;
  const int dy = g.vertical ? y - g_SliderPressY : 0;
  SliderBlit(g_ScreenImage, g.x, g.y, dx, dy, g.w, g.h, r);
  PostControlRegion(g);
}

void OnRelease(EmuRecord* r, int x, int y) {
  const Geometry g = GeometryOf(r);
  const int delta = g.vertical ? y - g_SliderPressY : x - g_SliderPressX;
  // Movement across the axis alone leaves delta at 0 and counts as a tap.
  if (delta != 0) {
    // A slide: the strip keeps where it was let go, its ends within the window. A vertical window
    // shows min(H, icon height) rows: its last position is the one the moves showed at the end.
    const int64_t length = g.vertical ? std::min(g.h, g.ih) : g.w;
    const int64_t strip =
        g.vertical ? FieldOf(r, &IconSliderRecord::stripHeight) : FieldOf(r, &IconSliderRecord::stripWidth);
    // A window of 240 on a strip of 350 gives -110, so offset -70 with a slide of -60 stops at
    // -110 instead of -130. A strip shorter than the window gives 0 and cannot slide.
    const int64_t lowest = std::min<int64_t>(length - strip, 0);
    SetOffset(r, int32_t(std::clamp<int64_t>(int64_t(Offset(r)) + delta, lowest, 0)));
    // Looked up with the offset just stored, so this is the icon now under the finger.
    const int i = IconAt(r, g, x, y);
    if (i < 0) return;
    const EmuSliderIcon& icon = r->icons[size_t(i)];
    if (icon.item.displayIndex >= 0 && icon.pressName != nullptr) {
      LoadIntoSlot(r, g, i, icon.pressName);
      Redraw(r, g);
    }
    // A slide ends here without writing a key value or asking for a page.
    return;
  }
  const int i = IconAt(r, g, x, y);
  if (i < 0) return;
  const EmuSliderIcon& icon = r->icons[size_t(i)];
  if (icon.item.displayIndex >= 0) {
    if (icon.pressName != nullptr) {
      LoadIntoSlot(r, g, i, icon.pressName);
      Redraw(r, g);
    }
    // The icon's key goes out before SliderIconTouch runs, so when a touch area is hit as well,
    // the area's key is written last and stays in the variable.
    WriteKey(r, icon.item.keyValue);
  }
  SliderIconTouch(r, i, EB_RELEASE, x, y);
}

bool IsPngName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // Folds ASCII capitals only, so .PNG and .Png match too.
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".png";
}

void DecodeFailed() {
  ConsoleWrite("decode bitmap file fail!!!\n");
}

// The editor stores PNG icon pictures as they are: drawn over the slot by their alpha.
void LoadPngIntoStrip(const std::string& path, int x, int y, ImageRecord* strip) {
  PngPicture png;
  if (!LoadPngFile(path, &png) || png.Empty()) {
    DecodeFailed();
    return;
  }
  // Clipped at the strip's edges, not at the slot's. A start beyond the strip gives a size of zero
  // or less and the loops do not run.
  const int w = std::min(png.width, strip->width - x), h = std::min(png.height, strip->height - y);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const uint8_t* s = png.Pixel(i, j);
      uint8_t* d = strip->cptr + size_t(y + j) * size_t(strip->stride) + size_t(x + i) * 2;
      uint8_t r, g, b;
      UnpackRgb565(uint16_t(d[0] | d[1] << 8), &r, &g, &b);
      const int a = s[3];
      // Source 200 over strip 100 with alpha 128 gives (200 * 128 + 100 * 127) / 255 = 150. Alpha
      // 255 takes the source colour, alpha 0 the strip's.
      const uint16_t v = PackRgb565(uint8_t((s[0] * a + r * (255 - a)) / 255), uint8_t((s[1] * a + g * (255 - a)) / 255),
                                    uint8_t((s[2] * a + b * (255 - a)) / 255));
      d[0] = uint8_t(v);
      d[1] = uint8_t(v >> 8);
    }
}

}  // namespace

void LoadPictureIntoStrip(const std::string& path, int x, int y, ImageRecord* strip) {
  if (strip == nullptr || x < 0 || y < 0) return;
  if (IsPngName(path)) {
    LoadPngIntoStrip(path, x, y, strip);
    return;
  }
  DecodedPicture* pic = DecodePagePicture(path);
  if (pic == nullptr) {
    DecodeFailed();
    return;
  }
  ImageRecord view;
  if (DecodedPictureAsImage(pic, &view)) {
    // Depths other than 16 and 24 bits leave the strip unchanged.
    if (pic->bitsPerPixel == 16) {
      CopyImageRect(strip, x, y, &view, 0, 0, view.width, view.height);
    } else if (pic->bitsPerPixel == 24) {
      // Only the part that lands in the strip is converted.
      const int w = std::min(view.width, strip->width - x), h = std::min(view.height, strip->height - y);
      ImageRecord* part = w > 0 && h > 0 ? CreatImage(w, h, 3) : nullptr;
      ImageRecord* rgb565 = part ? CreatImage(w, h, 2) : nullptr;
      if (rgb565 != nullptr) {
        CopyImageRect(part, 0, 0, &view, 0, 0, w, h);
        if (Conver24to16(rgb565, part) == 1) CopyImageRect(strip, x, y, rgb565, 0, 0, w, h);
      }
      // Reached on each path of the 24-bit branch, so a failed creation or conversion still
      // releases what was made.
      ReleaseImage(&rgb565);
      ReleaseImage(&part);
    }
  }
  // Freed last, because the copies above read the picture through the view.
  FreeDecodedPicture(pic);
}

void SliderBlit(ImageRecord* image, int x, int y, int dx, int dy, int w, int h, EmuRecord* record) {
  ImageRecord strip;
  if (image == nullptr || w <= 0 || h <= 0 || !StripView(record, &strip)) return;
  const bool vertical = Vertical(record);
  // The icon height limits the rows in both directions, which is why it is also the window length
  // of a vertical slider.
  const int rows = std::min(h, int(FieldOf(record, &IconSliderRecord::iconHeight)));
  if (rows <= 0) return;
  const int64_t offset = Offset(record);
  // Start of the window along the axis, kept inside the strip.
  const int64_t window = vertical ? rows : w;
  const int64_t length = vertical ? strip.height : strip.width;
  // With strip 350, window 240, offset -70 and dx -60 the start is 130, cut to 110. The inner max
  // keeps the upper bound at 0 for a short strip; clamp needs bounds in order.
  const int64_t start = std::clamp<int64_t>(-(offset + (vertical ? dy : dx)), 0,
                                            std::max<int64_t>(length - window, 0));
  const int sx = vertical ? 0 : int(start), sy = vertical ? int(start) : 0;
  CopyImageRect(image, x, y, &strip, sx, sy, std::min(w, strip.width), rows);
}

void SliderIconTouch(EmuRecord* r, int i, int code, int x, int y) {
  const Geometry g = GeometryOf(r);
  if (i < 0 || i >= g.n) return;
  const EmuSliderIcon& icon = r->icons[size_t(i)];
  int lx = x - g.x, ly = y - g.y;
  (g.vertical ? ly : lx) -= Offset(r);
  // Turns the strip position into one inside the slot: 190 with pitch 70 leaves 50, the coordinate
  // the touch areas are compared with.
  if (g.iw + g.sp > 0) lx %= g.iw + g.sp;
  if (g.ih + g.sp > 0) ly %= g.ih + g.sp;
  // The first matching area wins where areas overlap. Left and top edges belong to an area, right
  // and bottom edges do not.
  const tarn::SliderAreaItem* hit = nullptr;
  if (icon.item.areaMode != 0)
    for (const tarn::SliderAreaItem& a : icon.areas)
      if (a.left <= lx && lx < a.right && a.top <= ly && ly < a.bottom) {
        hit = &a;
        break;
      }
  if (code == EB_PRESS) {
    // The area's own press look is not drawn: the panel gives it no place.
    if (hit == nullptr && icon.item.displayIndex >= 0 && icon.pressName != nullptr)
      LoadIntoSlot(r, g, i, icon.pressName);
    // Only the strip has changed so far; OnPress redraws the control after this returns.
    return;
  }
  if (code != EB_RELEASE) return;
  // A hit area takes the place of the icon's own target page, even when the area names none.
  if (hit != nullptr) {
    WriteKey(r, hit->keyValue);
    ShowPageLater(hit->page);
  } else {
    ShowPageLater(icon.item.targetPage);
  }
}

int PicSliderProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr) return 0;
  // The low half holds x and the high half y: 0x00320064 is x = 100, y = 50. The shift keeps the
  // sign of y, while x is read as unsigned.
  const int x = int(uint32_t(p2) & 0xFFFF), y = p2 >> 16;
  switch (code) {
    case EB_SHOW_PAGE: OnShow(record); break;
    case EB_PRESS: OnPress(record, x, y); break;
    case EB_MOVE: OnMove(record, x, y); break;
    case EB_RELEASE: OnRelease(record, x, y); break;
    default: break;
  }
  return 0;
}

// Offsets and strips live in the records and are not touched here; the next page show sets the
// offset back to 0.
void PicSliderReset() { g_SliderPressX = g_SliderPressY = 0; }
