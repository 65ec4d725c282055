// The page-properties sheet (swipe paging of the current page) and the key-code and voice-id
// fields of the area group.
#include "editor/help/ImageSelect.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"

void TMainForm::BuildPagePropSheet() {
  GroupBox124 = new TGroupBox(PageProp, "GroupBox124");
  GroupBox124->SetCaption("划动切页");
  GroupBox124->SetBounds(4, 4, 284, 260);
  CheckBox259 = new TCheckBox(GroupBox124, "CheckBox259");
  CheckBox259->SetCaption("使用滑动页面特效");
  CheckBox259->SetBounds(10, 20, 200, 20);
  CheckBox259->OnClick = [this](TObject* s) { CheckBox259Click(s); };
  struct Row {
    TLabel** label;
    TEdit** edit;
    TImage** image;
    TButton** button;
    const char* labelName;
    const char* caption;
    const char* editName;
    const char* imageName;
    const char* buttonName;
  };
  const Row rows[] = {
      {&Label817, &Edit626, &Image41, &Button161, "Label817", "向左划切换到：", "Edit626", "Image41",
       "Button161"},
      {&Label818, &Edit627, &Image42, &Button162, "Label818", "向右划切换到：", "Edit627", "Image42",
       "Button162"},
  };
  for (int i = 0; i < 2; ++i) {
    const Row& r = rows[i];
    const int y = 50 + i * 105;
    *r.label = new TLabel(GroupBox124, r.labelName);
    (*r.label)->SetCaption(r.caption);
    (*r.label)->SetLeft(10);
    (*r.label)->SetTop(y + 4);
    *r.edit = new TEdit(GroupBox124, r.editName);
    (*r.edit)->SetBounds(110, y, 60, 22);
    (*r.edit)->SetReadOnly(true);
    (*r.edit)->SetText("-1");
    *r.button = new TButton(GroupBox124, r.buttonName);
    (*r.button)->SetCaption("指定");
    (*r.button)->SetBounds(180, y, 60, 24);
    (*r.button)->SetEnabled(false);
    *r.image = new TImage(GroupBox124, r.imageName);
    (*r.image)->SetBounds(10, y + 28, 120, 70);
    (*r.image)->SetStretch(true);
  }
  Button161->OnClick = [this](TObject* s) { Button161Click(s); };
  Button162->OnClick = [this](TObject* s) { Button162Click(s); };
}

void TMainForm::BuildAreaKeyFields() {
  GroupBox1->SetHeight(136);
  pageControl->SetTop(GroupBox1->Top() + GroupBox1->Height() + 6);
  CheckBox139 = new TCheckBox(GroupBox1, "CheckBox139");
  CheckBox139->SetCaption("键控");
  CheckBox139->SetBounds(8, 78, 60, 20);
  Label453 = new TLabel(GroupBox1, "Label453");
  Label453->SetCaption("键值(0x)");
  Label453->SetLeft(80);
  Label453->SetTop(80);
  Edit260 = new TEdit(GroupBox1, "Edit260");
  Edit260->SetBounds(150, 76, 40, 22);
  Edit260->SetMaxLength(2);
  CheckBox140 = new TCheckBox(GroupBox1, "CheckBox140");
  CheckBox140->SetCaption("语音 ID");
  CheckBox140->SetBounds(8, 106, 70, 20);
  Edit261 = new TEdit(GroupBox1, "Edit261");
  Edit261->SetBounds(80, 104, 40, 22);
  Edit261->SetMaxLength(2);
  Label464 = new TLabel(GroupBox1, "Label464");
  Label464->SetCaption("段数");
  Label464->SetLeft(130);
  Label464->SetTop(108);
  Edit273 = new TEdit(GroupBox1, "Edit273");
  Edit273->SetBounds(170, 104, 30, 22);
  Edit273->SetMaxLength(1);
  CheckBox139->OnClick = [this](TObject* s) { CheckBox139Click(s); };
  CheckBox140->OnClick = [this](TObject* s) { CheckBox140Click(s); };
  Edit260->OnChange = [this](TObject* s) { Edit260Change(s); };
  Edit261->OnChange = [this](TObject* s) { Edit261Change(s); };
  Edit273->OnChange = [this](TObject* s) { Edit273Change(s); };
}

void TMainForm::LoadPagePictureInto(TImage* image, int page) {
  if (page < 0 || !IsPageIndexValid(static_cast<unsigned>(page))) {
    image->Picture()->Clear();
    return;
  }
  const std::string path = GetPagePicturePath(page);
  if (!image->Picture()->LoadFromFile(path)) {
    image->Picture()->Clear();
    ShowUnreadablePicture(path);
  }
}

