/*
 * Builds the main window and keeps its panels in step with its size and splitters. The constructor
 * makes menus, layout and canvas editing, then hooks FormCreate to the creation event; FormCreate
 * loads the language, disables the page controls and puts the panels in their empty state.
 * Resizing and splitter moves recompute the canvas from the splitter positions, so the splitters
 * are the reference for its edges. The window also registers itself as MainForm and as the editor
 * host, and the destructor withdraws both.
 */
#include "editor/mainwindow/MainForm.h"

#include <algorithm>
#include <cstdio>

#include "editor/lang/LangFiles.h"
#include "editor/mainwindow/LanguageMenu.h"
#include "editor/context/MainState.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/ImageLib.h"
#include "editor/context/EditorPaths.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

int EditState = 0;
int PendingTypeCode = 0;
int ControlNameCounter = 0;
GenericList SelectionMarkerList = nullptr;
TMainForm* MainForm = nullptr;


TMainForm::TMainForm(TComponent* owner) : TForm(owner, "MainForm") {
  // The first window made takes the global pointer and, if it is free, the host role; a later one
  // leaves an existing holder in place.
  if (!MainForm) MainForm = this;
  if (!EditorHost()) SetEditorHost(this);
  CurrentPageIndex = -1;
  SelectedControl = nullptr;
  SetLanguageFlag(0);
  SetCaption("MainForm");
  SetClientWidth(1280);
  SetClientHeight(760);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  BuildMenus();
  BuildLayout();
  BuildCanvasEditing();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
  // The callback captures nothing and goes through the global MainForm, so it can outlive the
  // window: once the destructor has cleared the pointer, or while no project record exists, it
  // returns an empty string.
  MainState().settingsFolder = [] {
    return ProjectRootRecord && MainForm ? MainForm->SettingsFolderPath : std::string();
  };
}

TMainForm::~TMainForm() {
  // The message handler set in FormCreate captures this window, so it has to be dropped before the
  // window is gone.
  if (Application) Application->OnMessage = nullptr;
  FreeImageLibraryList(&ImageLibraryList);
  // Each global is cleared only when it points to this window, so destroying a second one does not
  // unregister the first.
  if (MainForm == this) MainForm = nullptr;
  if (EditorHost() == this) SetEditorHost(nullptr);
}

// The array is rebuilt at each call from the current fields, so it is useful only once BuildLayout
// has made the edits. A position outside 0 to 3 gives null.
TEdit* TMainForm::PositionEdit(int which) {
  TEdit* const edits[] = {Edit15, Edit16, Edit17, Edit18};
  return which >= 0 && which < 4 ? edits[which] : nullptr;
}

void TMainForm::SetLanguageFlag(int flag) { MainState().languageFlag = flag; }

void TMainForm::BuildMenus() {
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  // Makes an entry, adds it under its parent and returns it, so that the result can be the parent
  // of later entries; a parent must therefore be made before its children. A null handler leaves
  // OnClick unset, as for headings and the separator.
  auto item = [this](TMenuItem* parent, const char* name, const char* caption,
                     void (TMainForm::*handler)(TObject*)) {
    auto* m = new TMenuItem(this, name);
    m->SetCaption(caption);
    if (handler) m->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    parent->Add(m);
    return m;
  };
  N1 = item(MainMenu1->Items(), "N1", "文件(&F)", nullptr);
  N2 = item(N1, "N2", "新建", &TMainForm::N2Click);
  N3 = item(N1, "N3", "打开", &TMainForm::N3Click);
  N4 = item(N1, "N4", "保存", &TMainForm::N4Click);
  N5 = item(N1, "N5", "另存为", &TMainForm::N5Click);
  N8 = item(N1, "N8", "关闭", &TMainForm::N8Click);
  N68 = item(N1, "N68", "-", nullptr);
  N6 = item(N1, "N6", "最近打开", nullptr);
  N7 = item(N1, "N7", "退出", &TMainForm::N7Click);
  N23 = item(MainMenu1->Items(), "N23", "帮助(&H)", nullptr);
  A1 = item(N23, "A1", "关于(&A)", &TMainForm::A1Click);
  BuildCommandMenus();
  SetMenu(MainMenu1);
}

