// The multi-icon sliders' picture list of the main window: rebuilt from the icons' names by every
// save, written to the project's Tarn_Res/Slider_Res.txt and read back by the open.
#include <utility>

#include "editor/dialogs/VApplication.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/project/SliderResources.h"
#include "platform/fs/Fs.h"

namespace {

bool HoldsName(const std::string& name) { return !name.empty() && name != "-1"; }

}  // namespace

int TMainForm::SliderResourceIndex(const std::string& name) {
  for (size_t i = 0; i < SliderResList.size(); ++i)
    if (SliderResList[i] == name) return static_cast<int>(i);
  SliderResList.push_back(name);
  return static_cast<int>(SliderResList.size()) - 1;
}

void TMainForm::ResolveSliderResources() {
  SliderResList.clear();
  const auto position = [this](const std::string& name) {
    return static_cast<int16_t>(SliderResourceIndex(name));
  };
  for (CMyPageManage* page : PageVector) {
    for (TMyImage* c : page->Controls) {
      if (!c->IconSlider) continue;
      for (tarn::TD_IconProp& icon : c->IconSlider->icons) {
        if (!icon.DisplayName.empty()) icon.DisplayIndex = position(icon.DisplayName);
        if (!icon.PressName.empty()) icon.PressIndex = position(icon.PressName);
        for (tarn::TD_IconOperat& area : icon.Areas) {
          if (HoldsName(area.AreaDisplayName)) area.AreaDisplayIcon = position(area.AreaDisplayName);
          if (HoldsName(area.AreaPressName)) area.AreaPressIcon = position(area.AreaPressName);
        }
      }
    }
  }
}

bool TMainForm::SaveSliderResList() {
  const std::string path = SettingsFolderPath + kSliderResFile;
  std::vector<uint8_t> bytes;
  std::string reason = path + ": the list is longer than 1 MB";
  bool written = EncodeSliderResList(SliderResList, &bytes);
  if (written) {
    plat::CreateFolder(SettingsFolderPath + "Tarn_Res");
    written = plat::WriteFile(path, bytes, &reason);
  }
  if (written) return true;
  if (LanguageFlag() == 1)
    VApplication->ShowMsg("Failed to save the slider resource list！！\n" + reason, "Tips", 0);
  else
    VApplication->ShowMsg("滑动图标资源列表保存失败！！\n" + reason, "文件保存提醒", 0);
  return false;
}

void TMainForm::LoadSliderResList() {
  std::vector<uint8_t> bytes;
  const std::string path = SettingsFolderPath + kSliderResFile;
  // A missing, unreadable or oversized file leaves no names: the icons come back without pictures.
  if (!plat::ReadFile(path, bytes) || bytes.size() > kSliderResFileLimit) bytes.clear();
  SetSliderResBuffer(std::move(bytes));
}
