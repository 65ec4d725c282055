/*
 * Collects events from posting threads and hands them one at a time to a single reader, with all
 * state in g_queue under its mutex. PostEBMessage puts ordinary events into a circular list, while
 * region, updata and tick posts collapse into flags, so repeats take no node. GetEBMessage empties
 * these sources in a fixed order: held ticks, ring, regions, updata, tick. WaitForEBMessage sleeps
 * until one of them has something, and a post notifies only while readerWaiting is set.
 * InitEBMessageQueue must come first, since the other two need the ring.
 */
#include "emulator/state/EventQueue.h"
#include "platform/console/Console.h"

#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

struct EBNode {
  EBNode* next;  // must stay first: RingBufCreate links through the first word
  int index;
  EBMessage msg;
};

struct EBQueue {
  EBNode* ring = nullptr;
  // head is the next node to read and tail the free node the next post fills; equal pointers mean
  // an empty ring.
  EBNode* head = nullptr;
  EBNode* tail = nullptr;
  int regionPending = 0;
  int updataPending = 0;
  int tickPending = 0;
  // While the reader holds ticks, tick posts are only counted (no wake); they are delivered first,
  // as one tick event standing for them all.
  bool holdTicks = false;
  int heldTicks = 0;
  RegionRect* regions = nullptr;
  std::mutex lock;
  std::condition_variable posted;  // the reader sleeps on it in WaitForEBMessage
  bool readerWaiting = false;
};

EBQueue g_queue;

// Merges r into every overlapping rectangle in one pass from the head, then appends it.
void AddRegion(RegionRect* r) {
  RegionRect* last = nullptr;
  RegionRect* n = g_queue.regions;
  while (n) {
    RegionRect* next = n->next;
    // r grows with each merge, but nodes already passed are not tested again, so listed rectangles
    // may still overlap. With (0,0,10,10) and (20,5,30,40) listed, r = (5,20,25,30) misses the
    // first, merges with the second into (5,5,30,40), and now covers part of the first.
    if (RectsOverlap(&n->rc, &r->rc)) {
      RectUnion(&r->rc, &n->rc);
      if (n->prev) n->prev->next = n->next; else g_queue.regions = n->next;
      if (n->next) n->next->prev = n->prev;
      std::free(n);
    } else {
      last = n;
    }
    n = next;
  }
  r->next = nullptr;
  r->prev = last;
  if (last) last->next = r; else g_queue.regions = r;
}

// Under the lock: something for GetEBMessage.
bool AnythingPending() {
  return g_queue.head != g_queue.tail || g_queue.regionPending || g_queue.updataPending || g_queue.tickPending ||
         (g_queue.heldTicks != 0 && !g_queue.holdTicks);
}

}  // namespace

void* RingBufCreate(size_t elementSize, int count) {
  if (count <= 0 || elementSize == 0) return nullptr;
  const size_t align = alignof(void*);
  // Rounds up so that the link word of each element is aligned: with 8-byte pointers, 20 becomes
  // (20 + 7) / 8 * 8 = 24.
  size_t size = (elementSize + align - 1) / align * align;
  char* block = static_cast<char*>(std::calloc(size_t(count), size));
  if (!block) return nullptr;
  for (int i = 0; i < count; ++i) {
    char* next = block + size_t((i + 1) % count) * size;
    *reinterpret_cast<void**>(block + size_t(i) * size) = next;
  }
  return block;
}

void FreeRegionList(RegionRect* list) {
  while (list) {
    RegionRect* next = list->next;
    std::free(list);
    list = next;
  }
}

void InitEBMessageQueue() {
  std::lock_guard<std::mutex> guard(g_queue.lock);
  // The ring is allocated once and then reused; after a failed allocation it stays null, so a
  // later call tries again.
  if (!g_queue.ring) {
    g_queue.ring = static_cast<EBNode*>(RingBufCreate(sizeof(EBNode), kEBQueueNodes));
    if (!g_queue.ring) return;
    EBNode* n = g_queue.ring;
    for (int i = 0; i < kEBQueueNodes; ++i, n = n->next) n->index = i;
  }
  g_queue.head = g_queue.tail = g_queue.ring;
  g_queue.regionPending = g_queue.updataPending = g_queue.tickPending = 0;
  g_queue.holdTicks = false;
  g_queue.heldTicks = 0;
  FreeRegionList(g_queue.regions);
  g_queue.regions = nullptr;
}

