/*
 * Edits one icon of a multi-icon slider: its pressed and displayed pictures, target page, key
 * value and a limited number of areas inside it. LoadIconSettings copies the icon into the edits
 * and Slots, the handlers then change the form's own copy, and Button1Click checks the texts,
 * stores the pictures and writes the icon and its grid row. List row i stands for Slots[i], and
 * the number of list rows is the number of areas in use. The slider's LoadSource decides whether
 * pictures are file names or library icon numbers.
 */
#include "editor/panels/display/BasisSet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "editor/help/ImageSelect.h"
#include "editor/lang/DialogTexts.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/LoadLibra.h"
#include "editor/project/MyImage.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/Make.h"
#include "shared/image/PageExport.h"
#include "shared/image/PictureFiles.h"

TBasisSet* BasisSet = nullptr;

namespace {

using vcl::Make;

// The emulator finds a picture as "tmpEmu\Tarn_Set\Tarn_Res\" + name in a 128-byte buffer.
constexpr size_t kNameLimit = 102;

// An area with nothing chosen: -1 stands for no icon and no page, and "-1" for no picture name.
tarn::TD_IconOperat FreshArea() {
  tarn::TD_IconOperat a;
  a.AreaDisplayIcon = a.AreaPressIcon = a.AreaPage = -1;
  a.AreaDisplayName = a.AreaPressName = "-1";
  return a;
}

// The mask keeps four digits, so 0x12345 gives "2345"; four digits and the terminator fit the
// buffer.
std::string Hex4(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
  return b;
}

// Changes ASCII letters only, so the bytes of a UTF-8 name in another script stay as they are,
// whatever the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The result includes the dot: "Pic.JPG" gives ".jpg", and a name without a dot gives an empty
// text. Pass a bare file name, because a dot in a folder name would count too.
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Lower(name.substr(dot));
}

// Compares device and inode, so two spellings of a path or a link to the file are recognised as
// one. A file that does not exist equals nothing.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  const std::string ra = plat::ResolvePath(a), rb = plat::ResolvePath(b);
  return !ra.empty() && !rb.empty() && ::stat(ra.c_str(), &x) == 0 && ::stat(rb.c_str(), &y) == 0 &&
         x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The value of a decimal or hex edit; false after the class library's conversion error.
bool Decimal(const TEdit* e, int* v) {
  if (ParseDecimalText(e->Text(), v)) return true;
  MessageBox("'" + e->Text() + "' is not a valid integer value.", "Error", mbOK);
  return false;
}
// `v` is written only when the text could be read.
bool Hex(const TEdit* e, int* v) {
  unsigned u = 0;
  if (!ParseHexText(e->Text(), &u)) {
    MessageBox("'0x" + e->Text() + "' is not a valid integer value.", "Error", mbOK);
    return false;
  }
  *v = int(u);
  return true;
}

// Flag 1 selects the English text; without a host the Chinese one is shown.
void Tell(const std::string& zh, const std::string& en) {
  if (EditorHost() && EditorHost()->LanguageFlag() == 1) VApplication->ShowMsg(en, "Tips", 0);
  else VApplication->ShowMsg(zh, "提醒", 0);
}

// The values of one area's edits.
struct AreaFields {
  // `rect` holds left, top, right and bottom. The values stay full integers here and are narrowed
  // by PutAreaFields.
  int press, display, page, key, rect[4];
};
// The chain stops at the first text that fails, so the user gets one message. `f` is then filled
// only in part and must not be used.
bool ReadAreaFields(const TBasisSet& d, AreaFields* f) {
  return Decimal(d.Edit1, &f->press) && Decimal(d.Edit4, &f->display) && Hex(d.Edit5, &f->key) &&
         Decimal(d.Edit10, &f->page) && Decimal(d.Edit6, &f->rect[0]) && Decimal(d.Edit7, &f->rect[1]) &&
         Decimal(d.Edit8, &f->rect[2]) && Decimal(d.Edit9, &f->rect[3]);
}
// Sets the page name together with the page number so that the two agree; a negative page gives an
// empty name. The area's picture names, toggle and mark address are left to the caller.
void PutAreaFields(tarn::TD_IconOperat* a, const AreaFields& f) {
  a->AreaPressIcon = int16_t(f.press);
  a->AreaDisplayIcon = int16_t(f.display);
  a->AreaKeyValue = uint16_t(f.key);
  a->AreaPage = int16_t(f.page);
  a->AreaPagePath = f.page >= 0 && EditorHost() ? EditorHost()->PageNameOf(f.page) : std::string();
  for (int i = 0; i < 4; ++i) a->AreaRect[i] = f.rect[i];
}

}  // namespace

