// The control palette: one entry per tool button of the touch and display palettes, with the
// item of the control menu that arms the same type.
#pragma once
#include <span>

struct TPaletteEntry {
  int toolBar;              // 1 touch palette (ToolBar1), 3 display palette (ToolBar3)
  const char* button;       // tool button name
  const char* hint;         // "" for none
  const char* caption;      // "" when the button shows its hint
  const char* menuItem;     // item of the control menu; null for none
  const char* menuCaption;
  int typeCode;
};

std::span<const TPaletteEntry> PaletteEntries();
