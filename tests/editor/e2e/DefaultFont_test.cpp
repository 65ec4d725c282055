// The default font from the build to the emulator's screen: a new project made through its
// dialog takes 0_tarn.DZK from beside the programs, and displays placed from the palette, saved,
// staged and run draw in it: a data variable's digits, and a text display's letters each in
// columns of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "emulator/state/VarMemory.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"

#ifdef TARN_PROGRAM_DIR

namespace {

class DefaultFont : public e2e::EndToEndTest {
 protected:
  // A new project in `name` made through the dialog with the programs' folder beside it, and one
  // white 800 x 480 page.
  void NewProjectWithWhitePage(const std::string& name) {
    editortest::EnsureEditorForms();
    editortest::DropProject();
    const std::string folder = editortest::TempRoot() + "/" + name;
    plat::DeleteTree(folder);
    ASSERT_TRUE(plat::FileExists(std::string(TARN_PROGRAM_DIR) + "0_tarn.DZK"));
    {
      editortest::ProgramFolder program(TARN_PROGRAM_DIR);
      projecttest::NewProjectThroughDialog(script_, folder);
    }
    ASSERT_NE(ProjectRootRecord, nullptr);
    ASSERT_TRUE(plat::FileExists(folder + "/Tarn_Set/0_tarn.DZK"));
    project_.base = editortest::TempRoot() + "/" + name + "_";
    TPicture page;
    page.SetSize(800, 480, RGBColor(255, 255, 255));
    const std::string picture = editortest::TempRoot() + "/" + name + "_page.png";
    ASSERT_TRUE(page.SaveToFile(picture));
    script_.Open([picture](TOpenDialog& d) {
      d.Files.Clear();
      d.Files.Add(picture);
      d.FileName = picture;
      return true;
    });
    vcl::SimClick(MainForm->Button5);
    ASSERT_EQ(MainForm->PageVector.size(), 1u);
  }
  // A control drawn from the palette's `button` on the canvas, selected with its sheet shown.
  TTabSheet* PlaceFromPalette(const char* button, int code, int x1, int y1, int x2, int y2) {
    vcl::SimClick(MainForm->Find<TToolButton>(button));
    vcl::SimMouseDown(MainForm->Image1, x1, y1);
    vcl::SimMouseMove(MainForm->Image1, x2, y2, ssLeft);
    vcl::SimMouseUp(MainForm->Image1, x2, y2);
    MainForm->SelectedControl = MainForm->PageVector[0]->Controls.back();
    MainForm->ShowPropertyList(code);
    return MainForm->PropertySheet(code);
  }
  void SaveStageAndRun() {
    MainForm->FileSaveItemClick(MainForm);
    {
      editortest::ProgramFolder program(project_.base + "nobin/");
      MainForm->ToolButton95Click(nullptr);
    }
    ASSERT_TRUE(plat::FileExists(EditorPaths().currentDirectory + "tmpEmu/Tarn_Set/0_tarn.DZK"));
    StartEmulator();
    ASSERT_NE(g_ScreenImage, nullptr);
  }
  projecttest::Messages script_;
};

TEST_F(DefaultFont, ANewProjectsDataVariableDrawsItsDigits) {
  NewProjectWithWhitePage("defaultfont");
  TTabSheet* sheet = PlaceFromPalette("ToolButton24", 0x5A10, 100, 100, 300, 160);  // 数据变量
  ASSERT_EQ(MainForm->PageVector[0]->Controls.size(), 1u);
  // Its size and digits set in its sheet, the font left at 0 (the default font).
  sheet->Find<TEdit>("Edit90")->SetText("24");
  sheet->Find<TEdit>("Edit91")->SetText("3");
  const layout::Bytes r(MainForm->PageVector[0]->Controls[0]->DisplayRecord->bytes);
  ASSERT_EQ(r.U8(layout::value_disp::font), 0);
  ASSERT_EQ(r.U8(layout::value_disp::fontSize), 24);
  SaveStageAndRun();
  // The variable's digits ink the control's area of the white page; outside it stays white.
  int ink = 0;
  for (int y = 100; y < 160; ++y)
    for (int x = 100; x < 300; ++x) ink += Screen(x, y) != 0xFFFF;
  EXPECT_GT(ink, 10);
  for (int x = 0; x < 800; x += 7) EXPECT_EQ(Screen(x, 400), 0xFFFF) << x;
}

// One glyph of the default font as its file lays it out: the widths 4..64 one after another, each
// 128 glyphs of 2w rows of ceil(w/8) bytes, the leftmost pixel in the most significant bit.
struct Glyph {
  int w;
  std::vector<uint8_t> rows;
  bool Ink(int row, int col) const { return rows[size_t(row) * size_t((w + 7) / 8) + size_t(col / 8)] & (0x80 >> (col % 8)); }
  // First and last inked column over all rows; false when the glyph inks nothing.
  bool Extent(int* first, int* last) const {
    *first = w;
    *last = -1;
    for (int r = 0; r < 2 * w; ++r)
      for (int j = 0; j < w; ++j)
        if (Ink(r, j)) {
          *first = std::min(*first, j);
          *last = std::max(*last, j);
        }
    return *last >= 0;
  }
};
Glyph GlyphOf(const std::vector<uint8_t>& font, int w, int c) {
  size_t at = 0;
  for (int v = 4; v < w; ++v) at += size_t(v) * size_t((v + 7) / 8) * 256;
  at += size_t(w) * size_t((w + 7) / 8) * 2 * size_t(c);
  const size_t n = size_t(2 * w) * size_t((w + 7) / 8);
  Glyph g{w, {}};
  if (at + n <= font.size()) g.rows.assign(font.begin() + std::ptrdiff_t(at), font.begin() + std::ptrdiff_t(at + n));
  else g.rows.assign(n, 0);
  return g;
}

// Text displays in the default font at widths that fill whole bytes and widths that do not: the
// text is drawn proportionally, each letter from its first inked column advancing its inked width,
// a space its whole cell; the line is centred by its measured width, one column more a letter.
// Every letter's ink lies in columns of its own, and the screen shows exactly that.
TEST_F(DefaultFont, ATextDisplaysLettersEachHaveColumnsOfTheirOwn) {
  NewProjectWithWhitePage("defaultfont-text");
  const char* kText = "Hello 123";
  struct Row {
    int size, top;
    const char* address;
  } rows[] = {{8, 10, "0040"}, {12, 40, "0060"}, {16, 80, "0080"}, {20, 130, "00A0"}, {24, 185, "00C0"}};
  for (const Row& row : rows) {
    TTabSheet* sheet = PlaceFromPalette("ToolButton25", 0x5A11, 50, row.top, 650, row.top + 2 * row.size + 4);  // 文本显示
    e2e::SetEdit(sheet, "Edit32", row.address);
    e2e::SetEdit(sheet, "Edit33", "F800");
    e2e::SetEdit(sheet, "Edit34", "20");
    e2e::SetEdit(sheet, "Edit37", std::to_string(row.size).c_str());
  }
  ASSERT_EQ(MainForm->PageVector[0]->Controls.size(), std::size(rows));
  SaveStageAndRun();
  std::vector<layout::Bytes> records;
  for (TMyImage* c : MainForm->PageVector[0]->Controls) records.emplace_back(c->DisplayRecord->bytes);
  std::vector<uint8_t> font;
  ASSERT_TRUE(plat::ReadFile(EditorPaths().currentDirectory + "tmpEmu/Tarn_Set/0_tarn.DZK", font));
  for (const Row& row : rows) WriteVarBytes(uint16_t(std::stoi(row.address, nullptr, 16)), kText, 10);
  ShowPage(0, 0);
  HandleEvents();

  for (size_t k = 0; k < std::size(rows); ++k) {
    const int s = rows[k].size;
    SCOPED_TRACE("size " + std::to_string(s));
    const layout::Bytes& r = records[k];
    ASSERT_EQ(r.U8(layout::text_disp::charWidth), s);
    ASSERT_EQ(r.U8(layout::text_disp::font0), 0);
    // The file stores the control's rectangle as the text's box.
    const int left = int16_t(r.U16(layout::place::x1)), top = int16_t(r.U16(layout::place::y1));
    const int right = int16_t(r.U16(layout::place::x2)), bottom = int16_t(r.U16(layout::place::y2));
    ASSERT_GE(bottom - top, 2 * s);
    // Where each letter's ink lies: [pen, pen + inked width); the next letter starts there.
    struct Placed {
      Glyph g;
      int first, last, pen;
    };
    std::vector<Placed> letters;
    int pen = 0, width = 0;
    for (const char* p = kText; *p; ++p) {
      Placed l{GlyphOf(font, s, static_cast<uint8_t>(*p)), 0, -1, pen};
      const bool inked = l.g.Extent(&l.first, &l.last);
      pen += inked ? l.last - l.first + 1 : s;
      width += inked ? l.last - l.first + 2 : s;
      letters.push_back(l);
    }
    const int x0 = left + (right - left - width) / 2;
    std::vector<std::vector<bool>> want(size_t(right - left), std::vector<bool>(size_t(bottom - top), false));
    for (const Placed& l : letters)
      for (int y = 0; y < 2 * s; ++y)
        for (int j = l.first; j <= l.last; ++j)
          if (l.g.Ink(y, j)) want[size_t(x0 - left + l.pen + j - l.first)][size_t(y)] = true;
    int wrong = 0;
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y) {
        const bool red = Screen(x, y) == 0xF800;
        if (red != want[size_t(x - left)][size_t(y - top)] && ++wrong <= 5)
          ADD_FAILURE() << (red ? "ink" : "no ink") << " at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace

#endif
