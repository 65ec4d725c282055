/*
 * Builds small projects in memory, sends touch events to their controls and checks what comes out:
 * variable memory, queued events, upload frames, the current page or console text. A test adds
 * control records first and then calls Start, which loads them; later changes go straight into the
 * loaded records. Some tests send events through the runtime with Handle or Tap, others call
 * TouchControl on one record and skip the hit test and the page logic. The event queue and the
 * send queue are emptied by reading them, so the order of Events, Queued and Sent calls decides
 * which step an expectation covers.
 */
#include "emulator/render/touch/TouchControls.h"

#include <gtest/gtest.h>

#include "emulator/render/touch/HandlerTable.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/SendFifo.h"
#include "tests/emulator/core/RuntimeFixture.h"
#include "tests/emulator/render/StrokeFont.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace rtfix;
using namespace layout;

// The overload for ControlRecord edits the project before it is loaded, the one for EmuRecord
// edits a control that is already live. Both cut the value to 16 bits, so -1 is stored as 0xFFFF.
void Put16(tarn::ControlRecord* r, size_t at, int v) { tarn::PutU16(r->bytes.data(), at, uint16_t(v)); }
void Put8(tarn::ControlRecord* r, size_t at, int v) { r->bytes[at] = uint8_t(v); }
void Put16(EmuRecord* r, size_t at, int v) { tarn::PutU16(r->bytes.data(), at, uint16_t(v)); }
int Get16(const EmuRecord* r, size_t at) { return tarn::GetU16(r->bytes.data(), at); }

class TouchControlsTest : public RuntimeFixture {
 protected:
  // The send queue is reached through free functions and not held by the fixture, so it is emptied
  // on both sides of a test. Otherwise a frame left by one test would turn up in the next one's
  // Sent().
  void SetUp() override {
    RuntimeFixture::SetUp();
    EmuSendClear();
  }
  void TearDown() override {
    EmuSendClear();
    RuntimeFixture::TearDown();
  }
  // Loads the project, installs the real handlers and shows page 0.
  void Start() {
    Load();
    InstallTouchHandlers();
    ShowPage(0, 0);
    // Takes out whatever showing the page queued, so that the first Queued() of a test sees just
    // what the test caused.
    Events();
  }
  // The index follows the order in which the controls were added to the page. The pointer is to
  // the live record, so a write through it takes effect at the next event.
  EmuRecord* Touch(int page, int index) { return static_cast<EmuRecord*>(ListGet(EmuGetPage(page)->touchList, index)); }
  // A press and a release at the point, and every event they cause.
  void Tap(int x, int y) {
    Handle(EB_PRESS, 0, XY(x, y));
    Handle(EB_RELEASE, 0, XY(x, y));
    Drain();
  }
  // Popping removes the messages, so a second call returns just the frames sent since the first. A
  // pop that returns 0 ends the loop.
  std::vector<Bytes> Sent() {
    std::vector<Bytes> out;
    uint8_t buf[kSendMessageBytes];
    while (int n = EmuSendPop(buf)) out.emplace_back(buf, buf + n);
    return out;
  }
  // The queued events as (target, code, p1, p2).
  struct Ev {
    void* target;
    int code, p1, p2;
    // Targets are compared by pointer, so an expected event must name the very record it was sent
    // to.
    bool operator==(const Ev&) const = default;
  };
  // Region updates are left out because they depend on drawing, not on the control's logic.
  // Reading also empties the queue: an expected empty list means that nothing was posted since the
  // previous call.
  std::vector<Ev> Queued() {
    std::vector<Ev> out;
    for (const EBMessage& e : Events())
      if (e.code != EB_REGION) out.push_back({e.target, e.code, e.param1, e.param2});
    return out;
  }
};

// ---- Keys ----

TEST_F(TouchControlsTest, KeyReturnWritesItsValueUploadsItAndSwitchesPage) {
  tarn::ProjectPage* p0 = AddPage();
  AddPage();
  tarn::ControlRecord* key = Add(p0, 0xFE05, "key", 10, 10, 60, 40);
  Put16(key, touch::targetPage, 1);       // switch to page 1
  Put16(key, touch::autoUpload, 1);       // upload
  Put16(key, touch::varAddress, 0x0100);  // variable
  Put16(key, touch::kindWord, 0);       // word
  Put16(key, button_return::keyValue, 0x1234);  // key value
  Start();
  // The page switch is checked after Tap because Tap also drains the events that the release
  // leaves behind.
  Tap(20, 20);
  EXPECT_EQ(ReadVarUInt16(0x0100), 0x1234);
  EXPECT_EQ(g_CurrentPage.load(), 1);
  // The length byte 06 counts the six bytes after it: 83, the address 01 00, 01 and the value 12
  // 34. Address and value go out high byte first.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x01, 0x00, 0x01, 0x12, 0x34}}));
}

TEST_F(TouchControlsTest, KeyReturnWriteModes) {
  tarn::ProjectPage* p0 = AddPage();
  Add(p0, 0xFE05, "key", 10, 10, 60, 40);
  Start();
  EmuRecord* key = Touch(0, 0);
  // The mode goes into the control's kind word. 0x10 plus n addresses bit n: 0x13 with key value 1
  // turns 0x0000 into 0x0008, since bit 3 is worth 8. With isAddress set, the key value names the
  // variable to read, and bit n is then taken from that content instead of bit 0 of the key value.
  struct Case {
    int mode, value, isAddress, before, expected;
  } cases[] = {
      {0, 0x1234, 0, 0xFFFF, 0x1234},
      {1, 0x1234, 0, 0x00FF, 0x34FF},  // high byte = low byte of the key value
      {2, 0x1234, 0, 0xFF00, 0xFF34},
      {1, 0x1234, 1, 0x7777, 0x00CD},  // content of 0x1234 = 0xABCD, high byte cleared
      {2, 0x1234, 1, 0x7777, 0x00CD},
      {0, 0x1234, 1, 0x7777, 0xABCD},
      {0x13, 1, 0, 0x0000, 0x0008},    // bit 3 set by bit 0 of the key value
      {0x13, 2, 0, 0xFFFF, 0xFFF7},    // and cleared
      {0x13, 0x1234, 1, 0x0000, 0x0008},  // bit 3 of 0xABCD
      {5, 0x1234, 0, 0x5555, 0x5555},  // modes 3..15 write nothing
      {-1, 0x1234, 0, 0x5555, 0x5555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " value " << c.value << " address " << c.isAddress);
    // The number 0x1234 serves twice, as a plain key value and as the address of this word. The
    // result therefore shows which reading was used.
    WriteVarInt16(0x1234, 0xABCD);
    WriteVarInt16(0x0100, c.before);
    Put16(key, touch::varAddress, 0x0100);
    Put16(key, touch::kindWord, c.mode);
    Put16(key, button_return::keyValue, c.value);
    Put16(key, button_return::keyIsAddress, c.isAddress);
    TouchControl(key, EB_RELEASE, 0, 0);
    EXPECT_EQ(ReadVarUInt16(0x0100), c.expected);
    // The change notice is posted even by the modes that leave the variable as it was, and it
    // carries the variable's address in the last parameter.
    EXPECT_EQ(Queued(), (std::vector<Ev>{{nullptr, EB_VAR_CHANGED, 0, 0x0100}}));
  }
}

