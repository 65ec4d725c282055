#include "editor/resources/GetFontFile.h"

#include "editor/lang/DialogTexts.h"
#include "editor/context/EditorPaths.h"
#include "editor/project/EditorHost.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/Make.h"

TgetFontFile* getFontFile = nullptr;

namespace {

using vcl::Make;

constexpr int kListLimit = 100;  // files of one extension listed from a folder
constexpr uint64_t kFontResMaxBytes = 0x20000;
// A font file measured for its gap table is read whole; one past this gets no table.
constexpr uint64_t kFontMaxBytes = uint64_t(64) << 20;

bool ProjectOpen() {
  return ProjectRootRecord && EditorHost() && !EditorHost()->SettingsFolderPath.empty() &&
         EditorHost()->SettingsFolderPath != "0";
}
std::string Settings() { return plat::EnsureSlash(EditorHost()->SettingsFolderPath); }
std::string ResFolder() { return Settings() + "Tarn_Res/"; }

// Every message of this dialog is the plain message box.
void Say(const std::string& text) { ShowMessage(text); }

// The 4 bytes of a font file's header, read alone.
bool ReadHeader(const std::string& path, uint8_t header[4]) {
  plat::InputFile file(path);
  size_t got = 0;
  while (file.IsOpen() && got < 4) {
    const ptrdiff_t n = file.Read(header + got, 4 - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  return got == 4;
}

}  // namespace

TgetFontFile::TgetFontFile(TComponent* owner) : TForm(owner, "getFontFile") {
  SetCaption("字体添加面板");
  SetClientWidth(600);
  SetClientHeight(400);
  Label1 = Make<TLabel>(this, "Label1", "系统已有字体", 12, 8, 180, 16);
  ListBox2 = Make<TListBox>(this, "ListBox2", "", 12, 28, 180, 300);
  Label2 = Make<TLabel>(this, "Label2", "工程包含字体", 204, 8, 180, 16);
  ListBox1 = Make<TListBox>(this, "ListBox1", "", 204, 28, 180, 300);
  Button1 = Make<TButton>(this, "Button1", "添加系统字库", 12, 340, 110, 28);
  Button4 = Make<TButton>(this, "Button4", "删除字库", 130, 340, 110, 28);
  Button6 = Make<TButton>(this, "Button6", "加载塔纳字库", 248, 340, 110, 28);
  Button5 = Make<TButton>(this, "Button5", "生成资源文件", 366, 340, 110, 28);
  GroupBox2 = Make<TGroupBox>(this, "GroupBox2", "字体属性", 396, 20, 196, 300);
  Label3 = Make<TLabel>(GroupBox2, "Label3", "字号标记", 10, 24, 70, 16);
  Edit3 = Make<TEdit>(GroupBox2, "Edit3", "", 90, 20, 60, 21);
  Label4 = Make<TLabel>(GroupBox2, "Label4", "字符宽", 10, 54, 70, 16);
  Edit1 = Make<TEdit>(GroupBox2, "Edit1", "", 90, 50, 60, 21);
  Label5 = Make<TLabel>(GroupBox2, "Label5", "字符高", 10, 84, 70, 16);
  Edit2 = Make<TEdit>(GroupBox2, "Edit2", "", 90, 80, 60, 21);
  for (TEdit* e : {Edit3, Edit1, Edit2}) {
    e->SetMaxLength(2);
    e->SetReadOnly(true);
  }
  // The bit depth and the character set are two choices: each set of buttons in its own group,
  // so one of each shows checked.
  DepthPanel = Make<TPanel>(GroupBox2, "DepthPanel", "", 6, 106, 184, 30);
  RadioButton1 = Make<TRadioButton>(DepthPanel, "RadioButton1", "1位字体", 4, 6, 80, 20);
  RadioButton2 = Make<TRadioButton>(DepthPanel, "RadioButton2", "8位字体", 94, 6, 80, 20);
  SetPanel = Make<TPanel>(GroupBox2, "SetPanel", "", 6, 138, 184, 54);
  RadioButton3 = Make<TRadioButton>(SetPanel, "RadioButton3", "ASCII", 4, 6, 80, 20);
  RadioButton4 = Make<TRadioButton>(SetPanel, "RadioButton4", "GB2312", 94, 6, 80, 20);
  RadioButton5 = Make<TRadioButton>(SetPanel, "RadioButton5", "GBK", 4, 30, 80, 20);
  RadioButton6 = Make<TRadioButton>(SetPanel, "RadioButton6", "CUST", 94, 30, 80, 20);
  for (TPanel* p : {DepthPanel, SetPanel}) p->SetBevelOuter(bvNone);
  CheckBox1 = Make<TCheckBox>(GroupBox2, "CheckBox1", "是否采用压缩算法", 10, 196, 170, 20);
  GroupBox2->SetEnabled(false);  // a view of the record, not an editor

  // Escape closes it as the window's close button does (there is no cancel button).
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    if (key != VK_ESCAPE) return;
    key = 0;
    Close();
  };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button6->OnClick = [this](TObject* s) { Button6Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  ListBox2->OnClick = [this](TObject*) {
    const int i = ListBox2->ItemIndex();
    if (i >= 0 && size_t(i) < systemFonts.size()) ShowFontProperties(systemFonts[size_t(i)]);
  };
  ListBox1->OnClick = [this](TObject*) {
    const int i = ListBox1->ItemIndex();
    if (i >= 0 && size_t(i) < projectFonts.size()) ShowFontProperties(projectFonts[size_t(i)]);
  };
}

void TgetFontFile::FormShow(TObject*) { ApplyGetFontFileTexts(this); }

void TgetFontFile::FormClose(TObject*, TCloseAction&) {
  systemFonts.clear();
  projectFonts.clear();
  ListBox1->Items()->Clear();
  ListBox2->Items()->Clear();
}

void TgetFontFile::ListFontFiles() {
  // The project's list is CheckFontResource's, so the two fill in either order.
  ListBox2->Items()->Clear();
  systemFonts.clear();
  ClearFontProperties();
  if (ProjectOpen()) ListFolderFonts(EditorProgramFolder(), false, ListBox2, &systemFonts);
}

void TgetFontFile::ListFolderFonts(const std::string& dir, bool imported, TListBox* box,
                                   std::vector<fonts::FontResRecord>* records) {
  for (const char* pattern : {"*.DZK", "*.TMK"}) {
    int n = 0;
    for (const std::string& name : plat::ListFolder(dir, pattern)) {
      if (n++ >= kListLimit) break;
      const bool tmk = fonts::IsTmkName(name);
      uint8_t header[4] = {};
      if (tmk && !ReadHeader(dir + name, header)) continue;
      box->Items()->Add(name);
      records->push_back(tmk && imported ? fonts::ImportedFontRecord(name, header)
                                         : fonts::ProgramFontRecord(name, tmk ? header : nullptr));
    }
  }
}

bool TgetFontFile::LoadFontResource() {
  // The table the dialog makes holds at most kFontResMaxBytes; a longer file is not read.
  std::vector<uint8_t> bytes;
  if (plat::ReadFileAtMost(ResFolder() + "fontfile.res", kFontResMaxBytes, bytes) != plat::ReadLimit::kRead)
    return false;
  for (const std::vector<uint8_t>& rec : fonts::ParseFontRes(bytes)) {
    const std::string name = fonts::FontResName(rec.data());
    // Only a plain name can stand for a file of the settings folder.
    if (!plat::IsPlainName(name) || !plat::FileExists(Settings() + name)) continue;
    projectFonts.push_back(rec);
    ListBox1->Items()->Add(name);
  }
  return true;
}

void TgetFontFile::CheckFontResource() {
  ListBox1->Items()->Clear();
  projectFonts.clear();
  ClearFontProperties();
  if (!ProjectOpen() || LoadFontResource()) return;
  // A project without fontfile.res: its font files stay where they are (nothing is deleted that
  // the user did not choose) and are listed, so the table made next names them too.
  ListFolderFonts(Settings(), true, ListBox1, &projectFonts);
}

void TgetFontFile::ClearFontProperties() {
  for (TEdit* e : {Edit3, Edit1, Edit2}) e->SetText("");
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6})
    r->SetChecked(false);
  CheckBox1->SetChecked(false);
}

