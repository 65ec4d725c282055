// The editor's main window: the open project's state that every editor part reads and writes,
// the page canvas, the page and control lists, the property panel and the File menu.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/project/EditorHost.h"
#include "platform/vcl/Vcl.h"
#include "shared/core/GenericList.h"
#include "shared/project/ProjectFile.h"

class CMyPageManage;
class TMyImage;

// ---- State of the main window's unit
// 0 idle, 1 placing a control of PendingTypeCode, 2 single selection or rubber band, 6 a
// multi-selection exists.
extern int EditState;
extern int PendingTypeCode;
// Number appended to the default name of each new or pasted control.
extern int ControlNameCounter;
// Marks around the members of a multi-selection (TShape*).
extern GenericList SelectionMarkerList;

// Hit tests of the canvas's rubber band: half-open point test, closed rectangles (touching
// edges overlap).
int PointInRect(int x, int y, int left, int top, int right, int bottom);
int RectsOverlap(int left1, int top1, int right1, int bottom1, int left2, int top2, int right2,
                 int bottom2);

// The open project's state (ProjectFilePath, SettingsFolderPath, ImageLibraryList, PageVector,
// SelectedControl, CurrentPageIndex, the BACnet point table, RollItemTexts) is the host's, which
// the editor's parts below the window read.
class TMainForm : public TForm, public TEditorHost {
 public:
  explicit TMainForm(TComponent* owner);
  ~TMainForm() override;

  // ---- Project state
  std::vector<TMyImage*> SelectionList;
  std::u16string TitleText;
  std::string RecentList[10];
  int RecentCount = 0;
  int16_t ToolbarOpenFlag = 0;
  int PropertyPanelRange = -1;
  int EmulatorPid = -1;  // the emulator the run command started last; -1 none
  void SetLanguageFlag(int flag);

  // ---- The host's view of the window
  TForm* Window() override { return this; }
  TScrollBox* CanvasBox() override { return Panel3; }
  TImage* PagePicture() override { return Image1; }
  TListBox* PageList() override { return ListBox1; }
  TListBox* ControlList() override { return ListBox4; }
  TGroupBox* AreaGroup() override { return GroupBox1; }
  TEdit* PositionEdit(int which) override;

  // ---- Start-up
  void FormCreate(TObject* sender);
  void LoadLanguage();
  void LoadRecentList();
  void MoveSelectionByKey(TMsg& msg, bool& handled);
  // Creates the spreadsheet automation object of a BACnet project. The template workbooks are
  // read by the workbook reader each time instead: nothing is made and nothing can fail.
  void CreateExcelAutomationObject() override;
  // Reads the points of a BACnet template workbook (its copy in Tarn_Set/Tarn_BACNet) into the
  // point table, the instance cell into `instanceEdit` and the names into `pointList`; in a
  // BACnet project only. A missing workbook, unset parameters or a workbook that cannot be read
  // are reported and leave the table and the widgets as they were.
  void LoadBacnetPointList(const std::string& templatePath, TComboBox* pointList,
                           TEdit* instanceEdit) override;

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
  void ReleaseProject() override;
  // The tool-bar save.
  void FileSaveItemClick(TObject* sender);
  void FormResize(TObject* sender);
  // The message for a picture file that cannot be read, in the editor's language.
  void ShowUnreadablePicture(const std::string& path) override;
  void Splitter1Moved(TObject* sender);
  void Splitter2Moved(TObject* sender);
  // The open command (menu and tool bar).
  void OpenProjectCommand();
  // Writes the project into `settingsFolder` (ending in '/') as the menu's Save and Save As do;
  // false (with its message shown) when a picture, a library or the project file failed.
  bool SaveProjectInto(const std::string& settingsFolder);