// Gives the name under which a picture is kept in the resource folder: "Icon.PNG" stays as it is,
// "photo.bmp" becomes "photo.jpg" and "photo" also becomes "photo.jpg". StoreSliderPicture writes
// to this name and Button1Click puts it into the icon, so both must go on using this function.
std::string SliderPictureName(const std::string& source) {
  const std::string name = plat::FileNameOf(plat::ToSlashes(source));
  const std::string ext = Extension(name);
  if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") return name;
  return name.substr(0, name.size() - ext.size()) + ".jpg";
}

// JPEG and PNG files are copied byte for byte, other pictures are converted to JPEG. On failure
// `error` names the file or folder concerned.
bool StoreSliderPicture(const std::string& source, const std::string& folder, std::string* error) {
  const std::string target = plat::EnsureSlash(folder) + SliderPictureName(source);
  const std::string ext = Extension(plat::FileNameOf(plat::ToSlashes(source)));
  // The icon's own file, stored again without a new pick.
  if (SameFile(source, target)) return true;
  if (!plat::CreateFolder(folder)) {
    *error = folder + ": the folder cannot be made";
    return false;
  }
  if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") {
    std::vector<uint8_t> bytes;
    if (!plat::ReadFile(source, bytes)) {
      *error = source + ": cannot be read";
      return false;
    }
    // Copied as it is, so it must be the picture its name says: the panel decodes it by name.
    Bitmap decoded;
    // The decoded pictures serve only as a test. What gets written are the bytes that were read,
    // so a JPEG loses no quality by being stored.
    PngPicture png;
    const bool picture = ext == ".png" ? DecodePng(bytes.data(), bytes.size(), &png)
                                       : DecodeJpeg(bytes.data(), bytes.size(), &decoded);
    if (!picture) {
      *error = source + ": not a " + (ext == ".png" ? "PNG" : "JPEG") + " picture";
      return false;
    }
    return plat::WriteFile(target, bytes, error);
  }
  // Encoding to JPEG here is the reason why SliderPictureName changes the ending of these files.
  Bitmap picture;
  std::vector<uint8_t> jpeg;
  if (!LoadBitmapFile(source, &picture) || !EncodeJpeg(picture, 100, &jpeg)) {
    *error = source + ": not a picture that can be converted";
    return false;
  }
  return plat::WriteFile(target, jpeg, error);
}

