// The slider block: a thumb icon placed along a horizontal or vertical scale by a variable, with
// an optional progress bar on horizontal scales. Runtime thread only.
#pragma once

struct EmuRecord;

void SliderBlockDisp(EmuRecord* record, int mode);
