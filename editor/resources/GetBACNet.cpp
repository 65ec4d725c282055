/*
 * Edits a BACnet settings block and a table of workbook templates, and saves or reloads both with
 * the project. Templates, the rows of ListBox1 and the entries inside Settings share one index,
 * and CurrentEntry is the index the parameter edits write to. Typing reaches Settings at once
 * through the change handlers, while showing_ blocks that path when code fills the edits. Files
 * are written by Button1Click, except that Button2Click deletes a workbook copy and rewrites the
 * name list straight away. On project open the table has to be reset before LoadBacnetResources,
 * which appends to it.
 */
#include "editor/resources/GetBACNet.h"

#include <algorithm>
#include <cstdint>
#include <strings.h>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/NameListFile.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "platform/vcl/Make.h"

TGetBACNet* GetBACNet = nullptr;

namespace {

using tarn::BacnetSettings;
using vcl::Make;

// The template lists of the property sheets, each in its sheet's group "BacNet协议".
constexpr const char* kTemplateBoxes[] = {
    "ComboBox122", "ComboBox119", "ComboBox128", "ComboBox123", "ComboBox124", "ComboBox125", "ComboBox126",
    "ComboBox127", "ComboBox130", "ComboBox131", "ComboBox132", "ComboBox129", "ComboBox116", "ComboBox117",
    "ComboBox118", "ComboBox115", "ComboBox120", "ComboBox121", "ComboBox137",
};

// A settings folder of "0" counts as no project. TemplateFolder uses EditorHost() unchecked, so
// the code that leads to it has to make this test first.
bool ProjectOpen() {
  return ProjectRootRecord && EditorHost() && !EditorHost()->SettingsFolderPath.empty() &&
         EditorHost()->SettingsFolderPath != "0";
}

bool English() { return EditorHost() && EditorHost()->LanguageFlag() == 1; }

void Tell(const std::string& cn, const std::string& en, const std::string& cnCaption, const std::string& enCaption,
          unsigned kind = 0) {
  if (VApplication) VApplication->ShowMsg(English() ? en : cn, English() ? enCaption : cnCaption, kind);
}

// Removes the first byte that is not a digit (setting the text runs the handler again); an
// emptied edit reads "0". True when the text is a number to store.
bool DigitsOnly(TEdit* edit) {
  std::string text = edit->Text();
  // The nested handler run deals with the corrected text, so this outer call reports false and
  // stores nothing: 12a becomes 12, and 12 is stored once. The same goes for the 0 put into an
  // empty edit.
  if (const int bad = FirstNonDigitChar(text)) {
    text.erase(size_t(bad - 1), 1);
    edit->SetText(text);
    return false;
  }
  if (text.empty()) {
    edit->SetText("0");
    return false;
  }
  return true;
}

// The decimal digits cut to 32 bits, as a too large number is cut to its field.
uint32_t Low32(const std::string& digits) {
  uint32_t v = 0;
  // Unsigned arithmetic wraps at 2^32, so 4294967297 gives 1. Only digits may come in; both
  // callers run DigitsOnly first.
  for (char c : digits) v = v * 10u + uint32_t(c - '0');
  return v;
}

// Ignores letter case, so Plant.xls and PLANT.XLS count as one name.
bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Ties an edit to the place of its 32-bit number in the settings block. The constructor, the fill
// and the change handler all walk the same table, so a new number needs a row here as well as its
// edit.
struct TLocalField {
  TEdit* TGetBACNet::*edit;
  size_t at;
};
constexpr TLocalField kLocal[] = {
    {&TGetBACNet::Edit1, BacnetSettings::kMacAddress},
    {&TGetBACNet::Edit2, BacnetSettings::kBaudRate},
    {&TGetBACNet::Edit3, BacnetSettings::kDeviceInstance},
    {&TGetBACNet::Edit4, BacnetSettings::kNetworkNumber},
};

struct TParameter {
  TEdit* TGetBACNet::*edit;
  // Position within one template entry, not within the whole block; EntryByte and SetEntryByte
  // take it along with the entry index.
  size_t field;
};
constexpr TParameter kParameters[] = {
    {&TGetBACNet::Edit6, BacnetSettings::kSheet},          {&TGetBACNet::Edit7, BacnetSettings::kCommandColumn},
    {&TGetBACNet::Edit9, BacnetSettings::kIdColumn},       {&TGetBACNet::Edit8, BacnetSettings::kTypeColumn},
    {&TGetBACNet::Edit10, BacnetSettings::kFirstRow},      {&TGetBACNet::Edit12, BacnetSettings::kLastRow},
    {&TGetBACNet::Edit11, BacnetSettings::kInstanceRow},   {&TGetBACNet::Edit13, BacnetSettings::kInstanceColumn},
};

}  // namespace

