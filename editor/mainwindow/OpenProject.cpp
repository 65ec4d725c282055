// The open command: the older folder layout moved into Tarn_Set, the project file read, and the
// image libraries, pages and controls of the UI model made from it.
#include <cctype>
#include <cstring>

#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/ExportPagePictures.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/ImageLib.h"
#include "editor/project/LibraryEntry.h"
#include "editor/resources/LoadLibra.h"
#include "editor/script/Commonsand.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/MemoFileName.h"

namespace {

std::string NoSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::vector<uint8_t> x, y;
  return plat::ReadFile(a, x) && plat::ReadFile(b, y) && x == y;
}

// Copies `from` to `to` and deletes `from` once the copy reads back the same; false (the
// original kept) otherwise.
bool MoveVerified(const std::string& from, const std::string& to) {
  if (!plat::CopyFile(from, to, false) || !SameBytes(from, to)) return false;
  return plat::DeleteFile(from);
}

// Moves the files of `oldFolder` into `newFolder`; sub-folders, hidden files and files that could
// not be moved stay where they are (their names are added to *kept). The old folder is removed
// when nothing is left in it.
void MoveFolderFiles(const std::string& oldFolder, const std::string& newFolder,
                     std::vector<std::string>* kept) {
  const std::string from = plat::EnsureSlash(plat::ResolvePath(oldFolder));
  if (!plat::CreateFolder(newFolder)) {
    kept->push_back(from);
    return;
  }
  for (const std::string& name : plat::ListFolder(from, "*")) {
    if (name.empty() || name[0] == '.') continue;
    if (!MoveVerified(from + name, plat::EnsureSlash(newFolder) + name)) kept->push_back(from + name);
  }
  if (plat::ListFolder(from, "*", true).empty()) ::rmdir(NoSlash(from).c_str());
}

// The lines of icon_lib.res as a line reader of 128-byte buffers gives them: at most 127 bytes
// each, every byte below 0x20 ending the name.
std::vector<std::string> IconLibraryNames(const std::vector<uint8_t>& data) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < data.size()) {
    size_t end = at;
    while (end < data.size() && end - at < 127) {
      if (data[end++] == '\n') break;
    }
    std::string name;
    for (size_t i = at; i < end && data[i] >= 0x20; ++i) name += static_cast<char>(data[i]);
    at = end;
    if (!name.empty()) names.push_back(plat::GbkToUtf8(name));
  }
  return names;
}

void ShowRefusedName(int language, const std::string& name) {
  if (language == 1)
    VApplication->ShowMsg("The file name \"" + name + "\" is not a plain file name and was not used.",
                          "Tips", 0);
  else
    VApplication->ShowMsg("文件名“" + name + "”不是单纯的文件名，未被使用。", "提醒", 0);
}

// A memo whose file name is not a plain file name gets none: its sheet shows an empty name and
// nothing is written or read under the stored one.
void KeepPlainMemoFileName(int language, tarn::ControlRecord& memo) {
  uint8_t* d = memo.bytes.data();
  if (memo.bytes.size() < tarn::kMemoFileNameOffset + tarn::kMemoFileNameSize) return;
  const std::string stored =
      tarn::FieldText(reinterpret_cast<const char*>(d + tarn::kMemoFileNameOffset), tarn::kMemoFileNameSize);
  if (stored.empty() || !tarn::MemoFileNameOf(d, memo.bytes.size()).empty()) return;
  ShowRefusedName(language, plat::IsUtf8(stored) ? stored : plat::GbkToUtf8(stored));
  std::memset(d + tarn::kMemoFileNameOffset, 0, tarn::kMemoFileNameSize);
}

// `page` is the page's number as the page list and the targets of the controls count it (from 0).
void ShowPageWithoutPicture(int language, const std::string& path, int page) {
  const std::string n = std::to_string(page);
  if (language == 1)
    VApplication->ShowMsg("Page " + n + " of the project has no picture file name:\n" + path +
                              "\nThe editor cannot keep the numbers of the pages after it as the "
                              "panel counts them, so the project is not opened.",
                          "Tips", 0);
  else
    VApplication->ShowMsg("工程的页面 " + n + " 没有图片文件名：\n" + path +
                              "\n编辑器无法使其后各页的页号与屏上一致，工程不予打开。",
                          "提醒", 0);
}

const char* ProjectFileReasonZh(tarn::ProjectFileError error) {
  switch (error) {
    case tarn::ProjectFileError::CannotOpen: return "无法读取工程文件";
    case tarn::ProjectFileError::Truncated: return "工程文件比其内容所需的短，文件已损坏";
    case tarn::ProjectFileError::BadCount: return "工程文件中有负数的数量，文件已损坏";
    case tarn::ProjectFileError::BadRecord: return "工程文件中有损坏的记录";
    default: return "工程文件无法读取";
  }
}

