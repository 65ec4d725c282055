// Step, drag and turn adjust controls.
#include <cmath>

#include "emulator/core/EventQueue.h"
#include "emulator/core/PanelConfig.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/touch/TouchFields.h"

using namespace touchf;

namespace {

// STEP_ADJUST
constexpr int kStepUp = 178;
constexpr int kStepWrap = 179;
constexpr int kStepSize = 180;
constexpr int kStepMin = 182;
constexpr int kStepMax = 184;
constexpr int kStepFunction = 188;
// DRAG_ADJUST
constexpr int kDragFormat = 178;
constexpr int kDragArea = 180;
constexpr int kDragStart = 188;
constexpr int kDragEnd = 190;
constexpr int kDragFunction = 192;
// TURN_ADJUST
constexpr int kTurnCentreX = 178;
constexpr int kTurnCentreY = 180;
constexpr int kTurnMode = 182;
constexpr int kTurnInner = 184;
constexpr int kTurnOuter = 186;
constexpr int kTurnStartAngle = 188;
constexpr int kTurnStartValue = 190;
constexpr int kTurnEndAngle = 192;
constexpr int kTurnEndValue = 194;
constexpr int kTurnFunction = 196;

bool Turned() { return (PanelConfigByte(1) & kCfgRotateBit) != 0; }

// Word, high byte or low byte by a 0/1/2 data mode; other modes write nothing.
void WriteWordOrByte(uint16_t address, int mode, int v) {
  if (mode == 0)
    WriteVarInt16(address, v);
  else if (mode == 1)
    WriteVarHighByte(address, v & 0xFF);
  else if (mode == 2)
    WriteVarLowByte(address, v & 0xFF);
}

// The data of a 0/1/2 data mode as it is uploaded: the word, or one byte.
void UploadByMode(const EmuRecord* r, uint16_t address, int mode) {
  if (mode == 0) {
    UploadWord(r, address);
  } else if (mode == 1 || mode == 2) {
    const uint8_t b = mode == 1 ? ReadVarHighByte(address) : ReadVarLowByte(address);
    Upload(r, &b, 1);
  }
}

void DragToValue(EmuRecord* r, int x, int y) {
  const int format = U8(r, kDragFormat);
  const bool vertical = (format & 0x0F) != 0;
  const int left = I16(r, kDragArea), top = I16(r, kDragArea + 2);
  const int width = I16(r, kDragArea + 4) - left, height = I16(r, kDragArea + 6) - top;
  float f;
  if (vertical)
    f = height != 0 ? float(y - top) / float(height) : float(y - top);
  else
    f = width != 0 ? float(x - left) / float(width) : float(x - left);
  const int start = U16(r, kDragStart), end = U16(r, kDragEnd);
  const float span = float(end - start) * f;
  const double raw = (!vertical && Turned()) ? double(end) - double(span) + 0.4 : double(span) + 0.4 + double(start);
  // Held to the int range before the conversion; the clamp below keeps the value in start .. end.
  int v = raw > 2147483647.0 ? 2147483647 : raw < -2147483648.0 ? INT32_MIN : int(raw);
  if (v > end) v = end;
  if (v < start) v = start;
  WriteWordOrByte(VarAddr(r), format >> 4, v);
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, VarAddr(r));
}

}  // namespace

int StepValue(int value, int up, int step, int wrap, int minimum, int maximum) {
  int v;
  if (up) {
    v = value + step;
    if (v < minimum) v = minimum;
    if (v > maximum) v = wrap ? minimum : maximum;
  } else {
    v = value - step;
    if (v < minimum) v = wrap ? maximum : minimum;
  }
  return v;
}

int StepAdjustProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  const uint16_t address = VarAddr(record);
  const int mode = I16(record, kDataMode);
  const int up = U8(record, kStepUp), wrap = U8(record, kStepWrap), step = U16(record, kStepSize);
  const int minimum = U16(record, kStepMin), maximum = U16(record, kStepMax);
  if (mode == 0) {
    WriteVarInt16(address, StepValue(ReadVarUInt16(address), up, step, wrap, minimum, maximum));
  } else if (mode == 1) {
    WriteVarHighByte(address, StepValue(ReadVarHighByte(address), up, step, wrap, minimum & 0xFF, maximum & 0xFF));
  } else if (mode == 2) {
    WriteVarLowByte(address, StepValue(ReadVarLowByte(address), up, step, wrap, minimum & 0xFF, maximum & 0xFF));
  } else if (mode >= 16 && mode <= 31) {
    ToggleVarBit(address, mode & 0xF);
  }
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, address);
  RunUserFunction(U32(record, kStepFunction));
  if (AutoUpload(record)) UploadWord(record, address);
  return 0;
}

int DragAdjustProc(EmuRecord* record, int code, int p1, int p2) {
  if (record == nullptr) return 0;
  if (code == EB_PRESS || (code == EB_MOVE && p1 != 0)) {
    DragToValue(record, int(unsigned(p2) & 0xFFFF), int(unsigned(p2) >> 16));
  } else if (code == EB_RELEASE) {
    RunUserFunction(U32(record, kDragFunction));
    if (AutoUpload(record)) UploadByMode(record, VarAddr(record), U8(record, kDragFormat) >> 4);
  }
  return 0;
}

int TurnToValue(EmuRecord* r, int x, int y) {
  if (r == nullptr) return 0;
  const int dx = x - int(U16(r, kTurnCentreX));
  const int dy = int(U16(r, kTurnCentreY)) - y;
  const int d = int(std::sqrt(double(dx) * dx + double(dy) * dy));
  if (d < U16(r, kTurnInner) || d > U16(r, kTurnOuter)) return 0;
  int a;
  if (dx != 0) {
    a = int(std::atan(double(dy) / double(dx)) * 180.0 / 3.1415926);
    if (dx < 0)
      a += 180;
    else if (dy < 0)
      a += 360;
  } else {
    a = dy >= 0 ? 90 : 270;
  }
  int t = (360 - a) * 2 + 180;
  const int a0 = U16(r, kTurnStartAngle);
  if (t < a0) t += 720;
  if (a0 > U16(r, kTurnEndAngle)) PutU16(r, kTurnEndAngle, uint16_t(U16(r, kTurnEndAngle) + 720));
  const int a1 = U16(r, kTurnEndAngle);
  if (t < a0 || t > a1) return 0;
  const float range = a1 == a0 ? 1.0f : float(a1 - a0);
  const float span = float(int(U16(r, kTurnEndValue)) - int(U16(r, kTurnStartValue)));
  const int v = int(float(t - a0) / range * span);
  WriteWordOrByte(VarAddr(r), U16(r, kTurnMode), v);
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, VarAddr(r));
  return 1;
}

int TurnAdjustProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr || (code != EB_PRESS && code != EB_MOVE && code != EB_RELEASE)) return 0;
  const int hit = TurnToValue(record, int(unsigned(p2) & 0xFFFF), int(unsigned(p2) >> 16));
  if (code == EB_RELEASE && hit && AutoUpload(record)) {
    RunUserFunction(U32(record, kTurnFunction));
    UploadByMode(record, VarAddr(record), U16(record, kTurnMode));
  }
  return 0;
}