void TgetFontFile::ShowFontProperties(const fonts::FontResRecord& r) {
  Edit3->SetText(std::to_string(r[fonts::kResNumber]));
  Edit1->SetText(std::to_string(r[fonts::kResWidth]));
  Edit2->SetText(std::to_string(r[fonts::kResHeight]));
  RadioButton1->SetChecked(r[0] == 1);
  RadioButton2->SetChecked(r[0] == 8);
  const int set = r[fonts::kResKind] & 0x0F;
  RadioButton3->SetChecked(set == 1);
  RadioButton4->SetChecked(set == 2);
  RadioButton5->SetChecked(set == 5);
  RadioButton6->SetChecked(set == 10);
  CheckBox1->SetChecked(r[1] != 0);
}

void TgetFontFile::Button1Click(TObject*) {
  const int i = ListBox2->ItemIndex();
  if (!ProjectOpen() || i < 0 || size_t(i) >= systemFonts.size()) return;
  const std::string name = ListBox2->Items()->Strings(i);
  if (ListBox1->Items()->IndexOf(name) >= 0) {
    Say("Project has same font.");
    return;
  }
  if (!plat::CopyFile(EditorProgramFolder() + name, Settings() + name, false)) {
    Say((EditorHost()->LanguageFlag() == 1 ? "Could not copy into " : "无法复制到 ") + Settings() + name);
    return;
  }
  ListBox1->Items()->Add(name);
  projectFonts.push_back(systemFonts[size_t(i)]);
}