TBasisSet::TBasisSet(TComponent* owner) : TForm(owner, "BasisSet") {
  SetCaption("BasisPicSet");
  SetClientWidth(722);
  SetClientHeight(432);
  // Builds one line of label, edit and button and stores the three pointers in the members whose
  // addresses are passed.
  const auto row = [this](TWinControl* in, TLabel** label, const char* labelName, const char* caption,
                          TEdit** edit, const char* editName, const char* text, TButton** button,
                          const char* buttonName, int top) {
    *label = Make<TLabel>(in, labelName, caption, 8, top + 3, 72, 16);
    *edit = Make<TEdit>(in, editName, "", 82, top, 150, 21);
    (*edit)->SetText(text);
    *button = Make<TButton>(in, buttonName, "指定", 238, top - 2, 60, 25);
  };
  row(this, &Label1, "Label1", "按下效果:", &Edit19, "Edit19", "-1", &Button3, "Button3", 10);
  row(this, &Label2, "Label2", "显示效果:", &Edit2, "Edit2", "-1", &Button7, "Button7", 40);
  row(this, &Label3, "Label3", "页面切换:", &Edit20, "Edit20", "-1", &Button4, "Button4", 70);
  row(this, &Label4, "Label4", "键值(0x)", &Edit3, "Edit3", "0000", &Button5, "Button5", 100);
  // These values come from the picker buttons alone; the key value below is typed.
  for (TEdit* e : {Edit19, Edit2, Edit20}) e->SetReadOnly(true);
  // Four hex digits are at most FFFF, which fits the 16 bits the key value is stored in.
  Edit3->SetMaxLength(4);
  CheckBox1 = Make<TCheckBox>(this, "CheckBox1", "是否使用高级设置设置区域", 8, 130, 300, 20);

  GroupBox4 = Make<TGroupBox>(this, "GroupBox4", "区域", 8, 156, 340, 232);
  const char* rectNames[4] = {"Edit6", "Edit7", "Edit8", "Edit9"};
  TEdit** rect[4] = {&Edit6, &Edit7, &Edit8, &Edit9};
  // The edits stand at 8, 66, 124 and 182, each 52 wide, in the order left, top, right, bottom.
  for (int i = 0; i < 4; ++i) *rect[i] = Make<TEdit>(GroupBox4, rectNames[i], "", 8 + 58 * i, 20, 52, 21);
  Button12 = Make<TButton>(GroupBox4, "Button12", "添加", 8, 48, 60, 25);
  Button13 = Make<TButton>(GroupBox4, "Button13", "删除", 72, 48, 60, 25);
  Button15 = Make<TButton>(GroupBox4, "Button15", "修改", 136, 48, 60, 25);
  Button16 = Make<TButton>(GroupBox4, "Button16", "区域设置", 200, 48, 72, 25);
  Button10 = Make<TButton>(GroupBox4, "Button10", "指定", 276, 48, 56, 25);
  Button14 = Make<TButton>(GroupBox4, "Button14", "清空", 276, 78, 56, 25);
  ListBox1 = Make<TListBox>(GroupBox4, "ListBox1", "", 8, 78, 264, 146);

  Panel2 = Make<TPanel>(this, "Panel2", "", 360, 8, 354, 160);
  row(Panel2, &Label5, "Label5", "按下效果:", &Edit1, "Edit1", "-1", &Button6, "Button6", 6);
  row(Panel2, &Label6, "Label6", "显示效果:", &Edit4, "Edit4", "-1", &Button8, "Button8", 34);
  row(Panel2, &Label7, "Label7", "页面切换:", &Edit10, "Edit10", "-1", &Button11, "Button11", 62);
  row(Panel2, &Label8, "Label8", "键值(0x):", &Edit5, "Edit5", "0", &Button9, "Button9", 90);
  for (TEdit* e : {Edit1, Edit4, Edit10}) e->SetReadOnly(true);
  Edit5->SetMaxLength(4);
  CheckBox2 = Make<TCheckBox>(Panel2, "CheckBox2", "是否切换开关状态", 8, 122, 150, 20);
  Label9 = Make<TLabel>(Panel2, "Label9", "标记地址0x", 170, 125, 72, 16);
  Edit11 = Make<TEdit>(Panel2, "Edit11", "", 244, 122, 60, 21);
  Edit11->SetMaxLength(4);
  // Stays hidden, like ScrollBox2 below, until CheckBox1 turns the area mode on.
  Panel2->Hide();

  ScrollBox2 = Make<TScrollBox>(this, "ScrollBox2", "", 360, 174, 354, 214);
  Image1 = Make<TImage>(ScrollBox2, "Image1", "", 2, 2, 100, 100);
  Shape1 = Make<TShape>(ScrollBox2, "Shape1", "", 2, 2, 10, 10);
  // A clear brush lets the icon's picture show through the rectangle drawn over it.
  TBrush clear;
  clear.Style = bsClear;
  Shape1->SetBrush(clear);
  Shape1->Hide();
  // The handles share one mouse-down handler that notes the grip point; which handle is dragged
  // arrives with the mouse move.
  band::MakeHandles(
      ScrollBox2, handles_, [this](TMouseButton b, int x, int y) { tlhandleMouseDown(nullptr, b, TShiftState(), x, y); },
      [this](band::Handle h, TShiftState s, int x, int y) { HandleMouseMove(h, s, x, y); });
  // This order has to follow the index order of handles_, as the members are filled by position.
  TShape** named[band::kHandleCount] = {&tlhandle, &tmhandle, &trhandle, &mlhandle,
                                        &mrhandle, &dlhandle, &dmhandle, &drhandle};
  for (int i = 0; i < band::kHandleCount; ++i) *named[i] = handles_[i];
  ScrollBox2->Hide();

  Button1 = Make<TButton>(this, "Button1", "确定", 540, 398, 80, 28);
  Button2 = Make<TButton>(this, "Button2", "取消", 630, 398, 80, 28);
  OpenDialog = new TOpenDialog(this, "OpenDialog");
  OpenDialog->Filter = "ImageFile|*.jpg;*.bmp;*.png;";
  // Slots keeps this full size for the life of the form, so an index below kSlots is valid
  // whatever the list shows.
  Slots.assign(kSlots, FreshArea());

  // Connected after the controls exist and have their first texts, so setting those runs none of
  // these handlers.
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button7->OnClick = [this](TObject* s) { Button7Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button6->OnClick = [this](TObject* s) { Button6Click(s); };
  Button8->OnClick = [this](TObject* s) { Button8Click(s); };
  Button11->OnClick = [this](TObject* s) { Button11Click(s); };
  CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
  Button12->OnClick = [this](TObject* s) { Button12Click(s); };
  Button13->OnClick = [this](TObject* s) { Button13Click(s); };
  Button15->OnClick = [this](TObject* s) { Button15Click(s); };
  Button16->OnClick = [this](TObject* s) { Button16Click(s); };
  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  Edit11->OnChange = [this](TObject* s) { Edit11Change(s); };
  Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { Image1MouseDown(s, b, sh, x, y); };
  Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image1MouseMove(s, sh, x, y); };
  Image1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { Image1MouseUp(s, b, sh, x, y); };
  Shape1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { Shape1MouseDown(s, b, sh, x, y); };
  Shape1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Shape1MouseMove(s, sh, x, y); };
  Shape1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { Shape1MouseUp(s, b, sh, x, y); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// Null when no control is loaded or the control is not a slider; the functions below rely on this
// single test.
tarn::TD_MultiIconSlider* TBasisSet::Slider() const { return Control ? Control->IconSlider.get() : nullptr; }

// Row counts from 1, as in the grid: row 1 is icons[0]. A row outside the list gives null. The
// pointer leads into the vector, so do not keep it across a change of the icons.
tarn::TD_IconProp* TBasisSet::Icon() const {
  tarn::TD_MultiIconSlider* s = Slider();
  if (!s || Row < 1 || size_t(Row) > s->icons.size()) return nullptr;
  return &s->icons[size_t(Row - 1)];
}

// True when pictures are named files, false when they are numbers in a library; without a slider
// it is false.
bool TBasisSet::FileMode() const {
  const tarn::TD_MultiIconSlider* s = Slider();
  return s && s->LoadSource != 0;
}

// The folder path is joined directly and therefore has to end with a slash.
std::string TBasisSet::ResourceFolder() const { return EditorHost() ? EditorHost()->SettingsFolderPath + "Tarn_Res/" : ""; }

// The list is the counter of used slots. The cap keeps the result usable as a bound for Slots.
int TBasisSet::AreaCount() const { return std::min(ListBox1->Items()->Count(), kSlots); }

// Clears the list and slots before looking for the icon, so a missing icon shows no areas of the
// previous one. Control and Row must be set before Icon and FileMode are asked, since both depend
// on them.
void TBasisSet::LoadIconSettings(TBasisSet* d, TMyImage* control, int row) {
  d->ListBox1->Clear();
  d->Slots.assign(kSlots, FreshArea());
  d->Control = control;
  d->Row = row;
  const tarn::TD_IconProp* icon = d->Icon();
  if (!icon) return;
  const std::string folder = d->ResourceFolder();
  // An icon without a name shows "-1" and has an empty path. A named one gets its path in the
  // resource folder, by which Button1Click later recognises a picture that was not changed.
  if (d->FileMode()) {
    d->Edit19->SetText(icon->PressName.empty() ? "-1" : icon->PressName);
    d->PressPath = icon->PressName.empty() ? std::string() : folder + icon->PressName;
    d->Edit2->SetText(icon->DisplayName.empty() ? "-1" : icon->DisplayName);
    d->DisplayPath = icon->DisplayName.empty() ? std::string() : folder + icon->DisplayName;
  } else {
    // Library mode: the press number (stored in IconIndex and PressIndex) and the display number.
    d->Edit19->SetText(std::to_string(icon->PressIndex));
    d->Edit2->SetText(std::to_string(icon->DisplayIcon));
    d->PressPath.clear();
    d->DisplayPath.clear();
  }
  d->Edit20->SetText(std::to_string(icon->TargetPage));
  d->Edit3->SetText(Hex4(icon->KeyValue));
  if (icon->AreaMode == 1) {
    // Comes after the display edit and path are set, because CheckBox1Click loads the picture from
    // them.
    d->CheckBox1->SetChecked(true);
    d->CheckBox1Click(d->CheckBox1);
    if (!icon->Areas.empty()) d->ShowArea(icon->Areas[0]);
    const size_t n = std::min(icon->Areas.size(), size_t(kSlots));
    for (size_t j = 0; j < n; ++j) {
      const tarn::TD_IconOperat& a = icon->Areas[j];
      // A mere label with the numbers run together: 1, 2, 30, 40 gives "TRcet123040". The handlers
      // find an area by its row and read the values from Slots.
      d->ListBox1->Items()->Add("TRcet" + std::to_string(a.AreaRect[0]) + std::to_string(a.AreaRect[1]) +
                                std::to_string(a.AreaRect[2]) + std::to_string(a.AreaRect[3]));
      d->Slots[j] = a;
    }
  } else {
    d->CheckBox1->SetChecked(false);
    for (TEdit* e : {d->Edit6, d->Edit7, d->Edit8, d->Edit9, d->Edit1, d->Edit4}) e->SetText("-1");
    d->Edit5->SetText("0");
    d->ScrollBox2->Hide();
    d->Panel2->Hide();
    d->CheckBox2->SetChecked(false);
    d->Edit11->SetText("0");
  }
}

// The toggle and the mark address are not part of this; ListBox1Click puts them in after calling
// it.
void TBasisSet::ShowArea(const tarn::TD_IconOperat& a) {
  Edit6->SetText(std::to_string(a.AreaRect[0]));
  Edit7->SetText(std::to_string(a.AreaRect[1]));
  Edit8->SetText(std::to_string(a.AreaRect[2]));
  Edit9->SetText(std::to_string(a.AreaRect[3]));
  Edit1->SetText(std::to_string(a.AreaPressIcon));
  Edit4->SetText(std::to_string(a.AreaDisplayIcon));
  Edit5->SetText(Hex4(a.AreaKeyValue));
  Edit10->SetText(std::to_string(a.AreaPage));
}

void TBasisSet::FormShow(TObject*) { ApplyBasisSetTexts(this); }

// Removes the rectangle and its handles so that the next showing does not begin with them.
void TBasisSet::FormClose(TObject*, TCloseAction&) {
  Shape1->Hide();
  band::HideHandles(handles_);
}

// The icon needs no undoing, because the form works on its own copy until Button1Click.
void TBasisSet::Button2Click(TObject*) {
  PressPath.clear();
  DisplayPath.clear();
  SetModalResult(mrCancel);
  Close();
}

// ---- Pickers

void TBasisSet::PickPicture(TEdit* edit, std::string* path) {
  // Cancelling the file dialog is not "leave as it was": it sets "-1" and clears the path, which
  // takes the picture away when the settings are stored.
  if (OpenDialog->Execute() && !OpenDialog->FileName.empty()) {
    // The edit shows the bare file name, while the full path is kept for the copy made on OK.
    const std::string chosen = OpenDialog->Files.Count() > 0 ? OpenDialog->Files.Strings(0) : OpenDialog->FileName;
    edit->SetText(plat::FileNameOf(plat::ToSlashes(chosen)));
    *path = chosen;
  } else {
    edit->SetText("-1");
    path->clear();
  }
}

void TBasisSet::PickLibraryIcon(int library, TEdit* edit) {
  // Nothing when the slider's library has no entry in the project's list.
  if (!LoadLibra || !EditorHost() || library < 0 || library >= ListCount(EditorHost()->ImageLibraryList)) return;
  const TLoadLibra::TIconPick pick = LoadLibra->PickIcon(library, false);
  // Leaving the picker without a choice gives "-1", the number for no icon.
  edit->SetText(pick.picked ? std::to_string(pick.icon) : "-1");
}

// The icon's own pictures come from a file or from the slider's main library, depending on the
// mode.
void TBasisSet::Button3Click(TObject*) {
  if (FileMode()) PickPicture(Edit19, &PressPath);
  else if (Slider()) PickLibraryIcon(Slider()->head.head.library, Edit19);
}

void TBasisSet::Button7Click(TObject*) {
  if (FileMode()) PickPicture(Edit2, &DisplayPath);
  else if (Slider()) PickLibraryIcon(Slider()->head.head.library, Edit2);
}

// Areas take library icons in both modes, and from the slider's area library instead of the main
// one.
void TBasisSet::Button6Click(TObject*) {
  if (Slider()) PickLibraryIcon(Slider()->AreaLibrary, Edit1);
}

void TBasisSet::Button8Click(TObject*) {
  if (Slider()) PickLibraryIcon(Slider()->AreaLibrary, Edit4);
}

void TBasisSet::Button4Click(TObject*) {
  if (!ImageSelect || !EditorHost()) return;
  // Cleared before the dialog opens, so that a choice from an earlier showing is not taken again
  // after a cancel.
  ImageSelect->Selected = 0;
  ImageSelect->ShowModal();
  // The icon takes the page when the dialog is stored.
  if (ImageSelect->Selected && Slider() && !Slider()->icons.empty())
    Edit20->SetText(std::to_string(EditorHost()->PageNumberOfRow(ImageSelect->PageIndex)));
}

void TBasisSet::Button11Click(TObject*) {
  if (!ImageSelect || !EditorHost()) return;
  ImageSelect->Selected = 0;
  ImageSelect->ShowModal();
  // The dialog reports a row of its list, which has to be turned into a page number before it is
  // shown.
  if (ImageSelect->Selected) Edit10->SetText(std::to_string(EditorHost()->PageNumberOfRow(ImageSelect->PageIndex)));
}

// ---- Area mode and the area list

void TBasisSet::ShowIconPicture() {
  const tarn::TD_MultiIconSlider* s = Slider();
  // The image gets the icon's size, at least one pixel each way, so that a point on it is a point
  // of the icon. Without a slider it is 100 by 100.
  const int w = s ? std::max<int>(s->head.iconWidth, 1) : 100, h = s ? std::max<int>(s->head.iconHeight, 1) : 100;
  Image1->SetBounds(2, 2, w, h);
  std::string picture = DisplayPath;
  // A newly picked file goes first; otherwise a name in the edit is looked up in the resource
  // folder.
  if (picture.empty() && Edit2->Text() != "-1" && FileMode()) picture = ResourceFolder() + Edit2->Text();
  // Cleared first so that a missing or unreadable file leaves an empty image, not the previous
  // picture.
  Image1->Picture()->Clear();
  if (!picture.empty() && !Image1->Picture()->LoadFromFile(picture))
    MessageBox("Cannot load the picture " + picture, "Error", mbOK);
}

// Loads the picture each time the box is switched on, so a display picture picked in the meantime
// appears.
void TBasisSet::CheckBox1Click(TObject*) {
  if (CheckBox1->Checked()) {
    ScrollBox2->Show();
    Panel2->Show();
    ShowIconPicture();
  } else {
    ScrollBox2->Hide();
    Panel2->Hide();
  }
}

void TBasisSet::Button12Click(TObject*) {
  // Slots has no free place once kSlots areas are listed; the index taken below relies on this
  // test.
  if (!CheckBox1->Checked() || AreaCount() >= kSlots) return;
  for (const TEdit* e : {Edit6, Edit7, Edit8, Edit9})
    if (e->Text().empty()) return;
  AreaFields f;
  if (!ReadAreaFields(*this, &f)) return;
  // The slot is taken before the list row is added, since the count comes from the list: with
  // three areas it is Slots[3], and the row added afterwards makes the count four.
  tarn::TD_IconOperat& slot = Slots[size_t(AreaCount())];
  PutAreaFields(&slot, f);
  slot.AreaDisplayName = slot.AreaPressName = "-1";
  ListBox1->Items()->Add("Rect=" + Edit6->Text() + "-" + Edit7->Text() + " " + Edit8->Text() + "-" + Edit9->Text());
}

// The index is -1 when no row is selected, hence the lower bound.
void TBasisSet::ListBox1Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  if (i < 0 || i >= AreaCount()) return;
  const tarn::TD_IconOperat& a = Slots[size_t(i)];
  ShowArea(a);
  CheckBox2->SetChecked(a.AreaToggle != 0);
  Edit11->SetText(Hex4(a.AreaMarkAddr));
}

