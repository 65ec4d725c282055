// The save commands and the rebuild of the record model from the pages.
#include "editor/mainwindow/ExportPagePictures.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/RotatedCopy.h"
#include "editor/mainwindow/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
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
  const uint16_t x1 = tarn::GetU16(p, 2), y1 = tarn::GetU16(p, 4);
  if (c.KeyControl) {
    tarn::PutU16(p, 2, 0xFFFF);
    tarn::PutU16(p, 4, static_cast<uint16_t>((c.KeyCode & 0xFF) << 8));
    tarn::PutU16(p, 6, x1);
    tarn::PutU16(p, 8, y1);
  }
  if (c.VoiceControl) {
    tarn::PutU16(p, 2, 0x5FFF);
    tarn::PutU16(p, 4, static_cast<uint16_t>(c.VoiceId << 8 | c.VoiceSegments));
    tarn::PutU16(p, 6, x1);
    tarn::PutU16(p, 8, y1);
  }
  return copy;
}

void ShowProjectFileFailure(int language, const std::string& path) {
  if (language == 1)
    VApplication->ShowMsg("Failed to save the project file！！\n" + path, "Tips", 0);
  else
    VApplication->ShowMsg("工程文件保存失败！！\n" + path, "文件保存提醒", 0);
}

}  // namespace

void TMainForm::SyncProjectRecords() {
  if (PageVector.empty() || !ProjectRootRecord) return;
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
    for (const TMyImage* c : page->Controls) {
      if (c->TouchRecord) {
        tarn::AppendControl(record, TouchCopy(*c));
      } else if (c->DisplayRecord) {
        tarn::AppendControl(record, new tarn::ControlRecord(*c->DisplayRecord));
      } else if (c->SpecialRecord) {
        tarn::AppendControl(record, new tarn::ControlRecord(*c->SpecialRecord));
      } else if (c->IconSlider) {
        auto* flat = new tarn::ControlRecord;
        flat->list = tarn::ControlList::Special;
        if (tarn::FlattenIconSlider(*c->IconSlider, flat)) tarn::AppendControl(record, flat);
        else delete flat;
      }
    }
    tarn::AppendPage(ProjectRootRecord, record);
  }
}

bool WriteProjectRecords(TMainForm* form, const std::string& path) {
  tarn::FreeProjectPages(ProjectRootRecord);
  form->SyncProjectRecords();
  ProjectRootRecord->record.controlNameCounter = ControlNameCounter;
  const int written = tarn::SaveProjectFile(path, ProjectRootRecord);
  tarn::FreeProjectPages(ProjectRootRecord);
  form->ExportedPictureNames.clear();
  if (written == 1) return true;
  ShowProjectFileFailure(form->LanguageFlag(), path);
  return false;
}

void TMainForm::FileSaveItemClick(TObject*) { SaveCurrentProject(); }

bool TMainForm::SaveCurrentProject() {
  if (!ProjectRootRecord) return false;
  const int row = ListBox1->ItemIndex();
  const int exported = ExportPagePictures(SettingsFolderPath, 1);
  bool saved = exported == 1;
  if (exported >= 0) saved = WriteProjectRecords(this, ProjectFilePath) && saved;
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
  const std::string path = folder == SettingsFolderPath && !ProjectFilePath.empty()
                               ? ProjectFilePath
                               : folder + "tarnuart.prj";
  return WriteProjectRecords(this, path) && exported == 1;
}
