// A project of page pictures on the main window's canvas for the canvas editing tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/text/Text.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/RecordLayout.h"

namespace canvastest {

// A small 24-bit BMP (the canvas stretches it to the screen size).
inline void WriteBmp(const std::string& path) {
  // Four pixels of three bytes fill 12 bytes, already a multiple of four, so rows need no padding;
  // with the 54 header bytes the file is 54 + 48 = 102 bytes.
  const int w = 4, h = 4, row = 12, size = 54 + row * h;
  std::vector<uint8_t> b(static_cast<size_t>(size), 0x80);
  auto put32 = [&](int off, uint32_t v) {
    // Lowest byte first, as BMP headers require, whatever the byte order of the host.
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(off + i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(size));
  put32(6, 0);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  // Two 16-bit fields in one write: 1 plane in the low half, 24 bits per pixel in the high half.
  put32(26, 1 | (24u << 16));
  put32(30, 0);
  put32(34, static_cast<uint32_t>(row * h));
  for (int off : {38, 42, 46, 50}) put32(off, 0);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

class CanvasTest : public ::testing::Test {
 protected:
  static constexpr int kPageW = 800, kPageH = 480;

  void SetUp() override {
    editortest::EnsureEditorForms();
    editortest::DropProject();
    MainForm->Show();
    ProjectRootRecord = tarn::NewProjectRoot();
    // The page size is set before any page is made or shown; the tests' limits follow from it,
    // such as 800 - 100 = 700 as the largest left of a 100-pixel control.
    ProjectRootRecord->record.screenWidth = kPageW;
    ProjectRootRecord->record.screenHeight = kPageH;
    MainForm->EnableSomeCtrl();
    MakePages(1);
    EditState = 0;
    // Control names take their number from this counter, so resetting it keeps them independent of
    // earlier tests.
    ControlNameCounter = 0;
  }
  void TearDown() override {
    editortest::DropProject();
    MainForm->ClipboardList.clear();
    MainForm->ClipboardPresent = false;
    MainForm->CutPending = 0;
    EditState = 0;
    PendingTypeCode = 0;
    MainForm->Label312->Hide();
    MainForm->Image6->Hide();
    MainForm->Hide();
    vcl::SimProcessEvents();
  }

  // Pages 0..n-1 with pictures "0.bmp", "1.bmp", ...; page 0 shown.
  void MakePages(int n) {
    // Counts on from the pages already there: after SetUp made page 0, MakePages(3) adds pages 1
    // and 2, and a smaller n adds none.
    for (int i = static_cast<int>(MainForm->PageVector.size()); i < n; ++i) {
      auto* page = new CMyPageManage;
      page->PictureFileName = std::to_string(i) + ".bmp";
      page->PicturePath = editortest::TempRoot() + "/" + page->PictureFileName;
      WriteBmp(page->PicturePath);
      MainForm->AddPageListRow(i, page->PictureFileName);
      MainForm->PageVector.push_back(page);
    }
    ShowPage(0);
  }

  void ShowPage(int n) {
    MainForm->ListBox1->SetItemIndex(n);
    MainForm->SelectPage(n);
  }

  // A control of the shown page at page-picture (left, top) of the given size.
  TMyImage* Place(int code, int left, int top, int width, int height) {
    // The call takes right and bottom edges, not a size: left 10 and width 100 give a right edge
    // of 110.
    TMyImage* c = MainForm->NewImage4Form(MainForm->NextControlName(code), code, left, top,
                                          left + width, top + height, nullptr);
    MainForm->ListPageControls(Page(MainForm->CurrentPageIndex));
    return c;
  }

  static CMyPageManage* Page(int i) { return MainForm->PageVector.at(static_cast<size_t>(i)); }
  // Page-picture left and top.
  static int X(TMyImage* c) { return c->Left() - MainForm->Image1->Left(); }
  // Control positions include the picture's own offset, so it is subtracted.
  static int Y(TMyImage* c) { return c->Top() - MainForm->Image1->Top(); }
  static std::vector<int> RecordRect(TMyImage* c) {
    const uint8_t* r = c->RecordBytes();
    namespace at = layout::place;
    return {tarn::GetI16(r, at::x1), tarn::GetI16(r, at::y1), tarn::GetI16(r, at::x2), tarn::GetI16(r, at::y2)};
  }
  // Each selected control has four corner markers, so two selected controls give 8.
  static int Markers() { return ListCount(SelectionMarkerList); }
};

}  // namespace canvastest
