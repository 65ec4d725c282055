/*
 * Holds the one window image with its size and callbacks, and stands between the program and the
 * back end picked by EmuWindowCreate. Writers put RGB565 rows into the image and note the written
 * parts under g_imageLock, then ask the back end to repaint. To paint, a back end collects those
 * parts with EmuWindowTakeDirty and converts them through EmuWindowPaint or EmuWindowPaintRect.
 * Input runs the other way, through the EmuWindowDeliver functions, which filter it and call the
 * callbacks. Before EmuWindowCreate and after EmuWindowDestroy, a null g_pixels or g_current tells
 * the calls that there is no window.
 */
#include "platform/window/EmuWindow.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/window/EmuWindowBackend.h"
#include "platform/window/PaintConvert.h"

// A const object at namespace scope is private to its source file by default, so the extern here
// and at the definition is what lets the two files share it.
extern const EmuWindowBackend kHeadlessWindowBackend;

namespace {

// Everything here has a trivial destructor, so threads that outlive main() still find it intact.
std::mutex g_imageLock;                // guards g_pixels and the copy-in and paint through it
// Null means no window. Tested only with g_imageLock held, since EmuWindowDestroy frees it under
// that lock.
uint8_t* g_pixels = nullptr;
// Sizes change only under g_imageLock, so relaxed loads are enough where the lock is held; being
// atomic lets the plain getters read them without it.
std::atomic<int> g_width{0};
std::atomic<int> g_height{0};
std::atomic<int> g_stride{0};
// Set only once the back end has opened, and cleared before it is shut.
std::atomic<const EmuWindowBackend*> g_current{nullptr};
std::atomic<const EmuWindowBackend*> g_gui{nullptr};
std::atomic<int> g_select{kEmuWindowAuto};
EmuWindowCallbacks g_callbacks{};  // set by EmuWindowCreate, read on the window thread
bool g_inside = false;             // window thread: the pointer was last seen in the client area
constexpr int kMaxSkip = 1000;     // periods one skip may leave out
int g_skipAsked = 0;               // window thread: asked by the tick callback
int g_tickPeriods = 1;             // window thread: what the tick being delivered stands for
bool g_inTick = false;             // window thread: a tick callback runs

// The parts written since EmuWindowTakeDirty (under g_imageLock): all, or g_dirty[0 .. g_dirtyCount).
bool g_dirtyAll = true;
EmuWindowRect g_dirty[kEmuWindowMostDirty];
int g_dirtyCount = 0;

// The rectangle list is dropped because the whole image already covers it.
void MarkAllDirty() {  // g_imageLock held
  g_dirtyAll = true;
  g_dirtyCount = 0;
}

// The rectangle cut to the window; false when nothing is left of it.
bool CutToWindow(EmuWindowRect* r) {
  const int width = g_width.load(std::memory_order_relaxed), height = g_height.load(std::memory_order_relaxed);
  // The sums are 64-bit because x + width from a caller may overflow int. A rectangle with x = -5
  // and width = 8 is cut to x = 0 and width = 3.
  const int64_t x0 = std::max<int64_t>(r->x, 0), y0 = std::max<int64_t>(r->y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(r->x) + r->width, width);
  const int64_t y1 = std::min<int64_t>(int64_t(r->y) + r->height, height);
  if (x1 <= x0 || y1 <= y0) return false;
  *r = EmuWindowRect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
  return true;
}

bool Inside(int x, int y) {
  return x >= 0 && y >= 0 && x < g_width.load(std::memory_order_relaxed) &&
         y < g_height.load(std::memory_order_relaxed);
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}

}  // namespace

int EmuWindowDisplayPresent() {
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("QT_QPA_PLATFORM");
}

void EmuWindowSelect(EmuWindowKind kind) { g_select.store(kind); }

void EmuWindowRegisterGui(const EmuWindowBackend* backend) { g_gui.store(backend); }

