#include "emulator/runtime/RuntimeThread.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "emulator/project/DataFiles.h"
#include "emulator/project/DataSave.h"
#include "emulator/state/EmuClock.h"
#include "emulator/link/ModbusPoll.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelRegisters.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/project/Rules.h"
#include "emulator/script/ScriptMachine.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/touch/TouchDispatch.h"
#include "emulator/project/UserDataFiles.h"
#include "shared/project/Records.h"

namespace {

void PollModbusTable(int tickCount) { ModbusPollStep(uint64_t(tickCount)); }
int NoCandidateHit(int, int, int) { return 0; }
void Nothing() {}

const RuntimeHooks kDefaultHooks = {RunScriptMain, PollModbusTable, NoCandidateHit, Nothing, Nothing};
// The hooks in force: those plugged in (RuntimeSetHooks), the defaults for the rest.
RuntimeHooks Hooks() {
  const RuntimeHooks& p = RuntimePluggedHooks();
  return {p.runScriptMain ? p.runScriptMain : kDefaultHooks.runScriptMain,
          p.modbusTablePoll ? p.modbusTablePoll : kDefaultHooks.modbusTablePoll,
          p.candidateHit ? p.candidateHit : kDefaultHooks.candidateHit,
          p.cursorBlink ? p.cursorBlink : kDefaultHooks.cursorBlink,
          p.cursorDraw ? p.cursorDraw : kDefaultHooks.cursorDraw};
}

// Set when a drag handed its touch over: the pressed control got its one release, and the rest of
// that touch (moves and the release) goes nowhere until the next press.
bool g_touchHandedOver = false;

int g_tickCount = 0;
int g_modbusTicks = 0;

// The loop's own tick: one once the local time's milliseconds field moved by more than 10 from
// its value at the last tick, the field compared as it stands (so at its wrap from 999 to 0 the
// tick comes at once). Seen every millisecond, that puts a tick 11 ms after the last one, or at
// the wrap if that comes first: 91 a second, the wrap's tick at the start of each second. Idle
// ticks (nothing but their counters would change) are left out and counted when the loop next
// looks, from that pattern, so the ticks keep their count and place however long it slept.
constexpr int kTickMs = 11;
constexpr int kTicksPerSecond = 91;  // 90 every 11 ms, then the wrap's
int g_tickMs = 0;                    // the milliseconds field at the last tick
uint64_t g_tickSteadyMs = 0;         // the steady clock at the last tick
// Whether the panel clock had nothing to do at the loop's last look: then it has nothing before
// the next wrap of the field (its second).
bool g_clockSettled = false;
// Whether tick posts may wait while the loop sleeps (no tick-counting job is waiting for one).
bool g_holdTicks = false;
bool g_tickStarted = false;

// The timer registers step once per kTimerStepMs of the steady clock since this base; the host's
// writes and reads catch them up first, from the link thread.
constexpr uint64_t kTimerStepMs = 5;
std::mutex g_timerLock;
uint64_t g_timerBaseMs = 0;
bool g_timerStarted = false;

void StepTimersTo(uint64_t tick) {
  std::lock_guard<std::mutex> hold(g_timerLock);
  if (!g_timerStarted) {
    g_timerBaseMs = tick;
    g_timerStarted = true;
  }
  // Every whole step since the base, however long the loop was away: a wait of several steps
  // keeps the counters' rate.
  const uint64_t steps = tick >= g_timerBaseMs ? (tick - g_timerBaseMs) / kTimerStepMs : 0;
  if (steps != 0) {
    g_timerBaseMs += steps * kTimerStepMs;
    StepTimerRegistersBy(steps);
  }
}

void CatchUpTimers() { StepTimersTo(EmuTickMs()); }

// The ticks in the first `offset` ms after a tick at field value `saved`: how many, and the
// offset of the last one (0 without any).
struct TickRun {
  int64_t count;
  int64_t last;
};
int64_t TicksBeforeWrap(int saved) { return (999 - saved) / kTickMs; }
TickRun TicksWithin(int saved, int64_t offset) {
  const int64_t wrap = 1000 - saved;
  const int64_t before = TicksBeforeWrap(saved);
  if (offset < wrap) {
    const int64_t n = std::min(before, offset / kTickMs);
    return {n, n * kTickMs};
  }
  const int64_t after = offset - wrap;
  const int64_t inSecond = (after % 1000) / kTickMs;
  return {before + 1 + after / 1000 * kTicksPerSecond + inSecond, wrap + after / 1000 * 1000 + inSecond * kTickMs};
}
// Offset of the j-th tick (j >= 1) after a tick at field value `saved`.
int64_t TickOffset(int saved, int64_t j) {
  const int64_t before = TicksBeforeWrap(saved);
  if (j <= before) return j * kTickMs;
  j -= before + 1;
  return 1000 - saved + j / kTicksPerSecond * 1000 + j % kTicksPerSecond * kTickMs;
}
// Milliseconds of the field since the last tick: the field's own difference, its whole seconds
// taken from the steady clock.
int64_t FieldOffset(int ms, uint64_t steadyNow) {
  const int64_t within = ((ms - g_tickMs) % 1000 + 1000) % 1000;
  const int64_t steady = steadyNow >= g_tickSteadyMs ? int64_t(steadyNow - g_tickSteadyMs) : 0;
  const int64_t seconds = steady > within ? (steady - within + 500) / 1000 : 0;
  return within + seconds * 1000;
}

// Field access on a record's bytes; fields past its end read 0.
using tarn::DisplayHead;
using tarn::TouchHead;

int DisplayKindOf(const EmuRecord* r) { return uint8_t(FieldOf(r, &DisplayHead::typeCode)); }
// Touch and special heads keep the type code, the press effect and the switch page alike.
int TouchKindOf(const EmuRecord* r) { return FieldOf(r, &TouchHead::typeCode) & 0xFF; }
bool HighByteNone(uint16_t v) { return (v >> 8) == 0xFF; }
int XY(int x, int y) { return int((unsigned(x) & 0xFFFF) | (unsigned(y) << 16)); }

template <class F>
void ForEach(GenericList list, F f) {
  for (ListNode* n = list; n != nullptr; n = n->next) f(static_cast<EmuRecord*>(n->data));
}

EmuPage* Current() { return EmuGetPage(g_CurrentPage.load()); }

bool ModbusMaster() { return g_ProjectRoot != nullptr && g_ProjectRoot->record.protocol == 1; }

// The display controls' Modbus extension.
bool LinkOn(const EmuRecord* r) { return FieldOf(r, &DisplayHead::useFlag) != 0; }
int32_t RefreshMs(const EmuRecord* r) { return FieldOf(r, &DisplayHead::refreshTime); }
bool RefreshWanted(const EmuRecord* r) {
  return FieldOf(r, &DisplayHead::autoRefresh) != 0 ||
         ReadVarUInt16(uint16_t(FieldOf(r, &DisplayHead::refreshEnableAddress))) != 0;
}

void TouchRegisters(int x, int y, int state) {
  RegSet16(7, x);
  RegSet16(9, y);
  RegSet(0xE9, state);
}

// The control's rectangle from the picture of `page` (its pressed look on a press, its own page on
// a release); while a pop-up is open, at the key's place plus the pop-up offset.
void DrawPressLook(int hitKind, EmuRecord* control, int code, int page, int ox, int oy) {
  if (g_PopupOpen.load()) {
    RectU16 rc;
    if (TouchArea(control, &rc)) RestoreRectFromBack(&rc, ox, oy, page);
  } else if (hitKind == 1) {
    TouchPressEffect(control, code, page);
  } else {
    TouchPressEffect2(control, code, page);
  }
}

void TakePoint(int param2, int* x, int* y) {
  *x = int(unsigned(param2) & 0xFFFF);
  *y = int(unsigned(param2) >> 16);
}

// First control of the list under the point (area-less controls, x0 = 0xFFFF, never match; a
// control reaching past the screen's left or top edge is pressed in its part on the screen).
EmuRecord* HitIn(GenericList list, int x, int y, bool dragKindsOnly) {
  for (ListNode* n = list; n != nullptr; n = n->next) {
    auto* r = static_cast<EmuRecord*>(n->data);
    RectU16 rc;
    if (!TouchArea(r, &rc) || !PointInRect(x, y, &rc)) continue;
    if (dragKindsOnly && !IsDragTouchKind(r)) continue;
    return r;
  }
  return nullptr;
}

void OnPress(const EBMessage& e) {
  int x, y;
  TakePoint(e.param2, &x, &y);
  g_PressX = x;
  g_PressY = y;
  TouchRegisters(x, y, 1);
  PanelClockNotePress();
  g_HitKind = 0;
  g_touchHandedOver = false;
  int ox = 0, oy = 0;
  if (g_PopupOpen.load() && !PopupHitTest(&x, &y, g_InputControl.load(), &ox, &oy)) return;
  EmuPage* p = Current();
  if (p == nullptr) return;
  EmuRecord* hit = HitIn(p->touchList, x, y, false);
  int kind = 1;
  if (hit == nullptr) {
    hit = HitIn(p->specialList, x, y, false);
    kind = 2;
  }
  if (hit == nullptr) return;
  g_HitKind = kind;
  g_PressedControl = hit;
  TouchPressProc(kind, EB_PRESS, hit, ox, oy, x, y);
}

void OnMove(const EBMessage& e) {
  int x, y;
  TakePoint(e.param2, &x, &y);
  TouchRegisters(x, y, 0);
  if (g_touchHandedOver) return;
  EmuPage* p = Current();
  if (p == nullptr) return;
  if (g_PressedControl != nullptr) {
    int ox = 0, oy = 0;
    if (g_PopupOpen.load() && !PopupHitTest(&x, &y, g_InputControl.load(), &ox, &oy)) return;
    // Onto another drag control, or, for a pressed drag or special control, (off every drag
    // control) onto another special control: the pressed one loses its press effect and ends with
    // one release, the touch is over. A plain touch control keeps its moves over a special one.
    EmuRecord* other = HitIn(p->touchList, x, y, true);
    int kind = 1;
    if (other == nullptr && (g_HitKind == 2 || IsDragTouchKind(g_PressedControl))) {
      other = HitIn(p->specialList, x, y, false);
      kind = 2;
    }
    if (other != nullptr && other != g_PressedControl) {
      UndoPressEffect(g_HitKind, g_PressedControl, ox, oy);
      TouchControl(g_PressedControl, EB_RELEASE, e.param1, XY(x, y));
      g_PressedControl = nullptr;
      g_HitKind = 0;
      g_touchHandedOver = true;
      return;
    }
    if (other != nullptr) g_HitKind = kind;
    if (g_HitKind != 0) TouchControl(g_PressedControl, e.code, e.param1, XY(x, y));
  }
  if (p->record.swipeEnabled != 0 && g_HitKind == 0) {
    const int d = g_PressX - x;
    if (d > 0 && p->record.swipeLeftPage >= 0) UpdateWindowBuffer(ScreenWidth() + d);
    if (d < 0 && p->record.swipeRightPage >= 0) UpdateWindowBuffer(ScreenWidth() + d);
  }
}

void OnRelease(const EBMessage& e) {
  int x, y;
  TakePoint(e.param2, &x, &y);
  TouchRegisters(x, y, 1);
  if (g_touchHandedOver) {
    g_touchHandedOver = false;
    return;
  }
  if (g_PressedControl != nullptr) {
    EmuRecord* pressed = g_PressedControl;
    const int kind = g_HitKind;
    g_PressedControl = nullptr;
    g_HitKind = 0;
    int ox = 0, oy = 0;
    int kx = x, ky = y;  // the point on the keyboard page while a pop-up is open
    const bool inside = !g_PopupOpen.load() || PopupHitTest(&kx, &ky, g_InputControl.load(), &ox, &oy);
    // A release the candidate bar takes, or one outside the open pop-up, reaches no handler, but
    // the pressed key still loses its pressed look and the touch ends.
    if ((g_CandidateMenuOpen.load() && Hooks().candidateHit(EB_RELEASE, x, y) != 0) || !inside) {
      UndoPressEffect(kind, pressed, ox, oy);
      return;
    }
    TouchReleaseProc(kind, EB_RELEASE, pressed, ox, oy, kx, ky);
    return;
  }
  if (g_CandidateMenuOpen.load() && Hooks().candidateHit(EB_RELEASE, x, y) != 0) return;
  EmuPage* p = Current();
  if (p == nullptr || p->record.swipeEnabled == 0) return;
  const int d = x - g_PressX;
  const int half = ScreenWidth() / 2;
  const int current = g_CurrentPage.load();
  if (d > 0 ? d > half : -d > half) {
    ShowPage(current, d > 0 ? p->record.swipeRightPage : p->record.swipeLeftPage);
  } else {
    PostRegionUpdate(0, 0, ScreenWidth(), ScreenHeight());
  }
}

void OnVariablesChanged() {
  EmuPage* p = Current();
  if (ModbusMaster()) {
    if (g_PopupOpen.load()) {
      RedrawRtcUnderKeyboard();
      return;
    }
    if (p == nullptr) return;
    ForEach(p->displayList, [](EmuRecord* r) {
      if (!LinkOn(r))
        DispControl(r, kDispRefresh);
      else if (RefreshMs(r) != 0 && RefreshWanted(r))
        DispControl(r, kDispPoll);
    });
    return;
  }
  if (g_PopupOpen.load()) {
    RedrawRtcUnderKeyboard();
    if (p == nullptr) return;
    ForEach(p->displayList, [](EmuRecord* r) {
      if (DisplayKindOf(r) == kValueDisp || DisplayKindOf(r) == kTextDisp) DispControl(r, kDispRefresh);
    });
    return;
  }
  if (p == nullptr) return;
  ForEach(p->displayList, [](EmuRecord* r) { DispControl(r, kDispRefresh); });
  ForEach(p->displayList, [](EmuRecord* r) { ResetDispState(r); });
}

void ModbusTick() {
  ++g_modbusTicks;
  if (g_PopupOpen.load()) {
    RedrawRtcUnderKeyboard();
    return;
  }
  if (!g_DisplayPollList.empty()) {
    EmuRecord* r = g_DisplayPollList.front();
    DispControl(r, kDispPoll);
    if (!g_DisplayPollList.empty()) g_DisplayPollList.pop_front();
  }
  for (EmuRecord* r : PagePollList()) {
    const int32_t t = RefreshMs(r);
    if (!LinkOn(r) || t == 0) continue;
    // Refresh times below 50 ms refresh on every tick.
    int32_t k = t / 50;
    if (k < 1) k = 1;
    if (g_modbusTicks % k == 0 && RefreshWanted(r)) g_DisplayPollList.push_front(r);
  }
}

void OnTick() {
  ++g_tickCount;
  ClockRefresh();
  PageTimerTick();
  RunRules();
  if (g_tickCount % 5 == 0) Hooks().runScriptMain();
  if (g_tickCount % 25 == 0 && g_PopupOpen.load() && g_TextCursorFlag.load()) {
    Hooks().cursorBlink();
    Hooks().cursorDraw();
  }
  SaveDataStep();
  if (ModbusMaster()) ModbusTick();
  Hooks().modbusTablePoll(g_tickCount);
}

// Ticks before the tick count next reaches a multiple of `every`.
int TicksBeforeMultiple(int every) { return every - 1 - int(unsigned(g_tickCount) % unsigned(every)); }

// Ticks from now on that would do nothing but move the tick counters, by the jobs that count
// ticks (the panel clock's second is looked at apart): INT_MAX when none counts them, 0 when the
// next tick has work.
int CounterIdleTicks() {
  if (!RuleList().empty() || SaveDataActive() || ModbusMaster()) return 0;
  if (Hooks().modbusTablePoll != kDefaultHooks.modbusTablePoll || !ModbusPageList().empty() ||
      !ModbusGlobalList().empty())
    return 0;
  int idle = PageTimerIdleTicks();
  if (Hooks().runScriptMain != kDefaultHooks.runScriptMain || ScriptNodeCount() > 0)
    idle = std::min(idle, TicksBeforeMultiple(5));
  if (g_PopupOpen.load() && g_TextCursorFlag.load()) idle = std::min(idle, TicksBeforeMultiple(25));
  return idle;
}

// Moves the counters as `ticks` idle ticks would.
void SkipIdleTicks(int64_t ticks) {
  if (ticks <= 0) return;
  g_tickCount = int(unsigned(g_tickCount) + unsigned(ticks));
  PageTimerSkip(int(ticks % 5));
}

// Tick posts that waited while the loop slept: each is a tick, idle ones only counted.
void TakeHeldTicks(int ticks) {
  while (ticks > 0) {
    const int idle = ClockRefreshPending() ? 0 : CounterIdleTicks();
    if (idle == 0) {
      OnTick();
      --ticks;
    } else {
      const int n = std::min(idle, ticks);
      SkipIdleTicks(n);
      ticks -= n;
    }
  }
}

void OnRegisterEvent(const EBMessage& e) {
  if (e.param1 == 3) {
    const int page = RegGet16(3);
    const int current = g_CurrentPage.load();
    if (page != current) PostEBMessage(nullptr, EB_SHOW_PAGE, current, page);
  } else if (e.param1 == kUserFileStatus) {
    RunUserFileRequest();
  }
}

void OnKeyCode(const EBMessage& e) {
  EmuPage* p = Current();
  if (p == nullptr) return;
  for (ListNode* n = p->touchList; n != nullptr; n = n->next) {
    auto* r = static_cast<EmuRecord*>(n->data);
    // A key with no place on the screen answers the key code in the high byte of its top.
    if (uint16_t(FieldOf(r, &TouchHead::x1)) == 0xFFFF && (uint16_t(FieldOf(r, &TouchHead::y1)) >> 8) == e.param1) {
      TouchControl(r, EB_RELEASE, e.param1, 0);
      return;
    }
  }
}

void OnAudio(const EBMessage& e) {
  EmuPage* p = Current();
  if (p == nullptr) return;
  ForEach(p->displayList, [](EmuRecord* r) {
    if (DisplayKindOf(r) == kMp3Disp) DispControl(r, kDispRefresh);
  });
  ForEach(p->touchList, [&](EmuRecord* r) {
    if (TouchKindOf(r) == kMp3Set) TouchControl(r, EB_AUDIO, e.param1, e.param2);
  });
}

// The RTC display of the panel clock's once-a-second refresh: the first RTC_DISP or RTC_CLOCK of
// the page; while a keyboard is open, the RTC displays of the page under it.
void RedrawClockDisplay() {
  if (g_PopupOpen.load()) {
    RedrawRtcUnderKeyboard();
    return;
  }
  EmuPage* p = EmuGetPage(g_CurrentPage.load());
  if (p == nullptr) return;
  for (ListNode* n = p->displayList; n != nullptr; n = n->next) {
    auto* r = static_cast<EmuRecord*>(n->data);
    if (DisplayKindOf(r) == kRtcDisp || DisplayKindOf(r) == kRtcClock) {
      DispControl(r, kDispRefresh);
      return;
    }
  }
}

int KeyboardOpen() { return g_PopupOpen.load(); }
int CurrentPage() { return g_CurrentPage.load(); }
void SetPlaybackPage(int page) { PagePlaySetPage(page, page); }

}  // namespace