TGetBACNet::TGetBACNet(TComponent* owner) : TForm(owner, "GetBACNet") {
  SetCaption("BACNet");
  SetClientWidth(760);
  SetClientHeight(470);

  GroupBox1 = Make<TGroupBox>(this, "GroupBox1", "Local BACNet parameter setting：", 8, 8, 360, 190);
  const struct {
    TEdit* TGetBACNet::*edit;
    const char* name;
    const char* label;
    const char* note;
    int maxLength;
  } local[] = {
      {&TGetBACNet::Edit1, "Edit1", "Mac addr：", "(rang : 1-127)  [0xFF07]", 0},
      {&TGetBACNet::Edit2, "Edit2", "Baudrate:", "[0xFF08]", 0},
      {&TGetBACNet::Edit3, "Edit3", "Device Instance：", "(0-4194303)  [0xFF09]", 0},
      {&TGetBACNet::Edit4, "Edit4", "NetworkNumber：", "(0-65535)  [0xFF10]", 0},
      {&TGetBACNet::Edit5, "Edit5", "Device Name：", "(16 bytes)  [0xFF11]", 16},
  };
  for (int i = 0; i < 5; ++i) {
    const int top = 24 + i * 32;
    // Label names run on from the index: row 0 gets Label3 and Label8, row 4 gets Label7 and
    // Label12. Label1 and Label2 are made separately below, and the second loop goes on at
    // Label13.
    Make<TLabel>(GroupBox1, "Label" + std::to_string(3 + i), local[i].label, 10, top + 3, 110, 16);
    TEdit* e = Make<TEdit>(GroupBox1, local[i].name, "", 122, top, 110, 21);
    if (local[i].maxLength) e->SetMaxLength(local[i].maxLength);
    this->*local[i].edit = e;
    Make<TLabel>(GroupBox1, "Label" + std::to_string(8 + i), local[i].note, 238, top + 3, 120, 16);
  }

  Label1 = Make<TLabel>(this, "Label1", "添加的BACNet协议模板文件", 380, 8, 300, 16);
  ListBox1 = Make<TListBox>(this, "ListBox1", "", 380, 28, 370, 140);
  Button4 = Make<TButton>(this, "Button4", "打开", 380, 172, 90, 26);
  Button2 = Make<TButton>(this, "Button2", "删除", 478, 172, 90, 26);

  Label2 = Make<TLabel>(this, "Label2", "Template parsing parameters：（List selected files）", 8, 208, 500, 16);
  GroupBox2 = Make<TGroupBox>(this, "GroupBox2", "", 8, 228, 742, 190);
  const struct {
    TEdit* TGetBACNet::*edit;
    const char* name;
    const char* label;
    int left, top;
  } params[] = {
      {&TGetBACNet::Edit6, "Edit6", "Target Sheet:  (1-10)", 10, 20},
      {&TGetBACNet::Edit7, "Edit7", "Ojbect Cmd at col：", 10, 52},
      {&TGetBACNet::Edit9, "Edit9", "Object ID at col：", 10, 84},
      {&TGetBACNet::Edit8, "Edit8", "Object Type at col：", 10, 116},
      {&TGetBACNet::Edit10, "Edit10", "Avalid data form Line:", 370, 20},
      {&TGetBACNet::Edit12, "Edit12", "to Line：", 370, 52},
      {&TGetBACNet::Edit11, "Edit11", "Object Instan at : row", 370, 84},
      {&TGetBACNet::Edit13, "Edit13", "at col：", 370, 116},
  };
  for (size_t i = 0; i < std::size(params); ++i) {
    Make<TLabel>(GroupBox2, "Label" + std::to_string(13 + i), params[i].label, params[i].left, params[i].top + 3,
                 170, 16);
    TEdit* e = Make<TEdit>(GroupBox2, params[i].name, "0", params[i].left + 180, params[i].top, 70, 21);
    e->SetMaxLength(3);
    this->*params[i].edit = e;
  }
  Make<TLabel>(GroupBox2, "Label21", "Equipment Vendor Name ：", 10, 151, 170, 16);
  Edit14 = Make<TEdit>(GroupBox2, "Edit14", "", 190, 148, 250, 21);
  Edit14->SetMaxLength(32);

  Button1 = Make<TButton>(this, "Button1", "保存到Res", 560, 430, 90, 28);
  Button3 = Make<TButton>(this, "Button3", "关闭", 660, 430, 90, 28);

  OnShow = [this](TObject* s) { FormShow(s); };
  // The handlers are attached after the edits got their first texts, so building the form stores
  // nothing. Each lambda keeps its own edit pointer, by which the shared handler finds the table
  // row.
  for (const TLocalField& f : kLocal) {
    TEdit* e = this->*f.edit;
    e->OnChange = [this, e](TObject*) { LocalNumberChange(e); };
  }
  Edit5->OnChange = [this](TObject* s) { Edit5Change(s); };
  for (const TParameter& p : kParameters) {
    TEdit* e = this->*p.edit;
    e->OnChange = [this, e](TObject*) { ParameterChange(e); };
  }
  Edit14->OnChange = [this](TObject* s) { Edit14Change(s); };
  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  EnableTemplateEdits(false);
}

