/*
 * Gathers screen size, folder and protocol for a new project, then replaces the global root record
 * and prepares the project's folders. The radio handlers keep ProtocolChoice in step with the
 * checked button, and the confirm handler reads that field rather than the buttons. Order matters
 * on confirming: the overwrite question comes before the old project is released, and the settings
 * path is set before the paths built from it. AcceptedFlag is cleared at each showing and set on
 * confirming, which tells a confirmed dialog from a cancelled one.
 */
#include "editor/dialogs/NewProjectDialog.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "editor/dialogs/NewProjTexts.h"
#include "editor/dialogs/VApplication.h"
#include "editor/context/EditorPaths.h"
#include "editor/project/EditorHost.h"
#include "platform/fs/Fs.h"

TNewProj* NewProj = nullptr;

// The combo box is filled in this order, so its item index is the row here. Inserting a row in the
// middle would renumber the resolution index of those after it.
const TResolution kResolutions[10] = {
    {"320X240", 320, 240},   {"480X272", 480, 272},   {"480X800", 480, 800},
    {"640X480", 640, 480},   {"800X480", 800, 480},   {"800X600", 800, 600},
    {"1024X600", 1024, 600}, {"1024X768", 1024, 768}, {"1280X480", 1280, 480},
    {"1280X320", 1280, 320},
};

namespace {

// Edits that take decimal digits only.
void DigitsOnly(TEdit* e, int maxLength) {
  // The length also bounds the value: four digits reach 9999 at most, which still fits the int16_t
  // screen size.
  e->SetMaxLength(maxLength);
  // Setting key to 0 swallows the keystroke. Backspace arrives here as a character too and has to
  // pass, or typed digits could not be deleted with it.
  e->OnKeyPress = [](TObject*, char& key) {
    if (key != '\b' && (key < '0' || key > '9')) key = 0;
  };
}

// A decimal field; an empty or non-numeric field counts as 0.
int Number(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// One folder level; an existing folder stays, a failure is not reported.
void MakeFolder(const std::string& path) { ::mkdir(path.c_str(), 0777); }

}  // namespace

TNewProj::TNewProj(TComponent* owner) : TForm(owner, "NewProj") {
  SetCaption("新建工程属性");
  SetClientWidth(452);
  SetClientHeight(340);
  SetBorderStyle(bsDialog);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->SetCaption("屏幕属性");
  GroupBox1->SetBounds(8, 8, 436, 88);
  RadioButton1 = new TRadioButton(GroupBox1, "RadioButton1");
  RadioButton1->SetCaption("标准屏幕分辨率:");
  RadioButton1->SetBounds(12, 22, 130, 20);
  RadioButton1->SetChecked(true);
  ComboBox1 = new TComboBox(GroupBox1, "ComboBox1");
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->SetBounds(150, 20, 120, 22);
  for (const TResolution& r : kResolutions) ComboBox1->Items()->Add(r.item);
  RadioButton2 = new TRadioButton(GroupBox1, "RadioButton2");
  RadioButton2->SetCaption("自定义分辨率：");
  RadioButton2->SetBounds(12, 54, 130, 20);
  Label1 = new TLabel(GroupBox1, "Label1");
  Label1->SetCaption("屏宽：");
  Label1->SetBounds(150, 56, 40, 16);
  Edit2 = new TEdit(GroupBox1, "Edit2");
  Edit2->SetBounds(190, 52, 60, 22);
  Edit2->SetText("0");
  DigitsOnly(Edit2, 4);
  Label2 = new TLabel(GroupBox1, "Label2");
  Label2->SetCaption("屏高：");
  Label2->SetBounds(270, 56, 40, 16);
  Edit3 = new TEdit(GroupBox1, "Edit3");
  Edit3->SetBounds(310, 52, 60, 22);
  Edit3->SetText("0");
  DigitsOnly(Edit3, 4);

  GroupBox2 = new TGroupBox(this, "GroupBox2");
  GroupBox2->SetCaption("工程存储路径");
  GroupBox2->SetBounds(8, 104, 436, 84);
  Edit1 = new TEdit(GroupBox2, "Edit1");
  Edit1->SetBounds(12, 22, 340, 22);
  Edit1->SetText(EditorPaths().defaultProjectFolder);
  // The path is shown, not typed; Button1Click fills it from the folder picker.
  Edit1->SetEnabled(false);
  Button1 = new TButton(GroupBox2, "Button1");
  Button1->SetCaption(".....");
  Button1->SetBounds(360, 20, 64, 25);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Label3 = new TLabel(GroupBox2, "Label3");
  Label3->SetCaption("Prompt:");
  Label3->SetBounds(12, 54, 50, 16);
  Label4 = new TLabel(GroupBox2, "Label4");
  Label4->SetAutoSize(false);
  Label4->SetWordWrap(true);
  Label4->SetBounds(64, 50, 364, 30);

  GroupBox3 = new TGroupBox(this, "GroupBox3");
  GroupBox3->SetCaption("协议选择");
  GroupBox3->SetBounds(8, 196, 436, 96);
  RadioButton3 = new TRadioButton(GroupBox3, "RadioButton3");
  RadioButton3->SetCaption("标准协议");
  RadioButton3->SetBounds(12, 22, 120, 20);
  RadioButton4 = new TRadioButton(GroupBox3, "RadioButton4");
  RadioButton4->SetCaption("Modbus协议");
  RadioButton4->SetBounds(150, 22, 120, 20);
  RadioButton6 = new TRadioButton(GroupBox3, "RadioButton6");
  RadioButton6->SetCaption("Modbus从站");
  RadioButton6->SetBounds(12, 58, 120, 20);
  Edit4 = new TEdit(GroupBox3, "Edit4");
  Edit4->SetBounds(134, 56, 50, 22);
  Edit4->SetText("0");
  DigitsOnly(Edit4, 3);
  Edit4->OnChange = [this](TObject* s) { Edit4Change(s); };
  RadioButton5 = new TRadioButton(GroupBox3, "RadioButton5");
  RadioButton5->SetCaption("BACnet协议");
  RadioButton5->SetBounds(290, 22, 120, 20);
  RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
  RadioButton4->OnClick = [this](TObject* s) { RadioButton4Click(s); };
  RadioButton5->OnClick = [this](TObject* s) { RadioButton5Click(s); };
  RadioButton6->OnClick = [this](TObject* s) { RadioButton6Click(s); };

  Button2 = new TButton(this, "Button2");
  Button2->SetCaption("确定");
  Button2->SetBounds(120, 304, 80, 28);
  Button2->SetDefault(true);
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3 = new TButton(this, "Button3");
  Button3->SetCaption("取消");
  Button3->SetBounds(250, 304, 80, 28);
  Button3->SetCancel(true);
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };

