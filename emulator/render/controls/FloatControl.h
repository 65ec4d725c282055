// The floating control (special kind 4, type code 0xA504): an icon that the finger can drag over
// the whole screen and that acts as a key on release. The press effect and the page switch of its
// head are the touch delivery's; this handler supplies the click flag (g_ClickFlag) that the
// release handling reads before it switches the page. Runtime thread only.
#pragma once

struct EmuRecord;

// 0x8001 draws the icon (kept on screen), 522 notes the press, 523 drags, 524 writes the key value,
// reports it and runs the script function; point = x | y << 16. Other events do nothing.
int FloatTextProc(EmuRecord* record, int event, int wparam, int point);
// Forgets the drag state shared by all floating controls (a new run).
void FloatControlReset();
