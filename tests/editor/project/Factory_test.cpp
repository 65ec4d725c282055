// The control factory: placeholder pictures, names, records that follow the canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/project/Placeholder.h"
#include "platform/text/Text.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

// One pixel. The defaulted comparison covers alpha too, so a single check compares the whole
// pixel.
struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Pixels lie row by row, four bytes each: in a picture 120 wide, (5, 2) starts at byte (2 * 120 +
// 5) * 4 = 980. Nothing checks the range, so x and y must be inside the picture.
Rgba At(const std::vector<uint8_t>& px, int width, int x, int y) {
  const uint8_t* p = px.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

class FactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The forms must exist before MainForm is used, and a project left by another test is dropped
    // before the new root is set.
    editortest::EnsureEditorForms();
    editortest::DropProject();
    ProjectRootRecord = tarn::NewProjectRoot();
    // Placed controls join the current page's list, so a page and a valid index are needed before
    // the first Place.
    MainForm->PageVector.push_back(new CMyPageManage);
    MainForm->CurrentPageIndex = 0;
  }
  void TearDown() override { editortest::DropProject(); }

  // Takes its name from NextControlName, so each call also moves the shared counter on. The null
  // source asks for a fresh record, not a copy of another control's.
  TMyImage* Place(int code, int left, int top, int right, int bottom) {
    return MainForm->NewImage4Form(MainForm->NextControlName(code), code, left, top, right, bottom,
                                   nullptr);
  }
};

TEST_F(FactoryTest, PlaceholderColourOutlineAlphaPerGroup) {
  // The high byte of the code picks the fill: 0xFE yellow, 0x5A cyan, 0xA5 blue. A code outside
  // these groups, such as 0x1234, gets cyan as well. Alpha 153 is 60 percent of 255.
  struct Row {
    int code;
    Rgba fill;
  } rows[] = {
      {0xFE00, {255, 255, 0, 153}}, {0x5A10, {0, 255, 255, 153}}, {0xA501, {0, 0, 255, 153}},
      {0xA502, {0, 0, 255, 153}},   {0x1234, {0, 255, 255, 153}},
  };
  const Rgba outline{0, 0, 0, 153};
  for (const Row& r : rows) {
    // The rectangle runs from 40 to 160 and from 30 to 90, which gives the 120 by 60 picture that
    // the loops below rely on.
    TMyImage* c = MainForm->NewImage4Form(u"NAME12", r.code, 40, 30, 160, 90, nullptr);
    ASSERT_EQ(c->Picture()->Width(), 120);
    ASSERT_EQ(c->Picture()->Height(), 60);
    const std::vector<uint8_t> px = c->Picture()->Rgba();
    int text = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x) {
        const Rgba p = At(px, 120, x, y);
        ASSERT_EQ(p.a, 153) << std::hex << r.code << " " << x << "," << y;
        // The outline must be exact, and so must the fill below row 24. Inside rows 1 to 24 the
        // name may cover the fill, so differing pixels are only counted there, which keeps the
        // test free of exact glyph shapes.
        const bool edge = x == 0 || y == 0 || x == 119 || y == 59;
        if (edge) ASSERT_EQ(p, outline) << std::hex << r.code << " " << x << "," << y;
        else if (y > 24) ASSERT_EQ(p, r.fill) << std::hex << r.code << " " << x << "," << y;
        else if (!(p == r.fill)) ++text;
      }
    EXPECT_GT(text, 20) << "name drawn near (2, 2) for " << std::hex << r.code;
  }
  // No name, no text: the named form of an empty name is the plain placeholder.
  PngPicture plain = MakePlaceholderPng(30, 20, 60, RGBColor(255, 255, 0));
  EXPECT_EQ(MakeNamedPlaceholderPng(u"", 30, 20, 60, RGBColor(255, 255, 0)).rgba, plain.rgba);
  // Yellow has a full green channel, so dark text along row 5 would lower it. Columns 0 and 29 are
  // left out because they belong to the black outline.
  for (int x = 1; x < 29; ++x) EXPECT_EQ(plain.Pixel(x, 5)[1], 255);
  // A control larger than any page (as a damaged file may give) gets a placeholder of at most
  // 2048 pixels a side from its top left; one of that size keeps its whole size.
  struct Side {
    int w, h, wantW, wantH;
  } sides[] = {{2048, 2048, 2048, 2048}, {2049, 30, 2048, 30}, {30, 65535, 30, 2048}, {10240, 10240, 2048, 2048}};
  // Each side is limited separately: 2049 by 30 becomes 2048 by 30, so the short side is not
  // scaled down with the long one.
  for (const Side& s : sides) {
    const PngPicture big = MakeNamedPlaceholderPng(u"BIG", s.w, s.h, 60, RGBColor(255, 255, 0));
    EXPECT_EQ(big.width, s.wantW) << s.w << " x " << s.h;
    EXPECT_EQ(big.height, s.wantH) << s.w << " x " << s.h;
  }
}

