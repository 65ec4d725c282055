#include "emulator/render/touch/InputControls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "emulator/state/PanelConfig.h"
#include "emulator/state/SendFifo.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/touch/HandlerTable.h"
#include "emulator/render/touch/Pinyin.h"
#include "emulator/render/touch/PinyinTable.h"
#include "platform/fs/Fs.h"
#include "platform/window/EmuWindow.h"
#include "tests/emulator/core/RuntimeFixture.h"
#include "tests/emulator/render/StrokeFont.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace rtfix;
using namespace layout;

void Put16(tarn::ControlRecord* r, size_t at, int v) { tarn::PutU16(r->bytes.data(), at, uint16_t(v)); }
void Put32(tarn::ControlRecord* r, size_t at, int v) {
  Put16(r, at, v & 0xFFFF);
  Put16(r, at + 2, (v >> 16) & 0xFFFF);
}
void Put8(tarn::ControlRecord* r, size_t at, int v) { r->bytes[at] = uint8_t(v); }

// GBK bytes of two syllables whose rows are fixed.
constexpr char kA[] = "\xB0\xA1\xB0\xA2\xBA\xC7\xDF\xB9\xE0\xC4\xEB\xE7\xEF\xB9";
constexpr char kRan[] =
    "\xC8\xBE\xC8\xBC\xC8\xBB\xC8\xBD\xF7\xD7\xDC\xDB\xF2\xC5\x83\xD1\x85\x6D\x85\xDF\x87\x59\x8A\x98\x8B\x76\x96\xB9"
    "\x99\x4C\x9F\xDF\xAB\x7A\xBF\x91\xC3\x56\xC5\x6A\xC9\x47\xCD\x63\xD0\x80\xD0\x85\xD0\x99\xDB\x9C\xF3\x86";

class InputTest : public RuntimeFixture {
 protected:
  // Page 0 holds the control at (10, 10)-(60, 40), page 1 is the keyboard: source (0, 100)-(200, 200)
  // shown at (100, 50).
  tarn::ControlRecord* AddInput(uint16_t code, size_t pageAt, size_t areaAt, size_t showAt) {
    tarn::ProjectPage* p0 = AddPage();
    AddPage();
    tarn::ControlRecord* r = Add(p0, code, "in", 10, 10, 60, 40);
    Put16(r, touch::autoUpload, 1);       // upload
    Put16(r, touch::varAddress, 0x0100);  // variable
    Put16(r, pageAt, 1);
    Put16(r, areaAt, 0);
    Put16(r, areaAt + 2, 100);
    Put16(r, areaAt + 4, 200);
    Put16(r, areaAt + 6, 200);
    Put16(r, showAt, 100);
    Put16(r, showAt + 2, 50);
    return r;
  }
  void Start() {
    Load();
    InstallTouchHandlers();
    ShowPage(0, 0);
    Events();
    control_ = static_cast<EmuRecord*>(ListGet(EmuGetPage(0)->touchList, 0));
  }
  void Open() {
    Handle(EB_PRESS, 0, XY(20, 20));
    Handle(EB_RELEASE, 0, XY(20, 20));
    Drain();
    ASSERT_EQ(g_PopupOpen.load(), 1);
    ASSERT_EQ(g_InputControl.load(), control_);
  }
  // Key values of the text: B backspace, D delete, O OK, S shift, < and > key 248 and 247.
  void Keys(const char* keys) {
    for (const char* p = keys; *p; ++p) {
      int v = uint8_t(*p);
      if (*p == 'B') v = 242;
      if (*p == 'D') v = 243;
      if (*p == 'O') v = 241;
      if (*p == 'S') v = 244;
      if (*p == '>') v = 248;
      if (*p == '<') v = 247;
      Key(v);
    }
  }
  void Key(int value) { TouchControl(control_, EB_KEY, 0, value); }
  std::vector<Bytes> Sent() {
    std::vector<Bytes> out;
    uint8_t buf[kSendMessageBytes];
    while (int n = EmuSendPop(buf)) out.emplace_back(buf, buf + n);
    return out;
  }
  // The show-page events queued, as (p1, p2); every queued event is handled.
  std::vector<std::pair<int, int>> Shows() {
    std::vector<std::pair<int, int>> out;
    EBMessage e{};
    while (GetEBMessage(&e) == 1) {
      if (e.code == EB_SHOW_PAGE) out.emplace_back(e.param1, e.param2);
      HandleEvent(e);
    }
    return out;
  }
  Bytes Memory(int bytes) {
    Bytes b(static_cast<size_t>(bytes), 0);
    ReadVarBytes(b.data(), 0x0100, b.size());
    return b;
  }
  EmuRecord* control_ = nullptr;
};

// ---- Numeric input ----

class VarInputTest : public InputTest {
 protected:
  void Make(int intDigits, int decDigits, int mode = 0) {
    rec_ = AddInput(0xFE00, var_input::keyboardPage, var_input::keyboardArea, var_input::keyboardShow);
    Put16(rec_, touch::kindWord, mode);
    Put8(rec_, var_input::intDigits, intDigits);
    Put8(rec_, var_input::decDigits, decDigits);
    Put16(rec_, var_input::textX, 300);
    Put16(rec_, var_input::textY, 20);
    Put8(rec_, var_input::fontSize, 16);
    Put8(rec_, var_input::echo, 1);
  }
  tarn::ControlRecord* rec_ = nullptr;
};

