// A walk over every widget below a component (owned components, child controls and menu items)
// that lists the shown texts holding a Chinese character: captions, hints, combo and list box
// items, radio group items, list view column captions, fixed grid cells, memo lines and menu
// captions. Edit fields hold the user's data and are not read. Used by the language tests to
// check that a window shown in English keeps no Chinese text.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/vcl/Grids.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/Vcl.h"

namespace langtest {

// Whether a UTF-8 text holds a Chinese (Han) character.
inline bool HoldsChinese(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    uint32_t cp = b;
    size_t n = 1;
    if (b >= 0xF0 && i + 3 < s.size()) {
      cp = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      n = 4;
    } else if (b >= 0xE0 && i + 2 < s.size()) {
      cp = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      n = 3;
    } else if (b >= 0xC0 && i + 1 < s.size()) {
      n = 2;
      cp = 0;
    }
    if ((cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0x20000 && cp <= 0x2FA1F))
      return true;
    i += n;
  }
  return false;
}

// One text found: the widget's name path from the walk's root ("TabSheet3/GroupBox32/Label8"),
// what the text is ("caption", "hint", "item 2", "column 0", "line 1", "cell 0,0") and the text.
struct ChineseText {
  std::string path, what, text;
};

class ChineseTextWalk {
 public:
  std::vector<ChineseText> found;

  void Walk(const TComponent* root) { Visit(root, root ? root->Name() : std::string()); }
  void WalkMenu(const TMenuItem* item, const std::string& path) {
    if (!item || !seen_.insert(item).second) return;
    Check(path, "caption", item->Caption());
    Check(path, "hint", item->Hint());
    for (int i = 0; i < item->Count(); ++i) {
      const TMenuItem* sub = item->Items(i);
      WalkMenu(sub, path + "/" + sub->Name());
    }
  }

 private:
  std::set<const void*> seen_;

  void Check(const std::string& path, const std::string& what, const std::string& text) {
    if (HoldsChinese(text)) found.push_back({path, what, text});
  }
  void Lines(const std::string& path, const char* what, TStrings* lines) {
    if (!lines) return;
    for (int i = 0; i < lines->Count(); ++i) Check(path, std::string(what) + " " + std::to_string(i), lines->Strings(i));
  }

  void Visit(const TComponent* c, const std::string& path) {
    if (!c || !seen_.insert(c).second) return;
    if (auto* item = dynamic_cast<const TMenuItem*>(c)) {
      seen_.erase(c);
      WalkMenu(item, path);
      return;
    }
    if (auto* menu = dynamic_cast<const TMainMenu*>(c)) WalkMenu(const_cast<TMainMenu*>(menu)->Items(), path);
    if (auto* menu = dynamic_cast<const TPopupMenu*>(c)) WalkMenu(const_cast<TPopupMenu*>(menu)->Items(), path);
    if (auto* ctl = dynamic_cast<const TControl*>(c)) {
      const bool userText = dynamic_cast<const TEdit*>(c) || dynamic_cast<const TSpinEdit*>(c) ||
                            dynamic_cast<const TMemo*>(c) || dynamic_cast<const TComboBox*>(c) ||
                            dynamic_cast<const TListBox*>(c) || dynamic_cast<const TRichEdit*>(c);
      if (!userText) Check(path, "caption", ctl->Caption());
      Check(path, "hint", ctl->Hint());
    }
    auto* mc = const_cast<TComponent*>(c);
    if (auto* box = dynamic_cast<TComboBox*>(mc)) Lines(path, "item", box->Items());
    if (auto* list = dynamic_cast<TListBox*>(mc)) Lines(path, "item", list->Items());
    if (auto* memo = dynamic_cast<TMemo*>(mc); memo && memo->ReadOnly()) Lines(path, "line", memo->Lines());
    if (auto* group = dynamic_cast<const TRadioGroup*>(c))
      for (int i = 0; i < group->ItemCount(); ++i) Check(path, "item " + std::to_string(i), group->Item(i));
    if (auto* view = dynamic_cast<const TListView*>(c))
      for (int i = 0; i < view->ColumnCount(); ++i) Check(path, "column " + std::to_string(i), view->ColumnCaption(i));
    if (auto* grid = dynamic_cast<const TStringGrid*>(c))
      for (int col = 0; col < grid->ColCount(); ++col)
        for (int row = 0; row < grid->RowCount() && row < grid->FixedRows(); ++row)
          Check(path, "cell " + std::to_string(col) + "," + std::to_string(row), grid->Cells(col, row));
    if (auto* win = dynamic_cast<const TWinControl*>(c))
      for (int i = 0; i < win->ControlCount(); ++i) {
        const TControl* child = win->Controls(i);
        Visit(child, path + "/" + child->Name());
      }
    for (int i = 0; i < c->ComponentCount(); ++i) {
      const TComponent* owned = c->Components(i);
      Visit(owned, path + "/" + owned->Name());
    }
  }
};

}  // namespace langtest