void TMainForm::ShowPageProperty() {
  if (CurrentPageIndex < 0 || !IsPageIndexValid(static_cast<unsigned>(CurrentPageIndex))) return;
  CMyPageManage* page = PageVector[static_cast<size_t>(CurrentPageIndex)];
  if (page->SwipeEnabled == 0) {
    CheckBox259->SetChecked(false);
    Edit626->SetText("-1");
    Edit627->SetText("-1");
    Image41->Picture()->Clear();
    Image42->Picture()->Clear();
    return;
  }
  CheckBox259->SetChecked(true);
  Edit626->SetText(std::to_string(page->SwipeLeftPage));
  Edit627->SetText(std::to_string(page->SwipeRightPage));
  LoadPagePictureInto(Image41, page->SwipeLeftPage);
  LoadPagePictureInto(Image42, page->SwipeRightPage);
}

void TMainForm::CheckBox259Click(TObject*) {
  // Without a current page there is nothing to store.
  if (CurrentPageIndex < 0 || !IsPageIndexValid(static_cast<unsigned>(CurrentPageIndex))) return;
  const bool on = CheckBox259->Checked();
  PageVector[static_cast<size_t>(CurrentPageIndex)]->SwipeEnabled = on ? 1 : 0;
  Button161->SetEnabled(on);
  Button162->SetEnabled(on);
}

void TMainForm::SwipePagePick(TEdit* edit, int16_t* page, TImage* image) {
  ImageSelect->Selected = 0;
  ImageSelect->ShowModal();
  if (ImageSelect->Selected) {
    *page = static_cast<int16_t>(ImageSelect->PageIndex);
  } else {
    *page = -1;
  }
  edit->SetText(std::to_string(*page));
  // A cancelled pick leaves no page and so no picture.
  LoadPagePictureInto(image, *page);
}

void TMainForm::Button161Click(TObject*) {
  if (CurrentPageIndex < 0 || !IsPageIndexValid(static_cast<unsigned>(CurrentPageIndex))) return;
  SwipePagePick(Edit626, &PageVector[static_cast<size_t>(CurrentPageIndex)]->SwipeLeftPage, Image41);
}

void TMainForm::Button162Click(TObject*) {
  if (CurrentPageIndex < 0 || !IsPageIndexValid(static_cast<unsigned>(CurrentPageIndex))) return;
  SwipePagePick(Edit627, &PageVector[static_cast<size_t>(CurrentPageIndex)]->SwipeRightPage,
                Image42);
}

void TMainForm::CheckBox139Click(TObject*) {
  if (TSheetShowGuard::Active()) return;  // a show fills these boxes; it changes nothing
  TMyImage* c = SelectedControl;
  if (!c) return;
  c->KeyControl = CheckBox139->Checked() && c->TouchRecord ? 1 : 0;
}

void TMainForm::CheckBox140Click(TObject*) {
  if (TSheetShowGuard::Active()) return;  // a show fills these boxes; it changes nothing
  TMyImage* c = SelectedControl;
  if (!c) return;
  if (CheckBox140->Checked() && c->TouchRecord) {
    // Key and voice triggering exclude each other; the key box keeps its tick.
    c->VoiceControl = 1;
    c->KeyControl = 0;
  } else {
    c->VoiceControl = 0;
    c->VoiceId = 0;
    c->VoiceSegments = 0;
  }
}

namespace {

// The shared rule of the key and voice edits: a last character that is not a hex digit is
// removed, which runs the handler again on the shortened text, so the value is that of the text
// shown ("1G" shows and stores 1); an empty text stores 0. A text that does not parse keeps the
// value and reports the error.
template <class Store>
void HexFieldChanged(TEdit* edit, Store store) {
  const std::string text = edit->Text();
  if (LastCharIsHexDigit(text)) {
    unsigned v = 0;
    if (ParseHexText(text, &v)) store(v);
    else MessageBox("'0x" + text + "' is not a valid integer value.", "Error", mbOK);
    return;
  }
  if (text.size() > 1) {
    edit->SetText(text.substr(0, text.size() - 1));
    return;
  }
  if (!text.empty()) edit->SetText(std::string());
  store(0u);
}

}  // namespace

void TMainForm::Edit260Change(TObject*) {
  if (TSheetShowGuard::Active()) return;  // a show fills these boxes; it changes nothing
  TMyImage* c = SelectedControl;
  if (Edit260->Text().empty() || !c || !c->TouchRecord || c->KeyControl != 1) return;
  HexFieldChanged(Edit260, [c](unsigned v) { c->KeyCode = static_cast<int>(v); });
}

void TMainForm::Edit261Change(TObject*) {
  if (TSheetShowGuard::Active()) return;  // a show fills these boxes; it changes nothing
  TMyImage* c = SelectedControl;
  if (!c || !c->TouchRecord || c->VoiceControl != 1) return;
  HexFieldChanged(Edit261, [c](unsigned v) { c->VoiceId = static_cast<uint8_t>(v); });
}

void TMainForm::Edit273Change(TObject*) {
  if (TSheetShowGuard::Active()) return;  // a show fills these boxes; it changes nothing
  TMyImage* c = SelectedControl;
  if (!c || !c->TouchRecord || c->VoiceControl != 1) return;
  HexFieldChanged(Edit273, [c](unsigned v) { c->VoiceSegments = static_cast<uint8_t>(v); });
}