TEST_F(TouchControlsTest, KeysOfAnOpenKeyboardSendTheirValueToTheInputControl) {
  tarn::ProjectPage* p0 = AddPage();
  Add(p0, 0xFE0F, "base", 0, 0, 10, 10);
  Add(p0, 0xFE18, "test", 0, 0, 10, 10);
  Add(p0, 0xFE05, "back", 0, 0, 10, 10);
  Add(p0, 0xFE05, "retu", 0, 0, 10, 10);
  Start();
  EmuRecord* base = Touch(0, 0);
  EmuRecord* test = Touch(0, 1);
  EmuRecord* back = Touch(0, 2);
  EmuRecord* retu = Touch(0, 3);
  Put16(base, base_touch::keyValue, 0x31);
  Put16(test, button_test::releaseKey, 0x22);     // release value
  Put16(test, button_test::pressVarAddress, 0x0300);   // press address
  Put16(test, button_test::pressKey, 0xFFF1);   // press value
  Put16(back, button_return::returnToPrevious, 1);        // return to the previous page
  // With the return flag set and this address, the release is expected to post the page change
  // alone, without a key event.
  Put16(back, touch::varAddress, 0xFFFF);
  Put16(retu, touch::varAddress, 0x0400);
  Put16(retu, button_return::keyValue, 0x41);
  // An empty record will do, as it serves here just as the address that key events are sent to.
  EmuRecord input;
  g_InputControl.store(&input);
  g_PopupOpen.store(1);
  // These pages are not in the project. That does no harm because the page change is read from the
  // queue as (3, 2) and not carried out.
  g_CurrentPage.store(3);
  g_PreviousPage.store(2);

  TouchControl(base, EB_PRESS, 0, 0);
  EXPECT_EQ(Queued(), std::vector<Ev>{});
  TouchControl(base, EB_RELEASE, 0, 0);
  EXPECT_EQ(Queued(), (std::vector<Ev>{{&input, EB_KEY, 0, 0x31}}));

  TouchControl(test, EB_PRESS, 0, 0);
  EXPECT_EQ(ReadVarUInt16(0x0300), 0xFFF1);
  TouchControl(test, EB_RELEASE, 0, 0);
  EXPECT_EQ(ReadVarUInt16(0x0300), 0x22);
  // The word 0xFFF1 arrives as a signed number: 65521 - 65536 = -15. Both key events carry the
  // press value, while the release value 0x22 goes to the variable alone.
  EXPECT_EQ(Queued(), (std::vector<Ev>{{&input, EB_KEY, 0, -15}, {&input, EB_KEY, 0, -15}}));

  TouchControl(back, EB_RELEASE, 0, 0);
  EXPECT_EQ(Queued(), (std::vector<Ev>{{nullptr, EB_SHOW_PAGE, 3, 2}}));

  TouchControl(retu, EB_RELEASE, 0, 0);
  EXPECT_EQ(ReadVarUInt16(0x0400), 0x41);
  // With a keyboard open the key still writes its variable, but the event is EB_KEY to the input
  // control and no EB_VAR_CHANGED is posted.
  EXPECT_EQ(Queued(), (std::vector<Ev>{{&input, EB_KEY, 0, 0x41}}));
  // The record lives on this test's stack, so the global pointer must not outlast it.
  g_InputControl.store(nullptr);
}

TEST_F(TouchControlsTest, PressTestUploadsThePressWordOnReleaseAndTheControlWordOnPress) {
  tarn::ProjectPage* p0 = AddPage();
  tarn::ControlRecord* t = Add(p0, 0xFE18, "test", 10, 10, 60, 40);
  Put16(t, touch::autoUpload, 1);
  Put16(t, touch::varAddress, 0x0010);
  Put16(t, button_test::releaseKey, 0x0002);  // release value
  Put16(t, button_test::pressVarAddress, 0x0020);  // press address
  Put16(t, button_test::pressKey, 0x0001);  // press value
  Start();
  // A value of its own in 0x0010 tells the two uploads apart. The press sends this 0x0A0B; the
  // release sends 0x0002, the value that 0x0020 holds by then, although the frame is labelled
  // 0x0010.
  WriteVarInt16(0x0010, 0x0A0B);
  Handle(EB_PRESS, 0, XY(20, 20));
  EXPECT_EQ(ReadVarUInt16(0x0020), 1);
  Handle(EB_RELEASE, 0, XY(20, 20));
  EXPECT_EQ(ReadVarUInt16(0x0020), 2);
  // Both frames are labelled with the control's variable address.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x00, 0x10, 0x01, 0x0A, 0x0B},
                                        {0x5A, 0xA5, 0x06, 0x83, 0x00, 0x10, 0x01, 0x00, 0x02}}));
}