int EmuWindowCreate(int width, int height, const char* title, const EmuWindowCallbacks* callbacks) {
  if (g_current.load() != nullptr) return 0;
  if (width < 1 || height < 1 || width > kEmuWindowMaxSide || height > kEmuWindowMaxSide) return 0;
  const EmuWindowBackend* gui = g_gui.load();
  const int select = g_select.load();
  const EmuWindowBackend* backend = &kHeadlessWindowBackend;
  if (gui != nullptr && (select == kEmuWindowGui || (select == kEmuWindowAuto && EmuWindowDisplayPresent())))
    backend = gui;

  // Rounds up to a multiple of 4: width 3 needs 6 bytes, and (6 + 3) & ~3 gives 8; width 4 needs 8
  // and stays 8.
  const int stride = (width * 2 + 3) & ~3;
  // Allocated before any shared state changes, so a failure here leaves nothing to undo.
  uint8_t* pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(stride), static_cast<size_t>(height)));
  if (pixels == nullptr) return 0;
  g_callbacks = callbacks != nullptr ? *callbacks : EmuWindowCallbacks{};
  g_inside = false;
  {
    // The image and its size are in place before the back end opens, so they are valid for
    // whatever it asks during open.
    std::lock_guard<std::mutex> lock(g_imageLock);
    g_pixels = pixels;
    g_width.store(width);
    g_height.store(height);
    g_stride.store(stride);
    MarkAllDirty();
  }
  // Undoes the setup above. g_current is still null, so a later EmuWindowCreate can try again.
  if (!backend->open(width, height, title != nullptr ? title : "")) {
    std::lock_guard<std::mutex> lock(g_imageLock);
    std::free(g_pixels);
    g_pixels = nullptr;
    g_width.store(0);
    g_height.store(0);
    g_stride.store(0);
    return 0;
  }
  g_current.store(backend);
  return 1;
}

void EmuWindowDestroy() {
  // The exchange makes a second call return at once and hides the back end from new callers. A
  // thread that loaded the pointer just before may still use it, which is why the back end's
  // any-thread entries must stay harmless after shut.
  const EmuWindowBackend* backend = g_current.exchange(nullptr);
  if (backend == nullptr) return;
  backend->shut();
  std::lock_guard<std::mutex> lock(g_imageLock);
  std::free(g_pixels);
  g_pixels = nullptr;
  g_width.store(0);
  g_height.store(0);
  g_stride.store(0);
  g_callbacks = EmuWindowCallbacks{};
}

int EmuWindowIsOpen() { return g_current.load() != nullptr; }

EmuWindowKind EmuWindowCurrentKind() {
  const EmuWindowBackend* backend = g_current.load();
  return backend != nullptr ? backend->kind : kEmuWindowAuto;
}

int EmuWindowWidth() { return g_width.load(); }
int EmuWindowHeight() { return g_height.load(); }
int EmuWindowStride() { return g_stride.load(); }

void EmuWindowCopyIn(const uint8_t* source, size_t sourceStride) {
  if (source == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(g_imageLock);
    if (g_pixels == nullptr) return;
    const int height = g_height.load(std::memory_order_relaxed);
    const size_t row = static_cast<size_t>(g_width.load(std::memory_order_relaxed)) * 2;
    const size_t stride = static_cast<size_t>(g_stride.load(std::memory_order_relaxed));
    // Copies only the pixel bytes of each row; at width 3 that is 6 of the 8 stride bytes, and the
    // padding is left alone.
    for (int y = 0; y < height; ++y)
      std::memcpy(g_pixels + y * stride, source + y * sourceStride, row);
  }
  // Called after the lock's scope ends, because it takes g_imageLock itself and a std::mutex can't
  // be locked twice by one thread.
  EmuWindowInvalidate();
}

