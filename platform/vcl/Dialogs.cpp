/*
 * Turns the dialog components into Qt pickers and writes the user's choice back into their fields.
 * An Execute call first makes sure a QApplication exists, then hands the component to the current
 * modal driver, so a replaced driver can answer without opening a window. The vcl::Real functions
 * are the Qt side of that path: they seed a Qt dialog from the component, run it, and change the
 * component's fields after an accepted choice, so a cancelled dialog leaves them as they were.
 * Open and save share RunFile, which builds its filter list from ParsedFilter.
 */
#include "platform/vcl/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFileInfo>

#include "platform/vcl/Forms.h"
#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

namespace {
// Keeps empty fields, so "a||b" gives "a", "", "b" and an empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = s.find(sep, start);
    out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// Strips spaces but not tabs or line breaks; a string of nothing but spaces becomes empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
}  // namespace

std::vector<TFileDialogBase::FilterEntry> TFileDialogBase::ParsedFilter() const {
  std::vector<FilterEntry> out;
  if (Filter.empty()) return out;
  std::vector<std::string> parts = Split(Filter, '|');
  // Stepping by pairs needs parts[i + 1] to exist, so a last description without patterns is
  // dropped: "A|*.a|B" gives one entry.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    FilterEntry e;
    e.description = parts[i];
    for (const std::string& p : Split(parts[i + 1], ';'))
      if (!Trim(p).empty()) e.patterns.push_back(Trim(p));
    out.push_back(std::move(e));
  }
  return out;
}

std::string TFileDialogBase::WithExtension(const std::string& path) const {
  if (DefaultExt.empty() || path.empty()) return path;
  // Looks for the dot in the last path segment alone, so a dotted folder does not count:
  // "/v1.2/pic" with DefaultExt "png" becomes "/v1.2/pic.png", while "/v1.2/pic.jpg" stays.
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.find('.') != std::string::npos) return path;
  // Accepts DefaultExt with or without its dot, so ".png" does not produce two dots.
  std::string ext = DefaultExt[0] == '.' ? DefaultExt.substr(1) : DefaultExt;
  return path + "." + ext;
}

TOpenDialog::TOpenDialog(TComponent* owner, const std::string& name) : TFileDialogBase(owner, name) {}
TSaveDialog::TSaveDialog(TComponent* owner, const std::string& name) : TFileDialogBase(owner, name) {}
TFolderDialog::TFolderDialog(TComponent* owner, const std::string& name) : TComponent(owner, name) {}
TColorDialog::TColorDialog(TComponent* owner, const std::string& name) : TComponent(owner, name) {}
TFontDialog::TFontDialog(TComponent* owner, const std::string& name) : TComponent(owner, name) {}

bool TOpenDialog::Execute() {
  vcl::EnsureApplication();
  return ModalDriver().RunOpen(*this);
}

bool TSaveDialog::Execute() {
  vcl::EnsureApplication();
  return ModalDriver().RunSave(*this);
}

bool TFolderDialog::Execute() {
  vcl::EnsureApplication();
  return ModalDriver().RunFolder(*this);
}

bool TColorDialog::Execute() {
  vcl::EnsureApplication();
  return ModalDriver().RunColor(*this);
}

bool TFontDialog::Execute() {
  vcl::EnsureApplication();
  return ModalDriver().RunFont(*this);
}

// Leaves `folder` untouched when the picker is cancelled.
bool SelectDirectory(const std::string& title, const std::string& start, std::string& folder) {
  TFolderDialog d;
  d.Title = title;
  d.Directory = start;
  if (!d.Execute()) return false;
  folder = d.Directory;
  return true;
}

namespace vcl {

namespace {
// "Pictures (*.bmp;*.jpg)" with patterns *.bmp;*.jpg -> "Pictures (*.bmp *.jpg)".
QStringList QtFilters(const TFileDialogBase& d) {
  QStringList out;
  for (const auto& e : d.ParsedFilter()) {
    std::string desc = Trim(e.description);
    // Cuts a closing parenthesised part off the description, because the patterns are appended in
    // that form below and would otherwise show twice.
    if (!desc.empty() && desc.back() == ')') {
      size_t open = desc.rfind('(');
      if (open != std::string::npos) desc = Trim(desc.substr(0, open));
    }
    std::string pats;
    for (const auto& p : e.patterns) pats += (pats.empty() ? "" : " ") + p;
    out << Q(desc + " (" + pats + ")");
  }
  return out;
}

bool RunFile(TFileDialogBase& d, bool save) {
  QFileDialog dlg(nullptr, Q(d.Title), Q(d.InitialDir));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dlg.setFileMode(QFileDialog::AnyFile);
  else
    dlg.setFileMode((d.Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // Qt asks before overwriting unless told not to, so the option is set when the flag is absent.
  if (save && !(d.Options & ofOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters = QtFilters(d);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // FilterIndex counts from 1 and the list from 0: 2 selects filters[1]. An index out of range
    // leaves Qt's own first choice.
    if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[d.FilterIndex - 1]);
  }
  if (!d.FileName.empty()) dlg.selectFile(Q(d.FileName));
  if (dlg.exec() != QDialog::Accepted) return false;
  QStringList files = dlg.selectedFiles();
  if (files.isEmpty()) return false;
  // Cleared after acceptance, so a cancelled dialog keeps the earlier Files.
  d.Files.Clear();
  for (const QString& f : files) d.Files.Add(save ? d.WithExtension(S(f)) : S(f));
  // FileName takes the first path after WithExtension has run, so it agrees with Files[0].
  d.FileName = d.Files[0];
  // Finds the chosen filter by its text; without a match, as with an empty list, FilterIndex keeps
  // its value.
  int fi = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
  if (fi >= 0) d.FilterIndex = fi + 1;
  return true;
}
}  // namespace

bool RealOpen(TOpenDialog& d) { return RunFile(d, false); }
bool RealSave(TSaveDialog& d) { return RunFile(d, true); }

bool RealFolder(TFolderDialog& d) {
  QString dir = QFileDialog::getExistingDirectory(nullptr, Q(d.Title), Q(d.Directory));
  if (dir.isEmpty()) return false;
  d.Directory = S(dir);
  return true;
}

bool RealColor(TColorDialog& d) {
  QColor c = QColorDialog::getColor(ToQColor(d.Color), nullptr);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!c.isValid()) return false;
  d.Color = FromQColor(c);
  return true;
}

bool RealFont(TFontDialog& d) {
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, ToQFont(d.Font), nullptr);
  if (!ok) return false;
  // QFontInfo gives the family that was really matched, which can differ from the one the QFont
  // asks for.
  QFontInfo info(f);
  d.Font.SetName(S(info.family()));
  // pointSize is -1 for a font sized in pixels; the old size is kept then.
  if (f.pointSize() > 0) d.Font.SetSize(f.pointSize());
  unsigned style = 0;
  if (f.bold()) style |= fsBold;
  if (f.italic()) style |= fsItalic;
  if (f.underline()) style |= fsUnderline;
  if (f.strikeOut()) style |= fsStrikeOut;
  d.Font.SetStyle(style);
  return true;
}

}  // namespace vcl