TEST_F(TouchControlsTest, PressSyncCopiesBlocksAndStopsAtTheEnds) {
  tarn::ProjectPage* p0 = AddPage();
  Add(p0, 0xFE08, "sync", 0, 0, 10, 10);
  Start();
  EmuRecord* s = Touch(0, 0);
  // One of the three copy descriptors: where its mode, source, target and length lie.
  struct Descriptor {
    size_t mode, source, target, length;
  };
  const Descriptor press{press_sync::pressMode, press_sync::pressSource, press_sync::pressTarget,
                         press_sync::pressLength};
  const Descriptor hold{press_sync::holdMode, press_sync::holdSource, press_sync::holdTarget,
                        press_sync::holdLength};
  const Descriptor release{press_sync::releaseMode, press_sync::releaseSource, press_sync::releaseTarget,
                           press_sync::releaseLength};
  // Fills one descriptor in the live record. Mode and length are single bytes, so 255 is the
  // longest copy; source and target are 16-bit words.
  auto descriptor = [&](const Descriptor& d, int type, int source, int target, int length) {
    s->bytes[d.mode] = uint8_t(type);
    Put16(s, d.source, source);
    Put16(s, d.target, target);
    s->bytes[d.length] = uint8_t(length);
  };
  WriteVarInt16(0x0100, 0x1122);
  WriteVarInt16(0x0101, 0x3344);
  // The bytes copied are 11, 22 and 33. The third lands in the high byte of 0x0201 and the low
  // byte stays 0, which gives 0x3300.
  descriptor(press, 1, 0x0100, 0x0200, 3);  // three bytes, word addresses
  TouchControl(s, EB_PRESS, 0, 0);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0x1122);
  EXPECT_EQ(ReadVarUInt16(0x0201), 0x3300);

  // A single word fits at 0xFFFF. The copy has to stop there instead of going on for the remaining
  // 253 bytes.
  descriptor(hold, 1, 0x0100, 0xFFFF, 255);  // runs past the last word
  // The first parameter 1 marks a move with the button held, which is what selects the hold
  // descriptor.
  TouchControl(s, EB_MOVE, 1, 0);
  EXPECT_EQ(ReadVarUInt16(0xFFFF), 0x1122);

  RegSet(0x10, 0xAB);
  RegSet(0x11, 0xCD);
  // Four bytes from 0xFE would reach 0x101; two fit, so 0xFE and 0xFF take the values of registers
  // 0x10 and 0x11.
  descriptor(release, 3, 0x10, 0xFE, 4);  // register bytes, cut at register 255
  TouchControl(s, EB_RELEASE, 0, 0);
  EXPECT_EQ(RegGet(0xFE), 0xAB);
  EXPECT_EQ(RegGet(0xFF), 0xCD);
  // None of the three copies posts a change event, unlike the keys.
  EXPECT_EQ(Queued(), std::vector<Ev>{});
}

TEST_F(TouchControlsTest, CalculationWritesTheExpressionIntoItsTarget) {
  tarn::ProjectPage* p0 = AddPage();
  Add(p0, 0xFE19, "calc", 0, 0, 10, 10);
  Start();
  EmuRecord* calc = Touch(0, 0);
  // The text is the whole formula: the word after M is a hexadecimal variable address, in either
  // case of letters, and the plain numbers are decimal. The first case gives 3 * 100 + 40 - 5 =
  // 335.
  struct Case {
    const char* text;
    int address, value;
  } cases[] = {
      {"M1201=M1202*100+40-M1203", 0x1201, 3 * 100 + 40 - 5},
      {"M0a1f=M1202+1", 0x0A1F, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteVarInt16(0x1202, 3);
    WriteVarInt16(0x1203, 5);
    // Clearing the field first ends the text with a zero and removes the tail of the longer text
    // from the case before.
    std::fill_n(calc->bytes.begin() + expr_calc::expr, expr_calc::exprSize, 0);
    std::memcpy(calc->bytes.data() + expr_calc::expr, c.text, std::strlen(c.text));
    TouchControl(calc, EB_PRESS, 0, 0);
    // The target is still 0 after the press, so the calculation belongs to the release.
    EXPECT_EQ(ReadVarInt16(uint16_t(c.address)), 0);
    TouchControl(calc, EB_RELEASE, 0, 0);
    EXPECT_EQ(ReadVarInt16(uint16_t(c.address)), c.value);
    // The notice carries 0 here and not the address of the target.
    EXPECT_EQ(Queued(), (std::vector<Ev>{{nullptr, EB_VAR_CHANGED, 0, 0}}));
  }
  // A text that fills the whole field is read only up to the field's end.
  std::fill_n(calc->bytes.begin() + expr_calc::expr, expr_calc::exprSize, '1');
  // The copy leaves out the terminating zero on purpose: digits now run to the last byte of the
  // field, so the field's size is what has to end the reading.
  std::memcpy(calc->bytes.data() + expr_calc::expr, "M0005=", 6);
  TouchControl(calc, EB_RELEASE, 0, 0);
  Queued();
}

// ---- Adjust controls ----

TEST_F(TouchControlsTest, StepValueLimitsAndWrap) {
  // Going past a limit either stops there or jumps to the opposite one: 98 + 5 = 103 is above 100
  // and gives 100, or 0 with wrap; 3 - 5 = -2 gives 0, or 100 with wrap. A value that is still
  // below the minimum after a step up, 2 + 1 = 3 against 10, is raised to 10. The last case needs
  // a sum wider than 16 bits, as 65535 + 65535 would otherwise overflow.
  struct Case {
    int value, up, step, wrap, minimum, maximum, expected;
  } cases[] = {
      {98, 1, 5, 0, 0, 100, 100}, {98, 1, 5, 1, 0, 100, 0},   {3, 0, 5, 0, 0, 100, 0},
      {3, 0, 5, 1, 0, 100, 100},  {50, 1, 5, 0, 0, 100, 55},  {50, 0, 5, 1, 0, 100, 45},
      {2, 1, 1, 0, 10, 20, 10},   {65535, 1, 65535, 0, 0, 65535, 65535},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepValue(c.value, c.up, c.step, c.wrap, c.minimum, c.maximum), c.expected)
        << c.value << (c.up ? " ++" : " --") << c.step << (c.wrap ? " wrap" : " stop");
}

TEST_F(TouchControlsTest, StepAdjustByTouchInWordByteAndBitModes) {
  tarn::ProjectPage* p0 = AddPage();
  tarn::ControlRecord* r = Add(p0, 0xFE02, "step", 10, 10, 60, 40);
  Put16(r, touch::autoUpload, 1);
  Put16(r, touch::varAddress, 0x0040);
  Put8(r, step_adjust::direction, 1);  // ++
  Put8(r, step_adjust::wrap, 1);  // wrap
  Put16(r, step_adjust::step, 5);
  Put16(r, step_adjust::minimum, 0);
  Put16(r, step_adjust::maximum, 100);
  Start();
  EmuRecord* step = Touch(0, 0);
  WriteVarInt16(0x0040, 98);
  // 98 + 5 = 103 lies above the maximum of 100, and wrap is on, so the variable restarts at the
  // minimum 0.
  Tap(20, 20);
  EXPECT_EQ(ReadVarUInt16(0x0040), 0);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x00, 0x40, 0x01, 0x00, 0x00}}));

  // High byte: the limits' low bytes apply; the low byte is kept.
  Put16(step, touch::kindWord, 1);
  Put16(step, step_adjust::maximum, 0x0163);  // 0x63 = 99
  // The high byte 0x62 is 98, and 98 + 5 = 103 exceeds 99, so it wraps to 0. Had the whole word
  // 0x0163 = 355 been the limit, the result would be 0x6777.
  WriteVarInt16(0x0040, 0x6277);
  TouchControl(step, EB_RELEASE, 0, 0);
  EXPECT_EQ(ReadVarUInt16(0x0040), 0x0077);

  // Bit 5 toggles on every release and the page is redrawn each time.
  Put16(step, touch::kindWord, 0x15);
  WriteVarInt16(0x0040, 0);
  // Drops the notices of the earlier releases, so the list below holds just the two toggles.
  Events();
  TouchControl(step, EB_RELEASE, 0, 0);
  EXPECT_EQ(ReadVarUInt16(0x0040), 0x20);
  TouchControl(step, EB_RELEASE, 0, 0);
  EXPECT_EQ(ReadVarUInt16(0x0040), 0);
  EXPECT_EQ(Queued(), (std::vector<Ev>{{nullptr, EB_VAR_CHANGED, 0, 0x40}, {nullptr, EB_VAR_CHANGED, 0, 0x40}}));
  TouchControl(step, EB_PRESS, 0, 0);
  EXPECT_EQ(Queued(), std::vector<Ev>{});
}

