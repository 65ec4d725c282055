/*
 * Puts a page on the screen and keeps it alive afterwards. ShowPage copies the picture into the
 * render image, runs the page's controls through DispControl and SpecialControlEvent, which look
 * up a function by the low byte of the type code, and ends by rebuilding the poll lists. Two
 * redraw helpers repaint controls that overlap a changed rectangle. Page playback is split in two:
 * PagePlayTick advances the atomic page counter, and PageTimerTick shows the page it names or,
 * without playback, redraws animated controls on every fifth call.
 */
#include "emulator/render/controls/PageDisplay.h"

#include <climits>
#include "platform/console/Console.h"

#include <cstdio>
#include <cstring>

#include "emulator/project/DataFiles.h"
#include "emulator/state/EventQueue.h"
#include "emulator/link/ModbusPoll.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/state/RunState.h"
#include "emulator/project/SpBlock.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/PictureFile.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/draw/ScreenPictures.h"
#include "shared/project/Records.h"

int g_PageRedraw = 0;
std::vector<EmuRecord*> g_OverlapList;
int g_OverlapRedrawn = 0;
PagePlayback g_PagePlay;

using tarn::DisplayHead;

namespace {

std::atomic<DisplayRenderer> g_renderers[256];
// Indexed directly by kind 1 to 4, so slot 0 stays null.
std::atomic<ControlHandler> g_specialHandlers[5];
std::vector<EmuRecord*> g_pollList;
int g_animationCounter = 0;

// The low byte of the type code; -1 for a record too short to hold it.
int DisplayKindOf(const EmuRecord* r) {
  const size_t at = tarn::FieldOffset(&DisplayHead::typeCode);  // little-endian: the low byte first
  return r->bytes.size() > at ? r->bytes[at] : -1;
}

// The next pointer is read after f returns, so f must not free the node it is given. A null list
// runs nothing.
template <class F>
void ForEach(GenericList list, F f) {
  for (ListNode* n = list; n != nullptr; n = n->next) f(static_cast<EmuRecord*>(n->data));
}

}  // namespace

void (*g_ClearCandidateBar)() = nullptr;

void SetDisplayRenderer(int kind, DisplayRenderer renderer) {
  if (kind >= 0 && kind < 256) g_renderers[kind].store(renderer);
}
// The range test also takes the -1 that DisplayKindOf gives for a short record, so DispControl
// draws nothing for it.
DisplayRenderer GetDisplayRenderer(int kind) { return kind >= 0 && kind < 256 ? g_renderers[kind].load() : nullptr; }

void SetSpecialHandler(int kind, ControlHandler handler) {
  if (kind >= 1 && kind <= 4) g_specialHandlers[kind].store(handler);
}
ControlHandler GetSpecialHandler(int kind) {
  return kind >= 1 && kind <= 4 ? g_specialHandlers[kind].load() : nullptr;
}

void ShowPage(int previous, int page) {
  EmuPage* p = EmuGetPage(page);
  if (p == nullptr || p->picturePath.empty() || g_ScreenImage == nullptr) {
    ConsoleWrite("fileName is NULL\n");
    return;
  }
  g_PageRedraw = 1;
  // Only a drag reads the window buffer, and only a page with a neighbour to drag to is dragged.
  const bool draggable = p->record.swipeEnabled != 0 && (p->record.swipeLeftPage >= 0 || p->record.swipeRightPage >= 0);
  if (draggable) {
    if (p->record.swipeLeftPage >= 0) LoadPageIntoWindowSlot(p->record.swipeLeftPage, 2);
    if (p->record.swipeRightPage >= 0) LoadPageIntoWindowSlot(p->record.swipeRightPage, 0);
  }
  // The page numbers change before any control is drawn, because the redraw helpers below find
  // their page through them.
  g_PreviousPage.store(previous);
  g_CurrentPage.store(page);
  g_InputControl.store(nullptr);
  if (g_ClearCandidateBar != nullptr) g_ClearCandidateBar();  // no touch area of a closed keyboard's candidates stays behind
  // Register 3 takes the high part of the page number and register 4 the low byte: page 300 gives
  // 1 and 44.
  RegSet(3, page >> 8);
  RegSet(4, page & 0xFF);

  const std::shared_ptr<const ScreenPicture> shown = LoadScreenPicture(p->picturePath, ScreenWidth(), ScreenHeight());
  if (shown == nullptr) {
    ConsoleWrite("decode bitmap file fail!!!\n");
    g_PageRedraw = 0;
    return;
  }
  // A picture that loads without an image leaves the render image as it is and clears the page's
  // back image.
  if (shown->image != nullptr) CopyWholeImage(g_ScreenImage, shown->image);
  g_TextCursorFlag.store(0);
  SetPageBackImage(shown->image != nullptr ? shown : nullptr);
  g_PopupOpen.store(0);

  {
    const RegionUpdateHold hold;  // the whole screen is posted below
    ForEach(p->displayList, [](EmuRecord* r) { DispControl(r, kDispPoll); });
    // A pass of its own after the drawing: one control's drawing can put another into hold, and in
    // a joint loop a record already reset could be held again by a later one.
    ForEach(p->displayList, [](EmuRecord* r) { ResetDispState(r); });
    ForEach(p->specialList, [](EmuRecord* r) { SpecialControlEvent(r, EB_SHOW_PAGE); });
  }
  // Copied after the controls are drawn, so that a drag moves the finished page and not the bare
  // picture.
  if (draggable) CopyRenderToWindowBuffer();
  g_PageRedraw = 0;
  // Every road to a page (start-up, host, script, rules, idle return, playback, touch) polls the
  // page it shows.
  BuildPagePollLists(page);
  PostRegionUpdate(0, 0, ScreenWidth(), ScreenHeight());
}