TEST_F(VarInputTest, TypingFollowsTheDigitLimitsSignAndPoint) {
  struct Case {
    int intDigits, decDigits;
    const char* keys;
    const char* text;
  } cases[] = {
      {3, 2, "1234", "123.4"},     // the point comes in by itself
      {3, 2, "12345", "123.45"},
      {3, 2, "123456", "234.56"},  // full decimals shift left
      {3, 0, "1234.", "123"},      // fourth digit and point ignored
      {3, 0, "12-", "-12"},
      {3, 0, "12--", "-12"},
      {3, 0, "12-BBB", ""},
      {3, 0, "12-BBB-", "-"},      // the sign was cleared
      {3, 2, "12.34B", "12.3"},
      {3, 2, "12.34BB", "12"},     // the point goes with the last decimal
      {3, 2, "12.B", "12"},
      {3, 2, "12.BB3", "13"},
      {3, 2, "..1", ".1"},
      {3, 2, "1x\x20", "1"},       // other keys ignored
  };
  Make(3, 2);
  Start();
  for (const Case& c : cases) {
    control_->bytes[var_input::intDigits] = uint8_t(c.intDigits);
    control_->bytes[var_input::decDigits] = uint8_t(c.decDigits);
    Open();
    Keys(c.keys);
    EXPECT_STREQ(InputBufferText(), c.text) << c.keys;
    Key(240);
    Drain();
  }
}

TEST_F(VarInputTest, OkWritesByModeAndUploadsWhatWasStored) {
  struct Case {
    int mode, decDigits;
    const char* keys;
    Bytes memory;
    Bytes frame;
  } cases[] = {
      {0, 2, "12.5", {0x04, 0xE2}, {0x5A, 0xA5, 0x06, 0x83, 0x01, 0x00, 0x01, 0x04, 0xE2}},
      {0, 2, "-3", {0xFE, 0xD4}, {0x5A, 0xA5, 0x06, 0x83, 0x01, 0x00, 0x01, 0xFE, 0xD4}},
      {1, 0, "70000", {0x00, 0x01, 0x11, 0x70},
       {0x5A, 0xA5, 0x08, 0x83, 0x01, 0x00, 0x02, 0x00, 0x01, 0x11, 0x70}},
      {2, 0, "258", {0x02, 0x00}, {0x5A, 0xA5, 0x06, 0x83, 0x01, 0x00, 0x01, 0x02, 0x00}},
      {3, 0, "258", {0x00, 0x02}, {0x5A, 0xA5, 0x06, 0x83, 0x01, 0x00, 0x01, 0x02, 0x00}},
      {4, 0, "12345", {0, 0, 0, 0, 0, 0, 0x30, 0x39},
       {0x5A, 0xA5, 0x0C, 0x83, 0x01, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0x30, 0x39}},
      // Eight bytes are signed and scaled as the other modes: -1.5 with two decimals is -150.
      {4, 2, "-1.5", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x6A},
       {0x5A, 0xA5, 0x0C, 0x83, 0x01, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x6A}},
  };
  Make(6, 0);
  Start();
  for (const Case& c : cases) {
    ZeroVarMemory();
    control_->bytes[touch::kindWord] = uint8_t(c.mode);
    control_->bytes[var_input::decDigits] = uint8_t(c.decDigits);
    Open();
    Keys(c.keys);
    Key(241);
    EXPECT_EQ(Memory(int(c.memory.size())), c.memory) << c.keys;
    EXPECT_EQ(Sent(), std::vector<Bytes>{c.frame}) << c.keys;
    EXPECT_EQ(Shows(), (std::vector<std::pair<int, int>>{{0, 0}})) << c.keys;  // keyboard page - 1
  }
}

TEST_F(VarInputTest, RangeRefusalKeepsTheKeyboardOpenAndEmptyOkOnlyCloses) {
  Make(3, 0);
  Put8(rec_, var_input::keyboardPosition, 1);  // keyboard on another page: OK leaves the keyboard page as previous
  Put8(rec_, var_input::rangeCheck, 1);
  Put32(rec_, var_input::maximum, 100);
  Put32(rec_, var_input::minimum, 0);
  Start();
  Open();
  Keys("101O");
  EXPECT_EQ(ReadVarUInt16(0x0100), 0);
  EXPECT_TRUE(Shows().empty());
  EXPECT_TRUE(Sent().empty());
  Keys("BO");
  EXPECT_EQ(ReadVarUInt16(0x0100), 10);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x01, 0x00, 0x01, 0x00, 0x0A}}));
  EXPECT_EQ(Shows(), (std::vector<std::pair<int, int>>{{1, 0}}));
  Open();
  Keys("O");  // empty: nothing written, closed
  EXPECT_EQ(ReadVarUInt16(0x0100), 10);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Shows(), (std::vector<std::pair<int, int>>{{1, 0}}));
}

// A window takes a page switch straight from the render image; the cursor still saves the pixels
// the window shows under it (the page), not the frame as it was before the switch.
TEST_F(VarInputTest, CursorSavesWhatTheWindowShowsAfterAPageSwitch) {
  Make(3, 0);
  ASSERT_EQ(EmuWindowCreate(kW, kH, "Tarn Emulator", nullptr), 1);
  Start();
  ShowPage(1, 0);
  Drain();
  const Bytes page0 = Expected565(kW, kH, 0);
  const size_t at = (size_t(20) * kW + 300) * 2;
  const uint16_t under = uint16_t(page0[at] | page0[at + 1] << 8);
  ASSERT_NE(under, 0);
  Open();
  CursorBlink();
  CursorDraw();
  const uint8_t* p = g_ScreenImage->cptr + size_t(20) * g_ScreenImage->stride + 300 * 2;
  EXPECT_EQ(uint16_t(p[0] | p[1] << 8), uint16_t(~under));
  EmuWindowDestroy();
}