std::string TGetBACNet::TemplateFolder() { return plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "Tarn_BACNet/"; }

void TGetBACNet::FormShow(TObject*) {
  ApplyGetBACNetTexts(this);
  ShowLocalSettings();
}

void TGetBACNet::ShowLocalSettings() {
  // SetText runs the change handlers, which would write the shown values back into Settings one by
  // one.
  showing_ = true;
  for (const TLocalField& f : kLocal) (this->*f.edit)->SetText(std::to_string(Settings.U32(f.at)));
  Edit5->SetText(plat::GbkToUtf8(Settings.DeviceName()));
  showing_ = false;
  // Called only after the flag is down: ClearTemplateEdits raises and lowers showing_ itself, so
  // inside a fill it would end the protection early.
  ClearTemplateEdits();
  EnableTemplateEdits(false);
}

void TGetBACNet::ClearTemplateEdits() {
  // Without the flag the zeros and the empty name would overwrite the entry still selected.
  showing_ = true;
  for (const TParameter& p : kParameters) (this->*p.edit)->SetText("0");
  Edit14->SetText("");
  showing_ = false;
}

void TGetBACNet::EnableTemplateEdits(bool on) {
  for (const TParameter& p : kParameters) (this->*p.edit)->SetEnabled(on);
  Edit14->SetEnabled(on);
}

void TGetBACNet::LocalNumberChange(TEdit* edit) {
  // DigitsOnly stands first so that text is cleaned even during a fill; only the storing is held
  // back.
  if (!DigitsOnly(edit) || showing_) return;
  for (const TLocalField& f : kLocal)
    if (this->*f.edit == edit) Settings.SetU32(f.at, Low32(edit->Text()));
}

void TGetBACNet::Edit5Change(TObject*) {
  if (showing_) return;
  // The edit holds UTF-8 and the block GBK, so the name is converted before it is cut. The limit
  // in the edit is not enough by itself: 16 Chinese characters take 32 bytes in GBK.
  Settings.SetDeviceName(plat::CutGbk(plat::Utf8ToGbk(Edit5->Text()), BacnetSettings::kDeviceNameSize));
}

void TGetBACNet::ListBox1Click(TObject*) {
  const int row = ListBox1->ItemIndex();
  if (row < 0 || row >= int(Templates.size())) {
    CurrentEntry = -1;
    EnableTemplateEdits(false);
    return;
  }
  // Set before the fill, which reads the entry by this index.
  CurrentEntry = row;
  ShowTemplateEntry();
  EnableTemplateEdits(true);
}

void TGetBACNet::ShowTemplateEntry() {
  if (CurrentEntry < 0) return;
  showing_ = true;
  for (const TParameter& p : kParameters)
    (this->*p.edit)->SetText(std::to_string(Settings.EntryByte(CurrentEntry, p.field)));
  Edit14->SetText(plat::GbkToUtf8(Settings.VendorName(CurrentEntry)));
  showing_ = false;
}

void TGetBACNet::ParameterChange(TEdit* edit) {
  if (!DigitsOnly(edit) || showing_ || CurrentEntry < 0) return;
  // The entry holds one byte per parameter, so the number is cut twice, to 32 bits and then to 8:
  // 300 is stored as 44.
  for (const TParameter& p : kParameters)
    if (this->*p.edit == edit) Settings.SetEntryByte(CurrentEntry, p.field, uint8_t(Low32(edit->Text())));
}