TEST_F(FactoryTest, NamesCountOnFromTheCounter) {
  // The counter holds the next number to hand out. It is shared by the control types: two inputs
  // take 12 and 13, and the ART_WORD control then gets 14.
  ControlNameCounter = 12;
  TMyImage* a = Place(0xFE00, 0, 0, 50, 20);
  TMyImage* b = Place(0xFE00, 0, 30, 50, 50);
  EXPECT_EQ(a->ControlName, u"VAR_INPUT12");
  EXPECT_EQ(b->ControlName, u"VAR_INPUT13");
  // The name is held twice, in the control and inside its record, and the two must agree.
  EXPECT_EQ(tarn::RecordName(a->RecordBytes()), "VAR_INPUT12");
  EXPECT_EQ(tarn::RecordName(b->RecordBytes()), "VAR_INPUT13");
  EXPECT_EQ(ControlNameCounter, 14);
  EXPECT_EQ(Place(0x5A03, 0, 0, 10, 10)->ControlName, u"ART_WORD 14");
  // New controls go to the end of the page's list, so a and b come first in the order they were
  // placed, with three entries in all.
  EXPECT_EQ(MainForm->PageVector[0]->Controls, (std::vector<TMyImage*>{a, b, MainForm->PageVector[0]->Controls[2]}));
}

TEST_F(FactoryTest, RecordRectangleFollowsCanvas) {
  // Controls are positioned on the form, while records count from the top left of the canvas
  // image. The canvas offset is the difference between the two.
  const int ox = MainForm->Image1->Left(), oy = MainForm->Image1->Top();
  for (int code : {0xFE0F, 0x5A00, 0xA503, 0xA502}) {
    TMyImage* c = Place(code, 10, 20, 110, 70);
    const uint8_t* r = c->RecordBytes();
    // Reads the record again at each call, so the same lambda shows the rectangle after every
    // move.
    auto rect = [&] {
      namespace at = layout::place;
      return std::vector<int>{tarn::GetI16(r, at::x1), tarn::GetI16(r, at::y1), tarn::GetI16(r, at::x2),
                              tarn::GetI16(r, at::y2)};
    };
    EXPECT_EQ(c->Left(), 10 + ox);
    EXPECT_EQ(c->Top(), 20 + oy);
    EXPECT_EQ(rect(), (std::vector<int>{10, 20, 110, 70})) << std::hex << code;
    // A move must shift both edges: x1 goes from 10 to 15 and x2 from 110 to 115, which keeps the
    // width of 100.
    c->SetLeft(c->Left() + 5);  // a move only
    EXPECT_EQ(rect(), (std::vector<int>{15, 20, 115, 70})) << std::hex << code;
    // The record stores corners, not sizes: 15 + 40 gives x2 = 55 and 21 + 30 gives y2 = 51.
    c->SetBounds(c->Left(), c->Top() + 1, 40, 30);
    EXPECT_EQ(rect(), (std::vector<int>{15, 21, 55, 51})) << std::hex << code;
    // The edit boxes show the position on the canvas followed by width and height, unlike the
    // record with its second corner.
    EXPECT_EQ(MainForm->Edit15->Text(), "15");
    EXPECT_EQ(MainForm->Edit16->Text(), "21");
    EXPECT_EQ(MainForm->Edit17->Text(), "40");
    EXPECT_EQ(MainForm->Edit18->Text(), "30");
    EXPECT_EQ(c->Picture()->Width(), 40);
    EXPECT_EQ(c->Picture()->Height(), 30);
  }
  // A rectangle with no width or height gives a control of one pixel.
  TMyImage* thin = Place(0x5A10, 30, 40, 30, 20);
  // Here right equals left and bottom lies above top. Both sides become 1, and the record follows
  // with 30 + 1 = 31 and 40 + 1 = 41.
  EXPECT_EQ(thin->Width(), 1);
  EXPECT_EQ(thin->Height(), 1);
  EXPECT_EQ(tarn::GetI16(thin->RecordBytes(), layout::place::x2), 31);
  EXPECT_EQ(tarn::GetI16(thin->RecordBytes(), layout::place::y2), 41);
}

