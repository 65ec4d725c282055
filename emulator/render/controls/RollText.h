// The roll selection wheel (special kind 1): one, three or five rows of item texts with the
// selected item in the middle; a drag turns the wheel with the finger, the release writes the
// item that came to the middle into the control's variable as an index and uploads it.
// Runtime thread only.
#pragma once
#include <cstdint>

struct EmuRecord;
struct WorkBuffer;

// 0x8001 (page show) draws the wheel at rest; 522 keeps the press point; 523 draws the wheel at
// the drag offset (beyond half the control's size the offset counts twice, less 2 pixels); 524
// draws it at the offset of the release and writes the index. Other codes are ignored.
int RollTextProc(EmuRecord* record, int code, int p1, int p2);
// Forgets the press point shared by all wheels (a new run).
void RollTextReset();

// Draws the wheel turned by `offset` pixels from the index in its variable and returns the index
// drawn in the middle; code 524 writes and uploads that index and draws the wheel at rest. A
// wheel without items draws and writes nothing (result -1).
int RollDraw(EmuRecord* record, int offset, int code);

// One row of the wheel into the work buffer: the item `level` rows before (side 0) or after
// (side 1) `index`, moved by `offset`; c and d are the wheel's outer step and spacing.
void RollDrawRow(const EmuRecord* record, int index, int side, int level, int offset, int c, int d,
                 WorkBuffer* buffer, int w, int h, uint16_t colour);