void EmuWindowCopyInRects(const uint8_t* source, size_t sourceStride, const EmuWindowRect* rects,
                          int count) {
  if (source == nullptr || rects == nullptr || count <= 0) return;
  bool copied = false;
  {
    std::lock_guard<std::mutex> lock(g_imageLock);
    if (g_pixels == nullptr) return;
    const size_t stride = static_cast<size_t>(g_stride.load(std::memory_order_relaxed));
    for (int i = 0; i < count; ++i) {
      EmuWindowRect r = rects[i];
      if (!CutToWindow(&r)) continue;
      // The cut position indexes both sides, since `source` is laid out as a full frame and not as
      // a packed rectangle.
      for (int y = r.y; y < r.y + r.height; ++y)
        std::memcpy(g_pixels + y * stride + size_t(r.x) * 2, source + y * sourceStride + size_t(r.x) * 2,
                    size_t(r.width) * 2);
      copied = true;
      if (g_dirtyAll) continue;
      // The list is full at 32 entries, so the 33rd rectangle turns it into "everything"; later
      // ones are still copied but no longer listed.
      if (g_dirtyCount == kEmuWindowMostDirty) MarkAllDirty();
      else g_dirty[g_dirtyCount++] = r;
    }
  }
  const EmuWindowBackend* backend = g_current.load();
  // Goes straight to the back end, as EmuWindowInvalidate would mark the whole image written and
  // lose the rectangles.
  if (copied && backend != nullptr) backend->invalidate();
}

// Reads and resets in one locked step, so a write that lands between this call and the paint is
// listed again for the next paint. `rects` must have room for kEmuWindowMostDirty entries.
int EmuWindowTakeDirty(EmuWindowRect* rects, int* count) {
  std::lock_guard<std::mutex> lock(g_imageLock);
  const bool all = g_dirtyAll;
  *count = all ? 0 : g_dirtyCount;
  for (int i = 0; i < *count; ++i) rects[i] = g_dirty[i];
  g_dirtyAll = false;
  g_dirtyCount = 0;
  return all ? 1 : 0;
}

// Locks by hand because the mutex stays held after the return. The same thread must unlock it, and
// must not call the copy, read, paint or invalidate functions before that, as they would wait on
// the same mutex.
uint8_t* EmuWindowLockImage() {
  g_imageLock.lock();
  if (g_pixels == nullptr) {
    g_imageLock.unlock();
    return nullptr;
  }
  return g_pixels;
}

void EmuWindowUnlockImage(int invalidate) {
  if (invalidate) MarkAllDirty();
  g_imageLock.unlock();
  // Must follow the unlock, since EmuWindowInvalidate locks again.
  if (invalidate) EmuWindowInvalidate();
}

int EmuWindowReadImage(uint8_t* destination, size_t destinationStride) {
  if (destination == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_imageLock);
  if (g_pixels == nullptr) return 0;
  const int height = g_height.load(std::memory_order_relaxed);
  const size_t row = static_cast<size_t>(g_width.load(std::memory_order_relaxed)) * 2;
  const size_t stride = static_cast<size_t>(g_stride.load(std::memory_order_relaxed));
  for (int y = 0; y < height; ++y)
    std::memcpy(destination + y * destinationStride, g_pixels + y * stride, row);
  return 1;
}

void EmuWindowInvalidate() {
  {
    std::lock_guard<std::mutex> lock(g_imageLock);
    // Marked before the back end is told, so the paint it triggers finds the parts to convert.
    MarkAllDirty();
  }
  const EmuWindowBackend* backend = g_current.load();
  if (backend != nullptr) backend->invalidate();
}

int EmuWindowRun() {
  const EmuWindowBackend* backend = g_current.load();
  return backend != nullptr ? backend->run() : -1;
}

void EmuWindowQuit(int code) {
  const EmuWindowBackend* backend = g_current.load();
  if (backend != nullptr) backend->quit(code);
}

int EmuWindowPaint(uint32_t* destination, size_t destinationStride) {
  if (destination == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_imageLock);
  if (g_pixels == nullptr) return 0;
  PaintConvert565(g_pixels, static_cast<size_t>(g_stride.load(std::memory_order_relaxed)), destination,
                  destinationStride, g_width.load(std::memory_order_relaxed),
                  g_height.load(std::memory_order_relaxed));
  return 1;
}

