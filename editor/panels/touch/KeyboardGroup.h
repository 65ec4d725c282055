// The keyboard settings of the text input sheets (ASCII and GBK input): the keyboard page with its
// preview, the keyboard area on that page, the position it is shown at, and the area picker runs
// that pick them or an input position on the current page with the keyboard laid over it.
#pragma once
#include <string>
#include <vector>

#include "editor/panels/touch/TouchGroups.h"

namespace tsheet {

struct Keyboard {
  TEdit* page = nullptr;        // "所在页面" (read-only)
  TComboBox* where = nullptr;   // "键盘位置": 0 current page, 1 another page
  TImage* preview = nullptr;    // the keyboard page's picture
  TEdit* area[4] = {};          // keyboard area x1, y1, x2, y2 on its page
  TEdit* show[2] = {};          // where the area is shown on the current page
};

// Widget names of the keyboard group box.
struct KeyboardNames {
  std::string group, set, preview, page, area[4], show[2], showButton;
};
// The group box: "键盘设置" with the preview, "所在页面", "键盘区域" and "显示位置" with its "设置"
// (point mode on the current page); `record` is where the keyboard page is, the area (four
// 16-bit words) and the display position (two) follow at `area` and `show`. `where` is the
// sheet's "键盘位置" combo.
Keyboard KeyboardGroup(SheetBinder& b, const KeyboardNames& names, dsheet::Field page, int area, int show,
                       TComboBox* where);

// The keyboard page edit: a negative number puts "-1" back and stores nothing; a number that is
// not a page of the project puts "-1" and stores -1; any other number is stored. Storing sets
// `where` to the current page (row 0) or another page (row 1).
TEdit* KeyboardPageEdit(SheetBinder& b, const std::string& name, const std::string& label, dsheet::Field field,
                        TComboBox* where);
// Show step: the preview of the keyboard page `field` holds, cleared when it names no page.
void AddKeyboardPreview(SheetBinder& b, TImage* preview, dsheet::Field field);

// "键盘设置": the page picker, the picked page's name into the control and its number into the
// page edit, then the area picker in rectangle mode on that page into the area edits.
void PickKeyboardPage(const Keyboard& k);
// The area picker on the current page's picture in `mode` (0 rectangle, 1 point, 3 rectangle
// with the keyboard of `k` laid over it, the "显示键盘" box enabled); the result into `out` (two
// edits for a point, four for a rectangle) when accepted. The overlay's seven edits are read
// first: one that is not a number is reported and nothing opens.
void PickOnCurrentPage(const Keyboard* k, int mode, const std::vector<TEdit*>& out);

}  // namespace tsheet