void ShowUnreadableProject(int language, const std::string& path, tarn::ProjectFileError error) {
  if (language == 1)
    VApplication->ShowMsg("The project could not be opened:\n" + path + "\nReason: " +
                              tarn::ProjectFileErrorText(error) + ".",
                          "Tips", 0);
  else
    VApplication->ShowMsg("工程打开失败：\n" + path + "\n原因：" + ProjectFileReasonZh(error) + "。",
                          "提醒", 0);
}

}  // namespace

void TMainForm::CopyDefaultFont() {
  plat::CopyFile(EditorPaths().programDirectory + "0_tarn.DZK", SettingsFolderPath + "0_tarn.DZK",
                 true);
}

void TMainForm::OpenProjectCommand() {
  OpenDialog1->Filter = "Project files |*.prj";
  if (JudgeOpenFile(this) == 0) return;
  if (LoadLibra) LoadLibra->ClearLibraries();
  else FreeImageLibraryList(&ImageLibraryList);
  // The dialog is shared with the page pictures: it starts in the project folder, one file, no
  // picture proposed.
  OpenDialog1->Options &= ~ofAllowMultiSelect;
  OpenDialog1->FileName.clear();
  OpenDialog1->InitialDir = EditorPaths().defaultProjectFolder;
  if (!OpenDialog1->Execute()) return;
  std::string extension = plat::FileNameOf(OpenDialog1->FileName);
  extension = extension.size() >= 4 ? extension.substr(extension.size() - 4) : std::string();
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (extension != ".prj") {
    if (LanguageFlag() == 1)
      VApplication->ShowMsg("Please choose a project file (tarnuart.prj):\n" + OpenDialog1->FileName,
                            "Tips", 0);
    else
      VApplication->ShowMsg("请选择工程文件（tarnuart.prj）：\n" + OpenDialog1->FileName, "提醒", 0);
    return;
  }
  OpenProjectFile(OpenDialog1->FileName);
}

