/*
 * Lets the user pick a page from a scrolling grid of page pictures. Each showing discards the old
 * thumbnails and builds new ones from the host's pages. ThumbnailList holds picture and label in
 * turn, and the click handler turns a list position back into a page index. The choice is left in
 * PageIndex, PageName and Selected for the caller to read after the form closes.
 */
#include "editor/help/ImageSelect.h"

#include "editor/project/EditorHost.h"
#include "platform/fs/Fs.h"

TImageSelect* ImageSelect = nullptr;

namespace {
// A label starts 92 below its picture's top and is 17 high, so it ends at 109 and leaves 15 before
// the next row at 124.
constexpr int kThumbWidth = 121, kThumbHeight = 86, kMargin = 11, kGapX = 12, kRowStep = 124,
              kLabelOffset = 92;
}

TImageSelect::TImageSelect(TComponent* owner) : TForm(owner, "ImageSelect") {
  SetCaption("页面选择");
  SetClientWidth(697);
  SetClientHeight(497);
  SetPosition(poScreenCenter);
  ScrollBox1 = new TScrollBox(this, "ScrollBox1");
  ScrollBox1->SetBounds(8, 8, 681, 440);
  ScrollBox1->SetColor(clWhite);
  Button1 = new TButton(this, "Button1");
  Button1->SetCaption("选择");
  Button1->SetBounds(488, 458, 90, 28);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2 = new TButton(this, "Button2");
  Button2->SetCaption("取消");
  Button2->SetBounds(596, 458, 90, 28);
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

// Frees only the list nodes; the controls were created with ScrollBox1 as owner.
TImageSelect::~TImageSelect() { ListFreeNodes(&ThumbnailList); }

void TImageSelect::ClearThumbnails() {
  // The controls must be deleted before the nodes, which hold the only pointers used to reach them
  // here.
  for (int i = ListCount(ThumbnailList) - 1; i >= 0; --i)
    delete static_cast<TControl*>(ListGet(ThumbnailList, i));
  ListFreeNodes(&ThumbnailList);
}

void TImageSelect::FormShow(TObject*) {
  const int flag = EditorHost() ? EditorHost()->LanguageFlag() : 0;
  if (flag == 0) {
    Button1->SetCaption("选择");
    Button2->SetCaption("取消");
    SetCaption("页面选择");
  } else if (flag == 1) {
    Button1->SetCaption("select");
    Button2->SetCaption("cancel");
    SetCaption("Page selection");
  }
  ClearThumbnails();
  PageIndex = -1;
  Selected = 0;
  if (!EditorHost()) return;
  const int pages = static_cast<int>(EditorHost()->PageVector.size());
  const int names = EditorHost()->PageList()->Items()->Count();
  int x = kMargin, y = kMargin;
  for (int i = 0; i < pages; ++i) {
    auto* thumb = new TImage(ScrollBox1);
    thumb->SetBounds(x, y, kThumbWidth, kThumbHeight);
    thumb->SetStretch(true);
    thumb->OnClick = [this](TObject* s) { Image1Click(s); };
    // A picture that cannot be loaded leaves the thumbnail blank; its label still names it.
    thumb->Picture()->LoadFromFile(EditorHost()->GetPagePicturePath(i));
    auto* label = new TLabel(ScrollBox1);
    label->SetAutoSize(false);
    label->SetBounds(x, y + kLabelOffset, kThumbWidth, 17);
    label->SetTransparent(false);
    label->SetColor(clWhite);
    label->SetAlignment(taCenter);
    // The name list may be shorter than the page list; the extra pages get a blank label.
    label->SetCaption(i < names ? EditorHost()->PageList()->Items()->Strings(i) : std::string());
    // Picture first, then label: page i sits at 2 * i and its label at 2 * i + 1, which
    // Image1Click relies on.
    ListAppend(&ThumbnailList, thumb);
    ListAppend(&ThumbnailList, label);
    x += kThumbWidth + kGapX;
    // With a box 681 wide, pictures start at 11, 144, 277, 410 and 543; a sixth would end at 797,
    // so five fit in a row.
    if (x + kThumbWidth > ScrollBox1->Width()) {
      x = kMargin;
      y += kRowStep;
    }
  }
  ScrollBox1->UpdateRange();
}

void TImageSelect::Image1Click(TObject* sender) {
  const int count = ListCount(ThumbnailList);
  // Takes the highlight off the earlier choice before the new one is marked.
  if (PageIndex >= 0 && 2 * PageIndex + 1 < count)
    static_cast<TLabel*>(ListGet(ThumbnailList, 2 * PageIndex + 1))->SetColor(clWhite);
  const int a = ListIndexOf(ThumbnailList, sender);
  // Only an even position with a label after it is a picture. A click on the third picture finds
  // position 4, so it colours label 5 and chooses page 2.
  if (a < 0 || a % 2 != 0 || a + 1 >= count) return;
  static_cast<TLabel*>(ListGet(ThumbnailList, a + 1))->SetColor(kSkyBlue);
  PageName = EditorHost() ? plat::FileNameOf(EditorHost()->GetPagePicturePath(a / 2)) : std::string();
  PageIndex = a / 2;
  Selected = 1;
}

// Selected stays 0 if no picture was clicked, so the modal result alone does not prove a choice.
void TImageSelect::Button1Click(TObject*) { SetModalResult(mrOk); }

void TImageSelect::Button2Click(TObject*) {
  // PageIndex and PageName keep their last values, so Selected must be checked first.
  Selected = 0;
  SetModalResult(mrCancel);
}