void ResetRuntimeState() {
  g_CurrentPage = 0;
  g_PreviousPage = 0;
  g_InputControl = nullptr;
  g_PopupOpen = 0;
  g_ClickFlag = 0;
  g_TextCursorFlag = 0;
  g_CandidateMenuOpen = 0;
  g_PressedControl = nullptr;
  g_HitKind = 0;
  g_touchHandedOver = false;
  g_PressX = g_PressY = 0;
  g_DisplayPollList.clear();
  g_tickCount = 0;
  g_modbusTicks = 0;
  g_tickMs = 0;
  g_tickSteadyMs = 0;
  g_tickStarted = false;
  g_clockSettled = false;
  g_holdTicks = false;
  {
    std::lock_guard<std::mutex> hold(g_timerLock);
    g_timerStarted = false;
  }
  PageDisplayReset();
}

void RuntimeInstallHooks() {
  PanelRegistersSetHooks({KeyboardOpen, CurrentPage, SetPlaybackPage, CatchUpTimers});
  PanelClockSetHooks({CurrentPage, RedrawClockDisplay, NotifyTimerControls});
}

void HandleEvent(const EBMessage& e) {
  switch (e.code) {
    case EB_REGION:
      CopyScreenRegionsToWindow(e.regions);
      FreeRegionList(e.regions);
      return;
    case EB_TICK:
      if (e.param1 > 0)
        TakeHeldTicks(e.param1);
      else
        OnTick();
      return;
    case EB_KEY:
      if (g_PopupOpen.load()) TouchControl(static_cast<EmuRecord*>(e.target), e.code, e.param1, e.param2);
      return;
    case EB_REG_EVENT:
      OnRegisterEvent(e);
      return;
    case 420:
      return;
    case EB_PRESS:
      if (PanelTouchEnabled()) OnPress(e);
      return;
    case EB_MOVE:
    case 527:
      if (PanelTouchEnabled()) OnMove(e);
      return;
    case EB_RELEASE:
      if (PanelTouchEnabled()) OnRelease(e);
      return;
    case EB_UPDATA:
    case EB_VAR_CHANGED:
      OnVariablesChanged();
      return;
    case EB_SHOW_PAGE:
      g_PagePlay.current.store(e.param2);
      ShowPage(e.param1, e.param2);
      return;
    case EB_KEY_CODE:
      OnKeyCode(e);
      return;
    case EB_AUDIO:
      OnAudio(e);
      return;
    default:
      TouchControl(static_cast<EmuRecord*>(e.target), e.code, e.param1, e.param2);
      return;
  }
}