void DispControl(EmuRecord* record, int mode) {
  if (record == nullptr) return;
  const int kind = DisplayKindOf(record);
  DisplayRenderer renderer = GetDisplayRenderer(kind);
  if (renderer == nullptr) return;
  LoadSpBlock(record->data(), record->bytes.size());
  renderer(record, mode);
}

namespace {

// Offset of the record's hold flag byte, 0 for kinds without one (or a record too short for it).
size_t HoldFlagAt(const EmuRecord* record) {
  // Offset 0 can stand for "no flag" because the three flags lie far behind the type code. A
  // record of 196 bytes ends at byte 195, so a flag at 196 also gives 0.
  size_t at = 0;
  switch (DisplayKindOf(record)) {
    case kVarIcon: at = tarn::FieldOffset(&tarn::VarIconRuntime::hold); break;
    case kValueDisp: at = tarn::FieldOffset(&tarn::ValueDispRuntime::hold); break;
    case kTextDisp: at = tarn::FieldOffset(&tarn::TextDispRecord::hold); break;
    default: return 0;
  }
  return record->bytes.size() > at ? at : 0;
}

}  // namespace

void ResetDispState(EmuRecord* record) {
  if (record == nullptr) return;
  if (const size_t at = HoldFlagAt(record)) record->bytes[at] = 0;
}

void RedrawControlsInRect(int v, const RectU16* rect) {
  EmuPage* p = EmuGetPage(g_CurrentPage.load());
  if (p == nullptr || rect == nullptr) return;
  ForEach(p->displayList, [&](EmuRecord* r) {
    const int kind = DisplayKindOf(r);
    if (kind == kRtcClock || kind == kRtcDisp) return;
    const RectU16 rc{uint16_t(FieldOf(r, &DisplayHead::x1)), uint16_t(FieldOf(r, &DisplayHead::y1)),
                     uint16_t(FieldOf(r, &DisplayHead::x2)), uint16_t(FieldOf(r, &DisplayHead::y2))};
    // Controls on variable v itself are left out. The list is appended to, so the caller empties
    // it with FreeOverlapList between uses.
    if (RectsOverlap(&rc, rect) && FieldOf(r, &DisplayHead::varAddress) != uint16_t(v)) g_OverlapList.push_back(r);
  });
  if (g_OverlapList.empty()) return;
  // This walks the shared list itself, so a renderer reached from here must not append to it:
  // growth would invalidate the loop's iterators.
  for (EmuRecord* r : g_OverlapList) DispControl(r, kDispHold);
  g_OverlapRedrawn = 1;
}

void FreeOverlapList() { g_OverlapList.clear(); }

void RedrawControlsOver(const EmuRecord* self, const RectU16* rect) {
  if (self == nullptr || rect == nullptr) return;
  EmuPage* p = nullptr;
  // While a keyboard is open the animated controls belong to the previous page, so both pages are
  // searched for the record, the current one first.
  for (int page : {g_CurrentPage.load(), g_PreviousPage.load()}) {
    EmuPage* candidate = EmuGetPage(page);
    if (candidate == nullptr || p != nullptr) continue;
    ForEach(candidate->displayList, [&](EmuRecord* r) {
      if (r == self) p = candidate;
    });
  }
  if (p == nullptr) return;
  // A list of its own: this runs inside RedrawControlsInRect when an icon redraws the curve.
  std::vector<EmuRecord*> over;
  ForEach(p->displayList, [&](EmuRecord* r) {
    const int kind = DisplayKindOf(r);
    if (r == self || kind == kCurveDisp || kind == kRtcClock || kind == kRtcDisp) return;
    const RectU16 rc{uint16_t(FieldOf(r, &DisplayHead::x1)), uint16_t(FieldOf(r, &DisplayHead::y1)),
                     uint16_t(FieldOf(r, &DisplayHead::x2)), uint16_t(FieldOf(r, &DisplayHead::y2))};
    if (RectsOverlap(&rc, rect)) over.push_back(r);
  });
  for (EmuRecord* r : over) {
    // A frozen control draws in hold mode too, and stays as frozen as it was.
    const size_t at = HoldFlagAt(r);
    const uint8_t held = at != 0 ? r->bytes[at] : 0;
    // The flag is saved, cleared so that the renderer draws, then put back. A control held at 1
    // goes 1, 0, drawn, 1; one at 0 ends at 0 even if the drawing sets it.
    ResetDispState(r);
    DispControl(r, kDispHold);
    if (at != 0) r->bytes[at] = held;
  }
}

