#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/window/EmuWindowBackend.h"
#include "platform/window/EmuWindowHeadless.h"

namespace {

enum class Input { kDown, kUp, kMove, kLeave, kTick, kClose };

struct Entry {
  Input kind;
  int x;
  int y;
  unsigned keys;
};

using Clock = std::chrono::steady_clock;

// Made once and never freed: other threads may still inject or invalidate while the process ends.
struct Twin {
  std::mutex lock;  // queue, flags
  std::condition_variable wake;
  std::deque<Entry> queue;
  bool open = false;
  bool dirty = false;
  bool ended = false;  // closed or quit: EmuWindowRun returns `code`
  int code = 0;
  bool manual = false;
  bool resume = false;  // a skip of the real clock's ticks ends

  std::mutex frameLock;  // frame, paints
  uint32_t* frame = nullptr;
  int width = 0;
  int height = 0;
  uint64_t paints = 0;
};

Twin& T() {
  static Twin* twin = new Twin;
  return *twin;
}

void Push(Input kind, int x = 0, int y = 0, unsigned keys = 0) {
  Twin& t = T();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    if (!t.open || t.ended) return;  // a closed window takes no more input
    t.queue.push_back({kind, x, y, keys});
  }
  t.wake.notify_all();
}

// Converts what was written since the last paint: the whole image or its written rectangles.
void Paint() {
  Twin& t = T();
  std::lock_guard<std::mutex> lock(t.frameLock);
  if (t.frame == nullptr) return;
  EmuWindowRect rects[kEmuWindowMostDirty];
  int count = 0;
  const size_t stride = static_cast<size_t>(t.width) * 4;
  bool painted = true;
  if (EmuWindowTakeDirty(rects, &count)) painted = EmuWindowPaint(t.frame, stride) != 0;
  for (int i = 0; i < count && painted; ++i) painted = EmuWindowPaintRect(t.frame, stride, rects[i]) != 0;
  if (painted) ++t.paints;
}

void Deliver(const Entry& e) {
  switch (e.kind) {
    case Input::kDown: EmuWindowDeliverDown(e.x, e.y, e.keys); break;
    case Input::kUp: EmuWindowDeliverUp(e.x, e.y, e.keys); break;
    case Input::kMove: EmuWindowDeliverMove(e.x, e.y, e.keys); break;
    case Input::kLeave: EmuWindowDeliverLeave(); break;
    case Input::kTick: EmuWindowDeliverTick(); break;
    case Input::kClose: {
      EmuWindowDeliverClose();
      Twin& t = T();
      std::lock_guard<std::mutex> lock(t.lock);
      if (!t.ended) t.code = 0;
      t.ended = true;
      t.queue.clear();  // nothing reaches a closed window
      break;
    }
  }
}

// Takes the next entry or a pending paint; `lock` is held on entry and on return.
// Returns false when there was neither.
bool Step(std::unique_lock<std::mutex>& lock) {
  Twin& t = T();
  if (!t.queue.empty()) {
    const Entry e = t.queue.front();
    t.queue.pop_front();
    lock.unlock();
    Deliver(e);
    lock.lock();
    return true;
  }
  if (t.dirty) {
    t.dirty = false;
    lock.unlock();
    Paint();
    lock.lock();
    return true;
  }
  return false;
}

int Open(int width, int height, const char*) {
  Twin& t = T();
  uint32_t* frame = static_cast<uint32_t*>(
      std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), sizeof(uint32_t)));
  if (frame == nullptr) return 0;
  {
    std::lock_guard<std::mutex> lock(t.frameLock);
    t.frame = frame;
    t.width = width;
    t.height = height;
    t.paints = 0;
  }
  std::lock_guard<std::mutex> lock(t.lock);
  t.queue.clear();
  t.open = true;
  t.dirty = false;
  t.ended = false;
  t.code = 0;
  return 1;
}

void Shut() {
  Twin& t = T();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    t.open = false;
    t.queue.clear();
    t.dirty = false;
    t.ended = true;
  }
  t.wake.notify_all();
  std::lock_guard<std::mutex> lock(t.frameLock);
  std::free(t.frame);
  t.frame = nullptr;
  t.width = 0;
  t.height = 0;
}

