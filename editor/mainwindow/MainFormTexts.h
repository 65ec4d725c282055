// Texts of the main window from the language text table, driven by one key table: the title,
// the tool bars, the palette and property tabs, every property sheet's captions, hints and fixed
// lists, the page list and the menus. The sheets make their widgets by name, so the table names
// them and the texts are applied by name once the sheets exist. A key missing from the table (or
// empty) leaves the target's designed text.
#pragma once
#include <string>
#include <vector>

class TMainForm;
class TComponent;
class TStrings;

// Runs every member of the main window's key table.
void ApplyLanguageTexts(TMainForm* form);

// What a step of the key table sets.
enum class TTextKind { Title, Caption, Hint, MenuCaption, Items, Lines };

// One member of the key table: the named targets in one part of the window.
struct TTextStep {
  const char* scope;  // the container the names are looked up in (a sheet, a tool bar); null: the window
  TTextKind kind;
  // Comma-separated names; "Label8-25" stands for Label8 to Label25; "Name=Key" takes the text
  // of "MainForm-Key" where the window's name alone would name another control's text.
  const char* names;
};
// Lists that take one text: emptied first, then every piece added to each of them in turn.
struct TListGroup {
  const char* key;    // full key ("MainForm-ComboBox70", "Modbusset-ComboBox3")
  const char* lists;  // "Sheet/Name" pairs, comma-separated
};
const std::vector<TTextStep>& MainFormTextSteps();
const std::vector<TListGroup>& MainFormListGroups();

// A step resolved against the window (tests, and the setter itself).
struct TTextTarget {
  TComponent* target;  // null when the window has no such control
  std::string scope, name, key;
  TTextKind kind;
};
std::vector<TTextTarget> MainFormTextTargets(TMainForm* form);
struct TListTarget {
  std::string key;
  std::vector<std::string> names;
  std::vector<TComponent*> lists;  // null where the window lacks the list
};
std::vector<TListTarget> MainFormListTargets(TMainForm* form);
