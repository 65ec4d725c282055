/*
 * Connects the "?" buttons of the property sheets to the help viewer through one table of button,
 * sheet and page. InstallHelpButtons walks the table at set-up and gives each button a handler
 * holding its page name. A click then runs OpenHelpPage, which builds the full path, hands it to
 * the viewer and shows it modally.
 */
#include "editor/help/HelpButtons.h"

#include "editor/help/Document.h"
#include "editor/context/EditorPaths.h"
#include "editor/project/EditorHost.h"
#include "platform/vcl/Vcl.h"

// Page numbers do not simply follow sheet numbers, so a page name cannot be computed from its
// sheet: TabSheet14 opens TabSheet15.html, TabSheet15 opens TabSheet14.html, and Button114,
// Button129 and Button131 share TabSheet2.html. The table is built on the first call and returned
// by reference.
const std::vector<HelpButtonEntry>& HelpButtonTable() {
  static const std::vector<HelpButtonEntry> table = {
      {"Button115", "TabSheet1", "TabSheet1.html"},   {"Button114", "TabSheet2", "TabSheet2.html"},
      {"Button116", "TabSheet3", "TabSheet3.html"},   {"Button117", "TabSheet4", "TabSheet4.html"},
      {"Button118", "TabSheet5", "TabSheet5.html"},   {"Button119", "TabSheet6", "TabSheet6.html"},
      {"Button120", "TabSheet7", "TabSheet7.html"},   {"Button121", "TabSheet8", "TabSheet8.html"},
      {"Button122", "TabSheet9", "TabSheet9.html"},   {"Button123", "TabSheet10", "TabSheet10.html"},
      {"Button124", "TabSheet11", "TabSheet11.html"}, {"Button125", "TabSheet12", "TabSheet12.html"},
      {"Button126", "TabSheet13", "TabSheet13.html"}, {"Button127", "TabSheet14", "TabSheet15.html"},
      {"Button128", "TabSheet15", "TabSheet14.html"}, {"Button129", "TabSheet16", "TabSheet2.html"},
      {"Button130", "TabSheet17", "TabSheet16.html"}, {"Button131", "TabSheet18", "TabSheet2.html"},
      {"Button132", "TabSheet19", "TabSheet17.html"}, {"Button133", "TabSheet20", "TabSheet18.html"},
      {"Button134", "TabSheet21", "TabSheet19.html"}, {"Button135", "TabSheet22", "TabSheet20.html"},
      {"Button136", "TabSheet23", "TabSheet21.html"}, {"Button137", "TabSheet24", "TabSheet22.html"},
      {"Button138", "TabSheet25", "TabSheet23.html"}, {"Button139", "TabSheet26", "TabSheet24.html"},
      {"Button140", "TabSheet27", "TabSheet25.html"}, {"Button141", "TabSheet28", "TabSheet26.html"},
      {"Button142", "TabSheet29", "TabSheet27.html"}, {"Button143", "TabSheet31", "TabSheet28.html"},
      {"Button144", "CountTab", "TabSheet29.html"},   {"Button145", "TabSheet30", "TabSheet30.html"},
      {"Button146", "TabSheet32", "TabSheet31.html"}, {"Button147", "TabSheet33", "TabSheet32.html"},
      {"Button148", "TabSheet34", "TabSheet33.html"}, {"Button149", "TabSheet35", "TabSheet34.html"},
      {"Button150", "TabSheet36", "TabSheet35.html"}, {"Button151", "TabSheet37", "TabSheet36.html"},
      {"Button152", "TabSheet38", "TabSheet37.html"}, {"Button153", "TabSheet39", "TabSheet38.html"},
      {"Button154", "TabSheet40", "TabSheet39.html"}, {"Button155", "TabSheet41", "TabSheet40.html"},
      {"Button156", "TabSheet42", "TabSheet41.html"}, {"Button157", "calculat", "TabSheet42.html"},
      {"Button158", "TabSheet43", "TabSheet43.html"}, {"Button160", "TabSheet44", "TabSheet44.html"},
  };
  return table;
}

std::string HelpPageOfButton(const std::string& button) {
  for (const HelpButtonEntry& e : HelpButtonTable())
    if (button == e.button) return e.pageFile;
  return {};
}

void OpenHelpPage(const std::string& pageFile) {
  // Before the viewer exists a click has no effect.
  if (!Document) return;
  // The path must be in place before ShowModal, because the viewer loads it in its show handler.
  Document->PagePath = HelpPagePath(EditorPaths().currentDirectory, pageFile);
  Document->ShowModal();
}

void InstallHelpButtons(TPageControl* sheets) {
  if (!sheets) return;
  for (const HelpButtonEntry& e : HelpButtonTable()) {
    auto* sheet = sheets->Find<TTabSheet>(e.sheet);
    // A sheet missing from the page control is skipped, and the remaining entries are still wired.
    if (!sheet) continue;
    auto* button = sheet->Find<TButton>(e.button);
    if (!button) {
      // The sheet becomes the owner, and the table's name is what the lookup above searches for.
      button = new TButton(sheet, e.button);
      button->SetCaption("?");
      button->SetBounds(260, 8, 24, 24);
    }
    // The handler captures its own copy of the name, so it does not depend on the loop variable.
    // Assigning OnClick replaces a handler set earlier.
    const std::string page = e.pageFile;
    button->OnClick = [page](TObject*) { OpenHelpPage(page); };
  }
}
