// The timer/counter (counting up or down once a second) and the MP3 song list and player keys.
// No audio is played: the player keys move the song index in the variable memory and report the
// command on the console.
#include <cstdio>
#include "shared/core/Console.h"

#include "emulator/core/EventQueue.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/touch/TouchFields.h"

using namespace touchf;

namespace {

// ACCOUNTTIME
constexpr int kTimerStatusAddr = 178;
constexpr int kTimerInitAddr = 180;
constexpr int kTimerKind = 182;   // 0 counting, 1 timing
constexpr int kTimerState = 184;  // 0 idle, 1 running, 2 finished
constexpr int kTimerBase = 189;   // 0 seconds, 1 minutes, 2 hours
// MP3LISTTOUCH
constexpr int kListFirstAddr = 178;
constexpr int kListSelectAddr = 180;
constexpr int kListRowHeight = 182;
constexpr int kListCountAddr = 186;
// MP3SET
constexpr int kPlayerIndexAddr = 178;
constexpr int kPlayerCountAddr = 180;
enum PlayerKey { kPlay, kPause, kStop, kNext, kPrevious, kFirst, kLast };
constexpr int kPlayerKeys = 184;  // 4 x u16 per key, in PlayerKey order

void Finished(EmuRecord* r) {
  WriteVarInt16(U16(r, kTimerStatusAddr), 2);
  PutU8(r, kTimerState, 2);
}
void Finish(EmuRecord* r) {
  WriteVarInt16(VarAddr(r), 0);
  Finished(r);
}

// The counting kind: one up every second from the start value. The control has no end value of
// its own, so the count ends where the signed word ends.
constexpr int kCountEnd = 32767;
void CountUp(EmuRecord* r) {
  const uint16_t address = VarAddr(r);
  const int v = ReadVarInt16(address);
  if (v >= kCountEnd) return;
  WriteVarInt16(address, v + 1);
  if (v + 1 == kCountEnd) Finished(r);
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, address);
}

void CountDown(EmuRecord* r) {
  const uint16_t address = VarAddr(r);
  const int v = ReadVarInt16(address);
  if (v <= 0) return;
  switch (U8(r, kTimerBase)) {
    case 0:
      WriteVarInt16(address, v - 1);
      PostEBMessage(nullptr, EB_VAR_CHANGED, 0, address);
      if (v - 1 == 0) Finish(r);
      return;
    case 1: {
      int s = v & 0x3F, m = v >> 6;
      if (s > 0) {
        --s;
      } else if (m > 0) {
        --m;
        s = 59;
      }
      WriteVarInt16(address, m * 64 + s);
      if (m == 0 && s == 0) Finish(r);
      PostEBMessage(nullptr, EB_VAR_CHANGED, 0, address);
      return;
    }
    case 2: {
      int s = v & 0x3F, m = (v >> 6) & 0x3F, h = v >> 12;
      if (s > 0) {
        --s;
      } else if (m > 0) {
        --m;
        s = 59;
      } else if (h > 0) {
        --h;
        m = 59;
        s = 59;
      }
      WriteVarInt16(address, h * 4096 + m * 64 + s);
      if (h == 0 && m == 0 && s == 0) Finish(r);
      PostEBMessage(nullptr, EB_VAR_CHANGED, 0, address);
      return;
    }
    default:
      return;
  }
}

bool InKey(const EmuRecord* r, int key, int x, int y) {
  const int at = kPlayerKeys + 8 * key;
  return x >= U16(r, at) && y >= U16(r, at + 2) && x < U16(r, at + 4) && y < U16(r, at + 6);
}

}  // namespace

int AccountTimeProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr) return 0;
  if (code == EB_RELEASE) {
    const int start = ReadVarInt16(U16(record, kTimerInitAddr));
    WriteVarInt16(U16(record, kTimerStatusAddr), 1);
    WriteVarInt16(VarAddr(record), start);
    PutU8(record, kTimerState, 1);
  } else if (code == EB_SECOND && U8(record, kTimerState) == 1) {
    if (U8(record, kTimerKind) == 1)
      CountDown(record);
    else if (U8(record, kTimerKind) == 0)
      CountUp(record);
  }
  return 0;
}

int Mp3ListProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  const int rowHeight = U16(record, kListRowHeight);
  const int dy = int(unsigned(p2) >> 16) - I16(record, 4);
  // A list without a row height, or a release above the list, selects no row.
  if (rowHeight == 0 || dy < 0) return 0;
  const int index = dy / rowHeight + ReadVarInt16(U16(record, kListFirstAddr));
  if (index < 0 || index >= ReadVarInt16(U16(record, kListCountAddr))) return 0;
  WriteVarInt16(U16(record, kListSelectAddr), index);
  PostEBMessage(nullptr, EB_AUDIO, 0, index);
  return 0;
}

int Mp3SetProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr) return 0;
  if (code == EB_AUDIO) {
    ConsolePrintf("mp3 Play \n");
    return 0;
  }
  if (code != EB_RELEASE) return 0;
  const int x = int(unsigned(p2) & 0xFFFF), y = int(unsigned(p2) >> 16);
  const uint16_t indexAddr = U16(record, kPlayerIndexAddr);
  int n = ReadVarInt16(indexAddr);
  const int c = ReadVarInt16(U16(record, kPlayerCountAddr));
  ConsolePrintf("currNum = %d, %d\n", n, c);
  if (InKey(record, kPlay, x, y)) ConsolePrintf("mp3 Play \n");
  if (InKey(record, kStop, x, y)) ConsolePrintf("mp3 mp3stop \n");
  if (InKey(record, kPause, x, y)) ConsolePrintf("mp3 mp3pause \n");
  if (InKey(record, kNext, x, y)) {
    ConsolePrintf("mp3 mp3next \n");
    if (n + 1 > c - 1) return 0;
    WriteVarInt16(indexAddr, ++n);
  }
  if (InKey(record, kPrevious, x, y)) {
    ConsolePrintf("mp3 mp3prev \n");
    if (n - 1 < 0) return 0;
    WriteVarInt16(indexAddr, --n);
  }
  if (InKey(record, kFirst, x, y)) {
    ConsolePrintf("mp3 mp3First \n");
    WriteVarInt16(indexAddr, n = 0);
  }
  if (InKey(record, kLast, x, y)) {
    ConsolePrintf("mp3 mp3End = %d \n", c);
    // An empty song list has no last song.
    if (c > 0) WriteVarInt16(indexAddr, c - 1);
  }
  return 0;
}