  // ---- Saving, opening and emulator staging
  // Page pictures into settingsFolder + "Tarn_Pic" in the image format, then SaveIconLibrary.
  // rename 1: every page takes its exported file. 1 all written; 0 pictures written, but the
  // library step failed or a page's source could not be read (that page keeps the picture of its
  // name from the last export, if any, and keeps its source while it has none); -1 a picture could
  // not be written (Tarn_Pic untouched). Failures show their message. `meanwhile`, when given, runs
  // on the calling thread while the pictures are made, with ExportedPictureNames already holding
  // the names they are given (a page whose source cannot be read may still change its name after);
  // it must leave the pages' picture fields alone. The files it returns (written, not yet synced)
  // are synced at the same time as the new picture folder once its entries are all made, so the
  // syncs share the disk's flushes; a file that fails keeps its error and is not put in place.
  int ExportPagePictures(const std::string& settingsFolder, int rename,
                         const std::function<std::vector<plat::SaveFile*>()>& meanwhile = nullptr);
  // icon_lib.res and the library copies into settingsFolder + "Tarn_Res"; false (message shown)
  // when a write or copy failed.
  bool SaveIconLibrary(const std::string& settingsFolder);
  // Page records and control lists of the root record from the page vector. False, with a
  // message naming the control, when a multi-icon slider cannot be flattened (its counts disagree
  // with its icons); the records made so far stay in the root record. With quiet, no message.
  bool SyncProjectRecords(bool quiet = false);
  // ---- Slider resource list (SliderResources.cpp)
  // Picture names of the multi-icon sliders, rebuilt by every save, in order of first use.
  std::vector<std::string> SliderResList;
  // Empties the list and sets every slider icon's picture positions from its names (an empty
  // name keeps its position).
  void ResolveSliderResources();
  // Position of the name in the list, appended when it is not there.
  int SliderResourceIndex(const std::string& name);
  // Writes `settingsFolder` (the project's own when empty) + "Tarn_Res/Slider_Res.txt" whole from
  // the list; false, with a message giving the path, when it was not written (the old file stays).
  // With `after` (a file written but not committed that may replace its target only once the list
  // did: the project file), the two are synced at once and put in place list first
  // (plat::CommitTogether); `after` stays uncommitted when the list was not written.
  // With `made` (from MakeSliderResList, synced already or not), that file is put in place.
  bool SaveSliderResList(const std::string& settingsFolder = {}, plat::SaveFile* after = nullptr,
                         plat::SaveFile* made = nullptr);
  // The list written into a new uncommitted file for `settingsFolder` + "Tarn_Res/Slider_Res.txt";
  // null, with the path and reason in *reason, when the list is too long or the file failed.
  // *bytes gets what it holds.
  std::unique_ptr<plat::SaveFile> MakeSliderResList(const std::string& settingsFolder,
                                                    std::vector<uint8_t>* bytes, std::string* reason);
  // The list and every slider picture position, to be put back after a save into another folder
  // so that the open project still matches the list of its own folder.
  struct SliderPositions {
    std::vector<std::string> list;
    std::vector<int16_t> positions;
  };
  SliderPositions KeepSliderPositions();
  void RestoreSliderPositions(const SliderPositions& kept);
  // Reads the open project's Slider_Res.txt into the name buffer of SliderResourceName.
  void LoadSliderResList();
  // Picture file names of the last export, one per page (unique within the export); while it
  // holds one per page, SyncProjectRecords names the page records by it. Cleared after each write.
  std::vector<std::string> ExportedPictureNames;
  // The open from the layout check on (the open dialog and the recent list).
  void OpenProjectFile(const std::string& path, bool fromRecentList = false);
  void CopyDefaultFont() override;
  // The run-emulator command: stages the project into tmpEmu/Tarn_Set and starts the emulator.
  void ToolButton95Click(TObject* sender);

  // ---- Recent projects, save as and closing
  // recentfile.txt with the open project's entry (the list rules of AddRecentEntry).
  void SaveRecentList();
  // Opens the project of a recent item; nothing when its file is gone.
  void RecentOnClick(TMenuItem* item);
  // The tool-bar save-as: the project into the chosen folder's Tarn_Set.
  void ToolButton89Click(TObject* sender);
  // Writes the open project into `settingsFolder` with the other files and folders of its
  // settings folder; false (message shown) when something was not written. The window's
  // project paths stay.
  bool SaveProjectAs(const std::string& settingsFolder);
  // The tool-bar save with its messages; false when something was not written.
  bool SaveCurrentProject();
  void FormCloseQuery(TObject* sender, bool& canClose);
  // ---- end of recent projects, save as and closing

