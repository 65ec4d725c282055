// A small project on disk and in the main window for the save, open and staging tests: two pages
// (a PNG and a JPEG source), two image libraries, a key-controlled touch control on page 0 and a
// data display on page 1.
#pragma once
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/context/EditorPaths.h"
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/PageExport.h"
#include "tests/editor/EditorFixture.h"

namespace projecttest {

// Answers every message box with its first button and keeps (caption, text) of each.
class Messages : public TModalScript {
 public:
  std::vector<std::pair<std::string, std::string>> shown;
  void RunForm(TForm& form) override {
    if (&form == VApplication) {
      shown.emplace_back(form.Caption(), VApplication->Label1->Caption());
      Form([](TForm&) { VApplication->Button1->Click(); });
    }
    TModalScript::RunForm(form);
  }
  bool Has(const std::string& textStart) const {
    for (const auto& m : shown)
      if (m.second.compare(0, textStart.size(), textStart) == 0) return true;
    return false;
  }
};

inline std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> b;
  plat::ReadFile(path, b);
  return b;
}
inline std::string Text(const std::string& path) {
  std::vector<uint8_t> b = Bytes(path);
  return std::string(b.begin(), b.end());
}

inline void WritePng(const std::string& path, int w, int h, uint8_t shade) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = shade;
    rgba[i + 1] = static_cast<uint8_t>(i);
    rgba[i + 2] = 90;
    rgba[i + 3] = 255;
  }
  TPicture picture;
  picture.SetRgba(w, h, rgba.data());
  picture.SaveToFile(path);
}

inline void WriteJpeg(const std::string& path, int w, int h) {
  Bitmap b = MakeBitmap(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x * 3 + 1] = static_cast<uint8_t>(x * 9);
  std::vector<uint8_t> bytes;
  EncodeJpeg(b, 90, &bytes);
  plat::WriteFile(path, bytes);
}

inline void WriteLibrary(const std::string& path, int entries) {
  ImageLibraryWriter writer;
  for (int k = 0; k < entries; ++k) {
    ImageRecord* rec = CreatImage(4 + k, 3, 2);
    writer.Add(*rec);
    ReleaseImage(&rec);
  }
  plat::WriteFile(path, writer.Bytes());
}

inline void AddLibrary(const std::string& name, const std::string& fullPath) {
  auto* lib = new CMyImageLib;
  lib->FileName = plat::Utf8ToUtf16(name);
  lib->FullPath = plat::Utf8ToUtf16(fullPath);
  ListAppend(&MainForm->ImageLibraryList, lib);
  LoadLibra->ListBox1->Items()->Add(name);
  // The sheets' library boxes follow, as when the editor adds or opens a library; else they keep
  // what an earlier test's project listed.
  LoadLibra->UpdateLibraryCombos();
}

inline CMyPageManage* AddPage(const std::string& source) {
  auto* page = new CMyPageManage;
  page->PicturePath = source;
  page->PictureFileName = plat::FileNameOf(source);
  MainForm->AddPageListRow(static_cast<int>(MainForm->PageVector.size()), page->PictureFileName);
  MainForm->PageVector.push_back(page);
  return page;
}

struct Project {
  std::string base;  // ends with '/'
  std::string set;   // base + "proj/Tarn_Set/"
  std::string src;   // base + "src/"
};

// Builds the fixture project under TempRoot()/<name>/ with the given image format and opens it
// in the main window (as a new project would be, with pictures and libraries outside it).
inline Project MakeProject(const std::string& name, uint32_t imageFormat) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  Project p;
  p.base = editortest::TempRoot() + "/" + name + "/";
  plat::DeleteTree(p.base);
  p.set = p.base + "proj/Tarn_Set/";
  p.src = p.base + "src/";
  plat::CreateFolder(p.set);
  plat::CreateFolder(p.src);
  WritePng(p.src + "logo.png", 16, 10, 200);
  WriteJpeg(p.src + "3.jpg", 20, 12);
  WriteLibrary(p.src + "A.ilib", 2);
  WriteLibrary(p.src + "B.ilib", 1);

  ProjectRootRecord = tarn::NewProjectRoot();
  ProjectRootRecord->record.screenWidth = 64;
  ProjectRootRecord->record.screenHeight = 40;
  ProjectRootRecord->record.imageFormat = imageFormat;
  MainForm->SettingsFolderPath = p.set;
  MainForm->ProjectFilePath = p.set + "tarnuart.prj";
  AddLibrary("A.ilib", p.src + "A.ilib");
  AddLibrary("B.ilib", p.src + "B.ilib");
  AddPage(p.src + "logo.png");
  AddPage(p.src + "3.jpg");
  MainForm->CurrentPageIndex = 0;
  TMyImage* key = MainForm->NewImage4Form(u"Key", 0xFE05, 10, 5, 30, 25, nullptr);
  key->KeyControl = 1;
  key->KeyCode = 0x1B;
  MainForm->CurrentPageIndex = 1;
  MainForm->NewImage4Form(u"Num", 0x5A10, 4, 6, 40, 20, nullptr);
  ControlNameCounter = 7;
  return p;
}

// What the UI model shows of the open project.
struct ControlView {
  int type, left, top, width, height, key, keyCode;
  std::u16string name;
  bool operator==(const ControlView&) const = default;
};
struct PageView {
  std::string name, path;
  std::vector<ControlView> controls;
  bool operator==(const PageView&) const = default;
};
inline std::vector<PageView> ViewModel() {
  std::vector<PageView> pages;
  for (const CMyPageManage* page : MainForm->PageVector) {
    PageView v{page->PictureFileName, page->PicturePath, {}};
    for (const TMyImage* c : page->Controls)
      v.controls.push_back({c->TypeCode, c->Left(), c->Top(), c->Width(), c->Height(),
                            c->KeyControl, c->KeyCode, c->ControlName});
    pages.push_back(v);
  }
  return pages;
}
inline std::vector<std::u16string> LibraryNames() {
  std::vector<std::u16string> names;
  for (ListNode* n = MainForm->ImageLibraryList; n; n = n->next)
    names.push_back(static_cast<CMyImageLib*>(n->data)->FileName);
  return names;
}

// Saves the open project through "保存" (which must report success) and opens its file again.
inline void SaveThroughMenuAndReopen() {
  {
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
    EXPECT_TRUE(m.Has("文件保存成功！！"));
  }
  const std::string path = MainForm->ProjectFilePath;
  editortest::DropProject();
  Messages m;
  MainForm->OpenProjectFile(path);
}

inline void MakeExecutable(const std::string& path, const std::string& text) {
  plat::WriteFile(path, text.data(), text.size());
  ::chmod(path.c_str(), 0755);
}

// A new 800 x 480 project in `folder` through the new-project dialog, as a user makes it.
inline void NewProjectThroughDialog(TModalScript& script, const std::string& folder) {
  script.Form([folder](TForm& f) {
    ASSERT_EQ(&f, NewProj);
    NewProj->ComboBox1->SetItemIndex(4);  // 800 x 480
    NewProj->Edit1->SetText(folder);
    NewProj->Button2->Click();
  });
  MainForm->FileNew1Execute(nullptr);
}

}  // namespace projecttest
