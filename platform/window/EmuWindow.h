// The emulator's window: a fixed client area of the screen's size showing the window image, the
// mouse as touch input and an 8 ms tick. One window per process. Two back ends serve this
// interface: a Qt window (tarn_window_qt, registered with EmuWindowRegisterQt) and a headless twin
// with no display (EmuWindowHeadless.h), which is used when no display is there.
//
// Threads: EmuWindowCreate, EmuWindowRun, EmuWindowDestroy and every callback run on the window
// thread. The window image is written by another thread (the runtime thread) through
// EmuWindowCopyIn or EmuWindowLockImage; the image mutex makes a write and a paint exclude each
// other, so a paint always shows whole frames. EmuWindowCopyIn, EmuWindowInvalidate,
// EmuWindowReadImage and EmuWindowQuit may be called from any thread, also after the loop has ended
// and after EmuWindowDestroy (they then do nothing), so a program may end its process while other
// threads still run.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr const char* kEmuWindowTitle = "Tarn Emulator";
constexpr int kEmuTickMs = 8;
constexpr int kEmuWindowMaxSide = 10240;

// Mouse key state bits passed with every mouse callback.
constexpr unsigned kEmuMouseLeft = 0x0001;
constexpr unsigned kEmuMouseRight = 0x0002;
constexpr unsigned kEmuMouseShift = 0x0004;
constexpr unsigned kEmuMouseControl = 0x0008;
constexpr unsigned kEmuMouseMiddle = 0x0010;

// Mouse positions are client coordinates, always inside 0..width-1, 0..height-1: a pointer that
// goes outside the client area is reported once as mouseLeave and its moves and releases out there
// are not reported. Only the left button gives mouseDown and mouseUp. The key state of mouseDown
// holds kEmuMouseLeft, that of mouseUp no longer does. Any entry may be null.
struct EmuWindowCallbacks {
  void* context;
  void (*mouseDown)(void* context, int x, int y, unsigned keys);
  void (*mouseUp)(void* context, int x, int y, unsigned keys);
  void (*mouseMove)(void* context, int x, int y, unsigned keys);
  void (*mouseLeave)(void* context);
  void (*tick)(void* context);   // every kEmuTickMs
  void (*close)(void* context);  // the user closed the window; the loop ends after it
};

enum EmuWindowKind { kEmuWindowAuto = 0, kEmuWindowHeadless = 1, kEmuWindowGui = 2 };

// A display is there when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set and not empty.
int EmuWindowDisplayPresent();
// Which back end EmuWindowCreate uses (kEmuWindowAuto, the default: the GUI when one is
// registered and a display is present, else the headless twin). A GUI asked for but not
// registered falls back to the headless twin.
void EmuWindowSelect(EmuWindowKind kind);

// Makes the window with the given title and a client area of exactly width x height (not
// resizable) and a zeroed window image. It is shown, and ticks and input are delivered, once
// EmuWindowRun runs the loop. 1 on success; 0 when a window exists, the size is outside
// 1..kEmuWindowMaxSide or the back end fails.
int EmuWindowCreate(int width, int height, const char* title, const EmuWindowCallbacks* callbacks);
// Closes the window and frees the image. Nothing happens without a window.
void EmuWindowDestroy();

int EmuWindowIsOpen();
EmuWindowKind EmuWindowCurrentKind();  // kEmuWindowAuto when none is open
int EmuWindowWidth();
int EmuWindowHeight();
// Bytes per row of the window image: width x 2 rounded up to a multiple of 4.
int EmuWindowStride();

// Copies height rows of width x 2 bytes (RGB565, each pixel low byte first) from `source`, rows
// `sourceStride` bytes apart, into the window image, then invalidates the window.
void EmuWindowCopyIn(const uint8_t* source, size_t sourceStride);
// A rectangle of the window image, in pixels.
struct EmuWindowRect {
  int x, y, width, height;
};
// Copies only the given rectangles (each cut to the window) of `source`, laid out as for
// EmuWindowCopyIn, into the window image, and invalidates those parts alone. Rectangles that
// cut to nothing are skipped.
void EmuWindowCopyInRects(const uint8_t* source, size_t sourceStride, const EmuWindowRect* rects,
                          int count);
// Direct access: takes the image mutex and gives the pixels (null, mutex not taken, without a
// window). EmuWindowUnlockImage releases it and, with `invalidate` set, invalidates the window.
// Hold it briefly: the paint waits for it.
uint8_t* EmuWindowLockImage();
void EmuWindowUnlockImage(int invalidate);
// Copies the window image (height rows of width x 2 bytes) out; 0 without a window.
int EmuWindowReadImage(uint8_t* destination, size_t destinationStride);
// Asks for a repaint of the whole client area.
void EmuWindowInvalidate();

// Runs the window's loop until the window is closed or EmuWindowQuit; returns the quit code
// (0 when the user closed it). Returns -1 at once without a window.
int EmuWindowRun();

// Ticks an idle window leaves out, so it does not wake every period for nothing. Inside the tick
// callback (window thread) EmuWindowSkipTicks(n) lets the next n periods pass without a tick (the
// headless twin's injected ticks ignore it); EmuWindowTickPeriods, inside the callback, gives the
// periods this tick stands for (1, or more after a skip); EmuWindowResumeTicks (any thread) ends
// what is left of a skip, so the next tick comes within one period.
void EmuWindowSkipTicks(int periods);
int EmuWindowTickPeriods();
void EmuWindowResumeTicks();
void EmuWindowQuit(int code);
