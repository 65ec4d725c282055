/*
 * Builds the about box in code and fills its texts from one of two tables. The constructor creates
 * the controls and applies the Chinese table; each showing then picks the table again by the
 * language flag, so a language change needs no new window.
 */
#include "editor/dialogs/AboutBox.h"

#include "editor/context/MainState.h"

TAboutBox* AboutBox = nullptr;

namespace {

// Both tables below are filled by position, so a new or moved field has to change in both.
struct AboutTexts {
  const char* caption;
  const char* productHeading;
  const char* product;
  const char* versionHeading;
  const char* years;
  const char* commentsHeading;
  const char* rights;
};

const AboutTexts kChinese = {
    "关于", "产品名", "Tarnus 编辑器", "版本", "版权所有 (C) 2026", "说明：",
    "本软件用于设计和仿真串口屏工程，按现状提供，不附带任何担保。",
};
const AboutTexts kEnglish = {
    "about", "Product Name", "TarnusEditor", "Version", "Copyright (C) 2026", "Explain：",
    "This software designs and emulates serial-port panel projects. It is provided as is, "
    "without warranty of any kind.",
};

// The logo: a panel face with a touch mark.
void DrawLogo(TImage* image) {
  TCanvas* c = image->Canvas();
  c->Brush.Color = RGBColor(24, 64, 120);
  c->FillRect(0, 0, image->Width(), image->Height());
  c->Pen.Color = clWhite;
  c->Pen.Width = 2;
  c->Brush.Color = RGBColor(40, 140, 200);
  // Positions count from the image's edges: at 137 by 68 the face spans 10,8 to 127,60 and the
  // mark 97,34 to 115,52. Later shapes cover earlier ones, so the order matters.
  c->Rectangle(10, 8, image->Width() - 10, image->Height() - 8);
  c->Brush.Color = clYellow;
  c->Pen.Color = clYellow;
  c->Ellipse(image->Width() - 40, image->Height() - 34, image->Width() - 22, image->Height() - 16);
  // With a clear brush the text is drawn without a filled box behind it.
  c->Brush.Style = bsClear;
  c->Font.SetColor(clWhite);
  c->Font.SetSize(14);
  c->Font.SetStyle(fsBold);
  c->TextOut(20, 18, "Tarnus");
}

// Label2 is left out because the version number is the same in both languages.
void Apply(TAboutBox* box, const AboutTexts& t) {
  box->SetCaption(t.caption);
  box->ProductName->SetCaption(t.productHeading);
  box->Label1->SetCaption(t.product);
  box->Version->SetCaption(t.versionHeading);
  box->Copyright->SetCaption(t.years);
  box->Comments->SetCaption(t.commentsHeading);
  box->Label3->SetCaption(t.rights);
}

}  // namespace

TAboutBox::TAboutBox(TComponent* owner) : TForm(owner, "AboutBox") {
  SetClientWidth(359);
  SetClientHeight(273);
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  Font()->SetName("MS Sans Serif");
  Font()->SetSize(8);

  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetBounds(7, 7, 346, 226);
  Panel1->SetBevelOuter(bvLowered);

  ProgramIcon = new TImage(Panel1, "ProgramIcon");
  // The size has to be set before DrawLogo, which reads the image's width and height.
  ProgramIcon->SetBounds(8, 8, 137, 68);
  ProgramIcon->SetStretch(true);
  DrawLogo(ProgramIcon);

  auto label = [this](const char* name, int x, int y) {
    auto* l = new TLabel(Panel1, name);
    l->SetLeft(x);
    l->SetTop(y);
    return l;
  };
  ProductName = label("ProductName", 149, 8);
  Label1 = label("Label1", 173, 30);
  Version = label("Version", 149, 48);
  Label2 = label("Label2", 173, 66);
  Label2->SetCaption("V 9. 1. 2");
  Copyright = label("Copyright", 8, 80);
  Comments = label("Comments", 8, 128);
  Label3 = label("Label3", 8, 150);
  // Automatic sizing goes off first, so the label keeps the fixed box set below and the long
  // statement wraps inside it.
  Label3->SetAutoSize(false);
  Label3->SetWordWrap(true);
  Label3->SetBounds(8, 150, 289, 51);

  OKButton = new TButton(this, "OKButton");
  OKButton->SetCaption("OK");
  OKButton->SetBounds(291, 237, 65, 33);
  OKButton->SetDefault(true);
  // Ends a modal showing with mrOk; the click handler closes the window as well.
  OKButton->SetModalResult(mrOk);
  OKButton->OnClick = [this](TObject* s) { OKButtonClick(s); };

  Apply(this, kChinese);
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TAboutBox::FormShow(TObject*) {
  switch (MainState().languageFlag) {
    case 0: Apply(this, kChinese); break;
    case 1: Apply(this, kEnglish); break;
    // Other flag values keep the texts applied last, so a box shown in English stays English.
    default: break;
  }
}

void TAboutBox::OKButtonClick(TObject*) { Close(); }