  // -1 means that no protocol handler has run yet; Button2Click treats it like the standard
  // protocol.
  ProtocolChoice = -1;
  OnShow = [this](TObject* s) { FormShow(s); };
}

// Resets the resolution row, the accepted flag and the protocol button at each showing. The
// folder, the custom size and the choice between standard and custom size keep their last state.
void TNewProj::FormShow(TObject*) {
  const int language = EditorHost() ? EditorHost()->LanguageFlag() : 0;
  // Label4 is not among the controls ApplyNewProjTexts handles, so its hint is chosen here; a flag
  // other than 0 or 1 leaves it as it was.
  if (language == 0)
    Label4->SetCaption("提示:如果选择的路径下已有工程则覆盖该路径工程");
  else if (language == 1)
    Label4->SetCaption(
        "Tip: If there is an existing project under the selected path, it will cover the path "
        "project.");
  ComboBox1->SetItemIndex(0);
  AcceptedFlag = 0;
  RadioButton3->SetChecked(true);
  Edit4->Hide();
  ApplyNewProjTexts(this);
}

void TNewProj::RadioButton3Click(TObject*) {
  // Ignores a click event that arrives while the button is not checked, so that only the chosen
  // button sets ProtocolChoice. The other three handlers do the same.
  if (!RadioButton3->Checked()) return;
  ProtocolChoice = 0;
  Edit4->Hide();
}

void TNewProj::RadioButton4Click(TObject*) {
  if (!RadioButton4->Checked()) return;
  ProtocolChoice = 1;
  Edit4->Hide();
}

void TNewProj::RadioButton5Click(TObject*) {
  if (!RadioButton5->Checked()) return;
  ProtocolChoice = 2;
  Edit4->Hide();
}

// The slave is the one protocol with a station, so this handler shows Edit4 and the other three
// hide it.
void TNewProj::RadioButton6Click(TObject*) {
  if (!RadioButton6->Checked()) return;
  ProtocolChoice = 3;
  Edit4->Show();
}

// Nothing to do here: the station is read once, in Button2Click.
void TNewProj::Edit4Change(TObject*) {}

void TNewProj::Button1Click(TObject*) {
  // The folder picker starts where the proposed project folder lies.
  const std::string start = plat::FolderOf(EditorPaths().defaultProjectFolder);
  std::string folder;
  // The shown folder changes only when the picker returns true.
  if (SelectDirectory(start, start, folder)) Edit1->SetText(folder);
}

void TNewProj::Button3Click(TObject*) { Close(); }

