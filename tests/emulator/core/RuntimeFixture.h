// A staged project in a fresh root per test for the runtime thread, the page display and the
// start-up: page pictures written here (24-bit BMP, JPEG), the project file from the shared
// writer, stand-in touch handlers and renderers that record what reached them.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "emulator/state/EmuClock.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EmuSettings.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelRegisters.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/touch/TouchDispatch.h"
#include "shared/image/PageExport.h"
#include "platform/fs/Fs.h"
#include "shared/project/ProjectFile.h"
#include "tests/support/RecordLayout.h"

namespace rtfix {

using Bytes = std::vector<uint8_t>;

// Blue, green, red pixel of page picture `seed` at (x, y): distinct per page and position.
inline void Colour(int seed, int x, int y, uint8_t* bgr) {
  bgr[0] = uint8_t(seed * 70 + x * 3);
  bgr[1] = uint8_t(seed * 40 + y * 5);
  bgr[2] = uint8_t(seed * 90 + x + y);
}

// Uncompressed bottom-up 24-bit BMP.
inline Bytes Bmp24(int w, int h, int seed) {
  const int stride = (w * 3 + 3) & ~3;
  Bytes f(54 + size_t(stride) * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  f[26] = 1;
  f[28] = 24;
  put32(34, uint32_t(stride * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Colour(seed, x, y, &f[54 + size_t(h - 1 - y) * stride + x * 3]);
  return f;
}

inline Bytes Jpeg(int w, int h, int seed) {
  Bytes file;
  EncodeJpegRows(w, h, 90, false,
                 [&](int y, uint8_t* row) {
                   for (int x = 0; x < w; ++x) {
                     uint8_t bgr[3];
                     Colour(seed, x, y, bgr);
                     row[x * 3] = bgr[2];
                     row[x * 3 + 1] = bgr[1];
                     row[x * 3 + 2] = bgr[0];
                   }
                 },
                 &file);
  return file;
}

// RGB565 (low byte first) rows of a 24-bit BMP page picture of the given seed.
inline Bytes Expected565(int w, int h, int seed) {
  Bytes px(size_t(w) * h * 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t bgr[3];
      Colour(seed, x, y, bgr);
      const uint16_t v = uint16_t(((bgr[2] >> 3) << 11) | ((bgr[1] >> 2) << 5) | (bgr[0] >> 3));
      px[(size_t(y) * w + x) * 2] = uint8_t(v);
      px[(size_t(y) * w + x) * 2 + 1] = uint8_t(v >> 8);
    }
  return px;
}

// The rows of a screen-sized 2-byte image without row padding.
inline Bytes Rows(const ImageRecord* img) {
  Bytes px;
  for (int y = 0; y < img->height; ++y)
    px.insert(px.end(), img->cptr + size_t(y) * img->stride, img->cptr + size_t(y) * img->stride + img->width * 2);
  return px;
}

// One call that reached a stand-in handler or renderer.
struct Call {
  std::string name;  // control name
  int code;          // event code, or the display mode for renderers
  int param1;
  int param2;
  bool operator==(const Call&) const = default;
  friend void PrintTo(const Call& c, std::ostream* os) {
    *os << c.name << "(" << c.code << ", " << c.param1 << ", " << c.param2 << ")";
  }
};
inline std::vector<Call> g_calls;

inline std::string NameOf(const EmuRecord* r) {
  return std::string(reinterpret_cast<const char*>(r->bytes.data()) + tarn::kNameOffset);
}
inline int RecordingHandler(EmuRecord* r, int code, int p1, int p2) {
  g_calls.push_back({NameOf(r), code, p1, p2});
  return 0;
}
inline void RecordingRenderer(EmuRecord* r, int mode) { g_calls.push_back({NameOf(r), mode, 0, 0}); }

inline int XY(int x, int y) { return x | (y << 16); }

class RuntimeFixture : public testing::Test {
 protected:
  static constexpr int kW = 480;
  static constexpr int kH = 272;

  void SetUp() override {
    root_ = std::string(TARN_TEST_OUT) + "/e3_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    plat::DeleteTree(root_);
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Pic"));
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Res"));
    EmuResetState();
    EmuSetRoot(root_);
    EmuLocalTime t{};
    t.year = 2024;
    t.month = 3;
    t.day = 9;
    t.hour = 12;
    EmuManualClockStart(t, 0);
    RuntimeInstallHooks();
    g_calls.clear();
    project_ = tarn::NewProjectRoot();
    project_->record.screenWidth = kW;
    project_->record.screenHeight = kH;
  }

  void TearDown() override {
    EmuResetState();
    tarn::DeleteProjectRoot(project_);
    plat::DeleteTree(root_);
  }

  // A page whose picture is written now: "<n>.bmp" (24-bit) or "<n>.jpg".
  tarn::ProjectPage* AddPage(bool jpeg = false) {
    const int n = ListCount(project_->pageList);
    const std::string name = std::to_string(n) + (jpeg ? ".jpg" : ".bmp");
    EXPECT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Pic/" + name, jpeg ? Jpeg(kW, kH, n) : Bmp24(kW, kH, n)));
    auto* page = new tarn::ProjectPage;
    page->record.pageNumber = int16_t(n);
    tarn::SetPagePictureName(page->record, name);
    page->record.secondSwitchPage1 = page->record.secondSwitchPage2 = -1;
    page->record.swipeLeftPage = page->record.swipeRightPage = -1;
    tarn::AppendPage(project_, page);
    return page;
  }

  // A control named `name`; touch and special controls start without press effect or page switch.
  tarn::ControlRecord* Add(tarn::ProjectPage* page, uint16_t code, const std::string& name, int x1, int y1, int x2,
                           int y2) {
    tarn::ControlRecord* rec = tarn::MakeControlRecord(code, name, page->record.pageNumber, int16_t(x1), int16_t(y1),
                                                       int16_t(x2), int16_t(y2), nullptr);
    EXPECT_NE(rec, nullptr);
    if ((code >> 8) != 0x5A) {
      // The touch and special heads hold these three at the same offsets.
      tarn::PutU16(rec->bytes.data(), layout::touch::effectFromLibrary, 0);
      tarn::PutU16(rec->bytes.data(), layout::touch::targetPage, 0xFFFF);
      tarn::PutU16(rec->bytes.data(), layout::touch::pressEffect, 0xFFFF);
    }
    tarn::AppendControl(page, rec);
    return rec;
  }

  // Writes the project file and loads it with the screen images of its size.
  void Load() {
    Bytes file;
    ASSERT_EQ(tarn::BuildProjectFile(project_, file), 1);
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/tarnuart.prj", file));
    ASSERT_EQ(EmuLoadProject(kEmuProjectPath), 1);
    ASSERT_EQ(CreateScreenImages(kW, kH), 1);
  }

  // Handles every event waiting, as the runtime thread would.
  void Drain() {
    EBMessage e{};
    while (GetEBMessage(&e) == 1) HandleEvent(e);
  }
  void Handle(int code, int p1, int p2, void* target = nullptr) {
    EBMessage e{target, code, p1, p2, nullptr};
    HandleEvent(e);
  }
  std::vector<EBMessage> Events() {
    std::vector<EBMessage> out;
    EBMessage e{};
    while (GetEBMessage(&e) == 1) {
      if (e.code == EB_REGION) FreeRegionList(e.regions);
      out.push_back(e);
    }
    return out;
  }

  std::string root_;
  tarn::ProjectRoot* project_ = nullptr;
};

}  // namespace rtfix