  // ---- File menu and tool bar
  void N2Click(TObject* sender);
  void N3Click(TObject* sender);
  void N4Click(TObject* sender);
  void N5Click(TObject* sender);
  void N8Click(TObject* sender);
  void N7Click(TObject* sender);
  void A1Click(TObject* sender);
  void ToolButton87Click(TObject* sender);

  // ---- Pages and selection
  void SelectPage(int n);
  void ClearSelection();
  void FreeSelectionMarkers();
  void ListPageControls(CMyPageManage* page);
  void AddPageListRow(int n, const std::string& pictureFileName);
  void ResetPageList() override;
  std::string GetPagePicturePath(int n) const override;
  void Button5Click(TObject* sender);

  // ---- Controls
  // The one road by which a canvas control comes into being: a control of the current page with
  // its record (a copy of `record` when given), its placeholder and the canvas rectangle of
  // (left, top, right, bottom) in page-picture coordinates. It selects nothing. A control made
  // hidden (`shown` false, a page that is not on the canvas) paints its placeholder when shown.
  TMyImage* NewImage4Form(const std::u16string& name, int typeCode, int left, int top, int right,
                          int bottom, const tarn::ControlRecord* record, bool shown = true);
  // Name of the next placed control: the type's tag and the name counter, which then counts on.
  std::u16string NextControlName(int typeCode);
  // Shows entry `entry` of library `library` on the selected control (show != 0), or its
  // placeholder without the name (show == 0).
  void UpdateControlPreview(int show, int library, int entry) override;

  // ---- Property panel
  void ShowPropertyList(int typeCode);

  // ---- Canvas editing: placing, selection, handles, edit commands, page list, page references
  struct TRectI {
    int left, top, right, bottom;
  };
  int PressAnchorX = 0, PressAnchorY = 0;  // page-picture point of the last left press
  int BandDirection = 1;  // 1 while the band is dragged right and down, 0 once left or up
  // The controls copied or cut (live canvas controls); a destroyed control leaves the list.
  std::vector<TMyImage*> ClipboardList;
  bool ClipboardPresent = false;
  int CutPending = 0;
  TShape *tlhandle = nullptr, *tmhandle = nullptr, *trhandle = nullptr, *mlhandle = nullptr,
         *mrhandle = nullptr, *dlhandle = nullptr, *dmhandle = nullptr, *drhandle = nullptr;
  void BuildCanvasEditing();
  void BuildPositionFields();
  // Drops every reference of the editing state to a control that is being destroyed.
  void ForgetControl(TMyImage* control) override;
  void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Image1MouseMove(TObject* sender, TShiftState shift, int x, int y);
  void Image1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Image1MouseLeave(TObject* sender);
  void AddToSelection(TMyImage* control);
  void AddSelectionMarkers(TMyImage* control);
  TRectI GroupBounds() const;
  // Whether the rubber band (canvas rectangle) hits the control under the band direction rule.
  bool ControlHitTest(const TRectI& band, TMyImage* control) const;
  void ShowControlHandle(TMyImage* control);
  void HideControlHandle();
  void HandleMouseMove(int handle, TShiftState shift, int x, int y);
  void tlhandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void tmhandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void trhandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void mlhandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void mrhandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void dlhandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void dmhandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void drhandleMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void tlhandleMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // Position edits: 0 X, 1 Y, 2 width, 3 height; `fromLeave` when the pointer left the edit.
  void CommitPositionEdit(int which, bool fromLeave);
  void Edit15KeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void Edit16KeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void Edit17KeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void Edit18KeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void Edit15MouseLeave(TObject* sender);
  void Edit16MouseLeave(TObject* sender);
  void Edit17MouseLeave(TObject* sender);
  void Edit18MouseLeave(TObject* sender);
  void Edit15Change(TObject* sender);
  void EnableKeyControlGroup(TMyImage* control);
  // True when the text's last character is a hex digit.
  static bool IsHexDigitText(const std::string& text);
  void CopySelection();
  void CutSelection();
  void PasteSelection();
  // A pasted touch or special copy whose record takes its press effect from a library shows that
  // library picture; when it cannot be made the copy's flag and icon are cleared.
  void ShowPastedLibraryPicture(TMyImage* copy);
  void CompleteCut();
  void DeleteSelection();
  void SelectAllControls();
  void NudgeLeft();
  void NudgeUp();
  void NudgeRight();
  void NudgeDown();
  void AlignTops();
  void AlignBottoms();
  void AlignLefts();
  void AlignRights();
  void DistributeHorizontally();
  void DistributeVertically();
  void MoveControlToBack();
  void MoveControlToFront();
  void DeleteControl(int pageIndex, TMyImage* control);
  void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void ToolButton31Click(TObject* sender);
  void ToolButton32Click(TObject* sender);
  void ToolButton33Click(TObject* sender);
  void ToolButton34Click(TObject* sender);
  void ToolButton35Click(TObject* sender);
  void ToolButton36Click(TObject* sender);
  void ToolButton37Click(TObject* sender);
  void ToolButton38Click(TObject* sender);
  void ToolButton39Click(TObject* sender);
  void ToolButton52Click(TObject* sender);
  void ToolButton53Click(TObject* sender);
  void ToolButton40Click(TObject* sender);
  void ToolButton91Click(TObject* sender);
  void Button6Click(TObject* sender);
  void Button7Click(TObject* sender);
  void Button8Click(TObject* sender);
  void ListBox1Click(TObject* sender);
  void PageControl1Change(TObject* sender);
  void ListBox4Click(TObject* sender);
  void ListBox4MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  int PageIndexByName(const std::string& name) const;
  // ExtractFileName of GetPagePicturePath: "0" for a position outside the page vector.
  std::string PageNameOf(int position) const override;
  void LinkTouchPageNames();
  void LinkSliderPageNames();
  void RelinkPageReferences();

