// Keys that send a key value, write a value on release or on press and release, copy data blocks
// while pressed, and the calculation key.
#include <cstring>

#include "emulator/state/EventQueue.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/state/RunState.h"
#include "emulator/script/ScriptExpr.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/controls/TouchFields.h"

using namespace touchf;
using tarn::BaseTouchRecord;
using tarn::ButtonReturnRecord;
using tarn::ButtonTestRecord;
using tarn::ExprCalcRecord;
using tarn::PressSyncRecord;

namespace {

// Turns touch events on keys into changes of variable memory and registers and into messages.
// Every handler ignores a null record and event codes it has no use for, and returns 0. The two
// button handlers write first, then upload, run the user function and finally post a message, so
// its receiver finds the new value in place. Key values go to g_InputControl, while EB_VAR_CHANGED
// is posted without a target.
constexpr int kExprTextBytes = int(sizeof ExprCalcRecord::expr);

void PostKeyToInput(int key) { PostEBMessage(g_InputControl.load(), EB_KEY, 0, key); }

// Byte b of the variable memory (word b / 2, high byte first).
uint8_t VarByte(uint32_t b) { return (b & 1) ? ReadVarLowByte(uint16_t(b >> 1)) : ReadVarHighByte(uint16_t(b >> 1)); }
// Byte addresses count two per word, even ones being the high byte: b = 5 writes the low byte of
// word 2.
void SetVarByte(uint32_t b, uint8_t v) {
  if (b & 1)
    WriteVarLowByte(uint16_t(b >> 1), v);
  else
    WriteVarHighByte(uint16_t(b >> 1), v);
}

// One copy descriptor: type, source and target, length in bytes. Forward byte copy; bytes that
// would lie past the end of the memory or of the register area are not copied.
void RunCopy(int type, uint32_t source, uint32_t target, uint32_t length) {
  // Variable memory is addressed in words but copied in bytes, so both addresses are doubled:
  // source 0x10 with length 3 reads bytes 32 to 34, both halves of word 0x10 and the high byte of
  // 0x11.
  if (type == 1) {
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t s = 2 * source + i, t = 2 * target + i;
      if (s >= kVarBytes || t >= kVarBytes) break;
      SetVarByte(t, VarByte(s));
    }
  } else if (type == 3) {
    // Register addresses are used undoubled. Because the copy runs forward, a target just above
    // the source repeats data: source 10, target 11, length 3 fills 11 to 13 with register 10's
    // value.
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t s = source + i, t = target + i;
      if (s >= uint32_t(kRegisterCount) || t >= uint32_t(kRegisterCount)) break;
      RegSet(int(t), RegGet(int(s)));
    }
  }
}

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // A dash counts as the digit 0, so an address written as ---- comes out as 0.
  if (c == '-') return 0;
  return int(c) - 48;
}

}  // namespace

int BaseTouchProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  PostKeyToInput(FieldOf(record, &BaseTouchRecord::keyValue));
  RunUserFunction(uint16_t(FieldOf(record, &BaseTouchRecord::userFunction16)));
  return 0;
}

int ButtonRetuProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  const uint16_t address = VarAddr(record);
  const uint16_t key = FieldOf(record, &ButtonReturnRecord::keyValue);
  if (address != kNoAddress)
    WriteByMode(address, KindWord(record), key, FieldOf(record, &ButtonReturnRecord::keyIsAddress) != 0);
  if (AutoUpload(record)) UploadWord(record, address);
  RunUserFunction(uint16_t(FieldOf(record, &ButtonReturnRecord::userFunction16)));
  // Returning to the previous page ends here, so neither the key value nor EB_VAR_CHANGED is
  // posted. The two arguments are the page being left and the page to show.
  if (FieldOf(record, &ButtonReturnRecord::returnToPrevious) != 0) {
    PostEBMessage(nullptr, EB_SHOW_PAGE, g_CurrentPage.load(), g_PreviousPage.load());
    return 0;
  }
  if (g_PopupOpen.load() && g_InputControl.load() != nullptr)
    PostKeyToInput(key);
  else
    PostEBMessage(nullptr, EB_VAR_CHANGED, 0, address);
  return 0;
}

int ButtonTestProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr || (code != EB_PRESS && code != EB_RELEASE)) return 0;
  const uint16_t pressAddr = FieldOf(record, &ButtonTestRecord::pressVarAddress);
  const uint16_t pressValue = FieldOf(record, &ButtonTestRecord::pressKey);
  const uint16_t value = code == EB_PRESS ? pressValue : FieldOf(record, &ButtonTestRecord::releaseKey);
  WriteByMode(pressAddr, KindWord(record), value, FieldOf(record, &ButtonTestRecord::pressKeyIsAddress) != 0);
  if (AutoUpload(record)) UploadWord(record, code == EB_RELEASE ? pressAddr : VarAddr(record));
  RunUserFunction(uint32_t(FieldOf(record, &ButtonTestRecord::userFunction)));
  if (g_PopupOpen.load() && g_InputControl.load() != nullptr)
    PostKeyToInput(int16_t(pressValue));
  else
    PostEBMessage(nullptr, EB_VAR_CHANGED, 0, pressAddr);
  return 0;
}

// Press, move and release have separate descriptors. The hold copy runs once for each EB_MOVE
// received, and a mode other than 1 or 3 leaves that phase without a copy. The user function waits
// for the release copy, so it can use the copied data.
int PressSyncProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr) return 0;
  switch (code) {
    case EB_PRESS:
      RunCopy(FieldOf(record, &PressSyncRecord::pressMode), FieldOf(record, &PressSyncRecord::pressSource),
              FieldOf(record, &PressSyncRecord::pressTarget), FieldOf(record, &PressSyncRecord::pressLength));
      break;
    case EB_MOVE:
      RunCopy(FieldOf(record, &PressSyncRecord::holdMode), FieldOf(record, &PressSyncRecord::holdSource),
              FieldOf(record, &PressSyncRecord::holdTarget), FieldOf(record, &PressSyncRecord::holdLength));
      break;
    case EB_RELEASE:
      RunCopy(FieldOf(record, &PressSyncRecord::releaseMode), FieldOf(record, &PressSyncRecord::releaseSource),
              FieldOf(record, &PressSyncRecord::releaseTarget), FieldOf(record, &PressSyncRecord::releaseLength));
      RunUserFunction(uint32_t(FieldOf(record, &PressSyncRecord::userFunction)));
      break;
    default:
      break;
  }
  return 0;
}

int ExpressCalcProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  // Built up digit by digit: 10A0 gives 1, 16, 266 and then 4256, which is 0x10A0.
  int address = 0;
  // The target address: four hex digits after the text's first character; the expression from its seventh.
  for (int i = 0; i < 4; ++i)
    address = address * 16 + HexDigit(uint8_t(FieldOf(record, &ExprCalcRecord::expr, size_t(1 + i))));
  // The expression, held to the text field and always terminated.
  char text[kExprTextBytes + 1] = {};
  // Starting at index 6 leaves kExprTextBytes - 6 characters to read, so the loop stays inside the
  // field even when no zero ends it; the zero-filled buffer then supplies the terminator.
  for (int i = 0; i < kExprTextBytes - 6; ++i) {
    text[i] = FieldOf(record, &ExprCalcRecord::expr, size_t(6 + i));
    if (text[i] == 0) break;
  }
  uint32_t words[kExprMaxWords] = {};
  const int count = ExprTokenize(words, text, kExprMaxWords);
  WriteVarInt16(uint16_t(address), ExprEvaluate(words, count));
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, 0);
  return 0;
}