void TMainForm::OpenProjectFile(const std::string& chosen, bool fromRecentList) {
  const int language = LanguageFlag();
  ProjectFilePath = plat::ToSlashes(chosen);
  SettingsFolderPath = plat::FolderOf(ProjectFilePath);
  if (plat::FileNameOf(NoSlash(SettingsFolderPath)) != "Tarn_Set") {
    const std::string old = SettingsFolderPath;
    const std::string set = old + "Tarn_Set/";
    std::vector<std::string> kept;
    plat::CreateFolder(set);
    if (!MoveVerified(old + "tarnuart.prj", set + "tarnuart.prj")) kept.push_back(old + "tarnuart.prj");
    ProjectFilePath = set + "tarnuart.prj";
    for (const char* folder : {"Tarn_Res", "Tarn_Pic"})
      if (plat::FolderExists(old + folder)) MoveFolderFiles(old + folder, set + folder, &kept);
    SettingsFolderPath = set;
    if (language == 1)
      VApplication->ShowMsg(
          fromRecentList ? "In order to be compatible with the old version, the Tarn_Set folder "
                           "has been created automatically!!"
                         : "To be compatible with older versions, the Tarn_Set folder has been "
                           "automatically created！！",
          "Tips", 0);
    else
      VApplication->ShowMsg("为了兼容旧版本，已自动建立 Tarn_Set文件夹！！", "提醒", 0);
    if (!kept.empty()) {
      std::string list;
      for (const std::string& k : kept) list += "\n" + k;
      if (language == 1)
        VApplication->ShowMsg("These files could not be moved and stay where they were:" + list,
                              "Tips", 0);
      else
        VApplication->ShowMsg("以下文件未能移入 Tarn_Set，原文件保留：" + list, "提醒", 0);
    }
  }
  // The slider pictures' names, which the control factory takes by position.
  LoadSliderResList();

  tarn::ProjectFileError error = tarn::ProjectFileError::None;
  if (tarn::LoadProjectFile(ProjectFilePath, &ProjectRootRecord, &error, tarn::kEditorReadOptions) ==
      -1) {
    if (error == tarn::ProjectFileError::VersionTooLow) {
      if (language == 1)
        VApplication->ShowMsg(tarn::kVersionTooLowTextEn, tarn::kVersionTooLowCaptionEn, 0);
      else
        VApplication->ShowMsg(tarn::kVersionTooLowTextZh, tarn::kVersionTooLowCaptionZh, 0);
    } else {
      ShowUnreadableProject(language, ProjectFilePath, error);
    }
    // Nothing of the file is opened and the caption keeps naming what was there before.
    ProjectFilePath.clear();
    SettingsFolderPath.clear();
    return;
  }
  tarn::ProjectRoot* root = ProjectRootRecord;
  // A page the editor cannot show (no picture name, or one that is not a plain file name) would
  // make every later page number point at the wrong page if it were dropped, while the emulator
  // keeps it; so such a file is not opened at all.
  int position = -1;
  for (tarn::ProjectPage* record : tarn::ListItems<tarn::ProjectPage>(root->pageList)) {
    ++position;
    const std::string name = tarn::FieldText(record->record.pictureName, sizeof record->record.pictureName);
    if (!name.empty() && plat::IsPlainName(name)) continue;
    if (name.empty()) {
      ShowPageWithoutPicture(language, ProjectFilePath, position);
    } else {
      ShowRefusedName(language, name);
      ShowUnreadableProject(language, ProjectFilePath, tarn::ProjectFileError::BadRecord);
    }
    ReleaseProject();
    ProjectFilePath.clear();
    SettingsFolderPath.clear();
    return;
  }
  SetCaption(plat::Utf16ToUtf8(TitleText) + "--" + ProjectFilePath);
  const int savedCounter = root->record.controlNameCounter;
  ControlNameCounter = savedCounter;
  // The project's script and the function names it offers to the touch sheets.
  if (Commonsand) Commonsand->LoadAsmFile();

  // Image libraries.
  if (root->record.iconLibraryCount > 0) {
    std::vector<uint8_t> data;
    if (!plat::ReadFile(SettingsFolderPath + "Tarn_Res/icon_lib.res", data)) {
      root->record.iconLibraryCount = 0;
    } else {
      for (const std::string& name : IconLibraryNames(data)) {
        if (!plat::IsPlainName(name)) {
          ShowRefusedName(language, name);
          continue;
        }
        auto* lib = new CMyImageLib;
        lib->FileName = plat::Utf8ToUtf16(name);
        const std::string path = SettingsFolderPath + "Tarn_Res/" + name;
        lib->FullPath = plat::Utf8ToUtf16(path);
        ListAppend(&ImageLibraryList, lib);
        if (LoadLibra) {
          LoadLibra->ListBox1->Items()->Add(name);
          LoadLibra->LoadImageLibrary(path);
          LoadLibra->UpdateLibraryCombos();
        }
      }
    }
  }

  // Pages and controls; the canvas grows its scrolled area once, when all are placed.
  // Every page has its picture name (checked above), so list rows are page positions.
  TScrollBoxUpdate placing(Panel3);
  for (tarn::ProjectPage* record : tarn::ListItems<tarn::ProjectPage>(root->pageList)) {
    const tarn::PageRecord& r = record->record;
    const std::string name = tarn::FieldText(r.pictureName, sizeof r.pictureName);
    auto* page = new CMyPageManage;
    page->SecondSwitchFlag = r.secondSwitchFlag;
    page->SwipeEnabled = r.swipeEnabled;
    page->SecondSwitchPage1 = r.secondSwitchFlag ? r.secondSwitchPage1 : int16_t(-1);
    page->SecondSwitchPage2 = r.secondSwitchFlag ? r.secondSwitchPage2 : int16_t(-1);
    page->SwipeLeftPage = r.swipeEnabled ? r.swipeLeftPage : int16_t(-1);
    page->SwipeRightPage = r.swipeEnabled ? r.swipeRightPage : int16_t(-1);
    PageVector.push_back(page);
    page->PictureFileName = name;
    page->PicturePath = SettingsFolderPath + "Tarn_Pic/" + name;
    CurrentPageIndex = static_cast<int>(PageVector.size()) - 1;
    AddPageListRow(CurrentPageIndex, name);

    auto controlName = [&](const tarn::ControlRecord& rec, bool counted) {
      std::string text = tarn::RecordName(rec.bytes.data());
      if (counted && savedCounter == 0) text += std::to_string(ControlNameCounter++);
      return plat::Utf8ToUtf16(text);
    };
    auto rect = [](const tarn::ControlRecord& rec, int i) {
      return int(tarn::GetU16(rec.bytes.data(), offsetof(tarn::ControlPlace, x1) + 2 * i));
    };

    for (const tarn::ControlRecord* rec : tarn::ListItems<tarn::ControlRecord>(record->displayList)) {
      TMyImage* c = NewImage4Form(controlName(*rec, true), 0x5A00 | rec->TypeCode(), rect(*rec, 0),
                                  rect(*rec, 1), rect(*rec, 2), rect(*rec, 3), rec, false);
    }
    for (tarn::ControlRecord* rec : tarn::ListItems<tarn::ControlRecord>(record->touchList)) {
      int x1 = rect(*rec, 0), y1 = rect(*rec, 1), x2 = rect(*rec, 2), y2 = rect(*rec, 3);
      const uint16_t area = tarn::GetU16(rec->bytes.data(), offsetof(tarn::TouchHead, y1));
      int key = 0, voice = 0;
      if (savedCounter != 0 && (x1 == 0xFFFF || x1 == 0x5FFF)) {
        (x1 == 0xFFFF ? key : voice) = 1;
        x1 = x2;
        y1 = y2;
        x2 = x1 + 20;
        y2 = y1 + 20;
      }
      TMyImage* c =
          NewImage4Form(controlName(*rec, true), 0xFE00 | rec->TypeCode(), x1, y1, x2, y2, rec, false);
      if (key) {
        c->KeyControl = 1;
        c->KeyCode = area >> 8;
      }
      if (voice) {
        c->VoiceControl = 1;
        c->VoiceId = static_cast<uint8_t>(area >> 8);
        c->VoiceSegments = static_cast<uint8_t>(area);
      }
      if (savedCounter != 0 && c->TouchRecord && tarn::GetU16(rec->bytes.data(), offsetof(tarn::TouchHead, effectFromLibrary)) == 1) {
        uint8_t* own = c->TouchRecord->bytes.data();
        const int library = tarn::GetI16(own, offsetof(tarn::TouchHead, effectLibrary));
        const int entry = tarn::GetI16(own, offsetof(tarn::TouchHead, pressEffect));
        std::unique_ptr<TPicture> picture;
        std::string path;
        if (LoadLibra && library >= 0 && library < ListCount(ImageLibraryList) &&
            library < LoadLibra->ListBox1->Items()->Count()) {
          path = SettingsFolderPath + "Tarn_Res/" + LoadLibra->ListBox1->Items()->Strings(library);
          picture = LibraryEntryToPicture(path, entry);
        }
        if (picture) {
          c->ShowBitmap(*picture);
          c->PreviewLibFile = path;
          c->PreviewFromLib = 1;
          c->PreviewIcon = entry;
        } else {
          tarn::PutU16(own, offsetof(tarn::TouchHead, effectFromLibrary), 0);
          tarn::PutU16(own, offsetof(tarn::TouchHead, pressEffect), tarn::kNone);
        }
      }
    }
    for (const tarn::ControlRecord* rec : tarn::ListItems<tarn::ControlRecord>(record->specialList)) {
      TMyImage* c = NewImage4Form(controlName(*rec, false), 0xA500 | rec->TypeCode(), rect(*rec, 0),
                                  rect(*rec, 1), rect(*rec, 2), rect(*rec, 3), rec, false);
      if (c->SpecialRecord && (0xA500 | (c->SpecialRecord->TypeCode() & 0xFF)) == tarn::kMemoTextCode)
        KeepPlainMemoFileName(language, *c->SpecialRecord);
    }
  }
  placing.Done();

  if (PageVector.empty()) {
    // A project saved without pages opens ready for its first page.
    EnableSomeCtrl();
    EditState = 0;
    SelectedControl = nullptr;
    CurrentPageIndex = -1;
    ShowPropertyList(-1);
    tarn::FreeProjectPages(root);
    CopyDefaultFont();
    return;
  }
  const std::string first = PageVector[0]->PicturePath;
  const bool pictureThere = !first.empty() && plat::FileExists(first);
  if (!pictureThere) {
    if (language == 1)
      VApplication->ShowMsg("The picture of the first page is missing:\n" + first, "Tips", 0);
    else
      VApplication->ShowMsg("第一页的图片文件丢失：\n" + first, "提醒", 0);
  }
  if (pictureThere) Image1->Picture()->LoadFromFile(first);
  else Image1->Picture()->Clear();
  Image1->SetStretch(true);
  Image1->SetBounds(Image1->Left(), Image1->Top(), root->record.screenWidth, root->record.screenHeight);
  Image1->Show();
  Panel3->VertScrollBar()->SetRange(Image1->Height());
  EnableSomeCtrl();
  CurrentPageIndex = -1;
  if (pictureThere) {
    SelectPage(0);
  } else {
    // Page 0 without its picture: its controls are shown on the empty canvas.
    CurrentPageIndex = 0;
    for (TMyImage* c : PageVector[0]->Controls) {
      c->Show();
      c->BringToFront();
    }
  }
  ListBox1->SetItemIndex(0);
  EditState = 0;
  SelectedControl = nullptr;
  ShowPropertyList(-1);
  tarn::FreeProjectPages(root);
  ListPageControls(PageVector[0]);
  LinkTouchPageNames();
  CopyDefaultFont();
  if (root->record.protocol == 2) CreateExcelAutomationObject();
  if (GetBACNet) {
    GetBACNet->ResetTemplateTable();
    LoadBacnetResources();
  }
  LinkSliderPageNames();
}
