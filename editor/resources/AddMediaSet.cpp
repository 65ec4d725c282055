/*
 * Edits two files of the open project through one dialog: eight 16-bit addresses and a list of
 * song names. ReadPlayerPara and ReadMediaFileList fill the edits and the list box, the buttons
 * change the list, and Button5Click writes both files. The controls themselves hold the unsaved
 * state, while song copies are made and deleted at once. Paths are built from the host's settings
 * folder, so the button handlers first ask ProjectOpen.
 */
#include "editor/resources/AddMediaSet.h"

#include <cstdio>
#include <vector>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/NameListFile.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/Make.h"

TAddMediaSet* AddMediaSet = nullptr;

namespace {

using vcl::Make;

constexpr int kAddresses = 8;

bool ProjectOpen() {
  // A folder text of "0" counts as no folder, the same as an empty one.
  return ProjectRootRecord && EditorHost() && !EditorHost()->SettingsFolderPath.empty() &&
         EditorHost()->SettingsFolderPath != "0";
}

std::string Settings() { return plat::EnsureSlash(EditorHost()->SettingsFolderPath); }
std::string SongFolder() { return Settings() + "Tarn_Mp3/"; }
std::string ParaPath() { return Settings() + "Tarn_Res/PlayerPara.res"; }
std::string ListPath() { return Settings() + "Tarn_Res/MediaFile.res"; }

void EnsureSongFolder() {
  if (!plat::FolderExists(SongFolder())) plat::CreateFolder(SongFolder());
}

// Call it with a project open: the failure message takes its language from EditorHost().
bool Write(const std::string& path, const std::string& bytes) {
  std::string reason;
  if (plat::WriteFile(path, bytes.data(), bytes.size(), &reason)) return true;
  const bool en = EditorHost()->LanguageFlag() == 1;
  if (VApplication) VApplication->ShowMsg((en ? "Could not write: " : "无法写入文件：") + reason, en ? "Tips" : "提醒", 0);
  return false;
}

}  // namespace

