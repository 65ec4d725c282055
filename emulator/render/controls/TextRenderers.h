// Renderers of the text-showing display kinds: data variable (VALUE_DISP), hex bytes
// (HexDisPlay), text (TEXT_DISP) and scrolling text (ROLL_DISP). Runtime thread only.
#pragma once
#include <cstddef>
#include <string>

struct EmuRecord;

void ValueDisp(EmuRecord* record, int mode);
void HexDisp(EmuRecord* record, int mode);
void TextDisp(EmuRecord* record, int mode);
void RollDisp(EmuRecord* record, int mode);
void CountDownDisp(EmuRecord* record, int mode);
void StaticTextDisp(EmuRecord* record, int mode);
// Forgets the static text files read so far (a new run reads them again).
void StaticTextCacheReset();

// The text of a COUNT_DOWN record for its current variable.
std::string CountDownText(const EmuRecord* record);

// The text a VALUE_DISP record shows for its current variable (point, leading zero and unit
// included); the bare number text goes to *number when given.
std::string ValueDispText(const EmuRecord* record, std::string* number);
// The text of a HexDisPlay record (at most 127 characters).
std::string HexDispText(const EmuRecord* record);

// How a text is drawn by a control's encoding (bits 0-6 of its encoding byte), with the double-byte
// layout set for it: 0 with the single-byte font (a text without double-byte characters, or
// encoding 0: 94 codes per lead byte), 1 with the double-byte font (GB2312 and GBK: the GBK layout),
// -1 not at all (BIG5, SJIS, UNICODE have no fonts here).
int SelectTextLayout(bool doubleByte, int encoding);

// The scroll position shared by every ROLL_DISP control (0 at start).
int RollScrollPosition();
void SetRollScrollPosition(int value);

// Installs the six renderers into the display table.
void InstallTextRenderers();