TEST_F(VarInputTest, CursorBlinksOverTheSavedPixels) {
  Make(3, 0);
  Start();
  Open();
  EXPECT_EQ(g_TextCursorFlag.load(), 1);
  CopyScreenToWindow();
  SaveCursorPixels();
  const auto pixel = [](int x, int y) {
    const uint8_t* p = g_ScreenImage->cptr + size_t(y) * g_ScreenImage->stride + size_t(x) * 2;
    return uint16_t(p[0] | p[1] << 8);
  };
  const uint16_t before = pixel(300, 20);
  CursorBlink();
  CursorDraw();
  EXPECT_EQ(pixel(300, 20), uint16_t(~before));
  CursorBlink();
  CursorDraw();
  EXPECT_EQ(pixel(300, 20), before);
}

TEST_F(VarInputTest, TurnedRightToLeftFieldRunsDownFromTheInputPosition) {
  Make(3, 0);
  Put16(rec_, var_input::textX, 100);     // InputX: the field's start down the turned screen
  Put16(rec_, var_input::textY, 20);      // InputY: its left
  Put16(rec_, var_input::color, 0xF800);  // red
  Put8(rec_, var_input::direction, 1);        // right to left
  sfont::StageStrokeFont0(root_, {16});
  Start();
  SetPanelConfigByte(kCfgSysFlags, kCfgRotateBit);
  Open();
  Keys("12");
  SetPanelConfigByte(kCfgSysFlags, 0);
  const auto red = [](int x, int y) {
    const uint8_t* p = g_ScreenImage->cptr + size_t(y) * g_ScreenImage->stride + size_t(x) * 2;
    return uint16_t(p[0] | p[1] << 8) == 0xF800;
  };
  // Four cells of 16 in (20, 100)-(52, 164): the two digits on rows 100 and 116, 32 pixels each.
  for (int y : {100, 116}) {
    EXPECT_TRUE(red(20, y) && red(51, y)) << y;
    EXPECT_FALSE(red(19, y) || red(52, y)) << y;
  }
  EXPECT_FALSE(red(20, 101));
  EXPECT_FALSE(red(20, 132));
  ResetFonts();
}

// ---- ASCII input ----

class AsciiInputTest : public InputTest {
 protected:
  void Make(int textLength, int editExisting) {
    rec_ = AddInput(0xFE06, ascii_input::keyboardPage, ascii_input::keyboardArea, ascii_input::keyboardShow);
    Put16(rec_, touch::kindWord, textLength);
    Put8(rec_, ascii_input::entryMode, editExisting);
    Put8(rec_, ascii_input::charWidth, 16);
    Put16(rec_, ascii_input::areaX1, 10);
    Put16(rec_, ascii_input::areaY1, 60);
    Put16(rec_, ascii_input::areaX2, 200);
    Put16(rec_, ascii_input::areaY2, 100);
  }
  tarn::ControlRecord* rec_ = nullptr;
};

TEST_F(AsciiInputTest, OkStoresTheTextWithEndBytesAndEditingReloadsIt) {
  Make(8, 1);
  Start();
  Open();
  Key('A');
  Key('B');
  Key(241);
  EXPECT_EQ(Memory(5), (Bytes{0x41, 0x42, 0xFF, 0xFF, 0x00}));
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x08, 0x83, 0x01, 0x00, 0x02, 0x41, 0x42, 0xFF, 0xFF}}));
  EXPECT_EQ(Shows(), (std::vector<std::pair<int, int>>{{1, 0}}));
  Open();
  EXPECT_STREQ(InputBufferText(), "AB");
}

// Editing a stored text takes it whole up to its end bytes FF FF, or up to its zero when the host
// wrote it without them; never more than the control's words hold.
TEST_F(AsciiInputTest, EditingLoadsTheStoredTextWithOrWithoutEndBytes) {
  struct Case {
    int textLength;
    Bytes stored;
    const char* text;
  } cases[] = {
      {8, {'a', 'b', 'c', 0xFF, 0xFF, 0}, "abc"},
      {8, {'a', 'b', 'c', 'd', 0}, "abcd"},
      {8, {'a', 0xFF, 0}, "a\xFF"},
      {2, {'a', 'b', 0xFF, 0xFF, 'x', 'y'}, "ab"},  // end bytes fill the words, no zero after them
      {2, {'a', 'b', 'c', 'd', 'e', 0}, "ab"},      // no end bytes: what fits beside them
  };
  Make(8, 1);
  Start();
  for (const Case& c : cases) {
    ZeroVarMemory();
    control_->bytes[touch::kindWord] = uint8_t(c.textLength);
    WriteVarBytes(0x0100, c.stored.data(), c.stored.size());
    Open();
    EXPECT_STREQ(InputBufferText(), c.text) << c.text;
    Key(240);
    Drain();
  }
}

