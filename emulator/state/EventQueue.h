// The emulator's event queue: a ring of 1024 events under one mutex, read only by the runtime
// thread. Region updates (24), the tick (37) and EB_UPDATA (0x8000) are not queued but held as
// pending flags, delivered after every queued event.
#pragma once
#include <cstddef>
#include <cstdint>

#include "emulator/state/Rect.h"

constexpr int EB_QUIT = 18;
constexpr int EB_REGION = 24;
constexpr int EB_TICK = 37;
constexpr int EB_KEY = 259;
constexpr int EB_MENU_ITEM = 260;
constexpr int EB_REG_EVENT = 410;
constexpr int EB_PRESS = 522;
constexpr int EB_MOVE = 523;
constexpr int EB_RELEASE = 524;
constexpr int EB_UPDATA = 0x8000;
constexpr int EB_SHOW_PAGE = 0x8001;
constexpr int EB_KEY_CODE = 0x8003;
constexpr int EB_VAR_CHANGED = 0x8004;
constexpr int EB_SECOND = 0x8005;
constexpr int EB_AUDIO = 0x8006;

constexpr int kEBQueueNodes = 1024;  // at most 1023 events wait
constexpr int kEBHeldTicksMax = 1 << 20;  // held tick posts counted at most

// One pending rectangle of a region update; the delivered list belongs to the reader.
struct RegionRect {
  RectU16 rc;
  RegionRect* next;
  RegionRect* prev;
};

struct EBMessage {
  void* target;         // control record or null
  int code;
  int param1;
  int param2;
  RegionRect* regions;  // event 24 only: the rectangle list (stands for param1 on 64-bit hosts)
};

// count zero-filled elements of elementSize (raised to pointer alignment) in one block; the
// first word of each links to the next, the last to the first. Null on failure.
void* RingBufCreate(size_t elementSize, int count);

// Creates the ring once; a later call empties the queue (ring, flags and rectangles).
void InitEBMessageQueue();

// Any thread. Ignored before InitEBMessageQueue. A full ring refuses the event with a console line.
void PostEBMessage(void* target, int code, int param1, int param2);

// Runtime thread only. 1 an event was taken, 0 it was EB_QUIT, -1 nothing pending. Held ticks come
// first: one EB_TICK with param1 = the number of tick posts it stands for (a tick posted by the
// flag has param1 0).
int GetEBMessage(EBMessage* out);

// Runtime thread only. Returns once an event is pending (at once when one is) or `timeoutMs` passed;
// every post wakes it, except, with `holdTicks`, a tick: ticks posted meanwhile are counted (see
// HoldEBTicks) and the hold ends with the wait.
void WaitForEBMessage(unsigned timeoutMs, bool holdTicks = false);

// Runtime thread only (tests). While held, a tick post neither wakes the reader nor sets the tick
// flag: it is counted, and the count is delivered before everything else. Any other post ends the
// hold, so ticks posted after it keep their place behind it.
void HoldEBTicks(bool hold);

// Frees a rectangle list delivered with event 24.
void FreeRegionList(RegionRect* list);
