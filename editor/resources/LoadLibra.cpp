/*
 * Keeps the project's image libraries in two parallel lists, the host's linked list of CMyImageLib
 * records and the names in ListBox1, where one row number means the same library in both. Adding,
 * removing and swapping change both lists first and then refill the property sheets' combo boxes,
 * which copy the list box. Selecting a row finds its record by index and loads thumbnails from the
 * full path. The same form serves as a modal picker: PickIcon loads a library, shows the form and
 * then reads Selected and IconIndex, which a thumbnail click sets just before closing it.
 */
#include "editor/resources/LoadLibra.h"

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/ImageLib.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/core/GenericList.h"

TLoadLibra* LoadLibra = nullptr;

TLoadLibra::TLoadLibra(TComponent* owner) : TForm(owner, "LoadLibra") {
  SetCaption("加载图像库");
  SetClientWidth(760);
  SetClientHeight(520);
  SetPosition(poMainFormCenter);
  ListBox1 = new TListBox(this, "ListBox1");
  ListBox1->SetBounds(8, 8, 220, 460);
  auto button = [this](const char* name, const char* caption, int left) {
    auto* b = new TButton(this, name);
    b->SetCaption(caption);
    b->SetBounds(left, 480, 70, 28);
    return b;
  };
  Button1 = button("Button1", "加载", 8);
  Button2 = button("Button2", "删除", 83);
  Button3 = button("Button3", "上移", 158);
  Button4 = button("Button4", "下移", 233);
  Button3->Hide();
  Button4->Hide();
  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->SetCaption("预览");
  GroupBox1->SetBounds(236, 4, 516, 508);
  ScrollBox1 = new TScrollBox(GroupBox1, "ScrollBox1");
  ScrollBox1->SetBounds(6, 18, 504, 484);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->Filter = "Image Library|*.ilib;*.ICO";

  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TLoadLibra::ClearLibraries() {
  if (EditorHost()) FreeImageLibraryList(&EditorHost()->ImageLibraryList);
  ListBox1->Clear();
  RemoveThumbnails();
}

// Row -1 becomes 0 when negativeTakesFirst is set; with three libraries, row 3 is out of range and
// returns the default pick without showing the form. After a showing, library and path are filled
// even if the user closed it without a click, so callers must test picked.
TLoadLibra::TIconPick TLoadLibra::PickIcon(int row, bool negativeTakesFirst) {
  TIconPick pick;
  if (!EditorHost() || !EditorHost()->ImageLibraryList) return pick;
  if (row < 0 && negativeTakesFirst) row = 0;
  if (row < 0 || row >= ListCount(EditorHost()->ImageLibraryList)) return pick;
  auto* lib = static_cast<CMyImageLib*>(ListGet(EditorHost()->ImageLibraryList, row));
  if (!lib) return pick;
  if (row < ListBox1->Items()->Count()) ListBox1->SetItemIndex(row);
  pick.library = row;
  pick.path = plat::Utf16ToUtf8(lib->FullPath);
  LoadImageLibrary(pick.path);
  const std::vector<TWinControl*> locked = {ListBox1, Button1, Button2, Button3, Button4};
  // Locked so the list cannot change while the row and path already stored in pick refer to it.
  for (TWinControl* c : locked) c->SetEnabled(false);
  Selected = false;
  IconIndex = -1;
  ShowModal();
  for (TWinControl* c : locked) c->SetEnabled(true);
  // Read only after ShowModal returns: FormShow resets both values when the form appears and
  // ThumbnailClick sets them.
  pick.picked = Selected && IconIndex >= 0;
  pick.icon = IconIndex;
  return pick;
}

// Resets both copies of the pick so an earlier showing's result is not taken for a new one. The
// thumbnails must stay, because PickIcon loads them before the form is shown.
void TLoadLibra::FormShow(TObject*) {
  Selected = false;
  IconIndex = -1;
  Picked = 0;
  PickedIcon = -1;
  ApplyLoadLibraTexts(this);
}

void TLoadLibra::FormClose(TObject*, TCloseAction&) {
  for (TWinControl* c : {static_cast<TWinControl*>(ListBox1), static_cast<TWinControl*>(Button1),
                         static_cast<TWinControl*>(Button2), static_cast<TWinControl*>(Button3),
                         static_cast<TWinControl*>(Button4)})
    c->SetEnabled(true);
}

void TLoadLibra::Button1Click(TObject*) {
  if (!ProjectRootRecord || !EditorHost()) return;
  if (!OpenDialog1->Execute()) return;
  RemoveThumbnails();
  const std::string path = OpenDialog1->FileName;
  const std::string name = plat::FileNameOf(path);
  // Names that differ only in letter case are one file in Tarn_Res.
  bool taken = false;
  // Folders are ignored: a/Icons.ilib and b/icons.ilib count as the same library.
  for (ListNode* n = EditorHost()->ImageLibraryList; n && !taken; n = n->next)
    taken = plat::EqualNoCase(plat::Utf16ToUtf8(static_cast<CMyImageLib*>(n->data)->FileName), name);
  if (taken || ListBox1->Items()->IndexOf(name) >= 0) {
    const bool english = EditorHost()->LanguageFlag() == 1;
    VApplication->ShowMsg(english ? "This Gallery already exists, please select another gallery to add."
                                  : "该图库已经存在，请选择其他图库添加",
                          english ? "Tips" : "添加图库提醒", 0);
    return;
  }
  // The host's list owns this record from here on; Button2Click unlinks and deletes a single one,
  // ClearLibraries frees them all.
  auto* lib = new CMyImageLib{plat::Utf8ToUtf16(name), plat::Utf8ToUtf16(path)};
  ListAppend(&EditorHost()->ImageLibraryList, lib);
  ListBox1->Items()->Add(name);
  LoadImageLibrary(path);
  // Must follow the Add above, since the combo boxes are filled from ListBox1.
  UpdateLibraryCombos();
}

void TLoadLibra::ListBox1Click(TObject*) {
  RemoveThumbnails();
  if (!EditorHost() || !EditorHost()->ImageLibraryList) return;
  if (auto* lib = static_cast<CMyImageLib*>(ListGet(EditorHost()->ImageLibraryList, ListBox1->ItemIndex())))
    LoadImageLibrary(plat::Utf16ToUtf8(lib->FullPath));
}

void TLoadLibra::Button2Click(TObject*) {
  const int at = ListBox1->ItemIndex();
  if (EditorHost() && at >= 0 && at < ListBox1->Items()->Count()) {
    if (auto* lib = static_cast<CMyImageLib*>(ListGet(EditorHost()->ImageLibraryList, at))) {
      // Unlinked before the delete so the list never holds a freed record; the list box row goes
      // next, which keeps later rows matching.
      ListRemove(&EditorHost()->ImageLibraryList, lib);
      delete lib;
    }
    ListBox1->Items()->Delete(at);
    UpdateLibraryCombos();
  }
  RemoveThumbnails();
}

namespace {

// Swaps library `at` with library `at + 1` and lists the names again without a selection.
void SwapLibraries(TLoadLibra* form, int at) {
  // Both rows must exist: with three libraries, at can be 0 or 1.
  if (!EditorHost() || at < 0 || at + 1 >= ListCount(EditorHost()->ImageLibraryList)) return;
  ListSwap(EditorHost()->ImageLibraryList, at, at + 1);
  form->ListBox1->Clear();
  for (ListNode* n = EditorHost()->ImageLibraryList; n; n = n->next)
    form->ListBox1->Items()->Add(plat::Utf16ToUtf8(static_cast<CMyImageLib*>(n->data)->FileName));
  form->ListBox1->SetItemIndex(-1);
  form->UpdateLibraryCombos();
}

}  // namespace

void TLoadLibra::Button3Click(TObject*) {
  const int at = ListBox1->ItemIndex();
  // Moving row 2 up swaps rows 1 and 2; the first row, or no selection, does nothing.
  if (at >= 1) SwapLibraries(this, at - 1);
}

void TLoadLibra::Button4Click(TObject*) {
  const int at = ListBox1->ItemIndex();
  if (at >= 0 && at < ListBox1->Items()->Count() - 1) SwapLibraries(this, at);
}
