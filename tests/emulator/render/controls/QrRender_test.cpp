#include "emulator/render/controls/QrRender.h"

#include <zbar.h>

#include <string>
#include <vector>

#include "emulator/state/PanelConfig.h"
#include "emulator/state/VarMemory.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using namespace rfix;
using namespace layout;

constexpr uint16_t kText = 0x1000;

class QrRenderTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Stage(0);
    MakeRecord(rec_, kQrBarDisp, 10, 20, 40, 50);
    Put(rec_, display::varAddress, kText);
  }
  void TearDown() override {
    SetPanelConfigByte(kCfgSysFlags, 0);
    RenderFixture::TearDown();
  }
  void Draw(const std::string& text, int x, int y, int module) {
    ShowPage(0, 0);
    Posted();
    WriteVarBytes(kText, text.c_str(), text.size() + 1);
    Put(rec_, qr_bar::x, x);
    Put(rec_, qr_bar::y, y);
    Put(rec_, qr_bar::modulePixels, module);
    ConsoleCapture console;
    QrBarDisp(&rec_, 0);
    out_ = console.Text();
  }
  // The encoder's own symbol for the text at the version the renderer picks.
  static QRcode* Reference(const std::string& text) {
    QRinput* in = QRinput_new2(QrVersionForLength(int(text.size())), QR_ECLEVEL_Q);
    QRinput_append(in, QR_MODE_8, int(text.size()), reinterpret_cast<const unsigned char*>(text.data()));
    QRcode* code = QRcode_encodeInput(in);
    QRinput_free(in);
    return code;
  }
  // Every on-screen pixel of the symbol at (x, y) with n pixels per module matches the matrix;
  // columns from `skip` modules on (a symbol cut at the left edge).
  static void ExpectSymbol(const QRcode* code, int x, int y, int n) {
    for (int i = 0; i < code->width; ++i)
      for (int j = 0; j < code->width; ++j)
        for (int k = 0; k < n * n; ++k) {
          const int px = x + j * n + k % n, py = y + i * n + k / n;
          if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
          const uint16_t want = (code->data[i * code->width + j] & 1) ? 0x0000 : 0xFFFF;
          ASSERT_EQ(Screen(px, py), want) << "module " << i << "," << j;
        }
  }
  EmuRecord rec_;
  std::string out_;
};

TEST_F(QrRenderTest, VersionForLength) {
  const int cases[][2] = {{0, 1},     {11, 1},    {12, 2},    {19, 2},    {20, 3},   {46, 5},
                          {1662, 40}, {1663, 40}, {1999, 40}, {2000, 1},  {4096, 1}, {1579, 40}};
  for (const auto& c : cases) EXPECT_EQ(QrVersionForLength(c[0]), c[1]) << c[0];
}

TEST_F(QrRenderTest, SymbolMatchesTheEncodersMatrix) {
  struct Case {
    const char* text;
    int module, drawnModule, side;
  } cases[] = {{"abc", 4, 4, 21}, {"0123456789AB", 2, 5, 25}, {"0123456789ABCDEFGHIJ", 0, 5, 29},
               {"x", 11, 10, 21}, {"\xC4\xE3\xBA\xC3 panel", 3, 3, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Draw(c.text, 30, 40, c.module);
    QRcode* code = Reference(c.text);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->width, c.side);
    EXPECT_EQ(tarn::GetU16(rec_.data(), qr_bar::modulePixels), c.drawnModule);
    ExpectSymbol(code, 30, 40, c.drawnModule);
    const int side = c.side * c.drawnModule;
    EXPECT_EQ(Posted(), (Box4{30, 40, 30 + side, 40 + side}));
    EXPECT_TRUE(ShowsBack(30 + side, 40, 1, side));  // no quiet zone
    EXPECT_TRUE(ShowsBack(30, 40 + side, side, 1));
    QRcode_free(code);
  }
}

TEST_F(QrRenderTest, SymbolIsCutAtTheScreenEdges) {
  Draw("abc", kW - 10, kH - 12, 5);
  QRcode* code = Reference("abc");
  ExpectSymbol(code, kW - 10, kH - 12, 5);
  EXPECT_EQ(Posted(), (Box4{kW - 10, kH - 12, kW, kH}));
  // Turned screen: the symbol ends at x; its part left of the screen is cut.
  SetPanelConfigByte(kCfgSysFlags, kCfgRotateBit);
  Draw("abc", 50, 0, 5);
  ExpectSymbol(code, 50 - 105, 0, 5);
  EXPECT_EQ(Posted(), (Box4{0, 0, 50, 105}));
  Draw("abc", 200, 0, 5);
  ExpectSymbol(code, 95, 0, 5);
  QRcode_free(code);
}