void RuntimeClocksStart() {
  EmuLocalTime now;
  EmuGetLocalTime(&now);
  g_tickMs = now.milliseconds;
  g_tickSteadyMs = EmuTickMs();
  g_tickStarted = true;
  g_clockSettled = false;
  {
    std::lock_guard<std::mutex> hold(g_timerLock);
    g_timerBaseMs = g_tickSteadyMs;
    g_timerStarted = true;
  }
}

int RuntimeClockStep() {
  EmuLocalTime now;
  EmuGetLocalTime(&now);
  const uint64_t steady = EmuTickMs();
  if (!g_tickStarted) {
    // Not started: the last tick is taken at field value g_tickMs within the last second.
    g_tickSteadyMs = steady - uint64_t(((now.milliseconds - g_tickMs) % 1000 + 1000) % 1000);
    g_tickStarted = true;
  }
  int64_t offset = FieldOffset(now.milliseconds, steady);
  const TickRun run = TicksWithin(g_tickMs, offset);
  if (run.count > 0) {
    // Ticks before the field's wrap are idle for the panel clock when it had nothing to do at the
    // last look; the one that works is posted, the ticks after it (a loop held up) are not made up.
    const int64_t clockIdle = g_clockSettled ? TicksBeforeWrap(g_tickMs) : 0;
    const int64_t idle = std::min({run.count, clockIdle, int64_t(CounterIdleTicks())});
    SkipIdleTicks(idle);
    if (idle < run.count) PostEBMessage(nullptr, EB_TICK, 0, 100);
    g_tickMs = int((g_tickMs + run.last) % 1000);
    g_tickSteadyMs = steady - uint64_t(offset - run.last);
    offset -= run.last;
  }
  StepTimersTo(steady);

  // The wait: until the next tick with work, at the latest the wrap's (the panel clock's second).
  const int counterIdle = CounterIdleTicks();
  g_clockSettled = !ClockRefreshPending();
  g_holdTicks = counterIdle == INT_MAX && g_clockSettled;
  int64_t next = 1;
  if (g_clockSettled) next = std::min(int64_t(counterIdle), TicksBeforeWrap(g_tickMs)) + 1;
  return int(std::max<int64_t>(TickOffset(g_tickMs, next) - offset, 1));
}