void Invalidate() {
  Twin& t = T();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    if (!t.open) return;
    t.dirty = true;
  }
  t.wake.notify_all();
}

int Run() {
  Twin& t = T();
  std::unique_lock<std::mutex> lock(t.lock);
  const auto period = std::chrono::milliseconds(kEmuTickMs);
  Clock::time_point due = Clock::now() + period;
  Clock::time_point last = Clock::now();
  int planned = 1;        // periods from the last tick to `due`
  bool shortened = false;  // a resume brought `due` forward
  while (!t.ended) {
    if (Step(lock)) continue;
    if (t.manual) {
      t.wake.wait(lock);
      continue;
    }
    const Clock::time_point now = Clock::now();
    if (t.resume) {
      t.resume = false;
      if (due > now + period) {
        due = now + period;
        shortened = true;
      }
    }
    if (now >= due) {
      // A tick on its planned time stands for the periods planned (however late the one before
      // it came); after a resume, for the periods gone since the last tick, at most those
      // planned. Late ticks are not made up, as a timer message is never queued twice.
      const long gone = long((now - last + period / 2) / period);
      const int periods = !shortened ? planned : gone < 1 ? 1 : gone > planned ? planned : int(gone);
      shortened = false;
      last = now;
      lock.unlock();
      EmuWindowDeliverTick(periods);
      planned = 1 + EmuWindowTakeSkip();
      lock.lock();
      due += planned * period;
      if (due <= now) due = now + planned * period;
      continue;
    }
    t.wake.wait_until(lock, due);
  }
  return t.code;
}

void Quit(int code) {
  Twin& t = T();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    if (!t.open || t.ended) return;
    t.ended = true;
    t.code = code;
  }
  t.wake.notify_all();
}

void ResumeTicks() {
  Twin& t = T();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    if (!t.open) return;
    t.resume = true;
  }
  t.wake.notify_all();
}

}  // namespace

extern const EmuWindowBackend kHeadlessWindowBackend;
const EmuWindowBackend kHeadlessWindowBackend = {kEmuWindowHeadless, Open, Shut, Invalidate, Run, Quit, ResumeTicks};

void EmuHeadlessSetManualClock(int manual) {
  Twin& t = T();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    t.manual = manual != 0;
  }
  t.wake.notify_all();
}

void EmuHeadlessTicks(int count) {
  for (int i = 0; i < count; ++i) Push(Input::kTick);
}
void EmuHeadlessMouseDown(int x, int y, unsigned keys) { Push(Input::kDown, x, y, keys); }
void EmuHeadlessMouseUp(int x, int y, unsigned keys) { Push(Input::kUp, x, y, keys); }
void EmuHeadlessMouseMove(int x, int y, unsigned keys) { Push(Input::kMove, x, y, keys); }
void EmuHeadlessMouseLeave() { Push(Input::kLeave); }
void EmuHeadlessClose() { Push(Input::kClose); }

int EmuHeadlessPump() {
  Twin& t = T();
  std::deque<Entry> taken;
  {
    std::lock_guard<std::mutex> lock(t.lock);
    taken.swap(t.queue);
  }
  // Entries queued while these are delivered wait for the next pump.
  int delivered = 0;
  for (const Entry& e : taken) {
    Deliver(e);
    ++delivered;
    if (e.kind == Input::kClose) break;
  }
  bool paint = false;
  {
    std::lock_guard<std::mutex> lock(t.lock);
    paint = t.dirty;
    t.dirty = false;
  }
  if (paint) Paint();
  return delivered;
}

uint64_t EmuHeadlessPaintCount() {
  Twin& t = T();
  std::lock_guard<std::mutex> lock(t.frameLock);
  return t.paints;
}

int EmuHeadlessReadFrame(uint32_t* destination, size_t destinationStride) {
  Twin& t = T();
  if (destination == nullptr) return 0;
  std::lock_guard<std::mutex> lock(t.frameLock);
  if (t.frame == nullptr) return 0;
  for (int y = 0; y < t.height; ++y)
    std::memcpy(reinterpret_cast<uint8_t*>(destination) + y * destinationStride,
                t.frame + static_cast<size_t>(y) * t.width, static_cast<size_t>(t.width) * 4);
  return 1;
}