void TGetBACNet::Edit14Change(TObject*) {
  if (showing_ || CurrentEntry < 0) return;
  // The name may fill all but one byte of the vendor field, while the device name may use its
  // field in full.
  Settings.SetVendorName(CurrentEntry,
                         plat::CutGbk(plat::Utf8ToGbk(Edit14->Text()), BacnetSettings::kVendorNameSize - 1));
}

int TGetBACNet::TemplateIndexOf(const std::string& path) const {
  for (size_t i = 0; i < Templates.size(); ++i)
    if (Templates[i] == path) return int(i);
  return -1;
}

bool TGetBACNet::AddTemplate(const std::string& path) {
  if (int(Templates.size()) >= BacnetSettings::kEntries) return false;
  Templates.push_back(path);
  Settings.SetTemplateCount(int(Templates.size()));
  return true;
}

void TGetBACNet::Button4Click(TObject*) {
  TOpenDialog dialog;
  dialog.Filter = "Project files |*.xls";
  dialog.Options = dialog.Options | ofAllowMultiSelect;
  if (!dialog.Execute()) return;
  std::vector<std::string> chosen = dialog.Files.ToVector();
  if (chosen.empty()) chosen.push_back(dialog.FileName);
  std::string refused;
  for (const std::string& path : chosen) {
    // Tested here so that the result of AddTemplate can be ignored: a row is added to the list
    // only for a template that fits.
    if (int(Templates.size()) >= BacnetSettings::kEntries) break;
    const std::string name = plat::FileNameOf(plat::ToSlashes(path));
    // The project keeps one copy per file name, so a second workbook of the same name would
    // overwrite the first one's copy.
    const bool listed = std::any_of(Templates.begin(), Templates.end(), [&](const std::string& t) {
      return SameName(plat::FileNameOf(plat::ToSlashes(t)), name);
    });
    if (!plat::IsPlainName(name) || listed) {
      refused += "\n" + name;
      continue;
    }
    AddTemplate(path);
    ListBox1->Items()->Add(name);
  }
  if (!refused.empty())
    Tell("已有同名的模板文件，未添加：" + refused, "A template of the same name is already listed:" + refused, "提醒",
         "Tips");
}

void TGetBACNet::RemoveAt(int k) {
  // Row, path and settings entry k go together so the later ones stay aligned: after removing
  // entry 1 of entries 0 to 2, the old entry 2 is entry 1. The selection is dropped as well, or
  // the edits would write into the entry that moved up.
  ListBox1->Items()->Delete(k);
  Templates.erase(Templates.begin() + k);
  Settings.RemoveEntry(k);
  Settings.SetTemplateCount(int(Templates.size()));
  ListBox1->SetItemIndex(-1);
  CurrentEntry = -1;
  ClearTemplateEdits();
  EnableTemplateEdits(false);
}

void TGetBACNet::Button2Click(TObject*) {
  const int k = ListBox1->ItemIndex();
  if (k < 0 || k >= int(Templates.size())) return;
  const std::string name = plat::FileNameOf(plat::ToSlashes(Templates[size_t(k)]));
  // Only the project's own copy is deleted, never the workbook it was picked from.
  if (ProjectOpen() && plat::IsPlainName(name) && plat::FileExists(TemplateFolder() + name))
    plat::DeleteFile(TemplateFolder() + name);
  RemoveAt(k);
  // The name list is rewritten at once so the next load does not list the removed file. Without a
  // template folder there is no saved list to correct.
  std::string failed;
  if (ProjectOpen() && plat::FolderExists(TemplateFolder()) && !WriteTemplateNames(&failed))
    Tell("无法写入文件：" + failed, "Could not write " + failed, "提醒", "Tips");
  FillBacnetTemplateBoxes();
}

bool TGetBACNet::WriteTemplateNames(std::string* failed) {
  std::string text;
  // One file name per line and no folders; LoadBacnetResources puts the project's template folder
  // in front again.
  for (const std::string& path : Templates) text += plat::FileNameOf(plat::ToSlashes(path)) + "\n";
  const std::string file = TemplateFolder() + "BacNet.res";
  std::string reason;
  if (plat::WriteFile(file, text.data(), text.size(), &reason)) return true;
  *failed += "\n" + reason;
  return false;
}

