// The "?" buttons of the property tab sheets and the help pages they open.
#pragma once
#include <string>
#include <vector>

class TPageControl;

struct HelpButtonEntry {
  const char* button;    // button name on the main window
  const char* sheet;     // tab sheet of pageControl holding it
  const char* pageFile;  // page file in Doc/cn_help
};

const std::vector<HelpButtonEntry>& HelpButtonTable();
// The page file of a help button; empty for a name that is not one.
std::string HelpPageOfButton(const std::string& button);
// Shows the page file of the help folder below the current directory in the help viewer,
// modally; the path is taken at the moment of the call.
void OpenHelpPage(const std::string& pageFile);
// Gives every tab sheet of the table its "?" button: a button of that name already on the sheet
// is wired to its page, a missing one is made at the sheet's top right. `sheets`: the property
// sheets of the main window.
void InstallHelpButtons(TPageControl* sheets);
