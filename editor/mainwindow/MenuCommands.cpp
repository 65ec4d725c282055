// The Edit, Control, Tools and Help menus and the commands of the system tool bar that open the
// other dialogs, close the project and start the font tool.
#include "editor/comm/SendDecData.h"
#include "editor/comm/SysSetting.h"
#include "editor/help/FormLook.h"
#include "editor/context/EditorPaths.h"
#include "editor/dialogs/FmtJpgConver.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/panels/display/BasisSet.h"
#include "editor/dialogs/ProtocolSW.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/resources/AddMediaSet.h"
#include "editor/resources/DataInitPanel.h"
#include "editor/resources/DataTransfer.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/GetFontFile.h"
#include "editor/resources/ImageRepository.h"
#include "editor/resources/LoadLibra.h"
#include "editor/resources/Modbusset.h"
#include "editor/resources/SaveDataForm.h"
#include "editor/resources/Setcompation.h"
#include "editor/script/Commonsand.h"
#include "editor/script/ProtocolCon.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"

namespace {

using Handler = void (TMainForm::*)(TObject*);

struct TMenuRow {
  const char* name;
  const char* caption;
  Handler handler;  // null: caption only
};

}  // namespace

void TMainForm::BuildCommandMenus() {
  auto fill = [this](TMenuItem* parent, std::initializer_list<TMenuRow> rows) {
    for (const TMenuRow& r : rows) {
      auto* m = new TMenuItem(this, r.name);
      m->SetCaption(r.caption);
      if (r.handler) m->OnClick = [this, h = r.handler](TObject* s) { (this->*h)(s); };
      parent->Add(m);
    }
  };
  auto menu = [this](const char* name, const char* caption) {
    auto* m = new TMenuItem(this, name);
    m->SetCaption(caption);
    MainMenu1->Items()->Insert(MainMenu1->Items()->IndexOf(N23), m);
    return m;
  };
  EditMenu = menu("N9", "编辑(&E)");
  ControlMenu = menu("N21", "控件(&C)");
  ToolsMenu = menu("N22", "工具(&T)");

  fill(EditMenu, {{"N10", "复制", nullptr},
                  {"N11", "粘贴", nullptr},
                  {"N12", "剪切", nullptr},
                  {"N13", "上对齐", nullptr},
                  {"N14", "下对齐", nullptr},
                  {"N15", "左对齐", nullptr},
                  {"N16", "右对齐", nullptr},
                  {"N18", "水平平均对齐", nullptr},
                  {"N17", "垂直平均对齐", nullptr},
                  {"N19", "移动到后", &TMainForm::N19Click},
                  {"N20", "移动到前", &TMainForm::N20Click},
                  {"N69", "转换格式", &TMainForm::N69Click}});
  WireEditCommands();
  BuildControlMenu();
  fill(ToolsMenu, {{"N24", "主功能", nullptr},
                   {"N25", "触控工具栏", nullptr},
                   {"N26", "显示工具栏", nullptr},
                   {"N27", "编辑工具栏", nullptr},
                   {"N36", "页面属性面板", nullptr},
                   {"N37", "控件属性面板", nullptr},
                   {"N29", "创建图库", &TMainForm::ToolButton96Click},
                   {"N30", "加载图库", &TMainForm::ToolButton97Click},
                   {"Modbus1", "Modbus设置", &TMainForm::Modbus1Click},
                   {"N32", "数据预置", &TMainForm::ToolButton99Click},
                   {"N33", "数据保存", &TMainForm::ToolButton100Click},
                   {"N34", "配置文件", &TMainForm::N34Click},
                   {"TarnOS1", "TarnOS开发", &TMainForm::ToolButton102Click},
                   {"N35", "字库配置", &TMainForm::N35Click},
                   {"N71", "字模提取", nullptr},
                   {"N31", "通信测试", &TMainForm::ToolButton106Click},
                   {"N70", "模拟运行", &TMainForm::N70Click}});
  // The Help menu: language items first, then the help item, then the about item.
  auto* language = new TMenuItem(this, "UserLang");
  language->SetCaption("语言设置");
  N23->Insert(0, language);
  auto* help = new TMenuItem(this, "N38");
  help->SetCaption("帮助功能");
  N23->Insert(1, help);
}

void TMainForm::N19Click(TObject*) {
  if (!SelectedControl) return;
  SelectedControl->SendToBack();
  Image1->SendToBack();
}

void TMainForm::N20Click(TObject*) {
  if (SelectedControl) SelectedControl->BringToFront();
}

void TMainForm::N69Click(TObject*) { FmtJpgConver->ShowModal(); }

void TMainForm::N70Click(TObject* sender) {
  // The older start staged the project where the emulator never looks; both starts stage and
  // run alike.
  if (ProjectRootRecord) ToolButton95Click(sender);
}