void TBasisSet::Button15Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  if (i < 0 || i >= AreaCount()) return;
  AreaFields f;
  int mark = 0;
  // The texts are read before the slot is touched, so a bad one leaves the area unchanged. An
  // empty mark address is accepted and keeps the stored one.
  if (!ReadAreaFields(*this, &f) || (!Edit11->Text().empty() && !Hex(Edit11, &mark))) return;
  tarn::TD_IconOperat& a = Slots[size_t(i)];
  PutAreaFields(&a, f);
  // Without names the area stands by its icon numbers: ResolveSliderResources leaves the position
  // of an empty name alone.
  a.AreaDisplayName.clear();
  a.AreaPressName.clear();
  a.AreaToggle = CheckBox2->Checked() ? 1 : 0;
  if (!Edit11->Text().empty()) a.AreaMarkAddr = uint16_t(mark);
}

void TBasisSet::Button13Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  if (i < 0 || i >= AreaCount()) return;
  // Erasing moves the later areas up in step with the list rows, and the fresh one at the end
  // restores the size to kSlots. Deleting row 0 of three puts the old Slots[1] into Slots[0].
  Slots.erase(Slots.begin() + i);
  Slots.push_back(FreshArea());
  ListBox1->Items()->Delete(i);
}

void TBasisSet::Edit11Change(TObject*) {
  std::string text = Edit11->Text();
  // The position counts from 1 and 0 means that the text is fine, so index bad - 1 is the
  // character to drop.
  if (const int bad = FirstNonHexChar(text)) {
    text.erase(size_t(bad - 1), 1);
    Edit11->SetText(text);
  }
}