int RuntimeLoopStep() {
  const int untilTick = RuntimeClockStep();
  EBMessage e{};
  const int got = GetEBMessage(&e);
  if (got == 0) return 0;
  if (got < 0) {
    // A test's clock moves by the sleep; the system clock lets the loop sleep until the next tick
    // with work or the next post (tick posts may wait while no tick-counting job waits for them).
    if (EmuClockIsSystem())
      WaitForEBMessage(unsigned(untilTick), g_holdTicks);
    else
      EmuSleepMs(1);
    return -1;
  }
  HandleEvent(e);
  return 1;
}

void* RuntimeThread(void*) {
  RuntimeClocksStart();
  while (RuntimeLoopStep() != 0) {
  }
  return reinterpret_cast<void*>(1);
}

int RuntimeTickCount() { return g_tickCount; }
int RuntimeTicksMayWait() { return g_holdTicks ? 1 : 0; }
int RuntimeModbusTicks() { return g_modbusTicks; }

void StepTimerRegisters() { StepTimerRegistersBy(1); }

void StepTimerRegistersBy(uint64_t steps) {
  const int counter = RegGet16(0x4A);
  if (counter != 0) RegSet16(0x4A, steps >= uint64_t(counter) ? 0 : int(counter - int(steps)));
  for (int reg = 0x4C; reg <= 0x4E; ++reg) {
    const int v = RegGet(reg);
    if (v != 0) RegSet(reg, steps >= uint64_t(v) ? 0 : int(v - int(steps)));
  }
}

