// A staged one-page project shown on the screen, a staged icon library and hand-made display
// records for the renderer tests.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "emulator/state/EventQueue.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/draw/ImageOps.h"
#include "shared/fonts/FontRes.h"
#include "shared/image/ImageLibrary.h"
#include "tests/emulator/core/RuntimeFixture.h"
#include "tests/support/RecordLayout.h"

namespace rfix {

// Icon k of the staged library: (4 + k % 3) x 3 pixels of colour IconColour(k).
inline uint16_t IconColour(int k) { return uint16_t(0x1000 + k * 0x0101); }
inline int IconWidth(int k) { return 4 + k % 3; }
constexpr int kIconHeight = 3;

using Box4 = std::array<int, 4>;

class RenderFixture : public rtfix::RuntimeFixture {
 protected:
  // `pages` pages shown from page 0, and library file "0_icons.ilib" of `icons` icons named by
  // every entry of the library list (`libraries` entries).
  void Stage(int icons, int pages = 1, int libraries = 1) {
    for (int p = 0; p < pages; ++p) AddPage();
    Load();
    StageLibrary(icons, libraries);
    ShowPage(0, 0);
    Events();
  }
  // The library file alone, for a project loaded by the test.
  void StageLibrary(int icons, int libraries = 1) {
    ImageLibraryWriter w;
    for (int k = 0; k < icons; ++k) {
      ImageRecord* rec = CreatImage(IconWidth(k), kIconHeight, 2);
      for (int y = 0; y < kIconHeight; ++y)
        for (int x = 0; x < IconWidth(k); ++x) {
          rec->cptr[y * rec->stride + x * 2] = uint8_t(IconColour(k));
          rec->cptr[y * rec->stride + x * 2 + 1] = uint8_t(IconColour(k) >> 8);
        }
      EXPECT_TRUE(w.Add(*rec));
      ReleaseImage(&rec);
    }
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/0_icons.ilib", w.Bytes()));
    IconLibSetList(std::vector<std::string>(size_t(libraries), "0_icons.ilib"));
  }
  // Font 0, headerless single-byte, loaded by the font start-up: each character of `codes` at cell
  // width 8 inks the columns of `row` on all 16 rows of its glyph.
  void StageFont0(const std::string& codes, uint8_t row = 0x80) {
    std::vector<uint8_t> font(size_t(fonts::AsciiGlyphOffset(17, 0)), 0);
    for (char c : codes)
      for (int r = 0; r < 16; ++r) font[size_t(fonts::AsciiGlyphOffset(8, uint8_t(c)) + r)] = row;
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/0_tarn.DZK", font));
    ResetFonts();
    EmuFontStartup();
  }

  // A display record of the kind with its rectangle, no description block.
  static void MakeRecord(EmuRecord& r, int kind, int x1, int y1, int x2, int y2) {
    r.list = tarn::ControlList::Display;
    r.kind = uint8_t(kind);
    r.bytes.assign(256, 0);
    uint8_t* d = r.data();
    tarn::PutU16(d, layout::place::x1, uint16_t(x1));
    tarn::PutU16(d, layout::place::y1, uint16_t(y1));
    tarn::PutU16(d, layout::place::x2, uint16_t(x2));
    tarn::PutU16(d, layout::place::y2, uint16_t(y2));
    tarn::PutU16(d, layout::display::typeCode, uint16_t(0x5A00 | kind));
    tarn::PutU16(d, layout::display::descriptionPointer, 0xFFFF);
  }
  // Columns x0 .. x1 - 1 and rows y0 .. y1 - 1 of the screen take the colour.
  static void Paint(int x0, int y0, int x1, int y1, uint16_t colour) {
    const RectU16 all{0, 0, uint16_t(ScreenWidth()), uint16_t(ScreenHeight())};
    FillRectOnImage(g_ScreenImage, x0, y0, x1, y1, colour, &all);
  }
  static void Put(EmuRecord& r, size_t at, int v) { tarn::PutU16(r.data(), at, uint16_t(v)); }

  static uint16_t Screen(int x, int y) { return ReadRenderPixel565(g_ScreenImage, x, y); }
  static uint16_t Back(int x, int y) { return ReadRenderPixel565(g_PageBackImage, x, y); }
  static uint16_t ReadRenderPixel565(const ImageRecord* img, int x, int y) {
    const uint8_t* p = img->cptr + size_t(y) * img->stride + size_t(x) * 2;
    return uint16_t(p[0] | p[1] << 8);
  }
  // True when the w x h rectangle at (x, y) of the screen holds only `colour`.
  static bool Solid(int x, int y, int w, int h, uint16_t colour) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (Screen(i, j) != colour) return false;
    return true;
  }
  // True when the rectangle of the screen equals the background image.
  static bool ShowsBack(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (Screen(i, j) != Back(i, j)) return false;
    return true;
  }
  // Bounding box of the region updates posted since the last call (left, top, right, bottom);
  // all zero when none.
  Box4 Posted() {
    RectU16 box{0, 0, 0, 0};
    bool any = false;
    EBMessage e{};
    while (GetEBMessage(&e) == 1) {
      if (e.code != EB_REGION) continue;
      for (RegionRect* n = e.regions; n != nullptr; n = n->next) {
        if (!any) box = n->rc;
        else RectUnion(&box, &n->rc);
        any = true;
        if (n->next == e.regions) break;
      }
      FreeRegionList(e.regions);
    }
    return {box.left, box.top, box.right, box.bottom};
  }
};

}  // namespace rfix
