// The page list with its delete and move buttons, and the control list of the shown page.
#include <string>
#include <vector>

#include "editor/mainwindow/MainForm.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/text/Text.h"

// A row number doubles as the index into PageVector. A click on the page already shown stops here,
// so SelectPage does not reload its picture and rebuild ListBox4 for nothing.
void TMainForm::ListBox1Click(TObject*) {
  const int row = ListBox1->ItemIndex();
  if (ListBox1->Items()->Count() == 0 || row < 0 || row == CurrentPageIndex) return;
  SelectPage(row);
  ShowPropertyList(-1);
}

void TMainForm::Button6Click(TObject*) {
  const int row = ListBox1->ItemIndex();
  if (row < 0 || !ProjectRootRecord || ListBox1->Items()->Count() == 0) return;
  if (row >= static_cast<int>(PageVector.size())) return;
  ListBox1->Items()->Delete(row);
  CMyPageManage* page = PageVector[static_cast<size_t>(row)];
  // Destroying a control drops it from the selection and the clipboard.
  const std::vector<TMyImage*> controls = page->Controls;
  // Emptied before the deletes, so the page holds no pointer to a control that is already
  // destroyed; the loop walks the copy instead.
  page->Controls.clear();
  for (TMyImage* c : controls) delete c;
  PageVector.erase(PageVector.begin() + row);
  delete page;
  // Runs after the erase so that it works on the new page order; the two move buttons keep the
  // same sequence.
  RelinkPageReferences();
  ListBox4->Clear();
  if (!PageVector.empty()) {
    const int last = static_cast<int>(PageVector.size()) - 1;
    // The old index may now name another page or lie past the end, and SelectPage hides the
    // controls of whatever page it names. With four pages and row 1 deleted, last is 2.
    CurrentPageIndex = last;
    ListBox1->SetItemIndex(last);
    SelectPage(last);
    ShowPropertyList(-1);
  } else {
    // No page is shown any more.
    ClearSelection();
    CurrentPageIndex = -1;
    Image1->Hide();
  }
}

void TMainForm::Button7Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  // Row 0 has nothing above it, and i < 1 also turns away the -1 of an empty selection.
  if (ListBox1->Items()->Count() == 0 || i < 1 || i >= static_cast<int>(PageVector.size())) return;
  CMyPageManage* page = PageVector[static_cast<size_t>(i)];
  PageVector.erase(PageVector.begin() + i);
  PageVector.insert(PageVector.begin() + (i - 1), page);
  RelinkPageReferences();
  ListBox1->SetItemIndex(i - 1);
  // Only the index follows the moved page; SelectPage is not called, so the canvas is not redrawn.
  CurrentPageIndex = i - 1;
}

void TMainForm::Button8Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  const int count = ListBox1->Items()->Count();
  if (count == 0 || i < 0 || i >= count - 1 || i + 1 >= static_cast<int>(PageVector.size())) return;
  CMyPageManage* page = PageVector[static_cast<size_t>(i)];
  PageVector.erase(PageVector.begin() + i);
  // After the erase, i + 1 can equal the vector's size, which insert accepts as the end. With
  // three pages and i = 1, two remain and the page goes in at 2.
  PageVector.insert(PageVector.begin() + (i + 1), page);
  RelinkPageReferences();
  ListBox1->SetItemIndex(i + 1);
  CurrentPageIndex = i + 1;
}

void TMainForm::PageControl1Change(TObject*) {
  // Button6 deletes the selected row of the page list, so it is disabled while the controllist tab
  // is in front.
  Button6->SetEnabled(PageControl1->ActivePage() != controllist);
}

namespace {

// The first control of the page whose name is the row's text.
TMyImage* ControlNamed(CMyPageManage* page, const std::string& text) {
  // ListBox4Click passes null when CurrentPageIndex names no page; its rows then find no control
  // and are skipped.
  if (!page) return nullptr;
  for (TMyImage* c : page->Controls)
    if (plat::Utf16ToUtf8(c->ControlName) == text) return c;
  return nullptr;
}

}  // namespace

void TMainForm::ListBox4Click(TObject*) {
  Button5->SetFocus();
  const int count = ListBox4->Items()->Count();
  if (count == 0) return;
  CMyPageManage* page =
      CurrentPageIndex >= 0 && CurrentPageIndex < static_cast<int>(PageVector.size())
          ? PageVector[static_cast<size_t>(CurrentPageIndex)]
          : nullptr;
  std::vector<int> rows;
  // The rows are noted before ClearSelection runs, because that resets the item index of ListBox4.
  for (int i = 0; i < count; ++i)
    if (ListBox4->Selected(i)) rows.push_back(i);
  if (rows.size() > 1) {
    ClearSelection();
    // The list keeps its selected rows.
    for (int r : rows) ListBox4->SetSelected(r, true);
    EditState = 6;
    for (int r : rows)
      if (TMyImage* c = ControlNamed(page, ListBox4->Items()->Strings(r))) AddToSelection(c);
  } else if (rows.size() == 1) {
    EditState = 2;
    // The item index can be -1 although a row is selected; the one selected row is used then.
    const int current = ListBox4->ItemIndex() >= 0 ? ListBox4->ItemIndex() : rows.front();
    if (TMyImage* c = ControlNamed(page, ListBox4->Items()->Strings(current))) c->MyImageClick(c);
  }
}

void TMainForm::ListBox4MouseUp(TObject*, TMouseButton, TShiftState, int, int y) {
  // The x of 2 is fixed, so only the height of the click decides: a release on a row keeps the
  // selection, one below the last row clears it.
  if (ListBox4->Items()->Count() > 0 && ListBox4->ItemAtPos(2, y) >= 0) return;
  ClearSelection();
  for (int i = 0; i < ListBox4->Items()->Count(); ++i) ListBox4->SetSelected(i, false);
}