TEST_F(AsciiInputTest, KeysEditTheText) {
  struct Case {
    int textLength;
    std::vector<int> keys;
    const char* text;
  } cases[] = {
      {8, {0x4161}, "a"},
      {8, {244, 0x4161, 0x0062}, "Ab"},  // shift uses the high byte when there is one
      {8, {'a', ' ', 'b'}, "ab"},        // space is not entered
      {2, {'a', 'b', 'c'}, "ab"},        // two words: two characters and the two end bytes
      {1, {'a'}, ""},                    // one word holds only the end bytes
      {8, {'a', 'b', 242}, "a"},
      {8, {'a', 'b', 'c', 243}, "bc"},   // delete at cursor 0
      {8, {'a', 'b', 'c', 248, 243}, "bc"},
      {8, {'a', 'b', 'c', 247, 243}, "ac"},
  };
  Make(8, 0);
  Start();
  for (const Case& c : cases) {
    control_->bytes[touch::kindWord] = uint8_t(c.textLength);
    Open();
    EXPECT_STREQ(InputBufferText(), "");
    Key(248);  // the delete cursor is kept across openings: back to 0
    for (int k : c.keys) Key(k);
    EXPECT_STREQ(InputBufferText(), c.text) << c.keys.size();
    Key(240);
    Drain();
  }
}

TEST_F(AsciiInputTest, EndBytesStayInsideTheControlsWords) {
  Make(2, 0);
  Start();
  WriteVarInt16(0x0102, 0x1234);  // the next variable
  Open();
  Keys("abcO");  // the third letter does not fit beside the end bytes
  EXPECT_EQ(Memory(6), (Bytes{'a', 'b', 0xFF, 0xFF, 0x12, 0x34}));
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x08, 0x83, 0x01, 0x00, 0x02, 'a', 'b', 0xFF, 0xFF}}));
}

// ---- GBK input ----

class GbkInputTest : public InputTest {
 protected:
  // Pinyin at (20, 200), size 16, gap 2: the bar is (20, 216)-(164, 232).
  void Make(int textLength, int editExisting) {
    rec_ = AddInput(0xFE99, gbk_input::keyboardPage, gbk_input::keyboardArea, gbk_input::keyboardShow);
    Put16(rec_, touch::kindWord, textLength);
    Put8(rec_, gbk_input::entryMode, editExisting);
    Put8(rec_, gbk_input::charWidth, 16);
    Put8(rec_, gbk_input::charHeight, 16);
    Put16(rec_, gbk_input::area, 10);
    Put16(rec_, gbk_input::area + 2, 60);
    Put16(rec_, gbk_input::area + 4, 200);
    Put16(rec_, gbk_input::area + 6, 100);
    Put16(rec_, gbk_input::pinyinPos, 20);
    Put16(rec_, gbk_input::pinyinPos + 2, 200);
    Put8(rec_, gbk_input::spacing, 2);
  }
  std::string Shown() { return std::string(reinterpret_cast<const char*>(CandidateCodes()), size_t(CandidateCount()) * 2); }
  // A release on bar cell k, through the runtime thread.
  void TapCell(int k) {
    Handle(EB_RELEASE, 0, XY(20 + k * 18 + 3, 220));
    Drain();
  }
  tarn::ControlRecord* rec_ = nullptr;
};

TEST_F(GbkInputTest, CandidatePagesAndPicks) {
  Make(8, 0);
  Start();
  Open();
  Keys("ran");
  EXPECT_EQ(Shown(), std::string(kRan, 16));
  EXPECT_EQ(g_CandidateMenuOpen.load(), 1);
  Keys(">");
  EXPECT_EQ(Shown(), std::string(kRan + 16, 16));
  Keys(">>>");  // the last page ends at the list's end
  EXPECT_EQ(Shown(), std::string(kRan + 38, 16));
  Keys("<<<<<");
  EXPECT_EQ(Shown(), std::string(kRan, 16));
  TapCell(2);
  EXPECT_EQ(std::string(GbkEntryText()), std::string(kRan + 4, 2));
  EXPECT_STREQ(InputBufferText(), "");
  EXPECT_EQ(g_CandidateMenuOpen.load(), 0);

  Keys("a");  // 7 candidates: the eighth cell is consumed without a pick
  EXPECT_EQ(Shown(), std::string(kA, 14));
  TapCell(7);
  EXPECT_EQ(std::string(GbkEntryText()), std::string(kRan + 4, 2));
  EXPECT_EQ(g_CandidateMenuOpen.load(), 1);
  TapCell(0);
  EXPECT_EQ(std::string(GbkEntryText()), std::string(kRan + 4, 2) + std::string(kA, 2));
}