// ---- Drawing an area on the icon's picture

void TBasisSet::WriteRectEdits() {
  const band::Rect r = band::Of(Shape1);
  const int left = r.left - Image1->Left(), top = r.top - Image1->Top();
  Edit6->SetText(std::to_string(left));
  Edit7->SetText(std::to_string(top));
  Edit8->SetText(std::to_string(left + r.width));
  Edit9->SetText(std::to_string(top + r.height));
}

void TBasisSet::ClampShape() {
  band::Put(Shape1, band::Clamp(band::Of(Shape1), Image1->Left(), Image1->Top(), Image1->Width(), Image1->Height()));
}

// Starts a new rectangle of size zero at the pressed point. Another button than the left one just
// removes the old rectangle.
void TBasisSet::Image1MouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  pressX_ = x;
  pressY_ = y;
  Shape1->Hide();
  band::HideHandles(handles_);
  if (button != mbLeft) return;
  band::Put(Shape1, {Image1->Left() + x, Image1->Top() + y, 0, 0});
  Shape1->Show();
  Shape1->BringToFront();
  dragging_ = true;
}

void TBasisSet::Image1MouseMove(TObject*, TShiftState, int x, int y) {
  if (!dragging_) return;
  const int ox = Image1->Left(), oy = Image1->Top();
  // The mouse positions are relative to the image but the shape lies in the scroll box, so the
  // image's origin is added to both corners.
  const band::Rect r = band::Span(band::Of(Shape1), ox + pressX_, oy + pressY_, ox + x, oy + y);
  band::Put(Shape1, r);
  if (r.left != 0 && r.top != 0 && r.width != 0 && r.height != 0) ClampShape();
}

