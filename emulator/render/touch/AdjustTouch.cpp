// Step, drag and turn adjust controls.
#include <cmath>

#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/controls/TouchFields.h"

using namespace touchf;
using tarn::DragAdjustRecord;
using tarn::StepAdjustRecord;
using tarn::TurnAdjustRecord;

namespace {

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
    // The byte is read back from the variable, so what goes out is what is stored at that moment.
    // Any mode above 2 uploads nothing, matching WriteWordOrByte.
    const uint8_t b = mode == 1 ? ReadVarHighByte(address) : ReadVarLowByte(address);
    Upload(r, &b, 1);
  }
}

// Turns the touch's share of the drag area into a value between startValue and endValue. The low
// four bits of formatDirection choose the axis (0 is horizontal) and the bits above them the data
// mode.
void DragToValue(EmuRecord* r, int x, int y) {
  const int format = FieldOf(r, &DragAdjustRecord::formatDirection);
  const bool vertical = (format & 0x0F) != 0;
  const int left = FieldOf(r, &DragAdjustRecord::dragArea, 0), top = FieldOf(r, &DragAdjustRecord::dragArea, 1);
  const int width = FieldOf(r, &DragAdjustRecord::dragArea, 2) - left;
  const int height = FieldOf(r, &DragAdjustRecord::dragArea, 3) - top;
  float f;
  // An area with no extent would divide by zero, so the bare pixel offset serves as the factor and
  // the clamp below bounds the result.
  if (vertical)
    f = height != 0 ? float(y - top) / float(height) : float(y - top);
  else
    f = width != 0 ? float(x - left) / float(width) : float(x - left);
  const int start = uint16_t(FieldOf(r, &DragAdjustRecord::startValue));
  const int end = uint16_t(FieldOf(r, &DragAdjustRecord::endValue));
  const float span = float(end - start) * f;
  // On a turned screen a horizontal drag counts down from end. With 0 .. 100 over x 100 .. 300, x
  // = 150 gives f = 0.25, so 25, or 75 when turned. Adding 0.4 before truncation rounds up from a
  // fraction of about .6.
  const double raw = (!vertical && Turned()) ? double(end) - double(span) + 0.4 : double(span) + 0.4 + double(start);
  // Held to the int range before the conversion; the clamp below keeps the value in start .. end.
  int v = raw > 2147483647.0 ? 2147483647 : raw < -2147483648.0 ? INT32_MIN : int(raw);
  if (v > end) v = end;
  if (v < start) v = start;
  WriteWordOrByte(VarAddr(r), format >> 4, v);
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, VarAddr(r));
}

}  // namespace

// Works in int, so 65535 + 1 is seen as past the maximum before any 16-bit store. Wrapping lands
// on the opposite bound and drops the excess: in 0 .. 10 with step 3, 9 going up gives 0, or 10
// without wrap.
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
  const int mode = KindWord(record);
  const int up = FieldOf(record, &StepAdjustRecord::direction), wrap = FieldOf(record, &StepAdjustRecord::wrap);
  const int step = uint16_t(FieldOf(record, &StepAdjustRecord::step));
  const int minimum = uint16_t(FieldOf(record, &StepAdjustRecord::minimum));
  const int maximum = uint16_t(FieldOf(record, &StepAdjustRecord::maximum));
  if (mode == 0) {
    WriteVarInt16(address, StepValue(ReadVarUInt16(address), up, step, wrap, minimum, maximum));
  } else if (mode == 1) {
    // Byte modes use only the low byte of each bound, so a maximum of 300 acts as 44.
    WriteVarHighByte(address, StepValue(ReadVarHighByte(address), up, step, wrap, minimum & 0xFF, maximum & 0xFF));
  } else if (mode == 2) {
    WriteVarLowByte(address, StepValue(ReadVarLowByte(address), up, step, wrap, minimum & 0xFF, maximum & 0xFF));
  } else if (mode >= 16 && mode <= 31) {
    // Modes 16 to 31 flip bit 0 to 15 of the word, ignoring step and bounds; mode 18 flips bit 2.
    ToggleVarBit(address, mode & 0xF);
  }
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, address);
  RunUserFunction(uint32_t(FieldOf(record, &StepAdjustRecord::userFunction)));
  // The whole word is uploaded in every mode, byte and bit modes included.
  if (AutoUpload(record)) UploadWord(record, address);
  return 0;
}