void TMainForm::ToolButton90Click(TObject*) {
  if (!ProjectRootRecord) return;
  const bool english = LanguageFlag() == 1;
  const int answer = VApplication->ShowMsg(
      english ? "Make sure you save the open file！！" : "请确认是否保存已打开文件？",
      english ? "Tips" : "文件保存提醒", 3);
  if (answer != mrYes && answer != mrNo) return;
  // The save comes first so that a failed one (its message shown) leaves the project, its
  // caption and the recent list as they were.
  if (answer == mrYes && !SaveCurrentProject()) return;
  SetCaption("欢迎使用塔纳串口屏编辑器");
  SaveRecentList();
  tarn::FreeProjectPages(ProjectRootRecord);
  CloseProject();
  if (answer == mrYes) FreeSelectionMarkers();
  // With No the script dialog keeps its listing; only a saved project's is cleared.
  if (answer == mrYes) Commonsand->ClearScript();
  // Also empties the BACnet template list and the image-library list.
  ReleaseProject();
  TBasisSet::ResetState();
}

void TMainForm::ToolButton93Click(TObject*) { FormLook->ShowControlList(); }

void TMainForm::ToolButton96Click(TObject*) {
  if (ProjectRootRecord) ImageRepository->ShowModal();
}

void TMainForm::ToolButton97Click(TObject*) { LoadLibra->ShowModal(); }

void TMainForm::ToolButton98Click(TObject*) {
  if (!ProjectRootRecord) return;
  Modbusset->ShowModal();
  Modbusset->UpdateCheckBox();
}

void TMainForm::Modbus1Click(TObject*) { Modbusset->ShowModal(); }

void TMainForm::ToolButton99Click(TObject*) { DataInitPanel->ShowModal(); }

void TMainForm::ToolButton100Click(TObject*) { SaveDataForm->Show(); }

void TMainForm::ToolButton101Click(TObject*) {
  if (ProjectRootRecord) Setcompation->ShowModal();
}

void TMainForm::N34Click(TObject*) { Setcompation->ShowModal(); }

void TMainForm::ToolButton102Click(TObject*) {
  Commonsand->LoadHelpTexts();
  Commonsand->ShowModal();
}

void TMainForm::ToolButton103Click(TObject*) {
  if (!ProjectRootRecord) return;
  getFontFile->ListFontFiles();
  getFontFile->CheckFontResource();
  getFontFile->ShowModal();
}

// The lists are filled for the open project (without one they stay empty).
void TMainForm::N35Click(TObject*) {
  getFontFile->CheckFontResource();
  getFontFile->ListFontFiles();
  getFontFile->ShowModal();
}

std::string TMainForm::FontToolPath() const {
  // The tool ships beside the editor; a copy in the current directory is the fallback.
  for (const std::string& dir : {EditorProgramFolder(), EditorPaths().currentDirectory}) {
    const std::string found = plat::FindProgram(dir + "tarnFontTake");
    if (!found.empty()) return found;
  }
  return {};
}

void TMainForm::ToolButton104Click(TObject*) {
  // Neither waited for nor checked, as a missing tool gives no message.
  const std::string path = FontToolPath();
  if (!path.empty()) plat::StartProgram(path);
}

void TMainForm::ToolButton105Click(TObject*) {
  GetBACNet->FillTemplateList();
  GetBACNet->ShowModal();
}

void TMainForm::ToolButton106Click(TObject*) { SysSetting->Show(); }

void TMainForm::ToolButton107Click(TObject*) {
  AddMediaSet->ReadPlayerPara();
  AddMediaSet->ReadMediaFileList();
  AddMediaSet->ShowModal();
}

void TMainForm::ToolButton108Click(TObject*) { ProtocolSW->ShowModal(); }

void TMainForm::ToolButton109Click(TObject*) { ProtocolCon->ShowModal(); }

void TMainForm::ToolButton110Click(TObject*) {
  if (ProjectRootRecord) DataTransfer->ShowModal();
}

void TMainForm::ToolButton111Click(TObject*) { SendDecData->ShowModal(); }

void TMainForm::WireEditCommands() {
  // Copy, paste, cut, the four aligns and the two distributions of the edit tool bar.
  const std::pair<const char*, void (TMainForm::*)()> rows[] = {
      {"N10", &TMainForm::CopySelection},         {"N11", &TMainForm::PasteSelection},
      {"N12", &TMainForm::CutSelection},          {"N13", &TMainForm::AlignTops},
      {"N14", &TMainForm::AlignBottoms},          {"N15", &TMainForm::AlignLefts},
      {"N16", &TMainForm::AlignRights},           {"N18", &TMainForm::DistributeHorizontally},
      {"N17", &TMainForm::DistributeVertically}};
  for (const auto& [name, command] : rows)
    if (auto* m = Find<TMenuItem>(name)) m->OnClick = [this, c = command](TObject*) { (this->*c)(); };
}