// The edits are filled when the button is released, not during the drag. A release without a drag
// leaves them alone.
void TBasisSet::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!dragging_) return;
  WriteRectEdits();
  band::ShowHandles(handles_, Shape1);
  dragging_ = false;
}

// Here the press point is relative to the shape, unlike in Image1MouseDown. The shape follows the
// mouse, so x - pressX_ in the move handler is the step still to be made, not the way since the
// press.
void TBasisSet::Shape1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  pressX_ = x;
  pressY_ = y;
  band::ShowHandles(handles_, Shape1);
  dragging_ = true;
}

void TBasisSet::Shape1MouseMove(TObject*, TShiftState, int x, int y) {
  if (!dragging_) return;
  // Hidden during the move; Shape1MouseUp shows them again at the new place.
  band::HideHandles(handles_);
  band::Put(Shape1, band::Move(band::Of(Shape1), x - pressX_, y - pressY_, Image1->Left(), Image1->Top(),
                               Image1->Width(), Image1->Height()));
}

void TBasisSet::Shape1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  dragging_ = false;
  band::ShowHandles(handles_, Shape1);
  WriteRectEdits();
}

// Keeps the grip point inside the handle, from which HandleMouseMove measures the change.
void TBasisSet::tlhandleMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft) return;
  handleX_ = x;
  handleY_ = y;
}