void PostEBMessage(void* target, int code, int param1, int param2) {
  bool refused = false;
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(g_queue.lock);
    if (!g_queue.ring) return;
    if (code == EB_REGION) {
      g_queue.regionPending = 1;
      RegionRect* r = static_cast<RegionRect*>(std::malloc(sizeof(RegionRect)));
      if (r) {
        uint32_t p1 = uint32_t(param1), p2 = uint32_t(param2);
        // Each parameter packs two coordinates, low half first: param1 0x00140010 gives left 16
        // and top 20, and param2 gives right and bottom likewise.
        r->rc = RectU16{uint16_t(p1 & 0xFFFF), uint16_t(p1 >> 16), uint16_t(p2 & 0xFFFF),
                        uint16_t(p2 >> 16)};
        AddRegion(r);
      }
      // Without memory for the rectangle the flag alone still brings a whole-screen refresh.
    } else if (code == EB_TICK && g_queue.holdTicks) {
      if (g_queue.heldTicks < kEBHeldTicksMax) ++g_queue.heldTicks;
    } else if (code == EB_TICK) {
      g_queue.tickPending = 1;
    } else if (code == EB_UPDATA) {
      g_queue.updataPending = 1;
    } else if (g_queue.tail->next == g_queue.head) {
      refused = true;  // one more would make head == tail, which reads as empty
    } else {
      g_queue.tail->msg = EBMessage{target, code, param1, param2, nullptr};
      g_queue.tail = g_queue.tail->next;
    }
    // Must be worked out before the hold is cleared below, or a counted tick would look like an
    // ordinary post.
    const bool held = code == EB_TICK && g_queue.holdTicks;
    wake = !refused && !held && g_queue.readerWaiting;
    // Anything else ends the hold: ticks posted after it are delivered in their order again.
    if (!held) g_queue.holdTicks = false;
  }
  // Notifying after the lock is released lets the woken reader take the mutex without waiting for
  // this thread.
  if (wake) g_queue.posted.notify_one();
  if (refused) ConsolePrintf("event queue full: event 0x%x dropped\n", unsigned(code));
}

int GetEBMessage(EBMessage* out) {
  if (!out) return -1;
  std::lock_guard<std::mutex> guard(g_queue.lock);
  if (!g_queue.ring) return -1;
  // holdTicks is not looked at here: a count is delivered even while the hold is still on.
  if (g_queue.heldTicks != 0) {
    *out = EBMessage{nullptr, EB_TICK, g_queue.heldTicks, 10, nullptr};
    g_queue.heldTicks = 0;
    return 1;
  }
  if (g_queue.head != g_queue.tail) {
    *out = g_queue.head->msg;
    g_queue.head = g_queue.head->next;
    return out->code == EB_QUIT ? 0 : 1;
  }
  if (g_queue.regionPending) {
    *out = EBMessage{nullptr, EB_REGION, 0, 10, g_queue.regions};
    // The list now belongs to the caller, who releases it with FreeRegionList; dropping the
    // pointer keeps a later InitEBMessageQueue from freeing it again.
    g_queue.regions = nullptr;
    g_queue.regionPending = 0;
    return 1;
  }
  if (g_queue.updataPending) {
    *out = EBMessage{nullptr, EB_UPDATA, 0, 0, nullptr};
    g_queue.updataPending = 0;
    return 1;
  }
  if (g_queue.tickPending) {
    *out = EBMessage{nullptr, EB_TICK, 0, 10, nullptr};
    g_queue.tickPending = 0;
    return 1;
  }
  return -1;
}

void WaitForEBMessage(unsigned timeoutMs, bool holdTicks) {
  std::unique_lock<std::mutex> hold(g_queue.lock);
  g_queue.readerWaiting = true;
  g_queue.holdTicks = holdTicks;
  // The predicate is tested before sleeping and after each wakeup, so an earlier post is not
  // missed and a spurious wakeup does not end the wait.
  g_queue.posted.wait_for(hold, std::chrono::milliseconds(timeoutMs), [] { return AnythingPending(); });
  g_queue.holdTicks = false;
  g_queue.readerWaiting = false;
}

void HoldEBTicks(bool hold) {
  std::lock_guard<std::mutex> guard(g_queue.lock);
  g_queue.holdTicks = hold;
}
