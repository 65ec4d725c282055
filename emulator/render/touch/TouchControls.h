// Handlers of the touch controls (record, event code, p1, p2; touch events carry p2 = x | y << 16,
// key events the key value). TouchControl calls them through the table that InstallTouchHandlers
// fills. Runtime thread only.
#pragma once
#include <cstdint>

struct EmuRecord;

// Keys and calculation (KeyTouch.cpp).
int BaseTouchProc(EmuRecord* record, int code, int p1, int p2);
int ButtonRetuProc(EmuRecord* record, int code, int p1, int p2);
int ButtonTestProc(EmuRecord* record, int code, int p1, int p2);
int PressSyncProc(EmuRecord* record, int code, int p1, int p2);
int ExpressCalcProc(EmuRecord* record, int code, int p1, int p2);

// Adjust controls (AdjustTouch.cpp).
int StepAdjustProc(EmuRecord* record, int code, int p1, int p2);
int DragAdjustProc(EmuRecord* record, int code, int p1, int p2);
int TurnAdjustProc(EmuRecord* record, int code, int p1, int p2);
// One step on 16-bit inputs: up adds, else subtracts; past a limit the value stops at it, or with
// wrap goes to the other limit.
int StepValue(int value, int up, int step, int wrap, int minimum, int maximum);
// Maps the point's angle around the dial's centre to the value and writes it: 1 when the point
// hit the ring and the angle range, else 0.
int TurnToValue(EmuRecord* record, int x, int y);

// Pop-up menu (PopupMenuTouch.cpp).
int PopMenuProc(EmuRecord* record, int code, int p1, int p2);

// RTC setting key (RtcTouch.cpp).
int RtcSettingProc(EmuRecord* record, int code, int p1, int p2);
// Empties the entry of the RTC setting key (a new run).
void RtcTouchReset();
// 1 while the text still holds a blank ('_').
int HasBlank(const char* text);
// Sets the panel clock from a complete "20yy-mm-dd hh:mm:ss " text; 0 (nothing changed) when the
// date or time is not valid.
int ApplyRtcText(const char* text);
// The entry text shown by the open RTC keyboard and the index of the next digit.
const char* RtcEntryText();
int RtcEntryPos();

// Timer/counter and MP3 controls (TimerTouch.cpp). The emulator plays no audio: the MP3 controls
// keep the song indexes in the variable memory and report the player commands on the console.
int AccountTimeProc(EmuRecord* record, int code, int p1, int p2);
int Mp3ListProc(EmuRecord* record, int code, int p1, int p2);
int Mp3SetProc(EmuRecord* record, int code, int p1, int p2);