void TBasisSet::HandleMouseMove(band::Handle h, TShiftState shift, int x, int y) {
  if (!(shift & ssLeft)) return;
  band::Rect r = band::Of(Shape1);
  if (!band::Resize(&r, h, x - handleX_, y - handleY_)) return;
  band::Put(Shape1, r);
  // Limits the rectangle to the image before the handles are placed and the edits filled, so both
  // show the final values.
  ClampShape();
  band::ShowHandles(handles_, Shape1);
  WriteRectEdits();
}

void TBasisSet::Button16Click(TObject*) {
  const tarn::TD_IconProp* icon = Icon();
  if (!AreaDraw || !icon) return;
  const tarn::TD_MultiIconSlider* s = Slider();
  SetAreaDrawPicture(AreaDraw, ResourceFolder() + icon->DisplayName);
  AreaDraw->Image1->Picture()->Clear();
  if (!icon->DisplayName.empty()) AreaDraw->Image1->Picture()->LoadFromFile(ResourceFolder() + icon->DisplayName);
  // Unstretched and at the icon's size, so the coordinates that come back are pixels of the icon.
  AreaDraw->Image1->SetStretch(false);
  AreaDraw->Image1->SetBounds(3, 3, std::max<int>(s->head.iconWidth, 1), std::max<int>(s->head.iconHeight, 1));
  // A rectangle on the icon's picture as it is; the keyboard overlay plays no part here.
  AreaDraw->Mode = 0;
  AreaDraw->CallerSized = 2;
  AreaDraw->ShowModal();
  // AreaDraw is a shared dialog, so this is set back before the test for acceptance and applies
  // after a cancel as well.
  AreaDraw->Image1->SetStretch(true);
  if (!AreaDraw->Accepted) return;
  Edit6->SetText(std::to_string(AreaDraw->ResultX1));
  Edit7->SetText(std::to_string(AreaDraw->ResultY1));
  Edit8->SetText(std::to_string(AreaDraw->ResultX2));
  Edit9->SetText(std::to_string(AreaDraw->ResultY2));
}

// ---- Store