void RefreshAnimatedControls(int page, int mode) {
  EmuPage* p = EmuGetPage(page);
  if (p == nullptr) return;
  ForEach(p->displayList, [mode](EmuRecord* r) {
    const int kind = DisplayKindOf(r);
    if (kind == kPicMotion || kind == kRollDisp || kind == kCurveDisp) DispControl(r, mode);
  });
}

void SpecialControlEvent(EmuRecord* record, int code) {
  if (record == nullptr) return;
  ControlHandler handler = GetSpecialHandler(FieldOf(record, &tarn::SpecialHead::typeCode) & 0xFF);
  if (handler != nullptr) handler(record, code, 0, 0);
}

void PageDisplayReset() {
  // Cleared first, so that a playback tick starting during the reset returns at its first test.
  // The renderer and handler tables keep their entries.
  g_PagePlay.active = 0;
  g_PagePlay.first = 0;
  g_PagePlay.last = 0;
  g_PagePlay.current = 0;
  g_PagePlay.ticksPerPage = 0;
  g_PagePlay.tickCounter = 0;
  g_PagePlay.inRange = 0;
  g_animationCounter = 0;
  g_pollList.clear();
  g_OverlapList.clear();
  g_OverlapRedrawn = 0;
  g_PageRedraw = 0;
}

void PagePlaySetPage(int page, int check) {
  g_PagePlay.current.store(page);
  if (check < g_PagePlay.first.load() || check > g_PagePlay.last.load()) g_PagePlay.active.store(0);
}

void PagePlayTick() {
  // The counter may run one past the last page and then rests there; PageTimerTick takes that as
  // the end.
  if (!g_PagePlay.active.load() || g_PagePlay.current.load() > g_PagePlay.last.load()) return;
  const int ticks = g_PagePlay.tickCounter.load() + 1;
  // With 3 ticks per page, two calls store 1 and 2 and the third steps the page and restarts the
  // count at 0.
  if (ticks != g_PagePlay.ticksPerPage.load()) {
    g_PagePlay.tickCounter.store(ticks);
    return;
  }
  g_PagePlay.tickCounter.store(0);
  const int current = g_PagePlay.current.load() + 1;
  g_PagePlay.current.store(current);
  g_PagePlay.inRange.store(current < g_PagePlay.last.load());
}

void PageTimerTick() {
  if (g_PagePlay.active.load()) {
    const int last = g_PagePlay.last.load();
    // With last = 7 and current = 8, playback is switched off and page 7 is shown once more as the
    // resting page.
    if (last < g_PagePlay.current.load()) {
      g_PagePlay.active.store(0);
      ShowPage(g_CurrentPage.load(), last);
    } else {
      ShowPage(g_CurrentPage.load(), g_PagePlay.current.load());
    }
    // Returning here leaves the animation count where it was, so it resumes after playback.
    return;
  }
  if (++g_animationCounter < 5) return;
  g_animationCounter = 0;
  RefreshAnimatedControls(g_PopupOpen.load() ? g_PreviousPage.load() : g_CurrentPage.load(), kDispRefresh);
}

int PageTimerIdleTicks() {
  if (g_PagePlay.active.load()) return 0;
  EmuPage* p = EmuGetPage(g_PopupOpen.load() ? g_PreviousPage.load() : g_CurrentPage.load());
  bool animated = false;
  if (p != nullptr)
    ForEach(p->displayList, [&](EmuRecord* r) {
      const int kind = DisplayKindOf(r);
      animated = animated || kind == kPicMotion || kind == kRollDisp || kind == kCurveDisp;
    });
  // From a count of 0 four calls only count and the fifth redraws, so 4 is returned; from a count
  // of 4 the next call works and 0 is returned.
  return animated ? 4 - g_animationCounter : INT_MAX;
}

// Keeps the phase that real ticks would have left: 3 plus 9 skipped ticks gives 12 % 5 = 2. The
// sum is 64-bit because ticks may be near INT_MAX.
void PageTimerSkip(int ticks) { g_animationCounter = int((g_animationCounter + int64_t(ticks)) % 5); }

void BuildPagePollLists(int page) {
  ModbusShowPage(page);
  g_pollList.clear();
  g_DisplayPollList.clear();  // refreshes queued for the page shown before
  EmuPage* p = EmuGetPage(page);
  // The lists are already empty here, so an unknown page leaves nothing of the former one to poll.
  if (p == nullptr) return;
  ForEach(p->displayList, [](EmuRecord* r) {
    if (FieldOf(r, &DisplayHead::useFlag) != 0) g_pollList.push_back(r);
  });
}

const std::vector<EmuRecord*>& PagePollList() { return g_pollList; }