void TGetBACNet::Button1Click(TObject*) {
  if (!ProjectOpen() || Templates.empty()) return;
  const std::string folder = TemplateFolder();
  if (!plat::FolderExists(folder)) plat::CreateFolder(folder);
  std::string failed;
  // A failed copy is noted and the loop goes on, so one missing workbook does not keep the others,
  // the name list or the settings from being saved.
  for (const std::string& path : Templates) {
    const std::string copy = folder + plat::FileNameOf(plat::ToSlashes(path));
    // Templates loaded from the project already point into this folder. Comparing resolved paths
    // keeps such a file from being copied onto itself; a path that does not resolve goes on to the
    // copy, where a failure is reported.
    const std::string from = plat::ResolvePath(path);
    if (!from.empty() && from == plat::ResolvePath(copy)) continue;  // already the project's copy
    if (!plat::CopyFile(path, copy, false)) failed += "\n" + path;
  }
  WriteTemplateNames(&failed);
  const std::string data = plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "Tarn_Res/BacNet.data";
  std::string reason;
  if (!plat::WriteFile(data, Settings.Bytes().data(), Settings.Bytes().size(), &reason)) failed += "\n" + reason;
  FillBacnetTemplateBoxes();
  if (failed.empty())
    Tell("BACNet资源文件保存成功！", "BACNet resource file saved succese!", "提醒", "Tips");
  else
    Tell("BACNet资源文件保存失败：" + failed, "BACnet resource files not saved:" + failed, "提醒", "Tips");
}

void TGetBACNet::Button3Click(TObject*) { Close(); }

void TGetBACNet::FillTemplateList() {
  // LoadBacnetResources fills the table but not this list, so the rows are rebuilt here in table
  // order. The old selection no longer holds, hence no current entry.
  ListBox1->Items()->Clear();
  for (const std::string& path : Templates) ListBox1->Items()->Add(plat::FileNameOf(plat::ToSlashes(path)));
  CurrentEntry = -1;
}

void TGetBACNet::ResetTemplateTable() {
  Templates.clear();
  Settings = BacnetSettings();
  CurrentEntry = -1;
  ListBox1->Items()->Clear();
}

void LoadBacnetResources() {
  if (!ProjectOpen() || !GetBACNet) return;
  const std::string settings = plat::EnsureSlash(EditorHost()->SettingsFolderPath);
  std::vector<std::string> names;
  // Without a readable name list nothing else is read, and Settings keeps what it held.
  if (namelist::Read(settings + "Tarn_BACNet/BacNet.res", &names) != plat::ReadLimit::kRead) return;
  // A listed name is a file of the project's template folder, nothing else.
  for (const std::string& name : names)
    if (!GetBACNet->AddTemplate(settings + "Tarn_BACNet/" + name)) break;
  // The block's own size at most: bytes past it are no part of the block.
  plat::InputFile file(settings + "Tarn_Res/BacNet.data");
  if (!file.IsOpen()) {
    Tell("请确认是否存在相应的资源文件，BACNet.Res BACNet.data", "Make sure you have the BACNet.Res BACNet.data file?",
         "文件丢失提醒", "File lost", 4);
    return;
  }
  std::vector<uint8_t> block(tarn::BacnetSettings::kSize);
  size_t got = 0;
  // One read may return fewer bytes than asked for, so the loop goes on until the block is full or
  // the file ends or fails. The mark test and ReadFrom then get the length really read, not the
  // size of the block.
  while (got < block.size()) {
    const ptrdiff_t n = file.Read(block.data() + got, block.size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  if (tarn::BacnetSettings::HasMark(block.data(), got)) {
    GetBACNet->Settings.ReadFrom(block.data(), got);
  } else {
    // Not a settings block: its bytes would be saved back by the next "保存到Res".
    Tell("BacNet.data 已损坏（没有 TARN 标记），未读取，使用默认设置。",
         "BacNet.data is damaged (no TARN mark) and was not read; the default settings are used.", "提醒", "Tips");
  }
  // The block may bring a count of its own; the number of templates really listed wins. With 5 in
  // the file and 3 names in the table it becomes 3.
  GetBACNet->Settings.SetTemplateCount(int(GetBACNet->Templates.size()));
  FillBacnetTemplateBoxes();
}

void FillBacnetTemplateBoxes() {
  if (!EditorHost() || !GetBACNet) return;
  for (const char* name : kTemplateBoxes) {
    auto* box = EditorHost()->Window()->Find<TComboBox>(name);
    if (!box) continue;  // a sheet not built
    // Cleared first because this runs again after saves, removals and loads; the names would pile
    // up otherwise.
    box->Items()->Clear();
    for (const std::string& path : GetBACNet->Templates) box->Items()->Add(plat::FileNameOf(plat::ToSlashes(path)));
  }
}