TEST_F(TouchControlsTest, DragAdjustMapsThePointOnTheStrip) {
  tarn::ProjectPage* p0 = AddPage();
  tarn::ControlRecord* r = Add(p0, 0xFE03, "drag", 50, 10, 250, 40);
  Put16(r, touch::autoUpload, 1);
  Put16(r, touch::varAddress, 0x0050);
  Put16(r, drag_adjust::startValue, 0);
  Put16(r, drag_adjust::endValue, 100);
  Start();
  EmuRecord* drag = Touch(0, 0);
  // The project record sets no strip, so the positions below rest on the loader having filled it
  // in. If that changed, the case table would make no sense, hence the ASSERT.
  ASSERT_EQ(Get16(drag, drag_adjust::dragArea), 50);  // the strip is the control's rectangle when made
  ASSERT_EQ(Get16(drag, drag_adjust::dragArea + 4), 250);
  // The strip runs from 50 to 250, so x = 150 is 100 / 200 of the way and gives 50. Fractions are
  // cut off: x = 51 gives 0 and x = 52 gives 1. Points beyond an end count as that end. Format
  // 0x01 measures y instead, from 10 to 40, so y = 25 is half of 30 whatever x is. With the end
  // value below the start value, both ends of the strip give the start value.
  struct Case {
    int format, start, end, code, p1, x, y, expected;
  } cases[] = {
      {0x00, 0, 100, EB_PRESS, 0, 150, 20, 50},  {0x00, 0, 100, EB_MOVE, 1, 251, 20, 100},
      {0x00, 0, 100, EB_MOVE, 1, 45, 20, 0},     {0x00, 0, 100, EB_PRESS, 0, 51, 20, 0},
      {0x00, 0, 100, EB_PRESS, 0, 52, 20, 1},    {0x01, 0, 30, EB_PRESS, 0, 0, 25, 15},
      {0x00, 80, 20, EB_PRESS, 0, 250, 20, 80},  {0x00, 80, 20, EB_PRESS, 0, 50, 20, 80},
      {0x10, 0, 0x1234, EB_PRESS, 0, 250, 20, 0x34EE},  // high byte, low byte kept
      {0x20, 0, 0x1234, EB_PRESS, 0, 250, 20, 0xEE34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " at " << c.x << "," << c.y);
    // The pattern 0xEE shows in the byte modes which half was left alone: the end value 0x1234
    // puts its low byte 0x34 in one half and 0xEE stays in the other.
    WriteVarInt16(0x0050, 0xEEEE);
    drag->bytes[drag_adjust::formatDirection] = uint8_t(c.format);
    Put16(drag, drag_adjust::startValue, c.start);
    Put16(drag, drag_adjust::endValue, c.end);
    TouchControl(drag, c.code, c.p1, XY(c.x, c.y));
    EXPECT_EQ(ReadVarUInt16(0x0050), c.expected);
    EXPECT_EQ(Queued(), (std::vector<Ev>{{nullptr, EB_VAR_CHANGED, 0, 0x50}}));
  }
  // A move without the button, and a release, write nothing; the release uploads.
  drag->bytes[drag_adjust::formatDirection] = 0;
  Put16(drag, drag_adjust::startValue, 0);
  Put16(drag, drag_adjust::endValue, 100);
  WriteVarInt16(0x0050, 7);
  TouchControl(drag, EB_MOVE, 0, XY(150, 20));
  TouchControl(drag, EB_RELEASE, 0, XY(150, 20));
  EXPECT_EQ(ReadVarUInt16(0x0050), 7);
  EXPECT_EQ(Queued(), std::vector<Ev>{});
  // This is the first Sent() of the test, so a single frame also shows that none of the presses
  // and moves above uploaded anything.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x00, 0x50, 0x01, 0x00, 0x07}}));
  // A strip of no width counts the pixel offset as the fraction.
  Put16(drag, drag_adjust::dragArea + 4, 50);
  TouchControl(drag, EB_PRESS, 0, XY(50, 20));
  EXPECT_EQ(ReadVarUInt16(0x0050), 0);
  // Ten pixels on a strip of width 0 count as ten times the whole range, which is then held at the
  // end value 100.
  TouchControl(drag, EB_PRESS, 0, XY(60, 20));
  EXPECT_EQ(ReadVarUInt16(0x0050), 100);
}

