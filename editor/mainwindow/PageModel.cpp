// The page vector, the page list and the shown page.
#include <cstdio>

#include "editor/mainwindow/ExportPagePictures.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "shared/image/PictureFiles.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

// The nodes hold untyped pointers, so the markers are deleted through a cast first and the nodes
// freed afterwards, once the loop no longer needs their next links.
void TMainForm::FreeSelectionMarkers() {
  for (ListNode* n = SelectionMarkerList; n; n = n->next) delete static_cast<TControl*>(n->data);
  ListFreeNodes(&SelectionMarkerList);
}

// Leaves the old page before entering the new one: the selection and its markers go first, then
// the controls of the page CurrentPageIndex still names are hidden. Callers that have changed
// PageVector must therefore correct that index beforehand.
void TMainForm::SelectPage(int n) {
  HideControlHandle();
  SelectionList.clear();
  SelectedControl = nullptr;
  FreeSelectionMarkers();
  if (CurrentPageIndex >= 0 && CurrentPageIndex < static_cast<int>(PageVector.size()))
    for (TMyImage* c : PageVector[static_cast<size_t>(CurrentPageIndex)]->Controls) c->Hide();
  // Set before the range check, so an n outside the vector is stored too: SelectPage(-1) hides the
  // old page's controls and shows no other.
  CurrentPageIndex = n;
  Panel3->HorzScrollBar()->SetRange(0);
  if (n < 0 || n >= static_cast<int>(PageVector.size())) return;
  CMyPageManage* page = PageVector[static_cast<size_t>(n)];
  if (page->PicturePath.empty()) {
    if (LanguageFlag() == 1)
      VApplication->ShowMsg(
          "Your version belongs to the old version. There is something wrong with deleting "
          "pages. Please update it in time.",
          "Tips", 0);
    else
      VApplication->ShowMsg("您版本属于旧版本，对于删除页面处理有问题.请及时更新。", "版本更新提醒", 0);
    return;
  }
  // A failed load is reported but does not stop the switch; the page's controls are still shown
  // and listed, so they stay editable.
  if (!Image1->Picture()->LoadFromFile(page->PicturePath)) {
    ShowUnreadablePicture(page->PicturePath);
  }
  // The canvas takes the project's screen size, not the picture's own.
  if (ProjectRootRecord)
    Image1->SetBounds(Image1->Left(), Image1->Top(), ProjectRootRecord->record.screenWidth,
                      ProjectRootRecord->record.screenHeight);
  Image1->Show();
  // Each control is raised in list order, above Image1 and the controls before it, so the last one
  // ends on top.
  for (TMyImage* c : page->Controls) {
    c->Show();
    c->BringToFront();
  }
  ListPageControls(page);
}

void TMainForm::ClearSelection() {
  HideControlHandle();
  SelectedControl = nullptr;
  ShowPropertyList(-1);
  selectRect->Hide();
  FreeSelectionMarkers();
  SelectionList.clear();
  // Drops the list's current row as well, which is why ListBox4Click sets its selected rows again
  // after calling this.
  ListBox4->SetItemIndex(-1);
}

void TMainForm::ListPageControls(CMyPageManage* page) {
  ListBox4->Clear();
  // ControlNamed finds a control again by comparing this text, so both places must convert the
  // name in the same way.
  for (TMyImage* c : page->Controls) ListBox4->Items()->Add(plat::Utf16ToUtf8(c->ControlName));
}

void TMainForm::AddPageListRow(int n, const std::string& pictureFileName) {
  const std::string number = std::to_string(n);
  // Numbers below 10 get a leading space to line up with two-digit ones: 3 gives " 3 | a.bmp", 12
  // gives "12 | a.bmp".
  ListBox1->Items()->Add((n > 9 ? number : " " + number) + " | " + pictureFileName);
}

