// The timer/counter (counting up or down once a second) and the MP3 song list and player keys.
// No audio is played: the player keys move the song index in the variable memory and report the
// command on the console.
#include <cstdio>
#include "platform/console/Console.h"

#include "emulator/state/EventQueue.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/controls/TouchFields.h"

using namespace touchf;
using tarn::CountTimeRecord;
using tarn::ListSelectRecord;
using tarn::Mp3SetRecord;

namespace {

// The player keys in the order of their areas.
enum PlayerKey { kPlay, kPause, kStop, kNext, kPrevious, kFirst, kLast };

void Finished(EmuRecord* r) {
  WriteVarInt16(FieldOf(r, &CountTimeRecord::statusAddress), 2);
  SetFieldOf(r, &CountTimeRecord::runState, 2);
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
  switch (FieldOf(r, &CountTimeRecord::countdownBase)) {  // 0 seconds, 1 minutes, 2 hours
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
  auto edge = [&](size_t k) { return int(uint16_t(FieldOf(r, &Mp3SetRecord::keyArea, size_t(key), k))); };
  return x >= edge(0) && y >= edge(1) && x < edge(2) && y < edge(3);
}

}  // namespace

int AccountTimeProc(EmuRecord* record, int code, int, int) {
  if (record == nullptr) return 0;
  if (code == EB_RELEASE) {
    const int start = ReadVarInt16(FieldOf(record, &CountTimeRecord::initialAddress));
    WriteVarInt16(FieldOf(record, &CountTimeRecord::statusAddress), 1);
    WriteVarInt16(VarAddr(record), start);
    SetFieldOf(record, &CountTimeRecord::runState, 1);
  } else if (code == EB_SECOND && FieldOf(record, &CountTimeRecord::runState) == 1) {
    // function: 0 counting, 1 timing
    if (FieldOf(record, &CountTimeRecord::function) == 1)
      CountDown(record);
    else if (FieldOf(record, &CountTimeRecord::function) == 0)
      CountUp(record);
  }
  return 0;
}

int Mp3ListProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr || code != EB_RELEASE) return 0;
  const int rowHeight = FieldOf(record, &ListSelectRecord::rowHeight);
  const int dy = int(unsigned(p2) >> 16) - FieldOf(record, &tarn::TouchHead::y1);
  // A list without a row height, or a release above the list, selects no row.
  if (rowHeight == 0 || dy < 0) return 0;
  const int index = dy / rowHeight + ReadVarInt16(FieldOf(record, &ListSelectRecord::offsetAddress));
  if (index < 0 || index >= ReadVarInt16(FieldOf(record, &ListSelectRecord::totalRowsAddress))) return 0;
  WriteVarInt16(FieldOf(record, &ListSelectRecord::selectedRowAddress), index);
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
  const uint16_t indexAddr = FieldOf(record, &Mp3SetRecord::currentFileAddress);
  int n = ReadVarInt16(indexAddr);
  const int c = ReadVarInt16(FieldOf(record, &Mp3SetRecord::fileCountAddress));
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