TEST_F(FactoryTest, TypeGeometryCopies) {
  TMyImage* drag = Place(0xFE03, 5, 6, 25, 16);
  const uint8_t* d = drag->RecordBytes();
  // The area is four 16-bit values in a row, hence the steps of two bytes. A new control starts
  // with its own rectangle there.
  constexpr size_t area = layout::drag_adjust::dragArea;
  EXPECT_EQ((std::vector<int>{tarn::GetI16(d, area), tarn::GetI16(d, area + 2), tarn::GetI16(d, area + 4),
                              tarn::GetI16(d, area + 6)}),
            (std::vector<int>{5, 6, 25, 16}));
  TMyImage* bit = Place(0x5A06, 7, 8, 17, 18);
  EXPECT_EQ(tarn::GetI16(bit->RecordBytes(), layout::bit_icon::x), 7);
  EXPECT_EQ(tarn::GetI16(bit->RecordBytes(), layout::bit_icon::y), 8);
  TMyImage* scale = Place(0x5A02, 1, 2, 31, 42);
  uint8_t* s = scale->RecordBytes();
  using namespace layout::slider_block;
  // On a horizontal scale the start and end are the left and right edges, and the cross position
  // is the top.
  EXPECT_EQ(tarn::GetI16(s, startPos), 1);
  EXPECT_EQ(tarn::GetI16(s, endPos), 31);
  EXPECT_EQ(tarn::GetI16(s, crossPos), 2);
  // Writing the byte alone moves nothing; the positions are worked out again at the next move. The
  // rectangle is then (2, 2, 32, 42), so start and end become top 2 and bottom 42, and the cross
  // position becomes left 2.
  s[scaleMode] = 1;  // vertical scale
  scale->SetLeft(scale->Left() + 1);
  EXPECT_EQ(tarn::GetI16(s, startPos), 2);
  EXPECT_EQ(tarn::GetI16(s, endPos), 42);
  EXPECT_EQ(tarn::GetI16(s, crossPos), 2);
}

TEST_F(FactoryTest, SourceRecordKeepsBytesTakesNewName) {
  TMyImage* a = Place(0x5A11, 0, 0, 40, 20);
  // A marked byte in the source record shows that its contents are carried over and not built
  // afresh.
  a->DisplayRecord->bytes[layout::text_disp::box + 4] = 0x5C;
  // The rectangle is the same as the source's, so writing the geometry changes no bytes and the
  // name is the one expected difference.
  TMyImage* b = MainForm->NewImage4Form(u"TEXT_DISP99", 0x5A11, 0, 0, 40, 20, a->DisplayRecord.get());
  std::vector<uint8_t> expect = a->DisplayRecord->bytes;
  tarn::SetRecordName(expect.data(), "TEXT_DISP99");
  EXPECT_EQ(b->DisplayRecord->bytes, expect);
  EXPECT_EQ(b->RecordSize, static_cast<int>(expect.size()));
}

TEST_F(FactoryTest, PreviewOffDropsNameUntilNextResize) {
  TMyImage* c = Place(0xFE0F, 0, 0, 60, 30);
  // UpdateControlPreview takes no control as an argument, so the control has to be selected first.
  MainForm->SelectedControl = c;
  MainForm->UpdateControlPreview(0, 0, 0);
  EXPECT_EQ(c->Picture()->Rgba(), MakePlaceholderPng(60, 30, 60, RGBColor(255, 255, 0)).rgba);
  // A library that is not in the list changes nothing.
  MainForm->UpdateControlPreview(1, 3, 0);
  EXPECT_EQ(c->Picture()->Rgba(), MakePlaceholderPng(60, 30, 60, RGBColor(255, 255, 0)).rgba);
  // Even a move of one pixel redraws the picture, and that brings the name back.
  c->SetLeft(c->Left() + 1);
  EXPECT_EQ(c->Picture()->Rgba(),
            MakeNamedPlaceholderPng(c->ControlName, 60, 30, 60, RGBColor(255, 255, 0)).rgba);
  // A preview from a library that cannot be read is dropped at the first resize.
  c->PreviewFromLib = 1;
  c->PreviewIcon = 2;
  c->PreviewLibFile = editortest::TempRoot() + "/missing.ilib";
  // The new width makes the control draw its preview again. The library file does not exist, so
  // the preview fields are reset and a placeholder 70 pixels wide takes its place.
  c->SetWidth(70);
  EXPECT_EQ(c->PreviewFromLib, 0);
  EXPECT_EQ(c->PreviewIcon, -1);
  EXPECT_EQ(c->Picture()->Width(), 70);
}

TEST(Geometry, TintHasNoOutline) {
  // Half of 255 is 127.5, stored as 127. The loops include the border pixels, which must have the
  // tint colour too.
  PngPicture t = MakeTintPng(3, 2, 50, RGBColor(10, 20, 30));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* p = t.Pixel(x, y);
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{10, 20, 30, 127}));
    }
  // A side of zero gives an empty picture.
  EXPECT_TRUE(MakePlaceholderPng(0, 5, 60, clRed).Empty());
}

}  // namespace
