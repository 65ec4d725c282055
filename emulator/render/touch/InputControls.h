// The text-entry touch controls: numeric input, ASCII input and GBK input by pinyin with its
// candidate bar, and the blinking text cursor of the numeric input. Runtime thread only.
#pragma once
#include <cstdint>

struct EmuRecord;

// 524 opens the keyboard, 259 (p2 = key value) edits; the GBK input also takes 260 (p2 = the
// picked character's code, high byte first). Other codes are ignored.
int VarInputProc(EmuRecord* record, int code, int p1, int p2);
int AsciiInputProc(EmuRecord* record, int code, int p1, int p2);
int GbkInputProc(EmuRecord* record, int code, int p1, int p2);

// Draws the number being typed into the numeric input's field.
void ShowInputText(EmuRecord* record);

// Release hit test of the shown candidate bar: 1 when (x, y) lies on it (a candidate under the
// point is posted as 260 to the input control), else 0.
int CandidateHit(int code, int x, int y);

// Hides the candidate bar's touch area: called whenever a page is shown.
void ClearCandidateBar();
// Empties the entry state the three input controls share (a new run).
void InputControlsReset();

// Text cursor: saves the two pixel columns under it from the window frame; the blink inverts
// them, the draw puts them into the render image.
void SaveCursorPixels();
void CursorBlink();
void CursorDraw();

// Puts the candidate bar and the cursor into the runtime thread's hooks.
void InstallInputHooks();

// The entry state, for inspection.
const char* InputBufferText();   // the typed number or text; the pinyin letters of the GBK input
const char* GbkEntryText();      // the GBK text being edited
int CandidateCount();            // candidates on the bar
const uint8_t* CandidateCodes(); // their codes, high byte first
int CandidateOffsetBytes();