int EmuWindowPaintRect(uint32_t* destination, size_t destinationStride, const EmuWindowRect& rect) {
  if (destination == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_imageLock);
  if (g_pixels == nullptr) return 0;
  EmuWindowRect r = rect;
  // A rectangle cut to nothing counts as success; the headless Paint takes 0 as a failure and
  // stops there.
  if (!CutToWindow(&r)) return 1;
  const size_t stride = static_cast<size_t>(g_stride.load(std::memory_order_relaxed));
  // Source pixels are 2 bytes wide. The destination stride is in bytes, so the row is found
  // through a byte pointer and x is then added in 32-bit pixels.
  PaintConvert565(g_pixels + size_t(r.y) * stride + size_t(r.x) * 2, stride,
                  reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(destination) +
                                              size_t(r.y) * destinationStride) + r.x,
                  destinationStride, r.width, r.height);
  return 1;
}

void EmuWindowDeliverDown(int x, int y, unsigned keys) {
  // A press outside is dropped without a leave, unlike a release or a move out there.
  if (!Inside(x, y)) return;
  g_inside = true;
  if (g_callbacks.mouseDown != nullptr) g_callbacks.mouseDown(g_callbacks.context, x, y, keys);
}

void EmuWindowDeliverUp(int x, int y, unsigned keys) {
  if (!Inside(x, y)) {
    EmuWindowDeliverLeave();
    return;
  }
  g_inside = true;
  if (g_callbacks.mouseUp != nullptr) g_callbacks.mouseUp(g_callbacks.context, x, y, keys);
}

void EmuWindowDeliverMove(int x, int y, unsigned keys) {
  if (!Inside(x, y)) {
    EmuWindowDeliverLeave();
    return;
  }
  g_inside = true;
  if (g_callbacks.mouseMove != nullptr) g_callbacks.mouseMove(g_callbacks.context, x, y, keys);
}

void EmuWindowDeliverLeave() {
  // Makes a run of outside positions give one leave: after a move inside, two moves to x = -1 call
  // mouseLeave once.
  if (!g_inside) return;
  g_inside = false;
  if (g_callbacks.mouseLeave != nullptr) g_callbacks.mouseLeave(g_callbacks.context);
}

void EmuWindowDeliverTick(int periods) {
  g_tickPeriods = periods > 1 ? periods : 1;
  // Cleared before the callback, so each tick has to ask for its own skip.
  g_skipAsked = 0;
  g_inTick = true;
  if (g_callbacks.tick != nullptr) g_callbacks.tick(g_callbacks.context);
  g_inTick = false;
  g_tickPeriods = 1;
}

// Hands the request over once. The headless loop plans 1 + skip periods, so a skip of 3 puts the
// next tick 4 periods, or 32 ms, later.
int EmuWindowTakeSkip() {
  const int skip = g_skipAsked;
  g_skipAsked = 0;
  return skip;
}

void EmuWindowSkipTicks(int periods) {
  // Ignored outside a tick callback. Negative counts become 0, large ones stop at kMaxSkip, and
  // the last call within a tick wins.
  if (g_inTick) g_skipAsked = periods < 0 ? 0 : periods > kMaxSkip ? kMaxSkip : periods;
}

int EmuWindowTickPeriods() { return g_tickPeriods; }

void EmuWindowResumeTicks() {
  const EmuWindowBackend* backend = g_current.load();
  // A back end may leave resumeTicks null, unlike its other entries.
  if (backend != nullptr && backend->resumeTicks != nullptr) backend->resumeTicks();
}

// Only reports the close. Ending the loop is left to the back end, and the image lives on until
// EmuWindowDestroy.
void EmuWindowDeliverClose() {
  if (g_callbacks.close != nullptr) g_callbacks.close(g_callbacks.context);
}
