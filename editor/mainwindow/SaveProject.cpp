// The save commands and the rebuild of the record model from the pages.
#include <cstring>
#include <memory>
#include <utility>

#include "editor/mainwindow/ExportPagePictures.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/RotatedCopy.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"
#include "platform/text/Text.h"
#include "editor/project/SliderResources.h"
#include "shared/project/IconSlider.h"

namespace {

// The record name of a page: its picture file name with the format's extension.
std::string RecordPictureName(const std::string& pictureFileName, int format) {
  std::u16string name = plat::Utf8ToUtf16(pictureFileName);
  if (name.size() >= 4) name.resize(name.size() - 4);
  return plat::Utf16ToUtf8(name) + (format == 1 ? ".jpg" : ".bmp");
}

tarn::ControlRecord* TouchCopy(const TMyImage& c) {
  auto* copy = new tarn::ControlRecord(*c.TouchRecord);
  uint8_t* p = copy->bytes.data();
  // A key or voice control carries its marker and code in x1/y1, its corner moved to x2/y2.
  constexpr size_t kX1 = offsetof(tarn::TouchHead, x1), kY1 = offsetof(tarn::TouchHead, y1);
  constexpr size_t kX2 = offsetof(tarn::TouchHead, x2), kY2 = offsetof(tarn::TouchHead, y2);
  const uint16_t x1 = tarn::GetU16(p, kX1), y1 = tarn::GetU16(p, kY1);
  if (c.KeyControl) {
    tarn::PutU16(p, kX1, 0xFFFF);
    tarn::PutU16(p, kY1, static_cast<uint16_t>((c.KeyCode & 0xFF) << 8));
    tarn::PutU16(p, kX2, x1);
    tarn::PutU16(p, kY2, y1);
  }
  if (c.VoiceControl) {
    tarn::PutU16(p, kX1, 0x5FFF);
    tarn::PutU16(p, kY1, static_cast<uint16_t>(c.VoiceId << 8 | c.VoiceSegments));
    tarn::PutU16(p, kX2, x1);
    tarn::PutU16(p, kY2, y1);
  }
  return copy;
}

void ShowProjectFileFailure(int language, const std::string& path) {
  if (language == 1)
    VApplication->ShowMsg("Failed to save the project file！！\n" + path, "Tips", 0);
  else
    VApplication->ShowMsg("工程文件保存失败！！\n" + path, "文件保存提醒", 0);
}

// A slider whose counts disagree with its icons would be written wrong or left out: the write
// stops instead.
void ShowSliderFailure(int language, const std::string& name) {
  if (language == 1)
    VApplication->ShowMsg("The multi-icon slider \"" + name +
                              "\" does not match its icon list; the project was not saved.",
                          "Tips", 0);
  else
    VApplication->ShowMsg("多图标滑动控件“" + name + "”的图标数与图标列表不一致，工程未保存。",
                          "文件保存提醒", 0);
}

}  // namespace

bool TMainForm::SyncProjectRecords(bool quiet) {
  if (PageVector.empty() || !ProjectRootRecord) return true;
  const int format = static_cast<int>(ProjectRootRecord->record.imageFormat);
  const bool exported = ExportedPictureNames.size() == PageVector.size();
  for (size_t n = 0; n < PageVector.size(); ++n) {
    const CMyPageManage* page = PageVector[n];
    auto* record = new tarn::ProjectPage;
    tarn::PageRecord& r = record->record;
    r.pageNumber = static_cast<int16_t>(n);
    tarn::SetPagePictureName(
        r, exported ? ExportedPictureNames[n] : RecordPictureName(page->PictureFileName, format));
    r.secondSwitchFlag = page->SecondSwitchFlag;
    r.swipeEnabled = page->SwipeEnabled;
    r.secondSwitchPage1 = page->SecondSwitchFlag ? page->SecondSwitchPage1 : int16_t(-1);
    r.secondSwitchPage2 = page->SecondSwitchFlag ? page->SecondSwitchPage2 : int16_t(-1);
    r.swipeLeftPage = page->SwipeEnabled ? page->SwipeLeftPage : int16_t(-1);
    r.swipeRightPage = page->SwipeEnabled ? page->SwipeRightPage : int16_t(-1);
    for (TMyImage* c : page->Controls) {
      // A control's page number is its page's position, whatever it was placed or pasted with.
      if (uint8_t* own = c->RecordBytes()) tarn::PutU16(own, offsetof(tarn::ControlPlace, page), static_cast<uint16_t>(n));
      if (c->TouchRecord) {
        tarn::AppendControl(record, TouchCopy(*c));
      } else if (c->DisplayRecord) {
        tarn::AppendControl(record, new tarn::ControlRecord(*c->DisplayRecord));
      } else if (c->SpecialRecord) {
        tarn::AppendControl(record, new tarn::ControlRecord(*c->SpecialRecord));
      } else if (c->IconSlider) {
        auto* flat = new tarn::ControlRecord;
        flat->list = tarn::ControlList::Special;
        if (!tarn::FlattenIconSlider(*c->IconSlider, flat)) {
          delete flat;
          tarn::AppendPage(ProjectRootRecord, record);
          if (!quiet)
            ShowSliderFailure(LanguageFlag(), tarn::RecordName(reinterpret_cast<const uint8_t*>(&c->IconSlider->head)));
          return false;
        }
        tarn::AppendControl(record, flat);
      }
    }
    tarn::AppendPage(ProjectRootRecord, record);
  }
  return true;
}