void TMainForm::BuildLayout() {
  BuildToolBars();

  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alLeft);
  Panel1->SetWidth(200);
  Panel1->SetBevelOuter(bvNone);
  const char* pageButtons[] = {"添加", "删除", "上移", "下移"};
  // Addresses of the fields, so the loop stores each new button in its own member: i = 2 makes
  // "Button7" and fills Button7.
  TButton** buttons[] = {&Button5, &Button6, &Button7, &Button8};
  for (int i = 0; i < 4; ++i) {
    *buttons[i] = new TButton(Panel1, "Button" + std::to_string(5 + i));
    (*buttons[i])->SetCaption(pageButtons[i]);
    (*buttons[i])->SetBounds(4 + i * 48, 4, 46, 25);
  }
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  PageControl1 = new TPageControl(Panel1, "PageControl1");
  PageControl1->SetBounds(2, 34, 196, 680);
  pagelist = new TTabSheet(PageControl1, "pagelist");
  pagelist->SetCaption("页面列表");
  ListBox1 = new TListBox(pagelist, "ListBox1");
  ListBox1->SetBounds(0, 0, 188, 600);
  ListBox1->Font()->SetName("Consolas");
  ListBox1->SetItemHeight(14);
  controllist = new TTabSheet(PageControl1, "controllist");
  controllist->SetCaption("控件列表");
  ListBox4 = new TListBox(controllist, "ListBox4");
  ListBox4->SetBounds(0, 0, 188, 600);
  ListBox4->SetMultiSelect(true);

  Splitter2 = new TSplitter(this, "Splitter2");
  Splitter2->SetAlign(alLeft);
  Splitter2->OnMoved = [this](TObject* s) { Splitter2Moved(s); };

  Panel2 = new TScrollBox(this, "Panel2");
  Panel2->SetAlign(alRight);
  Panel2->SetWidth(330);
  Splitter1 = new TSplitter(this, "Splitter1");
  Splitter1->SetAlign(alRight);
  Splitter1->OnMoved = [this](TObject* s) { Splitter1Moved(s); };
  GroupBox1 = new TGroupBox(Panel2, "GroupBox1");
  GroupBox1->SetCaption("区域范围设置");
  GroupBox1->SetBounds(4, 4, 300, 80);
  const char* positionLabels[] = {"X坐标", "Y坐标", "宽度", "高度"};
  TLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
  TEdit** edits[] = {&Edit15, &Edit16, &Edit17, &Edit18};
  for (int i = 0; i < 4; ++i) {
    // The remainder picks the column and the quotient the row. For i = 3, the height, x is 8 + 145
    // = 153 and y is 20 + 28 = 48, which puts the edit at 203.
    const int x = 8 + (i % 2) * 145, y = 20 + (i / 2) * 28;
    *labels[i] = new TLabel(GroupBox1, "Label" + std::to_string(1 + i));
    (*labels[i])->SetCaption(positionLabels[i]);
    (*labels[i])->SetLeft(x);
    (*labels[i])->SetTop(y + 4);
    *edits[i] = new TEdit(GroupBox1, "Edit" + std::to_string(15 + i));
    (*edits[i])->SetBounds(x + 50, y, 80, 22);
  }
  pageControl = new TPageControl(Panel2, "pageControl");
  pageControl->SetBounds(4, 90, 300, 600);
  BuildPropertySheets();

  Panel3 = new TScrollBox(this, "Panel3");
  Panel3->SetAlign(alClient);
  Panel3->SetColor(clGray);
  Image1 = new TImage(Panel3, "Image1");
  Image1->SetBounds(3, 3, 800, 480);
  Image1->SetStretch(true);
  Image1->Hide();
  selectRect = new TShape(Panel3, "selectRect");
  TPen dashed;
  dashed.Style = psDot;
  selectRect->SetPen(dashed);
  TBrush clear;
  // A clear brush leaves the inside of the rectangle unpainted, so the page picture stays visible
  // under the dotted outline.
  clear.Style = bsClear;
  selectRect->SetBrush(clear);
  selectRect->Hide();
  Label312 = new TLabel(Panel3, "Label312");
  Image6 = new TImage(Panel3, "Image6");
  Image6->Hide();

  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OnResize = [this](TObject* s) { FormResize(s); };
}

// The three panels follow the window and the splitters. The aligned panels and splitters are
// placed by the form; these steps size what lies inside them.
void TMainForm::FormResize(TObject*) {
  // A negative PropertyPanelRange, its initial value, means no range has been set, and the range
  // then follows the panel's height less 30. Zero or more is used as it is.
  Panel2->VertScrollBar()->SetRange(PropertyPanelRange >= 0 ? PropertyPanelRange
                                                            : std::max(0, Panel2->Height() - 30));
  PageControl1->SetHeight(std::max(0, Panel1->Height() - PageControl1->Top()));
  // The heights of everything above the lists are taken off the client height; a very low window
  // would make the result negative, hence the floor of 0.
  const int listHeight = std::max(
      0, ClientHeight() - Panel1->Top() - PageControl1->Top() - controllist->Top() - 20);
  ListBox4->SetHeight(listHeight);
  ListBox1->SetHeight(listHeight);
  // The canvas fills the gap between the splitters. With Splitter2 at 200 and 3 wide and Splitter1
  // at 940, it starts at 203 and is 737 wide; if the splitters cross, the width is 0.
  Panel3->SetBounds(Splitter2->Left() + Splitter2->Width(), Splitter2->Top(),
                    std::max(0, Splitter1->Left() - (Splitter2->Left() + Splitter2->Width())),
                    Splitter2->Height());
  Panel3->VertScrollBar()->SetRange(Image1->Height());
  Panel3->HorzScrollBar()->SetRange(Image1->Width());
  Image1->SetLeft(3);
  Image6->Hide();
  Label312->Hide();
}