// A folder that already holds a project: the new project would replace it on its first save.
// True when the user wants that (or there is none); No keeps the dialog open.
bool TNewProj::MayReplaceProjectIn(const std::string& folder) {
  // Folder and file name must match the paths Button2Click builds, or an existing project would go
  // unnoticed.
  const std::string existing = plat::EnsureSlash(folder) + "Tarn_Set/tarnuart.prj";
  // An empty folder name, no project file, or no application object to ask through all count as
  // consent.
  if (folder.empty() || !plat::FileExists(existing) || !VApplication) return true;
  const bool english = EditorHost() && EditorHost()->LanguageFlag() == 1;
  const int answer =
      english ? VApplication->ShowMsg("The chosen folder already holds a project:\n" + existing +
                                          "\nThe new project replaces it when it is saved. Go on?",
                                      "Tips", 4)
              : VApplication->ShowMsg("所选文件夹中已有工程：\n" + existing + "\n新建工程保存时将覆盖它。是否继续？",
                                      "提醒", 4);
  // Any answer but Yes counts as a refusal.
  return answer == mrYes;
}

void TNewProj::Button2Click(TObject*) {
  const std::string folder = Edit1->Text();
  // Asked before anything else changes, so after a No the dialog stays open and the current
  // project stays loaded.
  if (!MayReplaceProjectIn(folder)) return;
  Hide();
  // MakeFolder makes a single level: for a/b/c the folder a/b has to exist already.
  if (!plat::FolderExists(folder)) MakeFolder(folder);

  // Replacing a project always releases the previous root record.
  EditorHost()->ReleaseProject();
  // The reference below is taken only once the new record is in place; one taken earlier would
  // refer to the replaced record.
  ProjectRootRecord = new tarn::ProjectRoot;
  tarn::ProjectRootRecord& root = ProjectRootRecord->record;
  // The mark is four raw bytes; the literal's closing zero is not copied.
  std::memcpy(root.magic, "TARN", 4);

  if (RadioButton2->Checked()) {
    const int width = Number(Edit2->Text()), height = Number(Edit3->Text());
    // Both sizes must be above 0: 800 by 0 is refused as a whole, not corrected on one axis.
    if (width > 0 && height > 0) {
      root.screenWidth = static_cast<int16_t>(width);
      root.screenHeight = static_cast<int16_t>(height);
    } else {
      // Checking the standard button leads into the block below, which takes size and index from
      // the combo box. That is why the second test is not an else branch.
      RadioButton1->SetChecked(true);
      root.resolutionIndex = 0;
    }
  }
  if (RadioButton1->Checked()) {
    // A combo box without a selection gives -1, which cannot index the table; row 1, 480 by 272,
    // is used then. Row 4 gives 800 by 480.
    const int row = ComboBox1->ItemIndex() < 0 ? 1 : ComboBox1->ItemIndex();
    root.resolutionIndex = static_cast<uint32_t>(row);
    root.screenWidth = kResolutions[row].width;
    root.screenHeight = kResolutions[row].height;
  }

  // For the folder /work/demo this gives /work/demo/Tarn_Set/. It is made before Tarn_Res because
  // each call adds one level only.
  EditorHost()->SettingsFolderPath = plat::EnsureSlash(folder) + "Tarn_Set/";
  MakeFolder(EditorHost()->SettingsFolderPath);
  MakeFolder(EditorHost()->SettingsFolderPath + "Tarn_Res/");
  EditorHost()->ProjectFilePath = EditorHost()->SettingsFolderPath + "tarnuart.prj";
  // A new project has its texts drawn from the start, not only once it is reopened.
  EditorHost()->CopyDefaultFont();
  AcceptedFlag = 1;
  root.protocol = 0;
  root.imageFormat = 0;
  root.version = tarn::kProjectVersion;
  // The choice numbers equal the stored protocol codes; 0 and the unset -1 both end in the default
  // case.
  switch (ProtocolChoice) {
    case 1: root.protocol = 1; break;
    case 2:
      root.protocol = 2;
      EditorHost()->CreateExcelAutomationObject();
      MakeFolder(EditorHost()->SettingsFolderPath + "Tarn_BACNet");
      break;
    case 3:
      root.protocol = 3;
      // An empty station field gives 0.
      root.modbusSlaveStation = static_cast<int16_t>(Number(Edit4->Text()));
      break;
    default: root.protocol = 0; break;
  }
  // 1 is JPG, the same code the format dialog stores; this is the value a new project ends up
  // with.
  root.imageFormat = 1;
  // The canvas scroll range follows the new screen height, so it is set after the size has been
  // settled.
  EditorHost()->CanvasBox()->VertScrollBar()->SetRange(root.screenHeight);
  Close();
  EditorHost()->ResetPageList();
}