TEST_F(TouchControlsTest, TurnAdjustMapsTheAngleAroundTheCentre) {
  tarn::ProjectPage* p0 = AddPage();
  tarn::ControlRecord* r = Add(p0, 0xFE09, "turn", 0, 0, 200, 200);
  Put16(r, touch::varAddress, 0x0060);
  Put16(r, turn_adjust::centerX, 100);
  Put16(r, turn_adjust::centerY, 100);
  Put16(r, turn_adjust::innerRadius, 20);
  Put16(r, turn_adjust::outerRadius, 80);
  // Angles are in half degrees, clockwise from 12 o'clock, so a full turn is 720. The range 360 to
  // 1080 is one full turn starting at 6 o'clock.
  Put16(r, turn_adjust::startAngle, 360);
  Put16(r, turn_adjust::startValue, 0);
  Put16(r, turn_adjust::endAngle, 1080);
  Put16(r, turn_adjust::endValue, 100);
  Start();
  EmuRecord* turn = Touch(0, 0);
  // An angle below the start angle is taken one turn further: 3 o'clock is 180, becomes 900, and
  // (900 - 360) * 100 / 720 = 75. The last two points lie 10 and 90 pixels from the centre,
  // outside the ring from 20 to 80, so they leave the variable at -1.
  struct Case {
    int x, y, hit, expected;
  } cases[] = {
      {50, 100, 1, 25},   // 9 o'clock: 540
      {100, 150, 1, 0},   // 6 o'clock: 360, the start
      {100, 50, 1, 50},   // 12 o'clock: 720
      {150, 100, 1, 75},  // 3 o'clock: 900
      {100, 90, 0, -1},   // inside the inner radius
      {190, 100, 0, -1},  // outside the outer radius
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    WriteVarInt16(0x0060, -1);
    // The call does two things: it returns whether the point lies on the ring and, if so, writes
    // the variable itself.
    EXPECT_EQ(TurnToValue(turn, c.x, c.y), c.hit);
    EXPECT_EQ(ReadVarInt16(0x0060), c.expected);
  }
  Events();
  // A start angle above the end angle unwraps the range once, in the record.
  Put16(turn, turn_adjust::startAngle, 900);
  // 540 + 720 = 1260. After that the end is above the start of 900, so the second press finds
  // nothing to correct and must not add another turn.
  Put16(turn, turn_adjust::endAngle, 540);
  TouchControl(turn, EB_PRESS, 0, XY(100, 50));
  EXPECT_EQ(Get16(turn, turn_adjust::endAngle), 1260);
  TouchControl(turn, EB_PRESS, 0, XY(100, 50));
  EXPECT_EQ(Get16(turn, turn_adjust::endAngle), 1260);
  // 720 + 720 lies 540 past the start of a 360 range: outside.
  EXPECT_EQ(ReadVarInt16(0x0060), -1);

  // A release on the ring uploads by the data mode (one byte, padded in the frame); one off the
  // ring or without the upload flag sends nothing.
  Put16(turn, turn_adjust::startAngle, 360);
  Put16(turn, turn_adjust::endAngle, 1080);
  Put16(turn, touch::autoUpload, 1);
  WriteVarInt16(0x0060, 0x0102);
  // The release at 12 o'clock also writes: 50 is 0x32 and goes into the high byte of 0x0102,
  // giving 0x3202. The frame carries that byte followed by 00, not the 02 that stands in the
  // variable.
  Put16(turn, turn_adjust::mode, 1);  // high byte
  TouchControl(turn, EB_RELEASE, 0, XY(100, 50));
  TouchControl(turn, EB_RELEASE, 0, XY(100, 90));
  Put16(turn, touch::autoUpload, 0);
  TouchControl(turn, EB_RELEASE, 0, XY(100, 50));
  EXPECT_EQ(ReadVarUInt16(0x0060), 0x3202);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x00, 0x60, 0x01, 0x32, 0x00}}));
}

// ---- RTC setting ----

class RtcSettingTest : public TouchControlsTest {
 protected:
  void SetUp() override {
    TouchControlsTest::SetUp();
    tarn::ProjectPage* p0 = AddPage();
    AddPage();
    tarn::ControlRecord* r = Add(p0, 0xFE04, "rtc", 10, 10, 60, 40);
    Put16(r, rtc_setting::textX, 300);
    Put16(r, rtc_setting::textY, 20);
    Put8(r, rtc_setting::fontSize, 16);
    Put16(r, rtc_setting::keyboardPage, 1);  // keyboard page
    Put16(r, rtc_setting::keyboardArea, 0);
    Put16(r, rtc_setting::keyboardArea + 2, 100);
    Put16(r, rtc_setting::keyboardArea + 4, 200);
    Put16(r, rtc_setting::keyboardArea + 6, 200);
    Put16(r, rtc_setting::keyboardShow, 100);
    Put16(r, rtc_setting::keyboardShow + 2, 50);
    Start();
    rtc_ = Touch(0, 0);
    // Elevens in each field are a recognisable date and time, so a test can tell that the clock
    // was left alone.
    ClockSetDateTime(11, 11, 11, 11, 11, 11);
  }
  // Types into the entry as the keyboard would. B stands for the backspace key 242; other
  // characters are sent as their own codes. The tests send OK as 241 and cancel as 240.
  void Keys(const char* digits) {
    for (const char* p = digits; *p; ++p) TouchControl(rtc_, EB_KEY, 0, *p == 'B' ? 242 : *p);
  }
  std::vector<int> Clock() {
    std::vector<int> out;
    for (int i = kClkYear; i <= kClkSecond; ++i) out.push_back(ClockByte(i));
    return out;
  }
  EmuRecord* rtc_ = nullptr;
};

TEST_F(RtcSettingTest, DigitsFillTheTemplateAndOkSetsTheClock) {
  Tap(20, 20);
  EXPECT_EQ(g_PopupOpen.load(), 1);
  EXPECT_EQ(g_CurrentPage.load(), 1);
  EXPECT_EQ(g_PreviousPage.load(), 0);
  EXPECT_EQ(g_InputControl.load(), rtc_);
  EXPECT_STREQ(RtcEntryText(), "20__-__-__ __:__:__ ");
  Keys("240229");
  // Six digits move the position from 2 to 11, because the separators behind the year, month and
  // day are stepped over as well.
  EXPECT_STREQ(RtcEntryText(), "2024-02-29 __:__:__ ");
  EXPECT_EQ(RtcEntryPos(), 11);
  Keys("1230457");  // the thirteenth digit is ignored
  EXPECT_STREQ(RtcEntryText(), "2024-02-29 12:30:45 ");
  EXPECT_EQ(RtcEntryPos(), 20);
  TouchControl(rtc_, EB_KEY, 0, 241);
  // The clock is set as soon as OK is handled. Closing the keyboard is a queued page change, so it
  // takes the Drain below to happen.
  EXPECT_EQ(Clock(), (std::vector<int>{24, 2, 29, 12, 30, 45}));
  Drain();
  EXPECT_EQ(g_PopupOpen.load(), 0);
  EXPECT_EQ(g_CurrentPage.load(), 0);
}

TEST_F(RtcSettingTest, BackspaceSkipsSeparatorsAndStopsAtTheFirstDigit) {
  Tap(20, 20);
  Keys("2403");
  EXPECT_EQ(RtcEntryPos(), 8);
  Keys("B");  // right after a separator: the digit before it is cleared
  EXPECT_STREQ(RtcEntryText(), "2024-0_-__ __:__:__ ");
  EXPECT_EQ(RtcEntryPos(), 6);
  // Three digits are left, so the last two backspaces find nothing to clear. The leading 20
  // belongs to the template and stays.
  Keys("BBBBB");
  EXPECT_STREQ(RtcEntryText(), "20__-__-__ __:__:__ ");
  EXPECT_EQ(RtcEntryPos(), 2);
  Keys("x");  // other keys are ignored
  EXPECT_EQ(RtcEntryPos(), 2);
}

TEST_F(RtcSettingTest, OkOnAnIncompleteTextOrCancelClosesWithoutChange) {
  for (int key : {241, 240}) {
    Tap(20, 20);
    Keys("2402");
    TouchControl(rtc_, EB_KEY, 0, key);
    EXPECT_EQ(Queued(), (std::vector<Ev>{{nullptr, EB_SHOW_PAGE, 1, 0}}));
    // Queued() has taken the page change out of the queue, so it is handed over by hand. Without
    // it the keyboard would stay open and the second round of the loop could not tap the control
    // again.
    HandleEvent(EBMessage{nullptr, EB_SHOW_PAGE, 1, 0, nullptr});
    EXPECT_EQ(g_PopupOpen.load(), 0);
    EXPECT_EQ(Clock(), (std::vector<int>{11, 11, 11, 11, 11, 11}));
  }
}