void RedrawRtcUnderKeyboard() {
  EmuPage* p = EmuGetPage(g_PreviousPage.load());
  if (p == nullptr) return;
  ForEach(p->displayList, [](EmuRecord* r) {
    if (DisplayKindOf(r) == kRtcDisp) DispControl(r, kDispRefresh);
  });
}

void TouchPressProc(int hitKind, int code, EmuRecord* control, int ox, int oy, int x, int y) {
  if (control == nullptr || hitKind == 0) return;
  const uint16_t pressPage = FieldOf(control, &TouchHead::pressEffect);
  if (FieldOf(control, &TouchHead::effectFromLibrary) != 0) {
    // A key of an open pop-up lies at its keyboard-page place plus the pop-up's offset; the icon
    // at the control's own corner, cut where it leaves the screen.
    const int shift = g_PopupOpen.load() ? 1 : 0;
    ImageRecord* icon = GetIconImage(FieldOf(control, &TouchHead::effectLibrary), pressPage);
    DrawImageToScreen(icon, 0, FieldOf(control, &TouchHead::x1) + shift * ox,
                      FieldOf(control, &TouchHead::y1) + shift * oy, 0);
    FreeIconImage(icon);
    if (hitKind == 2 && TouchKindOf(control) == 4) TouchControl(control, EB_PRESS, 0, XY(x, y));
    return;
  }
  if (HighByteNone(pressPage)) {
    TouchControl(control, EB_PRESS, 0, XY(x, y));
    return;
  }
  DrawPressLook(hitKind, control, code, pressPage & 0xFF, ox, oy);
  // A floating control needs its press point (drag origin, click test) whatever its press effect.
  if (hitKind == 2 && TouchKindOf(control) == 4) TouchControl(control, EB_PRESS, 0, XY(x, y));
}

