// Renderers of the icon display controls: one icon picked by a variable (VAR_ICON), a stop icon or
// an icon animation (PIC_MOTION), a page playback (ANIMO_ICON) and one icon per selected bit
// (BIT_ICON). Runtime thread only; DispControl loads the description block before the call.
#pragma once

struct EmuRecord;

// Record bytes of the run-time state.
constexpr int kVarIconLastValue = 195;  // last value drawn (signed byte; 255 forces a draw)
constexpr int kVarIconHold = 196;       // 1 after a draw-once redraw until the page is shown
constexpr int kMotionFrame = 198;       // current animation icon
constexpr int kBitIconFrame = 202;      // animation counter of a draw

void VarIconDisp(EmuRecord* record, int mode);
void PicMotionDisp(EmuRecord* record, int mode);
void AnimoIconDisp(EmuRecord* record, int mode);
void BitVarIconDisp(EmuRecord* record, int mode);