TEST_F(RtcSettingTest, DatesAndTimesAreChecked) {
  // The year 2000 is a leap year although it divides by 100, while 2023 is not one. The last text
  // breaks off in the hour and is refused as incomplete.
  struct Case {
    const char* text;
    int accepted;
  } cases[] = {
      {"2024-02-29 23:59:59 ", 1}, {"2023-02-29 00:00:00 ", 0}, {"2000-02-29 00:00:00 ", 1},
      {"2024-13-01 00:00:00 ", 0}, {"2024-00-01 00:00:00 ", 0}, {"2024-01-32 00:00:00 ", 0},
      {"2024-04-31 00:00:00 ", 0}, {"2024-01-00 00:00:00 ", 0}, {"2024-01-01 24:00:00 ", 0},
      {"2024-01-01 00:60:00 ", 0}, {"2024-01-01 00:00:60 ", 0}, {"2024-01-01 0", 0},
  };
  for (const Case& c : cases) {
    // Accepted cases change the clock, so it is put back before each text for the comparison
    // below.
    ClockSetDateTime(11, 11, 11, 11, 11, 11);
    EXPECT_EQ(ApplyRtcText(c.text), c.accepted) << c.text;
    if (!c.accepted) {
      EXPECT_EQ(Clock(), (std::vector<int>{11, 11, 11, 11, 11, 11})) << c.text;
    }
  }
}

TEST_F(RtcSettingTest, TurnedScreenEntryIsDrawnDownTheScreen) {
  // Size 16: twenty cells of 8 from (300, 200 - 160) down to (316, 200).
  Put16(rtc_, rtc_setting::textY, 200);
  Put16(rtc_, rtc_setting::color, 0xF800);
  sfont::StageStrokeFont0(root_, {8});
  SetPanelConfigByte(1, PanelConfigByte(1) | kCfgRotateBit);
  Tap(20, 20);
  Keys("24");
  EXPECT_STREQ(RtcEntryText(), "2024-__-__ __:__:__ ");
  // Reads one pixel as a little-endian RGB565 word; 0xF800 is full red, the colour given to the
  // entry above.
  const auto red = [](int x, int y) {
    const uint8_t* p = g_ScreenImage->cptr + size_t(y) * g_ScreenImage->stride + size_t(x) * 2;
    return uint16_t(p[0] | p[1] << 8) == 0xF800;
  };
  // Each character's stroke is a row of 16 pixels, one cell (8 rows) below the one before.
  for (int k = 0; k < 20; ++k) {
    // The text is centred on nothing here: it ends at y = 200, so its first cell starts at 200 -
    // 20 * 8 = 40 and its last at 192.
    const int y = 40 + 8 * k;
    EXPECT_TRUE(red(300, y) && red(315, y)) << k;
    EXPECT_FALSE(red(316, y) || red(299, y)) << k;
    EXPECT_FALSE(red(300, y + 1)) << k;
  }
  EXPECT_FALSE(red(300, 200));
  // The panel setting and the fonts are shared state, so both are put back for the tests that
  // follow.
  SetPanelConfigByte(1, PanelConfigByte(1) & ~kCfgRotateBit);
  ResetFonts();
}

TEST_F(RtcSettingTest, KeyboardPageOutsideTheProjectOpensNoPopup) {
  // The project has pages 0 and 1, so page 7 cannot be shown and the tap must leave both the page
  // and the popup flag alone.
  Put16(rtc_, rtc_setting::keyboardPage, 7);
  Tap(20, 20);
  EXPECT_EQ(g_PopupOpen.load(), 0);
  EXPECT_EQ(g_CurrentPage.load(), 0);
  EXPECT_STREQ(RtcEntryText(), "20__-__-__ __:__:__ ");
}

// ---- Timer/counter and MP3 ----

class TimerTest : public TouchControlsTest {
 protected:
  // A timer/counter of the kind (0 counting, 1 timing) over the whole of (10, 10)-(60, 40): its
  // variable 0x70, status 0x71, start value in 0x72, seconds base; the clock is running.
  EmuRecord* StartTimer(int kind) {
    tarn::ControlRecord* r = Add(AddPage(), 0xFE10, "timer", 10, 10, 60, 40);
    Put16(r, touch::varAddress, 0x0070);
    Put16(r, count_time::statusAddress, 0x0071);
    Put16(r, count_time::initialAddress, 0x0072);
    Put8(r, count_time::function, kind);
    Put8(r, count_time::countdownBase, 0);
    Start();
    Handle(EB_TICK, 0, 100);  // the clock's first refresh
    Drain();
    return Touch(0, 0);
  }
  void Second() {
    // The clock has to move before the tick, because the tick is what makes the runtime notice
    // that a second has gone by. Drain then delivers the notice to the control.
    EmuManualClockAdvance(1000);
    Handle(EB_TICK, 0, 100);
    Drain();
  }
};

TEST_F(TimerTest, TimerCountsDownOnceASecondAlsoUnderAKeyboard) {
  EmuRecord* timer = StartTimer(1);
  WriteVarInt16(0x0072, 3);
  Tap(20, 20);
  EXPECT_EQ(ReadVarInt16(0x0070), 3);
  EXPECT_EQ(ReadVarInt16(0x0071), 1);
  EXPECT_EQ(timer->bytes[count_time::runState], 1);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Second();
    seen.push_back(ReadVarInt16(0x0070));
    seen.push_back(ReadVarInt16(0x0071));
  }
  // The pairs are value and status: 2 and 1, 1 and 1, then 0 and 2. Status 1 stands while it runs
  // and turns to 2 in the same second in which the value reaches 0.
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 1, 1, 0, 2}));
  EXPECT_EQ(timer->bytes[count_time::runState], 2);
  Second();
  EXPECT_EQ(ReadVarInt16(0x0070), 0);

  // The second tap loads the start value 3 again, which is why one second later the variable reads
  // 2.
  Tap(20, 20);  // runs again
  g_PopupOpen.store(1);  // the second's notice reaches it under an open keyboard too
  Second();
  EXPECT_EQ(ReadVarInt16(0x0070), 2);
  g_PopupOpen.store(0);
  Second();
  EXPECT_EQ(ReadVarInt16(0x0070), 1);
}

