// Keys that send a key value, write a value on release or on press and release, copy data blocks
// while pressed, and the calculation key.
#include <cstring>

#include "emulator/core/EventQueue.h"
#include "emulator/core/RegisterFile.h"
#include "emulator/core/RuntimeThread.h"
#include "emulator/core/ScriptExpr.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/touch/TouchFields.h"

using namespace touchf;

namespace {

constexpr int kKeyValue = 178;         // BASE_TOUCH, BUTTON_RETU: key value; BUTTON_TEST: release value
constexpr int kKeyIsAddress = 180;     // BUTTON_RETU
constexpr int kKeyFunction = 182;      // BASE_TOUCH, BUTTON_RETU (u16)
constexpr int kReturnToPrevious = 186; // BUTTON_RETU
constexpr int kTestPressAddr = 194;    // BUTTON_TEST
constexpr int kTestPressValue = 196;
constexpr int kTestValueIsAddress = 198;
constexpr int kTestFunction = 204;     // u32
constexpr int kSyncFunction = 204;     // u32
constexpr int kExprText = 180;
constexpr int kExprTextBytes = 512;

void PostKeyToInput(int key) { PostEBMessage(g_InputControl.load(), EB_KEY, 0, key); }

// Byte b of the variable memory (word b / 2, high byte first).
uint8_t VarByte(uint32_t b) { return (b & 1) ? ReadVarLowByte(uint16_t(b >> 1)) : ReadVarHighByte(uint16_t(b >> 1)); }
void SetVarByte(uint32_t b, uint8_t v) {
  if (b & 1)
    WriteVarLowByte(uint16_t(b >> 1), v);
  else
    WriteVarHighByte(uint16_t(b >> 1), v);
}

// One copy descriptor: type byte, source and target, length in bytes. Forward byte copy; bytes
// that would lie past the end of the memory or of the register area are not copied.
void RunCopy(const EmuRecord* r, int typeAt, int sourceAt, int targetAt, int lengthAt) {
  const int type = U8(r, typeAt);
  const uint32_t source = U16(r, sourceAt), target = U16(r, targetAt);
  const uint32_t length = U8(r, lengthAt);
  if (type == 1) {
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t s = 2 * source + i, t = 2 * target + i;
      if (s >= kVarBytes || t >= kVarBytes) break;
      SetVarByte(t, VarByte(s));
    }
  } else if (type == 3) {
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
  if (c == '-') return 0;
  return int(c) - 48;
}

}  // namespace

void WriteByMode(uint16_t address, int mode, uint16_t value, bool isAddress) {
  const uint16_t v = isAddress ? ReadVarUInt16(value) : value;
  if (mode == 0) {
    WriteVarInt16(address, v);
  } else if (mode == 1 || mode == 2) {
    if (isAddress)
      WriteVarInt16(address, v & 0xFF);
    else if (mode == 1)
      WriteVarHighByte(address, value & 0xFF);
    else
      WriteVarLowByte(address, value & 0xFF);
  } else if (mode >= 16 && mode <= 31) {
    const int bit = mode & 0xF;
    WriteVarBit(address, bit, isAddress ? ReadVarBit(value, bit) : value & 1);
  }
}

int BaseTouchProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  PostKeyToInput(U16(record, kKeyValue));
  RunUserFunction(U16(record, kKeyFunction));
  return 0;
}

int ButtonRetuProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  const uint16_t address = VarAddr(record);
  const uint16_t key = U16(record, kKeyValue);
  if (address != kNoAddress) WriteByMode(address, I16(record, kDataMode), key, U16(record, kKeyIsAddress) != 0);
  if (AutoUpload(record)) UploadWord(record, address);
  RunUserFunction(U16(record, kKeyFunction));
  if (U16(record, kReturnToPrevious) != 0) {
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
  const uint16_t pressAddr = U16(record, kTestPressAddr);
  const uint16_t pressValue = U16(record, kTestPressValue);
  const uint16_t value = code == EB_PRESS ? pressValue : U16(record, kKeyValue);
  WriteByMode(pressAddr, I16(record, kDataMode), value, U16(record, kTestValueIsAddress) != 0);
  if (AutoUpload(record)) UploadWord(record, code == EB_RELEASE ? pressAddr : VarAddr(record));
  RunUserFunction(U32(record, kTestFunction));
  if (g_PopupOpen.load() && g_InputControl.load() != nullptr)
    PostKeyToInput(int16_t(pressValue));
  else
    PostEBMessage(nullptr, EB_VAR_CHANGED, 0, pressAddr);
  return 0;
}

int PressSyncProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr) return 0;
  switch (code) {
    case EB_PRESS:
      RunCopy(record, 178, 180, 182, 185);
      break;
    case EB_MOVE:
      RunCopy(record, 187, 188, 190, 193);
      break;
    case EB_RELEASE:
      RunCopy(record, 195, 196, 198, 201);
      RunUserFunction(U32(record, kSyncFunction));
      break;
    default:
      break;
  }
  return 0;
}

int ExpressCalcProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  int address = 0;
  for (int i = 0; i < 4; ++i) address = address * 16 + HexDigit(U8(record, kExprText + 1 + i));
  // The expression from byte 186, held to the text field and always terminated.
  char text[kExprTextBytes + 1] = {};
  const int from = kExprText + 6;
  for (int i = 0; i < kExprTextBytes - 6 && Has(record, from + i, 1); ++i) {
    text[i] = char(record->bytes[from + i]);
    if (text[i] == 0) break;
  }
  uint32_t words[kExprMaxWords] = {};
  const int count = ExprTokenize(words, text, kExprMaxWords);
  WriteVarInt16(uint16_t(address), ExprEvaluate(words, count));
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, 0);
  return 0;
}
