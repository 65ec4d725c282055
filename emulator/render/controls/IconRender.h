// Renderers of the icon display controls: one icon picked by a variable (VAR_ICON), a stop icon or
// an icon animation (PIC_MOTION), a page playback (ANIMO_ICON) and one icon per selected bit
// (BIT_ICON). Runtime thread only; DispControl loads the description block before the call.
#pragma once

struct EmuRecord;

// The run-time state they keep in their records is named in their layouts (Records.h): the
// variable icon's last value and hold, the motion icon's and the bit icon's frames.

// Icon numbers of either library format stay far below this; a range search stops here.
constexpr int kIconSearchLimit = 1024;
// Width and height of the first icon of first .. last (both included, none past
// kIconSearchLimit) that library `library` has; 0, 0 when none.
void FirstIconSize(int library, int first, int last, int* w, int* h);

void VarIconDisp(EmuRecord* record, int mode);
void PicMotionDisp(EmuRecord* record, int mode);
void AnimoIconDisp(EmuRecord* record, int mode);
void BitVarIconDisp(EmuRecord* record, int mode);