TEST_F(TimerTest, CounterCountsUpFromItsStartValueUntilTheWordEnds) {
  EmuRecord* counter = StartTimer(0);
  Second();  // not started: nothing counts
  EXPECT_EQ(ReadVarInt16(0x0070), 0);
  WriteVarInt16(0x0072, 5);
  Tap(20, 20);
  EXPECT_EQ(ReadVarInt16(0x0070), 5);
  EXPECT_EQ(ReadVarInt16(0x0071), 1);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Second();
    seen.push_back(ReadVarInt16(0x0070));
  }
  EXPECT_EQ(seen, (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(ReadVarInt16(0x0071), 1);
  // Near the end of the word: it stops at 32767 and reports the end in the status word.
  WriteVarInt16(0x0070, 32766);
  Second();
  EXPECT_EQ(ReadVarInt16(0x0070), 32767);
  EXPECT_EQ(ReadVarInt16(0x0071), 2);
  EXPECT_EQ(counter->bytes[count_time::runState], 2);
  Second();
  EXPECT_EQ(ReadVarInt16(0x0070), 32767);
  Tap(20, 20);  // starts over from the start value
  Second();
  EXPECT_EQ(ReadVarInt16(0x0070), 6);
}

TEST_F(TouchControlsTest, TimerBasesOfMinutesAndHours) {
  tarn::ProjectPage* p0 = AddPage();
  Add(p0, 0xFE10, "timer", 10, 10, 60, 40);
  Start();
  EmuRecord* timer = Touch(0, 0);
  Put16(timer, touch::varAddress, 0x0070);
  Put16(timer, count_time::statusAddress, 0x0071);
  Put16(timer, count_time::initialAddress, 0x0072);
  // Base 1 packs minutes and seconds with six bits for the seconds, so 64 is 1:00 and a second
  // less is 59. Base 2 puts hours above that at 4096 each: 1:00:00 becomes 0:59:59, which is 59 *
  // 64 + 59 = 3835. A start value of 0 and the base 3 are not counted and keep status 1.
  struct Case {
    int kind, base, start, next, status;
  } cases[] = {
      {1, 1, 64, 59, 1},          {1, 1, 1, 0, 2},           {1, 1, 2 * 64 + 30, 2 * 64 + 29, 1},
      {1, 2, 4096, 3835, 1},      {1, 2, 4096 + 64, 4096 + 59, 1}, {1, 2, 1, 0, 2},
      {1, 2, -32768, -32768, 1},  // 8 hours or more: a negative word is never counted
      {1, 0, 0, 0, 1},            {1, 3, 5, 5, 1},           {0, 0, 5, 6, 1},  // counting kind: up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " base " << c.base << " from " << c.start);
    timer->bytes[count_time::function] = uint8_t(c.kind);
    timer->bytes[count_time::countdownBase] = uint8_t(c.base);
    WriteVarInt16(0x0072, c.start);
    // The release loads the start value and sets the timer running; the notice after it is the one
    // second that the case expects.
    TouchControl(timer, EB_RELEASE, 0, 0);
    TouchControl(timer, EB_SECOND, 0, 0);
    EXPECT_EQ(ReadVarInt16(0x0070), c.next);
    EXPECT_EQ(ReadVarInt16(0x0071), c.status);
    Events();
  }
}

TEST_F(TouchControlsTest, SongListSelectsTheTouchedRow) {
  tarn::ProjectPage* p0 = AddPage();
  tarn::ControlRecord* r = Add(p0, 0xFE11, "list", 10, 30, 200, 230);
  Put16(r, list_select::offsetAddress, 0x0080);  // first shown row
  Put16(r, list_select::selectedRowAddress, 0x0081);  // selection
  Put16(r, list_select::rowHeight, 20);
  Put16(r, list_select::totalRowsAddress, 0x0082);  // item count
  Start();
  EmuRecord* list = Touch(0, 0);
  WriteVarInt16(0x0080, 10);
  WriteVarInt16(0x0082, 15);
  // The list starts at y = 30 and its first shown row is 10. A touch 45 pixels down is in row 45 /
  // 20 = 2, so it selects 12. At 120 pixels it would be row 16, beyond the 15 items. A row height
  // of 0 selects nothing and must not be divided by.
  struct Case {
    int rowHeight, y, selected;
  } cases[] = {{20, 30 + 45, 12}, {20, 30 + 120, -1}, {20, 30, 10}, {0, 30 + 45, -1}, {20, 29, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    WriteVarInt16(0x0081, -1);
    Put16(list, list_select::rowHeight, c.rowHeight);
    TouchControl(list, EB_RELEASE, 0, XY(20, c.y));
    EXPECT_EQ(ReadVarInt16(0x0081), c.selected);
    const std::vector<Ev> expected = c.selected < 0 ? std::vector<Ev>{} : std::vector<Ev>{{nullptr, EB_AUDIO, 0, c.selected}};
    EXPECT_EQ(Queued(), expected);
  }
}

TEST_F(TouchControlsTest, PlayerKeysMoveTheSongIndex) {
  tarn::ProjectPage* p0 = AddPage();
  tarn::ControlRecord* r = Add(p0, 0xFE12, "player", 0, 0, 400, 40);
  Put16(r, mp3_set::currentFileAddress, 0x0090);
  Put16(r, mp3_set::fileCountAddress, 0x0091);
  for (int k = 0; k < 8; ++k) {  // key k at x = 50k .. 50k + 40
    Put16(r, mp3_set::keyArea + 8 * k, 50 * k);
    Put16(r, mp3_set::keyArea + 2 + 8 * k, 0);
    Put16(r, mp3_set::keyArea + 4 + 8 * k, 50 * k + 40);
    Put16(r, mp3_set::keyArea + 6 + 8 * k, 40);
  }
  Start();
  EmuRecord* player = Touch(0, 0);
  // The order matters: a name is both the number of the key's rectangle and the index into the
  // console lines below.
  enum { kPlay, kPause, kStop, kNext, kPrev, kFirst, kLast };
  // The song index starts at 0, so with 5 songs the last is 4, and next stays there just as
  // previous stays at 0. With no songs the key for the last one leaves the index alone.
  struct Case {
    int key, count, before, after;
  } cases[] = {
      {kNext, 5, 2, 3}, {kNext, 5, 4, 4}, {kPrev, 5, 2, 1}, {kPrev, 5, 0, 0}, {kFirst, 5, 3, 0},
      {kLast, 5, 1, 4}, {kLast, 0, 1, 1}, {kPlay, 5, 2, 2}, {kPause, 5, 2, 2}, {kStop, 5, 2, 2},
  };
  // The player's console line of each key.
  const std::string lines[] = {"mp3 Play \n",    "mp3 mp3pause \n", "mp3 mp3stop \n", "mp3 mp3next \n",
                               "mp3 mp3prev \n", "mp3 mp3First \n", "mp3 mp3End = "};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " count " << c.count << " from " << c.before);
    WriteVarInt16(0x0090, c.before);
    WriteVarInt16(0x0091, c.count);
    // A new capture for each case keeps the text of earlier keys out of the comparison.
    ConsoleCapture console;
    TouchControl(player, EB_RELEASE, 0, XY(50 * c.key + 10, 10));
    EXPECT_EQ(ReadVarInt16(0x0090), c.after);
    std::string line = lines[c.key];
    if (c.key == kLast) line += std::to_string(c.count) + " \n";
    EXPECT_EQ(console.Text(), "currNum = " + std::to_string(c.before) + ", " + std::to_string(c.count) + "\n" + line);
  }
  EXPECT_EQ(Queued(), std::vector<Ev>{});
  // A changed song selection only names the playing.
  ConsoleCapture console;
  TouchControl(player, EB_AUDIO, 0, 3);
  EXPECT_EQ(console.Text(), "mp3 Play \n");
  // The index is still the 2 left by the last case; the 3 in the event is not stored.
  EXPECT_EQ(ReadVarInt16(0x0090), 2);
}

