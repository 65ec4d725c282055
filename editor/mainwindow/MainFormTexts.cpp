/*
 * Puts the texts of the language table into the widgets of the main window in two stages: first
 * the key tables are resolved into targets, then each target is written. ApplyLanguageTexts drives
 * both, taking the single texts first and the shared lists second, and finishes with the layout
 * and the property sheet, which depend on the new texts. Resolving changes nothing in the window
 * and keeps names that were not found as null targets, so a caller can inspect the result. Writing
 * skips those nulls and also skips keys without a text. The widgets must exist before the call,
 * since they are found by name.
 */
#include "editor/mainwindow/MainFormTexts.h"

#include <functional>

#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/project/MyImage.h"
#include "platform/text/Text.h"
#include "platform/vcl/CaptionFit.h"
#include "platform/vcl/Vcl.h"

namespace {

// An empty scope means the window itself, which is how a null scope in a row arrives here. A scope
// that names no component of the window gives whatever FindComponent reports for an unknown name,
// and Find checks that for null.
TComponent* Container(TMainForm* f, const std::string& scope) {
  return scope.empty() ? static_cast<TComponent*>(f) : f->FindComponent(scope);
}

// Looks only inside the given container, because a name is tied to its part of the window. The
// result is null when either the container or the name is missing, and the callers store that null
// instead of stopping.
TComponent* Find(TMainForm* f, const std::string& scope, const std::string& name) {
  TComponent* in = Container(f, scope);
  if (!in) return nullptr;
  // Rows list a sheet among its own names, as in "TabSheet5,Edit60Label", so the container is
  // compared before its contents are searched. With an empty scope the window is not matched
  // against its own name.
  if (in->Name() == name && !scope.empty()) return in;
  return in->FindComponent(name);
}

// "Name=Key" pieces keep their key; the others expand their runs.
void Expand(const char* names, const std::function<void(const std::string&, const std::string&)>& each) {
  // The callback runs once for each final name, in the order written, and gets the widget name
  // first and the key without its "MainForm-" prefix second.
  for (const std::string& item : SplitLangItems(names)) {
    // The equals sign is looked for before any run is expanded, because a key may contain a hyphen
    // that is not a run. In "Label785=TabSheet3-Label785" it is found at index 8, which gives the
    // name "Label785" and the key "TabSheet3-Label785". A run to the left of the sign would not be
    // expanded either.
    const size_t eq = item.find('=');
    if (eq != std::string::npos) {
      each(item.substr(0, eq), item.substr(eq + 1));
      continue;
    }
    // Here the name serves as its own key. "RadioButton54-56" makes three calls, for
    // RadioButton54, RadioButton55 and RadioButton56, each passing the same string twice.
    for (const std::string& name : ExpandLangNames(item.c_str())) each(name, name);
  }
}

// Lets combo boxes and memos be filled by the same code. Any other component, and also a null
// pointer, gives null because dynamic_cast fails on it, so callers test the result and need no
// null check of their own. The returned list is the widget's own and is changed in place.
TStrings* ListOf(TComponent* c) {
  if (auto* box = dynamic_cast<TComboBox*>(c)) return box->Items();
  if (auto* memo = dynamic_cast<TMemo*>(c)) return memo->Lines();
  return nullptr;
}

// A refilled combo shows no text and no selection.
void ClearShown(TComponent* c) {
  // Memos come through here as well and are left alone, since they have no selected entry to
  // reset.
  if (auto* box = dynamic_cast<TComboBox*>(c)) {
    box->SetItemIndex(-1);
    box->SetCaption("");
  }
}

// Writes one resolved target. The cast in each case checks that the widget fits the kind of its
// row, so a name placed in a row of the wrong kind has no effect instead of being misread.
void Apply(TMainForm* f, const TTextTarget& t) {
  // Title is let through without a target because its case writes to the form directly.
  if (!t.target && t.kind != TTextKind::Title) return;
  const std::string* found = FindLangText(t.key);
  if (!found) return;  // a missing or empty text keeps the designed text
  // A reference to the found string, not a copy, so it is used only within this call.
  const std::string& text = *found;
  switch (t.kind) {
    case TTextKind::Title:
      // The title is kept as UTF-16, so this is the one case that converts the text; the others
      // pass it on as it was found.
      f->TitleText = plat::Utf8ToUtf16(text);
      break;
    case TTextKind::Caption:
      // A control for which HoldsUserText is true keeps its caption, so a change of language does
      // not overwrite it. Hints have no such exception.
      if (auto* c = dynamic_cast<TControl*>(t.target); c && !HoldsUserText(c)) c->SetCaption(text);
      break;
    // A hint may go to a control or to a menu item, so both casts are tried in turn.
    case TTextKind::Hint:
      if (auto* c = dynamic_cast<TControl*>(t.target)) c->SetHint(text);
      else if (auto* m = dynamic_cast<TMenuItem*>(t.target)) m->SetHint(text);
      break;
    case TTextKind::MenuCaption:
      // Separator lines are left out because in the VCL a menu item is a line by virtue of its
      // caption "-", and a new caption would turn it into an ordinary item.
      if (auto* m = dynamic_cast<TMenuItem*>(t.target); m && !m->IsLine()) m->SetCaption(text);
      break;
    // Both kinds run the same code, since ListOf picks the entries of a combo box or the lines of
    // a memo from the widget's type.
    case TTextKind::Items:
    case TTextKind::Lines:
      if (TStrings* list = ListOf(t.target)) {
        // The text is split before the list is cleared, so that a text without pieces leaves the
        // existing entries in place.
        const std::vector<std::string> pieces = SplitLangItems(text);
        if (pieces.empty()) return;
        list->Clear();
        for (const std::string& p : pieces) list->Add(p);
        // The old selection index referred to the old entries, so it is dropped once the new ones
        // are in. ApplyLanguageTexts later lets the shown control's sheet set its values again.
        ClearShown(t.target);
      }
      break;
  }
}

// Fills all the lists of one group from a single lookup and a single split, so they cannot end up
// with different entries. As with single lists, nothing is cleared until there is at least one
// piece to put in.
void Apply(const TListTarget& g) {
  const std::string* text = FindLangText(g.key);
  if (!text) return;
  const std::vector<std::string> pieces = SplitLangItems(*text);
  if (pieces.empty()) return;
  // A list the window lacks is a null entry in g.lists. ListOf answers null for it, so it is
  // passed over while the others are filled.
  for (TComponent* c : g.lists)
    if (TStrings* l = ListOf(c)) l->Clear();
  // Pieces are the outer loop, so each list receives them in the same order and an index means the
  // same entry in all of them: the second piece has index 1 everywhere.
  for (const std::string& p : pieces)
    for (TComponent* c : g.lists)
      if (TStrings* l = ListOf(c)) l->Add(p);
  for (TComponent* c : g.lists) ClearShown(c);
}

}  // namespace

