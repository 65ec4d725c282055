// Page display: showing a page, the dispatch of a display control to the renderer of its kind,
// the special controls' page event, the redraw of animated controls and the page playback on the
// tick, and the per-page poll list.
//
// Renderers and special-control handlers plug into the two tables below by kind; a kind with no
// entry draws nothing. Everything runs on the runtime thread except PagePlayTick (window thread)
// and the page playback setters of the register writers (link thread); the playback values are
// atomics.
#pragma once
#include <atomic>
#include <vector>

#include "emulator/state/Rect.h"

struct EmuRecord;

// Display modes of DispControl.
constexpr int kDispRefresh = 0;  // draw when the value changed or while g_PageRedraw is set
constexpr int kDispPoll = 1;     // the same after refreshing the variable over its Modbus link
constexpr int kDispHold = 2;     // draw once over the screen and keep until the page is shown again

// Display kinds (low byte of the type code at byte 166).
enum DisplayKind : int {
  kVarIcon = 0x00, kPicMotion = 0x01, kSliderBlock = 0x02, kArtWord = 0x03, kAnimoIcon = 0x04,
  kIconRotate = 0x05, kBitIcon = 0x06, kValueDisp = 0x10, kTextDisp = 0x11, kRtcDisp = 0x12,
  kHexDisp = 0x13, kRollDisp = 0x14, kMp3Disp = 0x15, kCountDown = 0x16, kStaticText = 0x17,
  kCurveDisp = 0x20, kBaseGraphic = 0x21, kListDisp = 0x22, kQrBarDisp = 0x25, kRtcClock = 0x92,
};

// A renderer draws its record into the render image and posts the region it changed. Kinds
// without a mode (RTC_DISP, MP3_DISP) ignore it.
using DisplayRenderer = void (*)(EmuRecord* record, int mode);
// The handler of a touch control or a touch-like special control (also the special page event).
using ControlHandler = int (*)(EmuRecord* record, int code, int param1, int param2);

// The renderer table by display kind (0..255); null draws nothing. Set before the runtime thread
// starts (renderers of later work install themselves in InstallDisplayRenderers).
void SetDisplayRenderer(int kind, DisplayRenderer renderer);
DisplayRenderer GetDisplayRenderer(int kind);
// The special-control handlers of kinds 1 (roll text), 2 (picture slider), 3 (memo), 4 (floating
// text); other kinds are ignored.
void SetSpecialHandler(int kind, ControlHandler handler);
ControlHandler GetSpecialHandler(int kind);
// InstallDisplayRenderers (RendererTable.h) puts every renderer and special handler in.

// The input controls' candidate bar, cleared with every page shown; the input controls put their
// clear here as the program starts (null: no bar to clear).
extern void (*g_ClearCandidateBar)();

// 1 while ShowPage draws the page's controls.
extern int g_PageRedraw;

// Shows the page: picture into the render image and the background image, every display control
// drawn (mode 1), hold flags reset, 0x8001 to every special control, the window buffer refreshed,
// the page's poll lists rebuilt (BuildPagePollLists), a full-screen region update. "fileName is NULL" for a page outside the table or without a
// picture (nothing changes); "decode bitmap file fail!!!" when the picture cannot be decoded.
void ShowPage(int previous, int page);
// Loads the record's description block (when its SP is set) and calls the renderer of its kind.
void DispControl(EmuRecord* record, int mode);
// Clears the hold flag of VAR_ICON (byte 196), VALUE_DISP (237) and TEXT_DISP (203) records.
void ResetDispState(EmuRecord* record);
// Hold-mode redraw of the current page's display controls (but RTC_CLOCK and RTC_DISP) that
// overlap the rectangle and use another variable than v; sets g_OverlapRedrawn when any was drawn.
void RedrawControlsInRect(int v, const RectU16* rect);
void FreeOverlapList();
// After a control restored the background of `rect` (the curve, each pass): the other display
// controls of the page that holds `self` (but curves, RTC_CLOCK and RTC_DISP) that overlap the
// rectangle, drawn again over the screen in hold mode; each keeps the hold flag it had.
void RedrawControlsOver(const EmuRecord* self, const RectU16* rect);
extern std::vector<EmuRecord*> g_OverlapList;
extern int g_OverlapRedrawn;
// PIC_MOTION, ROLL_DISP and CURVER_DISP controls of the page, in list order.
void RefreshAnimatedControls(int page, int mode);
// The special handler of the record's kind with (record, code, 0, 0).
void SpecialControlEvent(EmuRecord* record, int code);

// Page playback (started by the ANIMO_ICON renderer).
struct PagePlayback {
  std::atomic<int> active{0};
  std::atomic<int> first{0};
  std::atomic<int> last{0};
  std::atomic<int> current{0};
  std::atomic<int> ticksPerPage{0};
  std::atomic<int> tickCounter{0};
  std::atomic<int> inRange{0};
};
extern PagePlayback g_PagePlay;
// Playback stopped and zeroed, animation counter, poll and overlap lists emptied.
void PageDisplayReset();
// Playback page = page; the playback stops when `check` lies below its first or above its last page.
void PagePlaySetPage(int page, int check);
// Window thread, every 8 ms: steps the playback page.
void PagePlayTick();
// Runtime thread, every tick event: shows the playback page while playback runs, else every fifth
// call redraws the animated controls of the current page (of the page under the keyboard while one
// is open).
void PageTimerTick();
// Ticks from now on that PageTimerTick would only count (INT_MAX: all, 0: the next one works), and
// the count moved by `ticks` such ticks left out.
int PageTimerIdleTicks();
void PageTimerSkip(int ticks);

// Rebuilds the page poll list (the page's display controls with their Modbus link on) and the page
// Modbus list, and empties the queue of controls waiting for a Modbus refresh.
void BuildPagePollLists(int page);
const std::vector<EmuRecord*>& PagePollList();