void UndoPressEffect(int hitKind, EmuRecord* control, int ox, int oy) {
  if (control == nullptr || hitKind == 0 || HighByteNone(FieldOf(control, &TouchHead::pressEffect))) return;
  DrawPressLook(hitKind, control, EB_RELEASE, FieldOf(control, &TouchHead::page), ox, oy);
}

void TouchReleaseProc(int hitKind, int code, EmuRecord* control, int ox, int oy, int x, int y) {
  if (control == nullptr || hitKind == 0) return;
  const uint16_t switchPage = FieldOf(control, &TouchHead::targetPage);
  if (HighByteNone(switchPage)) {
    UndoPressEffect(hitKind, control, ox, oy);
    TouchControl(control, EB_RELEASE, 0, XY(x, y));
    return;
  }
  const int target = switchPage & 0xFF;
  TouchControl(control, EB_RELEASE, 0, XY(x, y));
  // A page number from the record is used only when the project has that page.
  const bool known = target < EmuPageCount();
  if (known) {
    PagePlaySetPage(switchPage, target);
    BuildPagePollLists(target);
  }
  const int current = g_CurrentPage.load();
  if (hitKind == 1) {
    ShowPage(current, switchPage);
    g_ClickFlag.store(0);
    return;
  }
  if (TouchKindOf(control) == 4) {
    if (g_ClickFlag.exchange(0)) ShowPage(current, switchPage);
    return;
  }
  ShowPage(current, switchPage);
}