void TgetFontFile::Button4Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  if (!ProjectOpen() || i < 0 || size_t(i) >= projectFonts.size()) return;
  const std::string name = ListBox1->Items()->Strings(i);
  if (plat::IsPlainName(name)) plat::DeleteFile(Settings() + name);
  projectFonts.erase(projectFonts.begin() + i);
  ListBox1->Items()->Delete(i);
}

void TgetFontFile::Button6Click(TObject*) {
  if (!ProjectOpen()) return;
  TOpenDialog dialog;
  dialog.Filter = "*.TMK";
  if (!dialog.Execute()) return;
  const std::string path = dialog.FileName;
  const std::string name = plat::FileNameOf(plat::ToSlashes(path));
  if (name.find('_') == std::string::npos || !plat::IsPlainName(name)) {
    Say("文件名命名不合法。无法导入工程。");
    return;
  }
  uint8_t header[4];
  if (!ReadHeader(path, header) || !plat::CopyFile(path, Settings() + name, false)) {
    Say((EditorHost()->LanguageFlag() == 1 ? "Could not copy into " : "无法复制到 ") + Settings() + name);
    return;
  }
  const int row = ListBox1->Items()->IndexOf(name);
  if (row >= 0) {  // a new version of a font already listed replaces its record
    projectFonts[size_t(row)] = fonts::ImportedFontRecord(name, header);
  } else {
    ListBox1->Items()->Add(name);
    projectFonts.push_back(fonts::ImportedFontRecord(name, header));
  }
  // The panel and the emulator find a font through fontfile.res only.
  Say(EditorHost()->LanguageFlag() == 1
          ? "The font is in the project. Press \"Make resource file\" before controls can use it."
          : "字库已加入工程。请点击“生成资源文件”，控件才能使用该字库。");
}

void TgetFontFile::Button5Click(TObject*) {
  // Made whether or not fonts lie beside the program: a project of imported fonts needs its
  // table as much as any.
  if (!ProjectOpen()) return;
  if (projectFonts.empty()) {
    Say("列表中没有文件，无法生成字体资源数据。");
    return;
  }
  const std::string settings = Settings();
  const fonts::FontResFiles files = fonts::BuildFontResFiles(
      projectFonts, [&](const std::string& name, std::vector<uint8_t>* bytes) {
        return plat::IsPlainName(name) &&
               plat::ReadFileAtMost(settings + name, kFontMaxBytes, *bytes) == plat::ReadLimit::kRead;
      });
  if (!plat::FolderExists(ResFolder())) plat::CreateFolder(ResFolder());
  std::string error;
  if (!fonts::WriteFontResFiles(ResFolder(), files, &error)) {
    Say((EditorHost()->LanguageFlag() == 1 ? "Could not write: " : "无法写入文件：") + error);
    return;
  }
  Close();
}