void TBasisSet::Button1Click(TObject*) {
  tarn::TD_IconProp* icon = Icon();
  // With no icon to write to, the dialog closes with OK and stores nothing.
  if (!icon) {
    SetModalResult(mrOk);
    Close();
    return;
  }
  // Every field first: a text that is not a number stores nothing.
  int target = 0, key = 0, press = -1, display = -1;
  if (!Decimal(Edit20, &target) || !Hex(Edit3, &key)) return;
  const bool areaMode = CheckBox1->Checked();
  // The areas are stored from Slots, so these values are dropped; the call serves to stop on a
  // text that is not a number.
  AreaFields unused;
  if (areaMode && !ReadAreaFields(*this, &unused)) return;
  const bool fileMode = FileMode();
  if (!fileMode && (!Decimal(Edit19, &press) || !Decimal(Edit2, &display))) return;

  // Work goes on in copies, so that a failure with the second picture leaves both of the icon's
  // names as they were.
  std::string pressName = icon->PressName, displayName = icon->DisplayName;
  if (fileMode) {
    const std::string folder = ResourceFolder();
    struct Picture {
      TEdit* edit;
      const std::string* path;
      std::string* name;
    };
    // The display picture first, then the press picture; a name is always the file really written.
    for (const Picture& p : {Picture{Edit2, &DisplayPath, &displayName}, Picture{Edit19, &PressPath, &pressName}}) {
      // An empty edit keeps the stored name, whereas "-1" or a missing path clears it.
      if (p.edit->Text().empty()) continue;
      if (p.path->empty() || p.edit->Text() == "-1") {
        p.name->clear();
        continue;
      }
      // The name follows from the full path, not from the edit, so a bitmap is checked and stored
      // under its .jpg name.
      const std::string name = SliderPictureName(*p.path);
      // The icon's own file in the resource folder, stored again without a new pick.
      if (*p.path == folder + *p.name && name == *p.name) continue;
      // The emulator's folder prefix takes 25 bytes, so 25 + 102 + 1 for the terminator just fill
      // its 128. The length is counted in bytes, and a Chinese character takes three in UTF-8.
      if (!plat::IsPlainName(name) || name.size() > kNameLimit) {
        Tell("图片文件名“" + name + "”不能使用（最多 102 个字节）。",
             "The picture file name \"" + name + "\" cannot be used (at most 102 bytes).");
        // Returns without a modal result, so the dialog stays open and the user can pick another
        // picture.
        return;
      }
      std::string error;
      if (!StoreSliderPicture(*p.path, folder, &error)) {
        Tell("图片无法保存到资源文件夹：\n" + error, "The picture could not be stored in the resource folder:\n" + error);
        return;
      }
      *p.name = name;
    }
  }

  // All read and written: the icon takes the dialog's values.
  if (areaMode) {
    icon->AreaMode = 1;
    // Copies the used slots only: with three list rows the icon gets three areas, and the fresh
    // ones behind them stay out.
    icon->Areas.assign(Slots.begin(), Slots.begin() + AreaCount());
    icon->AreaCount = int16_t(icon->Areas.size());
    ListBox1->Clear();
  } else {
    icon->AreaMode = 0;
    icon->AreaCount = 0;
    icon->Areas.clear();
  }
  icon->TargetPage = int16_t(target);
  // The page's name is stored with its number, and is empty for a negative page.
  icon->TargetPagePath = target >= 0 && EditorHost() ? EditorHost()->PageNameOf(target) : std::string();
  icon->KeyValue = uint16_t(key);
  std::vector<std::string> cells;
  if (fileMode) {
    icon->PressName = pressName;
    icon->DisplayName = displayName;
    // In file mode the names decide. ResolveSliderResources later replaces the press index of a
    // named picture with its place in the resource list.
    icon->IconIndex = icon->PressIndex = icon->DisplayIcon = -1;
    cells = {"X", pressName.empty() ? "-1" : pressName, displayName.empty() ? "-1" : displayName};
  } else {
    icon->IconIndex = icon->PressIndex = int16_t(press);
    icon->DisplayIcon = int16_t(display);
    cells = {std::to_string(icon->IconIndex), std::to_string(icon->PressIndex), std::to_string(icon->DisplayIcon)};
  }
  cells.push_back(std::to_string(icon->TargetPage));
  cells.push_back(Hex4(icon->KeyValue));
  // The five cells go into columns 1 to 5, leaving column 0 alone. Row fits directly, as it counts
  // from 1 in the grid as well.
  if (Grid)
    for (int c = 0; c < 5; ++c) Grid->SetCells(c + 1, Row, cells[size_t(c)]);
  // Cleared so that no picked path is left over for the next icon.
  PressPath.clear();
  DisplayPath.clear();
  SetModalResult(mrOk);
  Close();
}