bool WriteProjectRecords(TMainForm* form, const std::string& path, const std::string& sliderListFolder,
                         plat::SaveFile* made, plat::SaveFile* madeList) {
  // The project file names the slider pictures by position, so it replaces the old one only when
  // the list of those positions was written: the two are synced together and put in place list
  // first. A project file that cannot be made leaves the list to be written alone.
  std::unique_ptr<plat::SaveFile> own;
  plat::SaveFile* file = made;
  bool synced = true;
  int written = made ? 1 : 0;
  if (!made) {
    tarn::FreeProjectPages(ProjectRootRecord);
    synced = form->SyncProjectRecords();
    ProjectRootRecord->record.controlNameCounter = ControlNameCounter;
    if (synced) {
      own = std::make_unique<plat::SaveFile>(path);
      file = own.get();
      written = tarn::WriteProjectFile(*file, ProjectRootRecord);
    }
  }
  const bool listed =
      synced && (sliderListFolder.empty() ||
                 form->SaveSliderResList(sliderListFolder, written == 1 ? file : nullptr,
                                         made ? madeList : nullptr));
  const bool committed = listed && written == 1 && file->Commit();
  tarn::FreeProjectPages(ProjectRootRecord);
  form->ExportedPictureNames.clear();
  if (committed) return true;
  if (listed) ShowProjectFileFailure(form->LanguageFlag(), path);
  return false;
}

namespace {

// The project file and the slider list made while the save makes the pictures, from the records
// as they will be written after them: the pages named as the export names their pictures. The
// export syncs both beside the new picture folder. They are taken when the export left the names,
// the root record and the list as they were when they were made (a page whose source could not be
// read renames its picture; the library step sets the library count), and both were synced.
struct EarlyProjectFile {
  std::unique_ptr<plat::SaveFile> file, list;
  std::vector<uint8_t> listBytes;
  std::vector<std::string> names;
  tarn::ProjectRootRecord root{};

  std::vector<plat::SaveFile*> Make(TMainForm* form, const std::string& path) {
    form->ResolveSliderResources();
    tarn::FreeProjectPages(ProjectRootRecord);
    // A slider that cannot be flattened is left to the write after the pictures, which names it.
    if (form->SyncProjectRecords(true)) {
      ProjectRootRecord->record.controlNameCounter = ControlNameCounter;
      file = std::make_unique<plat::SaveFile>(path);
      if (tarn::WriteProjectFile(*file, ProjectRootRecord) != 1) file.reset();
    }
    tarn::FreeProjectPages(ProjectRootRecord);
    names = form->ExportedPictureNames;
    root = ProjectRootRecord->record;
    if (!file) return {};
    std::string reason;  // a list that cannot be made is made again, and reported, after the export
    list = form->MakeSliderResList(form->SettingsFolderPath, &listBytes, &reason);
    if (!list) return {file.get()};
    return {file.get(), list.get()};
  }
  // The early files, when they still hold what the save writes; null otherwise.
  std::pair<plat::SaveFile*, plat::SaveFile*> Holds(const TMainForm* form) const {
    std::vector<uint8_t> now;
    const bool same = file && list && file->Ok() && list->Ok() &&
                      names == form->ExportedPictureNames &&
                      std::memcmp(&root, &ProjectRootRecord->record, sizeof root) == 0 &&
                      EncodeSliderResList(form->SliderResList, &now) && now == listBytes;
    if (!same) return {nullptr, nullptr};
    return {file.get(), list.get()};
  }
};

}  // namespace

void TMainForm::FileSaveItemClick(TObject*) { SaveCurrentProject(); }

bool TMainForm::SaveCurrentProject() {
  if (!ProjectRootRecord) return false;
  const int row = ListBox1->ItemIndex();
  // The project file is made and synced while the pictures are, and put in place after their
  // folder as one written then would be; made again when the export changed what it holds.
  // A failed export leaves the slider positions as they were.
  const SliderPositions positions = KeepSliderPositions();
  EarlyProjectFile early;
  const int exported =
      ExportPagePictures(SettingsFolderPath, 1, [&] { return early.Make(this, ProjectFilePath); });
  bool saved = exported == 1;
  if (exported >= 0) {
    const auto [made, madeList] = early.Holds(this);
    if (!made) ResolveSliderResources();
    saved = WriteProjectRecords(this, ProjectFilePath, SettingsFolderPath, made, madeList) && saved;
  } else {
    RestoreSliderPositions(positions);
  }
  if (saved && ProjectRootRecord->record.rotation != 0)
    WriteRotatedProject(SettingsFolderPath, ProjectRootRecord->record.rotation * 90);
  if (saved) {
    if (LanguageFlag() == 1)
      VApplication->ShowMsg("Successful File Preservation！！", "File save reminder", 0);
    else
      VApplication->ShowMsg("文件保存成功！！", "文件保存提醒", 0);
  }
  if (row >= 0 && row < ListBox1->Items()->Count()) ListBox1->SetItemIndex(row);
  return saved;
}

bool TMainForm::SaveProjectInto(const std::string& settingsFolder) {
  const std::string folder = plat::EnsureSlash(settingsFolder);
  const int exported = ExportPagePictures(folder, 1);
  if (exported < 0) return false;
  const bool own = folder == SettingsFolderPath && !ProjectFilePath.empty();
  const std::string path = own ? ProjectFilePath : folder + "tarnuart.prj";
  // Either folder gets the slider list of the names the icons hold now, with the positions that
  // match it. A copy elsewhere leaves the open project as it was: its positions go on matching
  // the list in its own folder.
  const SliderPositions kept = KeepSliderPositions();
  ResolveSliderResources();
  const bool written = WriteProjectRecords(this, path, folder);
  if (!own) RestoreSliderPositions(kept);
  return written && exported == 1;
}