// Returns one entry for each expanded name, in table order, including names the window lacks. The
// form must not be null, which ApplyLanguageTexts checks before calling. The pointers are borrowed
// from the window and are valid only while its widgets live.
std::vector<TTextTarget> MainFormTextTargets(TMainForm* form) {
  std::vector<TTextTarget> out;
  for (const TTextStep& s : MainFormTextSteps()) {
    // std::string may not be built from a null pointer, so the null scope of the title and menu
    // rows becomes an empty string, which Container reads as the window.
    const std::string scope = s.scope ? s.scope : "";
    Expand(s.names, [&](const std::string& name, const std::string& key) {
      // The name in the title row, "tarnCaption", only forms a key and is no widget, so the form
      // itself is taken as the target without a search.
      TComponent* c = s.kind == TTextKind::Title ? form : Find(form, scope, name);
      // The prefix is added here and not in the table. A name with its own key, such as
      // "Label785=TabSheet3-Label785", thus ends up as "MainForm-TabSheet3-Label785", while the
      // name field keeps the bare "Label785".
      out.push_back({c, scope, name, "MainForm-" + key, s.kind});
    });
  }
  return out;
}

// Resolves the groups in the way the steps are resolved, with the same need for a form that is not
// null and the same borrowed pointers.
std::vector<TListTarget> MainFormListTargets(TMainForm* form) {
  std::vector<TListTarget> out;
  for (const TListGroup& g : MainFormListGroups()) {
    // The key is copied as it stands, since the groups already write it in full; adding
    // "MainForm-" here would break the "Modbusset-" one.
    TListTarget t{g.key, {}, {}};
    for (const std::string& item : SplitLangItems(g.lists)) {
      // "TabSheet23/ComboBox70" has its slash at index 10, so "TabSheet23" becomes the scope and
      // "ComboBox70" the name. An item without a slash is looked up directly in the window.
      const size_t slash = item.find('/');
      // The name is stored even when the lookup gives null, so names and lists stay the same
      // length and entry i of one belongs to entry i of the other.
      t.names.push_back(item);
      t.lists.push_back(slash == std::string::npos ? Find(form, "", item)
                                                   : Find(form, item.substr(0, slash), item.substr(slash + 1)));
    }
    out.push_back(std::move(t));
  }
  return out;
}

// Looks up every widget and every text afresh on each call and keeps nothing between calls, so it
// can be run again once the language table holds other texts.
void ApplyLanguageTexts(TMainForm* form) {
  if (!form) return;
  // Steps come before groups, and both come before the layout and the property sheet below, which
  // work on the finished texts and lists.
  for (const TTextTarget& t : MainFormTextTargets(form)) Apply(form, t);
  for (const TListTarget& g : MainFormListTargets(form)) Apply(g);
  // Runs after the captions are set because the room a caption needs depends on its text; fitting
  // earlier would measure the old ones.
  vcl::FitCaptionRows(form);
  // Refilled lists lost their selection: the shown control's sheet shows its record again.
  if (form->SelectedControl) form->ShowPropertyList(form->SelectedControl->TypeCode);
}