// ---- Pop-up menu ----

class PopupMenuTest : public TouchControlsTest {
 protected:
  // Page 0: the menu key at (10, 10, 60, 40) writing 0x0200; page 1: the menu (0, 0, 100, 60) shown
  // at (200, 100), an item key at (10, 10, 50, 30) and a second at (10, 35, 50, 55).
  void Build() {
    tarn::ProjectPage* p0 = AddPage();
    tarn::ProjectPage* p1 = AddPage();
    tarn::ControlRecord* m = Add(p0, 0xFE01, "menu", 10, 10, 60, 40);
    Put16(m, touch::autoUpload, 1);
    Put16(m, touch::varAddress, 0x0200);
    Put16(m, pop_menu::menuPage, 1);
    Put16(m, pop_menu::menuArea, 0);
    Put16(m, pop_menu::menuArea + 2, 0);
    Put16(m, pop_menu::menuArea + 4, 100);
    Put16(m, pop_menu::menuArea + 6, 60);
    Put16(m, pop_menu::showX, 200);
    Put16(m, pop_menu::showY, 100);
    tarn::ControlRecord* item = Add(p1, 0xFE0F, "item", 10, 10, 50, 30);
    Put16(item, base_touch::keyValue, 0x0502);
    tarn::ControlRecord* retu = Add(p1, 0xFE05, "retu", 10, 35, 50, 55);
    Put16(retu, touch::varAddress, 0x0300);
    Put16(retu, button_return::keyValue, 0x0007);
    // The loader takes a number display's position from its rectangle.
    tarn::ControlRecord* edge = Add(p1, 0x5A10, "edge", 300, 100, 340, 116);  // touches the menu's right edge
    Put8(edge, value_disp::fontSize, 16);
    tarn::ControlRecord* far = Add(p1, 0x5A10, "far", 400, 200, 440, 216);
    Put8(far, value_disp::fontSize, 16);
    Start();
    SetDisplayRenderer(kValueDisp, RecordingRenderer);
    WriteVarInt16(0x0200, 0x1111);
  }
};

TEST_F(PopupMenuTest, ItemChoiceWritesTheVariableAndClosesTheMenu) {
  // The variable starts as 0x1111. Mode 1 takes the high byte of the key value, giving 0x0511,
  // where a return key in mode 1 takes the low byte. Modes from 0x10 copy bit 0 of the key value:
  // 0x11 sets bit 1 and gives 0x1113. Mode 3 writes nothing.
  struct Case {
    int mode, key, expected;
  } cases[] = {{0, 0x0502, 0x0502}, {1, 0x0502, 0x0511}, {2, 0x0502, 0x1102},
               {0x10, 0x0000, 0x1110}, {0x11, 0x0001, 0x1113}, {3, 0x0502, 0x1111}};
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    Put16(Touch(0, 0), touch::kindWord, c.mode);
    Put16(Touch(1, 0), base_touch::keyValue, c.key);
    WriteVarInt16(0x0200, 0x1111);
    // Clears the calls of the round before, so the list below shows what opening the menu polled:
    // the display at its edge and not the far one.
    g_calls.clear();
    Tap(20, 20);
    ASSERT_EQ(g_PopupOpen.load(), 1);
    EXPECT_EQ(g_CurrentPage.load(), 1);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"edge", kDispPoll, 0, 0}}));
    Tap(199, 105);  // just outside the menu: dropped
    EXPECT_EQ(g_PopupOpen.load(), 1);
    Sent();
    // The menu area begins at (0, 0) on its page and is shown at (200, 100), so this point is (10,
    // 10) on the menu page, the corner of the item.
    Tap(210, 110);  // the item at (10, 10) of the menu page
    EXPECT_EQ(g_PopupOpen.load(), 0);
    EXPECT_EQ(g_CurrentPage.load(), 0);
    EXPECT_EQ(g_PreviousPage.load(), 1);
    EXPECT_EQ(ReadVarUInt16(0x0200), c.expected);
    const uint8_t hi = uint8_t(c.expected >> 8), lo = uint8_t(c.expected);
    // The whole word goes out in the byte and bit modes too, and also in mode 3, which left it
    // unchanged.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x02, 0x00, 0x01, hi, lo}}));
  }
}

TEST_F(PopupMenuTest, KeyReturnItemWritesItsOwnVariableThenTheMenusAndPageChangeWritesNothing) {
  Build();
  Tap(20, 20);
  Tap(210, 140);  // the BUTTON_RETU item at (10, 40)
  EXPECT_EQ(ReadVarUInt16(0x0300), 7);
  EXPECT_EQ(ReadVarUInt16(0x0200), 7);
  EXPECT_EQ(g_PopupOpen.load(), 0);

  Tap(20, 20);
  ASSERT_EQ(g_PopupOpen.load(), 1);
  // The menu has to close without a choice here, so 0x0200 keeps the 7 of the item chosen before.
  Handle(EB_SHOW_PAGE, 1, 0);  // left by a page change
  EXPECT_EQ(g_PopupOpen.load(), 0);
  EXPECT_EQ(ReadVarUInt16(0x0200), 7);
}

TEST_F(PopupMenuTest, MenuPageOutsideTheProjectOpensNothing) {
  Build();
  Put16(Touch(0, 0), pop_menu::menuPage, 9);
  g_calls.clear();
  Tap(20, 20);
  EXPECT_EQ(g_PopupOpen.load(), 0);
  EXPECT_EQ(g_CurrentPage.load(), 0);
  // No display of another page may be polled for a menu that did not open.
  EXPECT_EQ(g_calls, std::vector<Call>{});
}

}  // namespace