void TMainForm::Splitter2Moved(TObject*) {
  Panel1->SetWidth(Splitter2->Left());
  // Each width derives from the one set just before, so the order matters: a panel 200 wide gives
  // a page control of 191 and a list of 186.
  PageControl1->SetWidth(std::max(0, Panel1->Width() - 9));
  ListBox1->SetWidth(std::max(0, PageControl1->Width() - 5));
  // The left edge has to move first, because the width on the next line is measured from it to
  // Splitter1.
  Panel3->SetLeft(Splitter2->Left() + Splitter2->Width());
  Panel3->SetWidth(std::max(0, Splitter1->Left() - Panel3->Left()));
}

void TMainForm::Splitter1Moved(TObject*) {
  Panel2->SetLeft(Splitter1->Left() + Splitter1->Width());
  Panel3->SetWidth(std::max(0, Splitter1->Left() - Panel3->Left()));
  // Only a canvas narrower than the picture gets a new range here, with 50 to spare beyond the
  // picture's right edge; otherwise the earlier range stays.
  if (Panel3->Width() < Image1->Width()) Panel3->HorzScrollBar()->SetRange(Image1->Width() + 50);
}

// Runs after the constructor, since it relies on the widgets made there. The caption is set after
// the language texts are applied, so the welcome title is what remains.
void TMainForm::FormCreate(TObject*) {
  TitleText = u"欢迎使用串口屏编辑器";
  static const char* const kBacnetTypes[6] = {"AnalogInput",  "AnalogOutput", "AnalogVaule",
                                              "BinaryInput",  "BinaryOutput", "BinaryVaule"};
  for (int i = 0; i < 6; ++i) BacnetObjectTypeNames[i] = kBacnetTypes[i];
  LoadLanguage();
  DisableSomeCtrl();
  Panel2->SetHeight(Image1->Height());
  Panel2->VertScrollBar()->SetRange(Image1->Height());
  const int listHeight =
      ClientHeight() - Panel1->Top() - PageControl1->Top() - controllist->Top() - 30;
  ListBox4->SetHeight(listHeight);
  ListBox1->SetHeight(listHeight);
  Image1->SetLeft(3);
  Image1->SetTop(3);
  Image6->Hide();
  ShowPropertyList(-1);
  Label312->Hide();
  PageControl1->SetActivePage(pagelist);
  SetCaption(plat::Utf16ToUtf8(TitleText));
  // The handler sees application messages before their normal dispatch and can stop them by
  // setting handled. It holds this window until the destructor removes it.
  Application->OnMessage = [this](TMsg& msg, bool& handled) { MoveSelectionByKey(msg, handled); };
  LoadRecentList();
}

void TMainForm::LoadLanguage() {
  // The language entries are rebuilt each time the Help menu opens. Without the language
  // settings beside the program the designed (Chinese) texts stay.
  N23->OnClick = [this](TObject*) { BuildLanguageMenu(this); };
  // When the settings cannot be read, this returns before touching the flag, which then keeps the
  // 0 set by the constructor.
  LoadLanguageIni(this);
}

void TMainForm::CreateExcelAutomationObject() {}

void TMainForm::EnableSomeCtrl() {
  // The casts give the braced list one element type, without which the loop would not compile.
  // DisableSomeCtrl walks the same five controls, so a control added to one list belongs in the
  // other too.
  for (TWinControl* c : {static_cast<TWinControl*>(PageControl1), static_cast<TWinControl*>(Button5),
                         static_cast<TWinControl*>(Button6), static_cast<TWinControl*>(Button7),
                         static_cast<TWinControl*>(Button8)})
    c->SetEnabled(true);
}

void TMainForm::DisableSomeCtrl() {
  for (TWinControl* c : {static_cast<TWinControl*>(PageControl1), static_cast<TWinControl*>(Button5),
                         static_cast<TWinControl*>(Button6), static_cast<TWinControl*>(Button7),
                         static_cast<TWinControl*>(Button8)})
    c->SetEnabled(false);
}