  // ---- Components
  TMainMenu* MainMenu1;
  TMenuItem *N1, *N2, *N3, *N4, *N5, *N8, *N68, *N6, *N7;
  TMenuItem *N23, *A1;
  TToolBar* ToolBar1;
  TToolButton *ToolButton86, *ToolButton87;
  TPanel* Panel1;  // page panel
  TButton *Button5, *Button6, *Button7, *Button8;
  TPageControl* PageControl1;
  TTabSheet *pagelist, *controllist;
  TListBox *ListBox1, *ListBox4;
  TSplitter* Splitter2;  // between the page panel and the canvas
  TSplitter* Splitter1;  // between the canvas and the property panel
  TScrollBox* Panel3;  // canvas
  TImage* Image1;      // page picture
  TShape* selectRect;
  TLabel* Label312;
  TImage* Image6;  // placing preview
  TScrollBox* Panel2;  // property panel
  TGroupBox* GroupBox1;
  TLabel *Label1, *Label2, *Label3, *Label4;
  TEdit *Edit15, *Edit16, *Edit17, *Edit18;
  TPageControl* pageControl;  // property sheets
  TOpenDialog* OpenDialog1;

  // ---- palette, menus and sheets
  // Palette: every button of ToolBar1 and ToolBar3 and every item of the control menu.
  // Arms the canvas: edit state 1 with `typeCode` pending; nothing else changes.
  void PaletteClick(int typeCode);
  // Commands of the system tool bar and the Edit, Control, Tools and Help menus.
  void ToolButton90Click(TObject* sender);   // close project
  void ToolButton93Click(TObject* sender);   // control list (also N39)
  void ToolButton96Click(TObject* sender);   // image-library builder
  void ToolButton97Click(TObject* sender);   // image-library list (also N30)
  void ToolButton98Click(TObject* sender);   // Modbus table, then its check box
  void Modbus1Click(TObject* sender);
  void ToolButton99Click(TObject* sender);   // data presets (also N32)
  void ToolButton100Click(TObject* sender);  // data save, modeless (also N33)
  void ToolButton101Click(TObject* sender);  // screen configuration
  void N34Click(TObject* sender);
  void ToolButton102Click(TObject* sender);  // script dialog (also TarnOS1)
  void ToolButton103Click(TObject* sender);  // font dialog
  void N35Click(TObject* sender);
  void ToolButton104Click(TObject* sender);  // starts the font tool
  void ToolButton105Click(TObject* sender);  // BACnet dialog
  void ToolButton106Click(TObject* sender);  // communication test, modeless (also N31)
  void ToolButton107Click(TObject* sender);  // media dialog
  void ToolButton108Click(TObject* sender);  // protocol dialog
  void ToolButton109Click(TObject* sender);  // rule editor
  void ToolButton110Click(TObject* sender);  // data transfer
  void ToolButton111Click(TObject* sender);  // download
  void N19Click(TObject* sender);  // selected control to the back of the canvas
  void N20Click(TObject* sender);  // selected control to the front of the canvas
  void N69Click(TObject* sender);  // format dialog
  void N70Click(TObject* sender);  // stage and start the emulator
  // Path by which the font tool is started: beside the editor, then the current directory.
  std::string FontToolPath() const;

