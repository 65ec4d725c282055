/*
 * Defines the shared runtime state with its start values. The hook table is replaced whole by its
 * setter, so a member left null also drops the hook set there before.
 */
#include "emulator/state/RunState.h"

std::atomic<int> g_CurrentPage{0};
std::atomic<int> g_PreviousPage{0};
std::atomic<EmuRecord*> g_InputControl{nullptr};
std::atomic<int> g_PopupOpen{0};
std::atomic<int> g_ClickFlag{0};
std::atomic<int> g_TextCursorFlag{0};
std::atomic<int> g_CandidateMenuOpen{0};

EmuRecord* g_PressedControl = nullptr;
int g_HitKind = 0;
int g_PressX = 0;
int g_PressY = 0;
std::deque<EmuRecord*> g_DisplayPollList;

namespace {
RuntimeHooks g_plugged{};
}  // namespace

void RuntimeSetHooks(const RuntimeHooks& hooks) { g_plugged = hooks; }
const RuntimeHooks& RuntimePluggedHooks() { return g_plugged; }
