// The memo control (special kind 3, type code 0xA503): the rich-text file of Tarn_Res that its
// record names, read once per control and drawn paragraph by paragraph inside its rectangle.
// Runtime thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct EmuRecord;

// One piece of a paragraph in one size and colour, the texts of its runs joined.
struct MemoStyleRun {
  int size = 0;  // glyph height and font number
  uint16_t colour = 0;
  std::string text;  // local code page, at most 1023 bytes
};

// Draws the whole document from its first paragraph; the event and its parameters are not looked
// at, so a touch redraws the same text. No region update: the page show's full-screen update
// shows the first drawing.
int TmemoTextProc(EmuRecord* record, int event, int wparam, int lparam);
// Draws the style runs of one line from (x, y); M is the line's largest size. A smaller run sits
// on the line's bottom (M - size lower); each starts where the one before ended.
void DrawMemoLine(EmuRecord* record, int x, int y, int right, int bottom,
                  const std::vector<MemoStyleRun>& runs, int M, int halfM);
