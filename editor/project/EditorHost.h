// What the editor's parts below the main window (the project's controls, the help forms, the
// dialogs, the resource and script forms, the property sheets) read of it and ask of it: the open
// project's state and the few window operations they call. The main window is the host; the parts
// reach it through EditorHost() and never name the window, so their libraries link without it.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/core/GenericList.h"
#include "shared/project/ProjectFile.h"

class CMyPageManage;
class TMyImage;

// The open project's root record; null while no project is open.
extern tarn::ProjectRoot* ProjectRootRecord;

class TEditorHost {
 public:
  // ---- The open project
  std::string ProjectFilePath;     // settings folder + "tarnuart.prj" for a new project
  std::string SettingsFolderPath;  // the project's "Tarn_Set" folder, ending in '/'
  GenericList ImageLibraryList = nullptr;  // CMyImageLib*, library number = position
  std::vector<CMyPageManage*> PageVector;
  TMyImage* SelectedControl = nullptr;
  int CurrentPageIndex = -1;
  std::vector<std::string> RollItemTexts;
  // The BACnet point table of the last template read: names, object IDs and object types as
  // the workbook's cell texts, BacnetPointRows rows each.
  static constexpr int kBacnetRows = 1024;
  std::vector<std::string> BacnetPointTable[3];
  int BacnetPointRows = 0;
  int BacnetFirstDataRow = 0;
  int BacnetInstanceValue = 0;
  std::string BacnetObjectTypeNames[6];

  // 0 Chinese texts, 1 English texts (the editor's language flag).
  int LanguageFlag() const;
  int PageNumberOfRow(int row) const { return row; }

  // ---- The window's parts that the dialogs place themselves by or read
  virtual TForm* Window() = 0;
  virtual TScrollBox* CanvasBox() = 0;  // the scroll box of the page canvas
  virtual TImage* PagePicture() = 0;    // the page picture on the canvas
  virtual TListBox* PageList() = 0;     // the page names
  virtual TListBox* ControlList() = 0;  // the controls of the shown page
  virtual TGroupBox* AreaGroup() = 0;   // the position and key group of the property panel
  // The position edits of the property panel: 0 X, 1 Y, 2 width, 3 height.
  virtual TEdit* PositionEdit(int which) = 0;

  // ---- Pages
  virtual bool IsPageIndexValid(unsigned position) const = 0;
  virtual std::string GetPagePicturePath(int n) const = 0;
  // ExtractFileName of GetPagePicturePath: "0" for a position outside the page vector.
  virtual std::string PageNameOf(int position) const = 0;
  virtual void ResetPageList() = 0;
  // The message for a picture file that cannot be read, in the editor's language.
  virtual void ShowUnreadablePicture(const std::string& path) = 0;

  // ---- Controls
  // Drops every reference of the editing state to a control that is being destroyed.
  virtual void ForgetControl(TMyImage* control) = 0;
  // Shows entry `entry` of library `library` on the selected control (show != 0), or its
  // placeholder without the name (show == 0).
  virtual void UpdateControlPreview(int show, int library, int entry) = 0;

  // ---- Project
  // Releases the root record and empties the image-library list.
  virtual void ReleaseProject() = 0;
  virtual void CopyDefaultFont() = 0;
  virtual void CreateExcelAutomationObject() = 0;
  // Reads the points of a BACnet template workbook into the point table, the instance cell into
  // `instanceEdit` and the names into `pointList`.
  virtual void LoadBacnetPointList(const std::string& templatePath, TComboBox* pointList,
                                   TEdit* instanceEdit) = 0;
  // Row of the BACnet point table whose second and third columns are `first` and `second`;
  // -1 when none or `first` is 0. Only the rows of the last read are searched.
  virtual int FindBacnetPointIndex(int first, int second) = 0;

 protected:
  TEditorHost() = default;
  ~TEditorHost() = default;
};

// The main window while it exists, else null.
TEditorHost* EditorHost();
void SetEditorHost(TEditorHost* host);