// Press and held moves (p1 not 0) write the value; release leaves it as it is and only runs the
// user function and uploads. p2 packs x in its low 16 bits and y in the high 16.
int DragAdjustProc(EmuRecord* record, int code, int p1, int p2) {
  if (record == nullptr) return 0;
  if (code == EB_PRESS || (code == EB_MOVE && p1 != 0)) {
    DragToValue(record, int(unsigned(p2) & 0xFFFF), int(unsigned(p2) >> 16));
  } else if (code == EB_RELEASE) {
    RunUserFunction(uint32_t(FieldOf(record, &DragAdjustRecord::userFunction)));
    if (AutoUpload(record)) UploadByMode(record, VarAddr(record), FieldOf(record, &DragAdjustRecord::formatDirection) >> 4);
  }
  return 0;
}

// Returns 1 when the touch lies in the ring and on the arc and a value was handled, else 0 with
// the variable untouched.
int TurnToValue(EmuRecord* r, int x, int y) {
  if (r == nullptr) return 0;
  const int dx = x - int(FieldOf(r, &TurnAdjustRecord::centerX));
  // Screen y grows downward, so dy is flipped to make angles run counterclockwise.
  const int dy = int(FieldOf(r, &TurnAdjustRecord::centerY)) - y;
  const int d = int(std::sqrt(double(dx) * dx + double(dy) * dy));
  if (d < FieldOf(r, &TurnAdjustRecord::innerRadius) || d > FieldOf(r, &TurnAdjustRecord::outerRadius)) return 0;
  int a;
  // atan covers only the right half-plane, so the left half gets 180 added and the lower right
  // 360. With dx = -10 and dy = 10, -45 becomes 135. A dx of 0 is split off to avoid the division.
  if (dx != 0) {
    a = int(std::atan(double(dy) / double(dx)) * 180.0 / 3.1415926);
    if (dx < 0)
      a += 180;
    else if (dy < 0)
      a += 360;
  } else {
    a = dy >= 0 ? 90 : 270;
  }
  // Converts to half degrees growing clockwise, 720 to a turn: below the centre is 360, left 540,
  // above 720.
  int t = (360 - a) * 2 + 180;
  const int a0 = FieldOf(r, &TurnAdjustRecord::startAngle);
  if (t < a0) t += 720;
  const uint16_t end = FieldOf(r, &TurnAdjustRecord::endAngle);
  // An arc passing the zero point gets its end raised by one turn: 600 .. 300 becomes 600 .. 1020.
  // The raised end stays in the record, so later touches find start <= end and do not add again.
  if (a0 > end) SetFieldOf(r, &TurnAdjustRecord::endAngle, uint16_t(end + 720));
  const int a1 = FieldOf(r, &TurnAdjustRecord::endAngle);
  if (t < a0 || t > a1) return 0;
  const float range = a1 == a0 ? 1.0f : float(a1 - a0);
  const float span =
      float(int(FieldOf(r, &TurnAdjustRecord::endValue)) - int(FieldOf(r, &TurnAdjustRecord::startValue)));
  const int v = int(float(t - a0) / range * span);
  WriteWordOrByte(VarAddr(r), FieldOf(r, &TurnAdjustRecord::mode), v);
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, VarAddr(r));
  return 1;
}

int TurnAdjustProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr || (code != EB_PRESS && code != EB_MOVE && code != EB_RELEASE)) return 0;
  const int hit = TurnToValue(record, int(unsigned(p2) & 0xFFFF), int(unsigned(p2) >> 16));
  // A release off the ring or arc sends nothing, though a value written by an earlier press or
  // move stays.
  if (code == EB_RELEASE && hit && AutoUpload(record)) {
    RunUserFunction(uint32_t(FieldOf(record, &TurnAdjustRecord::userFunction)));
    UploadByMode(record, VarAddr(record), FieldOf(record, &TurnAdjustRecord::mode));
  }
  return 0;
}