TAddMediaSet::TAddMediaSet(TComponent* owner) : TForm(owner, "AddMediaSet") {
  SetCaption("播放器设置面板");
  SetClientWidth(560);
  SetClientHeight(330);
  Label2 = Make<TLabel>(this, "Label2", "基础参数设置", 12, 10, 200, 16);
  // Pointers to members let one loop create the label and edit of each row and store them in their
  // named fields. The rows stand in the same order as Addresses, so the screen order is also the
  // file order.
  const struct {
    TLabel* TAddMediaSet::*label;
    TEdit* TAddMediaSet::*edit;
    const char* labelName;
    const char* editName;
    const char* caption;
  } rows[kAddresses] = {
      {&TAddMediaSet::Label808, &TAddMediaSet::Edit614, "Label808", "Edit614", "当前文件地址:(0x)"},
      {&TAddMediaSet::Label809, &TAddMediaSet::Edit615, "Label809", "Edit615", "文件总数地址:(0x)"},
      {&TAddMediaSet::Label811, &TAddMediaSet::Edit617, "Label811", "Edit617", "当前时间地址:(0x)"},
      {&TAddMediaSet::Label812, &TAddMediaSet::Edit618, "Label812", "Edit618", "频率数据地址:(0x)"},
      {&TAddMediaSet::Label813, &TAddMediaSet::Edit619, "Label813", "Edit619", "均衡器地址:(0x)"},
      {&TAddMediaSet::Label817, &TAddMediaSet::Edit623, "Label817", "Edit623", "歌曲总长地址:(0x)"},
      {&TAddMediaSet::Label818, &TAddMediaSet::Edit624, "Label818", "Edit624", "播放进度地址:(0x)"},
      {&TAddMediaSet::Label1, &TAddMediaSet::Edit1, "Label1", "Edit1", "音量控制地址:(0x)"},
  };
  for (int i = 0; i < kAddresses; ++i) {
    const int top = 36 + i * 30;
    this->*rows[i].label = Make<TLabel>(this, rows[i].labelName, rows[i].caption, 12, top + 3, 130, 16);
    TEdit* e = Make<TEdit>(this, rows[i].editName, "", 146, top, 80, 21);
    this->*rows[i].edit = e;
    // Four hex digits reach FFFF at most, which fits the two bytes each address has in the file.
    e->SetMaxLength(4);  // a word address
    // Set before OnChange is attached, so this first text does not run the handler.
    e->SetText("0");
    e->OnChange = [this, e](TObject*) { AddressEditChange(e); };
  }
  ListBox1 = Make<TListBox>(this, "ListBox1", "", 250, 10, 300, 270);
  Button1 = Make<TButton>(this, "Button1", "添加歌曲", 250, 290, 90, 28);
  Button4 = Make<TButton>(this, "Button4", "删除选中", 350, 290, 90, 28);
  Button5 = Make<TButton>(this, "Button5", "保存设置", 460, 290, 90, 28);

  OnShow = [this](TObject* s) { FormShow(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
}

TEdit* TAddMediaSet::Addresses(int i) const {
  // The position here fixes the place in the file: edit i is stored at bytes 2i and 2i + 1.
  // Reordering the array would give existing files another meaning.
  TEdit* const edits[kAddresses] = {Edit614, Edit615, Edit617, Edit618, Edit619, Edit623, Edit624, Edit1};
  return edits[i];
}

void TAddMediaSet::FormShow(TObject*) { ApplyAddMediaSetTexts(this); }

void TAddMediaSet::AddressEditChange(TEdit* edit) {
  std::string text = edit->Text();
  // The position counts from 1, with 0 for a text without a bad character. Each run removes one
  // character: "1G2" gives 2 and becomes "12". A lone "G" leaves an empty text, which the next run
  // turns into "0".
  if (const int bad = FirstNonHexChar(text)) {
    text.erase(size_t(bad - 1), 1);
    edit->SetText(text);  // runs this handler again
  } else if (text.empty()) {
    edit->SetText("0");
  }
}

void TAddMediaSet::ReadPlayerPara() {
  // This empties the song list too, so ReadMediaFileList has to run after this method, not before
  // it.
  ListBox1->Items()->Clear();
  std::vector<uint8_t> bytes;
  // A file shorter than 16 bytes counts as unread, and then all eight edits show 0 rather than a
  // mix of old and new values.
  const bool read = ProjectOpen() && plat::ReadFile(ParaPath(), bytes) && bytes.size() >= 2 * kAddresses;
  for (int i = 0; i < kAddresses; ++i) {
    char hex[8];
    // The low byte comes first: the bytes 34 12 show as 1234.
    snprintf(hex, sizeof hex, "%X", read ? unsigned(bytes[size_t(2 * i)] | bytes[size_t(2 * i + 1)] << 8) : 0u);
    Addresses(i)->SetText(hex);
  }
}

void TAddMediaSet::ReadMediaFileList() {
  ListBox1->Items()->Clear();
  if (!ProjectOpen()) return;
  std::vector<std::string> names;
  if (namelist::Read(ListPath(), &names) == plat::ReadLimit::kTooLong && VApplication) {
    const bool en = EditorHost()->LanguageFlag() == 1;
    VApplication->ShowMsg((en ? "Too long to be a song list, not read: " : "文件过大，不是歌曲列表，未读取：") + ListPath(),
                          en ? "Tips" : "提醒", 0);
  }
  // Only a plain file name can stand for a copy in the song folder.
  for (const std::string& name : names) ListBox1->Items()->Add(name);
}

bool TAddMediaSet::WritePlayerPara() {
  EnsureSongFolder();
  std::string bytes;
  for (int i = 0; i < kAddresses; ++i) {
    unsigned v = 0;
    // All eight texts are parsed before anything is written, so a text that does not parse leaves
    // the file as it was.
    if (!ParseHexText(Addresses(i)->Text(), &v)) {
      ShowConversionError("0x" + Addresses(i)->Text());
      return false;
    }
    bytes += char(v & 0xFF);
    bytes += char((v >> 8) & 0xFF);
  }
  return Write(ParaPath(), bytes);
}

bool TAddMediaSet::WriteMediaFileList() {
  EnsureSongFolder();
  std::string bytes;
  // Each name ends with a newline, the last one too; an empty list box writes an empty file.
  for (int i = 0; i < ListBox1->Items()->Count(); ++i) bytes += ListBox1->Items()->Strings(i) + "\n";
  return Write(ListPath(), bytes);
}

void TAddMediaSet::Button1Click(TObject*) {
  if (!ProjectOpen()) return;
  TOpenDialog dialog;
  dialog.Filter = "   |*.mp3";
  dialog.Options = dialog.Options | ofAllowMultiSelect;
  if (!dialog.Execute()) return;
  EnsureSongFolder();
  std::vector<std::string> chosen = dialog.Files.ToVector();
  // A dialog that fills in only FileName still yields one path.
  if (chosen.empty()) chosen.push_back(dialog.FileName);
  std::string failed;
  for (const std::string& path : chosen) {
    const std::string name = plat::FileNameOf(plat::ToSlashes(path));
    // Songs are told apart by file name alone, so a second song.mp3 from another folder is skipped
    // and the copy already listed stays.
    if (!plat::IsPlainName(name) || ListBox1->Items()->IndexOf(name) >= 0) continue;
    // A song is listed only with its copy in the project, so the panel finds every listed file.
    if (!plat::CopyFile(path, SongFolder() + name, false)) {
      failed += "\n" + path;
      continue;
    }
    ListBox1->Items()->Add(name);
  }
  if (!failed.empty() && VApplication) {
    const bool en = EditorHost()->LanguageFlag() == 1;
    VApplication->ShowMsg((en ? "Could not copy into " : "无法复制到 ") + SongFolder() + ":" + failed,
                          en ? "Tips" : "提醒", 0);
  }
}

void TAddMediaSet::Button4Click(TObject*) {
  if (!ProjectOpen()) return;
  const int row = ListBox1->ItemIndex();
  if (row < 0 || row >= ListBox1->Items()->Count()) return;
  const std::string name = ListBox1->Items()->Strings(row);
  // The copy is deleted right away, but the list file changes only when WriteMediaFileList runs.
  // The name is checked first so that the path stays inside the song folder.
  if (plat::IsPlainName(name) && plat::FileExists(SongFolder() + name)) plat::DeleteFile(SongFolder() + name);
  ListBox1->Items()->Delete(row);
}

void TAddMediaSet::Button5Click(TObject*) {
  if (!ProjectOpen()) return;
  // The two files are written independently; a failure of the first does not hold back the second.
  WritePlayerPara();
  WriteMediaFileList();
}
