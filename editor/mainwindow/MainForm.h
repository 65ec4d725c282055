// The editor's main window: the open project's state that every editor part reads and writes,
// the page canvas, the page and control lists, the property panel and the File menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/core/GenericList.h"
#include "shared/project/ProjectFile.h"

class CMyPageManage;
class TMyImage;

// ---- State of the main window's unit
// The open project's root record; null while no project is open.
extern tarn::ProjectRoot* ProjectRootRecord;
// 0 idle, 1 placing a control of PendingTypeCode, 2 single selection or rubber band, 6 a
// multi-selection exists.
extern int EditState;
extern int PendingTypeCode;
// Number appended to the default name of each new or pasted control.
extern int ControlNameCounter;
// Marks around the members of a multi-selection (TShape*).
extern GenericList SelectionMarkerList;

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* owner);
  ~TMainForm() override;

  // ---- Project state
  std::string ProjectFilePath;     // settings folder + "tarnuart.prj" for a new project
  std::string SettingsFolderPath;  // the project's "Tarn_Set" folder, ending in '/'
  GenericList ImageLibraryList = nullptr;  // CMyImageLib*, library number = position
  std::vector<CMyPageManage*> PageVector;
  std::vector<TMyImage*> SelectionList;
  TMyImage* SelectedControl = nullptr;
  std::u16string TitleText;
  int CurrentPageIndex = -1;
  static constexpr int kBacnetRows = 1024;
  std::vector<std::string> BacnetPointTable[3];
  int BacnetPointRows = 0;
  std::string BacnetObjectTypeNames[6];
  std::string RecentList[10];
  int RecentCount = 0;
  std::vector<std::string> RollItemTexts;
  int16_t ToolbarOpenFlag = 0;
  int PropertyPanelRange = -1;
  // 0 Chinese texts, 1 English texts.
  int LanguageFlag() const;
  void SetLanguageFlag(int flag);

  // ---- Start-up
  void FormCreate(TObject* sender);
  void LoadLanguage();
  void LoadRecentList();
  void MoveSelectionByKey(TMsg& msg, bool& handled);
  // Creates the spreadsheet automation object of a BACnet project. There is no such object on
  // this platform: nothing is made and nothing can fail.
  void CreateExcelAutomationObject();

  // ---- Page controls
  void EnableSomeCtrl();
  void DisableSomeCtrl();

  // ---- Project lifecycle
  // 1 nothing open or saved, -1 discarded, 0 the user declined; non-zero: go on.
  int JudgeOpenFile(TObject* sender);
  void FileNew1Execute(TObject* sender);
  // Frees the UI model and resets the window; the root record and the library list stay.
  void CloseProject();
  // Releases the root record and empties the image-library list.
  void ReleaseProject();
  // The tool-bar save.
  void FileSaveItemClick(TObject* sender);
  // The open command (menu and tool bar).
  void OpenProjectCommand();
  // Writes the project into `settingsFolder` (ending in '/') as the menu's Save and Save As do.
  void SaveProjectInto(const std::string& settingsFolder);

  // ---- File menu and tool bar
  void N2Click(TObject* sender);
  void N3Click(TObject* sender);
  void N4Click(TObject* sender);
  void N5Click(TObject* sender);
  void N8Click(TObject* sender);
  void N9Click(TObject* sender);
  void A1Click(TObject* sender);
  void ToolButton87Click(TObject* sender);

  // ---- Pages and selection
  void SelectPage(int n);
  void ClearSelection();
  void FreeSelectionMarkers();
  void ListPageControls(CMyPageManage* page);
  void AddPageListRow(int n, const std::string& pictureFileName);
  void ResetPageList();
  std::string GetPagePicturePath(int n) const;
  void Button5Click(TObject* sender);
  void HideControlHandle();

  // ---- Controls
  // The one road by which a canvas control comes into being: a control of the current page with
  // its record (a copy of `record` when given), its placeholder and the canvas rectangle of
  // (left, top, right, bottom) in page-picture coordinates. It selects nothing.
  TMyImage* NewImage4Form(const std::u16string& name, int typeCode, int left, int top, int right,
                          int bottom, const tarn::ControlRecord* record);
  // Name of the next placed control: the type's tag and the name counter, which then counts on.
  std::u16string NextControlName(int typeCode);
  // Shows entry `entry` of library `library` on the selected control (show != 0), or its
  // placeholder without the name (show == 0).
  void UpdateControlPreview(int show, int library, int entry);

  // ---- Property panel
  void ShowPropertyList(int typeCode);

  // ---- Components
  TMainMenu* MainMenu1;
  TMenuItem *N1, *N2, *N3, *N4, *N5, *N8, *N7, *N6, *N9;
  TMenuItem *N23, *A1;
  TToolBar* ToolBar1;
  TToolButton *ToolButton86, *ToolButton87;
  TPanel* Panel1;  // page panel
  TButton *Button5, *Button6, *Button7, *Button8;
  TPageControl* PageControl1;
  TTabSheet *pagelist, *controllist;
  TListBox *ListBox1, *ListBox4;
  TScrollBox* Panel3;  // canvas
  TImage* Image1;      // page picture
  TShape* selectRect;
  TLabel* Label312;
  TImage* Image6;  // placing preview
  TScrollBox* Panel2;  // property panel
  TGroupBox* GroupBox1;
  TLabel *Label15, *Label16, *Label17, *Label18;
  TEdit *Edit15, *Edit16, *Edit17, *Edit18;
  TPageControl* pageControl;  // property sheets
  TOpenDialog* OpenDialog1;

 private:
  // The new command up to the dialog's result; false when the user kept the open project.
  bool RunNewProject();
  void BuildMenus();
  void BuildLayout();
};

extern TMainForm* MainForm;