// Frees the pages and their controls only; the rows of ListBox1 and CurrentPageIndex are not
// touched here.
void TMainForm::ResetPageList() {
  for (CMyPageManage* page : PageVector) {
    for (TMyImage* c : page->Controls) delete c;
    delete page;
  }
  PageVector.clear();
}

// A negative int passed here converts to a huge unsigned value and so fails the same single
// comparison.
bool TMainForm::IsPageIndexValid(unsigned position) const { return position < PageVector.size(); }

std::string TMainForm::GetPagePicturePath(int n) const {
  // An index without a page gives the text "0", not an empty string, so testing the result for
  // emptiness does not detect it.
  if (n < 0 || n >= static_cast<int>(PageVector.size())) return "0";
  return PageVector[static_cast<size_t>(n)]->PicturePath;
}

void TMainForm::ShowUnreadablePicture(const std::string& path) {
  if (LanguageFlag() == 1)
    VApplication->ShowMsg("The picture file cannot be read:\n" + path, "Tips", 0);
  else
    VApplication->ShowMsg("图片文件无法读取：\n" + path, "提醒", 0);
}

namespace {

void ShowLongPictureName(const std::string& path) {
  const std::string limit = std::to_string(sizeof(tarn::PageRecord::pictureName) - 1);
  if (MainForm && MainForm->LanguageFlag() == 1)
    VApplication->ShowMsg("The picture's file name is longer than " + limit +
                              " bytes and cannot be stored; the page was not added:\n" + path,
                          "Tips", 0);
  else
    VApplication->ShowMsg("图片文件名超过" + limit + "字节，无法保存，未添加该页面：\n" + path,
                          "提醒", 0);
}

}  // namespace

void TMainForm::Button5Click(TObject*) {
  if (ProjectRootRecord) {
    switch (ProjectRootRecord->record.imageFormat) {
      case 0:
      case 2: OpenDialog1->Filter = "Image files |*.bmp;*.jpg"; break;
      case 1: OpenDialog1->Filter = "Image files |*.jpg;*.bmp"; break;
      default: break;
    }
  }
  // OpenDialog1 is shared with the open command, which clears this flag again, so each user sets
  // the options it needs.
  OpenDialog1->Options |= ofAllowMultiSelect;
  if (!ProjectRootRecord || !OpenDialog1->Execute()) return;
  int added = 0;
  for (int i = 0; i < OpenDialog1->Files.Count(); ++i) {
    // The page record holds the exported name in 133 bytes of UTF-8 and a NUL.
    const std::string& file = OpenDialog1->Files[i];
    // The length test uses the name the export will give, not the chosen one. A name of 133 bytes
    // passes, one of 134 is refused.
    const std::string exported =
        ProjectRootRecord->record.imageFormat == 1 ? PictureNameAsJpg(file) : PictureNameAsBmp(file);
    if (exported.size() > sizeof(tarn::PageRecord::pictureName) - 1) {
      ShowLongPictureName(file);
      continue;
    }
    // A file the save cannot read as a picture would leave its page without one.
    Bitmap probe;
    // Only the success of the load matters; the probe is dropped at the end of each pass, and the
    // page keeps just the path.
    if (!LoadBitmapFile(OpenDialog1->Files[i], &probe)) {
      ShowUnreadablePicture(OpenDialog1->Files[i]);
      continue;
    }
    ++added;
    auto* page = new CMyPageManage;
    page->PicturePath = OpenDialog1->Files[i];
    page->PictureFileName = plat::FileNameOf(page->PicturePath);
    // The row count before the add is the new page's index: with three pages listed it is numbered
    // 3, the place push_back then gives it.
    AddPageListRow(ListBox1->Items()->Count(), page->PictureFileName);
    PageVector.push_back(page);
  }
  // When every file was refused or none chosen, the page on show stays as it was.
  if (added == 0) return;
  ShowPropertyList(-1);
  const int last = ListBox1->Items()->Count() - 1;
  SelectPage(last);
  PageControl1->SetActivePage(pagelist);
  CurrentPageIndex = last;
}