TEST_F(QrRenderTest, TextsThatDrawNothing) {
  struct Case {
    const char* name;
    std::string text;
    const char* out;
  } cases[] = {{"empty", "", ""},
               {"longest level-Q text plus one", std::string(1664, 'a'), "finalize error\n"},
               {"block without an end", std::string(kQrMaxText + 10, 'a'), "finalize error\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draw(c.text, 0, 0, 3);
    EXPECT_EQ(out_, c.out);
    EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
    EXPECT_TRUE(ShowsBack(0, 0, 50, 50));
  }
  // The longest text still fits version 40.
  Draw(std::string(1663, 'a'), 0, 0, 3);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(Posted(), (Box4{0, 0, kW, kH}));
  // A text running into the end of memory ends there.
  const std::string tail(20, 'z');
  WriteVarBytes(uint16_t(65536 - 10), tail.c_str(), tail.size());
  Put(rec_, display::varAddress, 65536 - 10);
  Posted();
  QrBarDisp(&rec_, 0);
  QRcode* code = Reference(std::string(20, 'z'));
  ExpectSymbol(code, 0, 0, 3);
  QRcode_free(code);
}

// The symbol on the screen, read back by an independent decoder: the w x h area at (x, y) as grey
// levels inside a quiet zone of four modules of white; the texts of every symbol found.
std::vector<std::string> DecodeScreen(int x, int y, int side, int module) {
  using namespace zbar;
  const int pad = 4 * module, w = side + 2 * pad, h = side + 2 * pad;
  std::vector<unsigned char> grey(size_t(w) * size_t(h), 255);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const uint8_t* p = g_ScreenImage->cptr + size_t(y + j) * size_t(g_ScreenImage->stride) + size_t(x + i) * 2;
      grey[size_t(j + pad) * size_t(w) + size_t(i + pad)] = p[0] == 0 && p[1] == 0 ? 0 : 255;
    }
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, unsigned(w), unsigned(h));
  zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
  std::vector<std::string> texts;
  if (zbar_scan_image(scanner, image) > 0)
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s != nullptr; s = zbar_symbol_next(s))
      texts.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return texts;
}

TEST_F(QrRenderTest, SymbolsDecodeBackToTheirTexts) {
  std::string long204;
  for (int k = 0; long204.size() < 204; ++k) long204 += "panel variable " + std::to_string(k) + "; ";
  long204.resize(204);
  struct Case {
    std::string text;
    int x, y, module;
  } cases[] = {{"abc", 10, 10, 3}, {"TARNUS-PANEL-SN-0042-REV-B-07", 200, 30, 4}, {long204, 10, 10, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    Draw(c.text, c.x, c.y, c.module);
    QRcode* code = Reference(c.text);
    ASSERT_NE(code, nullptr);
    const int side = code->width * c.module;
    QRcode_free(code);
    EXPECT_EQ(DecodeScreen(c.x, c.y, side, c.module), std::vector<std::string>{c.text});
  }
  EXPECT_EQ(cases[1].text.size(), 29u);
}

// A text followed by the end mark FF FF (and what the memory holds after it) is encoded without them.
TEST_F(QrRenderTest, TheEndMarkFFFFEndsTheText) {
  for (const std::string& stored : {std::string("panel-7\xFF\xFF"), std::string("panel-7\xFF\xFFtail")}) {
    Draw(stored, 10, 10, 3);
    QRcode* code = Reference("panel-7");
    ASSERT_NE(code, nullptr);
    ExpectSymbol(code, 10, 10, 3);
    const int side = code->width * 3;
    QRcode_free(code);
    EXPECT_EQ(DecodeScreen(10, 10, side, 3), std::vector<std::string>{"panel-7"});
  }
  // One FF byte alone is text.
  Draw("a\xFF" "b", 10, 10, 3);
  QRcode* code = Reference("a\xFF" "b");
  ASSERT_NE(code, nullptr);
  ExpectSymbol(code, 10, 10, 3);
  QRcode_free(code);
  // FF FF first: nothing to encode, nothing drawn.
  Draw("\xFF\xFF" "abc", 10, 10, 3);
  EXPECT_TRUE(ShowsBack(10, 10, 100, 100));
}

}  // namespace