TEST_F(GbkInputTest, BackspaceOkAndCapacity) {
  Make(2, 0);
  Start();
  Open();
  Keys("zh");  // no syllable: no candidates
  EXPECT_EQ(g_CandidateMenuOpen.load(), 0);
  Keys("BB");
  for (int code : {0xC8BE, 0xB0A1, 0xB0A2}) TouchControl(control_, EB_MENU_ITEM, 0, code);
  EXPECT_STREQ(GbkEntryText(), "\xC8\xBE\xB0\xA1");  // the third pick is refused
  Keys("B");
  EXPECT_STREQ(GbkEntryText(), "\xC8\xBE");
  control_->bytes[touch::kindWord] = 8;
  Keys("abcO");  // letters still typed are stored after the text
  EXPECT_EQ(Memory(6), (Bytes{0xC8, 0xBE, 'a', 'b', 'c', 0}));
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x0A, 0x83, 0x01, 0x00, 0x03, 0xC8, 0xBE, 'a', 'b', 'c', 0}}));
  EXPECT_EQ(Shows(), (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(GbkInputTest, OkKeepsWhatFitsOnCharacterBoundaries) {
  struct Case {
    int textLength;
    const char* stored;  // with EditExisting; nullptr: start empty
    std::vector<int> picks;
    const char* letters;
    Bytes memory;  // the control's words and the next word
  } cases[] = {
      // Two picks fill two words; the letter typed after them is cut, the picks stay.
      {2, nullptr, {0xC8BE, 0xB0A1}, "a", {0xC8, 0xBE, 0xB0, 0xA1, 0x12, 0x34}},
      {3, nullptr, {0xC8BE, 0xB0A1}, "ab", {0xC8, 0xBE, 0xB0, 0xA1, 'a', 'b', 0x12, 0x34}},
      // An odd-length stored text: a pick that would pass the capacity is refused...
      {2, "\xB0\xA1x", {0xC8BE}, "", {0xB0, 0xA1, 'x', 0, 0x12, 0x34}},
      // ...and with room it goes after the odd byte.
      {3, "\xB0\xA1x", {0xC8BE}, "", {0xB0, 0xA1, 'x', 0xC8, 0xBE, 0, 0x12, 0x34}},
      // A double-byte character that would straddle the end is left out whole.
      {2, "x", {0xC8BE}, "y", {'x', 0xC8, 0xBE, 'y', 0x12, 0x34}},
      {2, "xy", {0xC8BE}, "z", {'x', 'y', 0xC8, 0xBE, 0x12, 0x34}},
  };
  Make(2, 1);
  Start();
  for (const Case& c : cases) {
    ZeroVarMemory();
    control_->bytes[touch::kindWord] = uint8_t(c.textLength);
    if (c.stored != nullptr) WriteVarBytes(0x0100, c.stored, std::strlen(c.stored) + 1);
    const uint16_t next = uint16_t(0x0100 + c.textLength);
    WriteVarInt16(next, 0x1234);
    Open();
    for (int code : c.picks) {
      TouchControl(control_, EB_MENU_ITEM, 0, code);
      Drain();
    }
    Keys(c.letters);
    Key(241);
    EXPECT_EQ(Memory(int(c.memory.size())), c.memory) << c.textLength << " " << c.letters;
    Sent();
    Shows();
  }
}

TEST_F(GbkInputTest, AStoredTextLongerThanTheControlIsCutOnOpening) {
  Make(2, 1);
  Start();
  WriteVarBytes(0x0100, "\xB0\xA1x\xC8\xBEzz", 8);  // the last character straddles the two words
  Open();
  EXPECT_STREQ(GbkEntryText(), "\xB0\xA1x");
}

TEST_F(GbkInputTest, CancelLeavesNoCandidateAreaBehind) {
  Make(8, 0);
  // A key on page 0 under the bar's area (20, 216)-(164, 232): it writes 0x55 into 0x0200.
  tarn::ControlRecord* key = Add(static_cast<tarn::ProjectPage*>(ListGet(project_->pageList, 0)), 0xFE05, "key", 20, 210,
                                 170, 240);
  Put16(key, touch::varAddress, 0x0200);
  Put16(key, button_return::keyValue, 0x55);
  Start();
  Open();
  Keys("ran");
  ASSERT_EQ(g_CandidateMenuOpen.load(), 1);
  Key(240);
  Drain();
  EXPECT_EQ(g_PopupOpen.load(), 0);
  EXPECT_EQ(g_CandidateMenuOpen.load(), 0);
  Handle(EB_PRESS, 0, XY(30, 220));
  Handle(EB_RELEASE, 0, XY(30, 220));
  Drain();
  EXPECT_EQ(ReadVarUInt16(0x0200), 0x55);
  EXPECT_STREQ(GbkEntryText(), "");
}

TEST_F(GbkInputTest, CandidatePickReachesOnlyAnOpenGbkInput) {
  Make(8, 0);
  Add(static_cast<tarn::ProjectPage*>(ListGet(project_->pageList, 0)), 0xFE01, "menu", 300, 10, 340, 40);
  Start();
  Open();
  Keys("ran");
  // Another pop-up has become the input control: a tap on the bar is taken and picks nothing.
  g_InputControl.store(static_cast<EmuRecord*>(ListGet(EmuGetPage(0)->touchList, 1)));
  Handle(EB_RELEASE, 0, XY(23, 220));
  bool picked = false;
  EBMessage e{};
  while (GetEBMessage(&e) == 1) {
    picked = picked || e.code == EB_MENU_ITEM;
    if (e.code == EB_REGION) FreeRegionList(e.regions);
  }
  EXPECT_FALSE(picked);
  g_InputControl.store(control_);
  Key(240);
  Drain();
  // A pick posted to the closed control changes nothing.
  TouchControl(control_, EB_MENU_ITEM, 0, 0xC8BE);
  EXPECT_STREQ(GbkEntryText(), "");
}

TEST_F(GbkInputTest, TypedPinyinShowsCandidatesOnTheScreen) {
  Make(8, 0);
  Put8(rec_, gbk_input::entryFont, 16);        // candidates in font 16
  Put16(rec_, gbk_input::color, 0xF800);   // red
  // The keyboard page: keys n and i at the source's top left, shown from (100, 50).
  tarn::ProjectPage* keyboard = static_cast<tarn::ProjectPage*>(ListGet(project_->pageList, 1));
  Put16(Add(keyboard, 0xFE0F, "n", 0, 100, 20, 120), base_touch::keyValue, 'n');
  Put16(Add(keyboard, 0xFE0F, "i", 20, 100, 40, 120), base_touch::keyValue, 'i');
  // A 16 x 16 double-byte font whose every glyph is solid.
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/16_solid.DZK", Bytes(126 * 190 * 32, 0xFF)));
  EmuFontStartup();
  Start();
  Open();
  const auto red = [](int x, int y) {
    const uint8_t* p = g_ScreenImage->cptr + size_t(y) * g_ScreenImage->stride + size_t(x) * 2;
    return uint16_t(p[0] | p[1] << 8) == 0xF800;
  };
  EXPECT_FALSE(red(28, 224));
  for (int x : {105, 125}) {
    Handle(EB_PRESS, 0, XY(x, 55));
    Handle(EB_RELEASE, 0, XY(x, 55));
    Drain();
  }
  EXPECT_STREQ(InputBufferText(), "ni");
  ASSERT_EQ(CandidateCount(), 8);
  // Eight candidates, one 16-pixel glyph each in its cell of 16 + 2 from the bar's left (20, 216).
  for (int k = 0; k < 8; ++k) {
    EXPECT_TRUE(red(20 + 18 * k + 8, 224)) << k;
    EXPECT_FALSE(red(20 + 18 * k + 17, 224)) << k;  // the gap
  }
  EXPECT_FALSE(red(20 + 18 * 8 + 8, 224));
  ResetFonts();
}

// In every layout, normal and turned, with and without a gap: a tap on the centre of the k-th
// candidate drawn along the bar picks the bar's k-th code; when backspace takes the last pinyin
// letter the bar leaves the screen and a tap there picks nothing.
TEST_F(GbkInputTest, TapOnEveryDrawnCandidatePicksIt) {
  Make(64, 0);
  Put8(rec_, gbk_input::entryFont, 12);
  Put16(rec_, gbk_input::color, 0xF800);
  Put8(rec_, gbk_input::charWidth, 12);
  Put8(rec_, gbk_input::charHeight, 12);
  // The picked text is drawn in red too: its box lies off every row and column looked at.
  Put16(rec_, gbk_input::area, 200);
  Put16(rec_, gbk_input::area + 2, 230);
  Put16(rec_, gbk_input::area + 4, 470);
  Put16(rec_, gbk_input::area + 6, 270);
  // A 12 x 12 double-byte font whose glyphs are a 10 x 10 square inside a blank border, so that
  // candidates without a gap still show apart.
  Bytes font(size_t(126) * 190 * 24, 0);
  for (size_t g = 0; g < font.size(); g += 24)
    for (int row = 1; row < 11; ++row) {
      font[g + size_t(2 * row)] = 0x7F;
      font[g + size_t(2 * row) + 1] = 0xE0;
    }
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/12_box.DZK", font));
  EmuFontStartup();
  Start();
  const auto red = [](int x, int y) {
    const uint8_t* p = g_ScreenImage->cptr + size_t(y) * g_ScreenImage->stride + size_t(x) * 2;
    return uint16_t(p[0] | p[1] << 8) == 0xF800;
  };
  struct Case {
    bool turned;
    int place, gap;
    int x, y;     // pinyin position
    int across;  // the row (normal) or column (turned) through the candidates
  } cases[] = {
      {false, 0, 0, 20, 200, 218}, {false, 0, 4, 20, 200, 218}, {false, 1, 0, 20, 200, 206},
      {false, 1, 4, 20, 200, 206}, {true, 0, 0, 100, 20, 82},   {true, 0, 4, 100, 20, 82},
      {true, 1, 0, 100, 20, 82},   {true, 1, 4, 100, 20, 82},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turned " << c.turned << " place " << c.place << " gap " << c.gap);
    control_->bytes[gbk_input::pinyinPlace] = uint8_t(c.place);
    control_->bytes[gbk_input::spacing] = uint8_t(c.gap);
    tarn::PutU16(control_->bytes.data(), gbk_input::pinyinPos, uint16_t(c.x));
    tarn::PutU16(control_->bytes.data(), gbk_input::pinyinPos + 2, uint16_t(c.y));
    SetPanelConfigByte(kCfgSysFlags, c.turned ? kCfgRotateBit : 0);
    Open();
    const int along = c.turned ? kH : kW;
    const auto at = [&](int i) { return c.turned ? red(c.across, i) : red(i, c.across); };
    // The centres of the glyphs drawn along the bar, in order.
    const auto centres = [&] {
      std::vector<int> out;
      for (int i = 0; i < along; ++i) {
        if (!at(i)) continue;
        int j = i;
        while (j < along && at(j)) ++j;
        out.push_back((i + j - 1) / 2);
        i = j;
      }
      return out;
    };
    Keys("ni");
    ASSERT_EQ(CandidateCount(), 8);
    const std::vector<int> drawn = centres();
    ASSERT_EQ(drawn.size(), 8u);
    for (int k = 0; k < 8; ++k) {
      if (k > 0) Keys("ni");  // each pick takes the pinyin away
      const std::string bar = Shown();
      const std::string before = GbkEntryText();
      const int tap = drawn[size_t(k)];
      Handle(EB_RELEASE, 0, c.turned ? XY(c.across, tap) : XY(tap, c.across));
      Drain();
      EXPECT_EQ(std::string(GbkEntryText()), before + bar.substr(size_t(2 * k), 2)) << k;
    }
    // Backspace empties the pinyin: the bar's pixels and its cells go together.
    Keys("niBB");
    EXPECT_EQ(g_CandidateMenuOpen.load(), 0);
    EXPECT_TRUE(centres().empty());
    const std::string before = GbkEntryText();
    Handle(EB_RELEASE, 0, c.turned ? XY(c.across, drawn[0]) : XY(drawn[0], c.across));
    Drain();
    EXPECT_EQ(std::string(GbkEntryText()), before);
    Key(240);
    Drain();
  }
  SetPanelConfigByte(kCfgSysFlags, 0);
  ResetFonts();
}

// A key pressed and slid onto the candidate bar: the bar takes the release and picks, the key gets
// no release (it would type its letter) but loses its pressed look, and the touch ends.
TEST_F(GbkInputTest, ReleaseTakenByTheBarStillEndsThePress) {
  Make(8, 0);
  // Key x of the keyboard page (0, 100)-(20, 120), shown at (100, 50), pressed look from page 0.
  tarn::ProjectPage* keyboard = static_cast<tarn::ProjectPage*>(ListGet(project_->pageList, 1));
  tarn::ControlRecord* key = Add(keyboard, 0xFE0F, "x", 0, 100, 20, 120);
  Put16(key, base_touch::keyValue, 'x');
  Put16(key, touch::pressEffect, 0);
  Start();
  Open();
  Keys("ran");
  const Bytes page0 = Expected565(kW, kH, 0), page1 = Expected565(kW, kH, 1);
  const auto shows = [&](const Bytes& page) {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const uint8_t* p = g_ScreenImage->cptr + size_t(50 + y) * g_ScreenImage->stride + size_t(100 + x) * 2;
        const size_t at = (size_t(100 + y) * kW + size_t(x)) * 2;
        if (p[0] != page[at] || p[1] != page[at + 1]) return false;
      }
    return true;
  };
  ASSERT_TRUE(shows(page1));
  Handle(EB_PRESS, 0, XY(105, 55));
  EXPECT_TRUE(shows(page0));
  EXPECT_NE(g_PressedControl, nullptr);
  TapCell(2);
  EXPECT_EQ(std::string(GbkEntryText()), std::string(kRan + 4, 2));
  EXPECT_STREQ(InputBufferText(), "");
  EXPECT_TRUE(shows(page1));
  EXPECT_EQ(g_PressedControl, nullptr);
}

TEST_F(GbkInputTest, OpeningEditsTheStoredTextOnlyWhenAsked) {
  Make(8, 1);
  Start();
  WriteVarBytes(0x0100, "\xB0\xA1x", 4);
  Open();
  EXPECT_STREQ(GbkEntryText(), "\xB0\xA1x");
  Keys("B");  // a last byte below 0x81 goes alone
  EXPECT_STREQ(GbkEntryText(), "\xB0\xA1");
  Keys("B");
  EXPECT_STREQ(GbkEntryText(), "");
  Key(240);
  Drain();
  control_->bytes[gbk_input::entryMode] = 0;
  Open();
  EXPECT_STREQ(GbkEntryText(), "");
}

TEST_F(GbkInputTest, TurnedScreenCellsRunDownTheBar) {
  Make(8, 0);
  Put16(rec_, gbk_input::pinyinPos, 100);  // pinyin at (100, 20): the bar is (68, 12)-(84, 292)
  Put16(rec_, gbk_input::pinyinPos + 2, 20);
  Start();
  SetPanelConfigByte(kCfgSysFlags, kCfgRotateBit);
  Open();
  Keys("ran");
  Handle(EB_RELEASE, 0, XY(90, 14));  // beside the bar: not consumed, no pick
  Drain();
  EXPECT_STREQ(GbkEntryText(), "");
  Handle(EB_RELEASE, 0, XY(70, 12 + 3 * 18 + 2));
  Drain();
  SetPanelConfigByte(kCfgSysFlags, 0);
  EXPECT_EQ(std::string(GbkEntryText()), std::string(kRan + 6, 2));
}

// ---- Pinyin ----

// Every syllable of the dictionary, as typed.
std::vector<std::string> AllSyllables() {
  std::vector<std::string> out;
  for (const PinyinInitial& in : kPinyinInitials)
    for (int i = 0; i < in.count; ++i) {
      std::string s(1, in.letter);
      s += std::string(in.finals[i].final, 5);
      s.erase(s.find_last_not_of(' ') + 1);
      out.push_back(s);
    }
  return out;
}

TEST(PinyinTest, EverySyllableOffersGbkCharacters) {
  const std::vector<std::string> all = AllSyllables();
  ASSERT_EQ(all.size(), 397u);
  for (const std::string& s : all) {
    char list[kPinyinListBytes] = {};
    int count = 0;
    ASSERT_EQ(py_ime_cmp(s.c_str(), list, &count), 1) << s;
    const size_t bytes = std::strlen(list);
    EXPECT_GT(count, 0) << s;
    EXPECT_EQ(bytes, size_t(2 * count)) << s;
    for (size_t i = 0; i + 1 < bytes; i += 2) {
      const uint8_t lead = uint8_t(list[i]), trail = uint8_t(list[i + 1]);
      ASSERT_TRUE(lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F)
          << s << " at " << i;
    }
  }
}

TEST(PinyinTest, FixedRowsAreKeptByteForByte) {
  struct Case {
    const char* letters;
    const char* gbk;
  } cases[] = {
      {"a", kA},
      {"ang", "\xB0\xBA\xB0\xB9\xB0\xBB\xD1\xF6\x85\x6E\x8C\xEC\x95\x6E\x96\x8B\xE1\x5A\xE1\x6C\xF3\x61"},
      {"ran", kRan},
      {"reng", "\xC8\xD3\xC8\xD4"},
  };
  for (const Case& c : cases) {
    char list[kPinyinListBytes] = {};
    int count = 0;
    ASSERT_EQ(py_ime_cmp(c.letters, list, &count), 1);
    EXPECT_EQ(std::string(list), std::string(c.gbk)) << c.letters;
  }
}

TEST(PinyinTest, SyllableLookup) {
  struct Case {
    const char* letters;
    int found;
    int count;
  } cases[] = {
      {"a", 1, 7},   {"ang", 1, 11}, {"ran", 1, 27}, {"reng", 1, 2}, {"zhuang", 1, -1}, {"lv", 1, -1},
      {"nv", 1, -1}, {"yi", 1, -1},  {"ni", 1, -1},  {"ai", 1, -1},  {"zh", 0, 0},      {"i", 0, 0},
      {"u", 0, 0},   {"v", 0, 0},    {"A", 0, 0},    {"1", 0, 0},    {"ranx", 0, 0},    {"ab", 0, 0},
      {"zhuangx", 0, 0},
  };
  for (const Case& c : cases) {
    char list[kPinyinListBytes] = {};
    int count = -5;
    EXPECT_EQ(py_ime_cmp(c.letters, list, &count), c.found) << c.letters;
    if (c.found == 0) {
      EXPECT_EQ(count, -5) << c.letters;
    } else if (c.count >= 0) {
      EXPECT_EQ(count, c.count) << c.letters;
    } else {
      EXPECT_GT(count, 0) << c.letters;
    }
  }
  EXPECT_EQ(PinyinSyllableCount(), 397);
}

// The finals of every initial in their fixed table order ("-" is the bare initial).
const std::vector<std::pair<char, std::string>> kFinalsTable = {
    {'a', "- i n ng o"},
    {'b', "a ai an ang ao ei en eng i ian iao ie in ing o u"},
    {'c', "a ai an ang ao e en eng ha hai han hang hao he hen heng hi hong hou hu huai huan huang hui hun huo i ong "
          "ou u uan ui un uo"},
    {'d', "a ai an ang ao e eng i ian iao ie ing iu ong ou u uan ui un uo"},
    {'e', "- n r"},
    {'f', "a an ang ei en eng o ou u"},
    {'g', "a ai an ang ao e ei en eng ong ou u ua uai uan uang ui un uo"},
    {'h', "a ai an ang ao e ei en eng ong ou u ua uai uan uang ui un uo"},
    {'j', "i ia ian iang iao ie in ing iong iu u uan ue un"},
    {'k', "a ai an ang ao e en eng ong ou u ua uai uan uang ui un uo"},
    {'l', "a ai an ang ao e ei eng i ian iang iao ie in ing iu ong ou u uan ue un uo v"},
    {'m', "a ai an ang ao e ei en eng i ian iao ie in ing iu o ou u"},
    {'n', "a ai an ang ao e ei en eng i ian iang iao ie in ing iu ong u uan ue uo v"},
    {'o', "- u"},
    {'p', "a ai an ang ao ei en eng i ian iao ie in ing o ou u"},
    {'q', "i ia ian iang iao ie in ing iong iu u uan ue un"},
    {'r', "an ang ao e en eng i ong ou u uan ui un uo"},
    {'s', "a ai an ang ao e en eng ha hai han hang hao he hen heng hi hou hu hua huai huan huang hui hun huo i ong "
          "ou u uan ui un uo"},
    {'t', "a ai an ang ao e eng i ian iao ie ing ong ou u uan ui un uo"},
    {'w', "a ai an ang ei en eng o u"},
    {'x', "i ia ian iang iao ie in ing iong iu u uan ue un"},
    {'y', "a an ang ao e i in ing o ong ou u uan ue un"},
    {'z', "a ai an ang ao e ei en eng ha hai han hang hao he hen heng hi hong hou hu hua huai huan huang hui hun huo i "
          "ong ou u uan ui un uo"},
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

TEST(PinyinTest, FinalsOfEveryInitialInTheirTableOrder) {
  ASSERT_EQ(size_t(kPinyinInitialCount), kFinalsTable.size());
  for (size_t k = 0; k < kFinalsTable.size(); ++k) {
    const PinyinInitial& in = kPinyinInitials[k];
    EXPECT_EQ(in.letter, kFinalsTable[k].first) << k;
    const std::vector<std::string> want = Words(kFinalsTable[k].second);
    ASSERT_EQ(size_t(in.count), want.size()) << in.letter;
    for (size_t i = 0; i < want.size(); ++i) {
      std::string final = want[i] == "-" ? "" : want[i];
      final.resize(5, ' ');
      EXPECT_EQ(std::string(in.finals[i].final), final) << in.letter << " " << i;
    }
  }
}

// Every lookup names its first letter on the console; the tables of a, f and g add the matching
// final's position, and that of a the number of candidates.
TEST(PinyinTest, ConsoleLinesOfTheLookup) {
  struct Case {
    const char* letters;
    const char* console;
  } cases[] = {
      {"a", "py_ime_cmp: a\npy_i==0\nHZ NUMBER=7\n"},
      {"ang", "py_ime_cmp: a\npy_i==3\nHZ NUMBER=11\n"},
      {"fou", "py_ime_cmp: f\npy_i==7\n"},
      {"fa", "py_ime_cmp: f\npy_i==0\n"},
      {"guo", "py_ime_cmp: g\npy_i==18\n"},
      {"gong", "py_ime_cmp: g\npy_i==9\n"},
      {"ran", "py_ime_cmp: r\n"},
      {"zhuang", "py_ime_cmp: z\n"},
      {"ab", "py_ime_cmp: a\n"},
      {"gx", "py_ime_cmp: g\n"},
      {"1", "py_ime_cmp: 1\n"},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    char list[kPinyinListBytes] = {};
    int count = 0;
    py_ime_cmp(c.letters, list, &count);
    EXPECT_EQ(console.Text(), c.console) << c.letters;
  }
}

}  // namespace