  // Property sheets. Each control type's sheet is a tab of pageControl named as in the type
  // table; a sheet's unit fills it and registers the function that copies the selected
  // control's record into its widgets.
  TTabSheet* PropertySheet(int typeCode) const;  // null for a code without a sheet
  void SetSheetShowFunction(int typeCode, std::function<void()> show);
  // Grows the page control to the shown sheet's content and the panel's range to the page control.
  void FitPropertyPage(TTabSheet* sheet);
  static constexpr int kPropertyPageHeight = 600;
  void ShowPageProperty();
  bool IsPageIndexValid(unsigned position) const override;
  int FindBacnetPointIndex(int first, int second) override;
  // Page properties and the key and voice fields of the area group.
  void CheckBox259Click(TObject* sender);
  void Button161Click(TObject* sender);
  void Button162Click(TObject* sender);
  void CheckBox139Click(TObject* sender);
  void CheckBox140Click(TObject* sender);
  void Edit260Change(TObject* sender);
  void Edit261Change(TObject* sender);
  void Edit273Change(TObject* sender);

  TPageControl* PageControl2;  // tool-bar tabs below the canvas
  TTabSheet *SystemToolTab, *TouchToolTab, *DisplayToolTab, *EditToolTab;
  TToolBar *ToolBar5, *ToolBar3, *ToolBar4;  // system, display palette, edit (ToolBar1: touch)
  TMenuItem *EditMenu, *ControlMenu, *ToolsMenu;
  TTabSheet *PageProp, *TabSheet16, *TabSheet18;
  TGroupBox* GroupBox124;
  TCheckBox* CheckBox259;
  TLabel *Label817, *Label818;
  TEdit *Edit626, *Edit627;
  TImage *Image41, *Image42;
  TButton *Button161, *Button162;
  TCheckBox *CheckBox139, *CheckBox140;
  TLabel *Label453, *Label464;
  TEdit *Edit260, *Edit261, *Edit273;

 private:
  void BuildToolBars();
  void BuildCommandMenus();
  void BuildControlMenu();
  void WireEditCommands();
  void BuildPropertySheets();
  void BuildPagePropSheet();
  void BuildAreaKeyFields();
  void SwipePagePick(TEdit* edit, int16_t* page, TImage* image);
  void LoadPagePictureInto(TImage* image, int page);
  std::map<int, std::function<void()>> sheetShowFunctions_;
  // ---- end of palette, menus and sheets

 private:
  // The new command up to the dialog's result; false when the user kept the open project.
  bool RunNewProject();
  void BuildMenus();
  void BuildLayout();
};

extern TMainForm* MainForm;

// Gives a canvas control the canvas's mouse handling (press, drag, release, click).
void WireCanvasMouse(TMyImage* control);
