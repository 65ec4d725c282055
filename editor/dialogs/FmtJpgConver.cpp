/*
 * Builds a small dialog that writes the picture format and the protocol straight into the open
 * project's root record. The constructor lays out the controls with their Chinese texts, and each
 * showing replaces those texts according to the editor's language flag. The choices are read from
 * the controls only when the button is clicked, so the record stays untouched until then.
 */
#include "editor/dialogs/FmtJpgConver.h"

#include "editor/project/EditorHost.h"

TFmtJpgConver* FmtJpgConver = nullptr;

TFmtJpgConver::TFmtJpgConver(TComponent* owner) : TForm(owner, "FmtJpgConver") {
  SetCaption("格式转换");
  SetClientWidth(360);
  SetClientHeight(250);
  SetBorderStyle(bsDialog);
  RadioButton1 = new TRadioButton(this, "RadioButton1");
  RadioButton2 = new TRadioButton(this, "RadioButton2");
  RadioButton3 = new TRadioButton(this, "RadioButton3");
  RadioButton1->SetBounds(20, 14, 200, 20);
  RadioButton2->SetBounds(20, 38, 200, 20);
  RadioButton3->SetBounds(20, 62, 200, 20);
  RadioGroup1 = new TRadioGroup(this, "RadioGroup1");
  RadioGroup1->SetBounds(20, 90, 320, 70);
  Memo1 = new TMemo(this, "Memo1");
  Memo1->SetBounds(20, 166, 320, 44);
  Memo1->SetReadOnly(true);
  Memo1->SetWordWrap(true);
  Button1 = new TButton(this, "Button1");
  Button1->SetBounds(140, 216, 80, 28);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  // The Chinese texts are the designed ones.
  RadioButton1->SetCaption("转为JPG格式");
  RadioButton2->SetCaption("转为BMP格式");
  RadioButton3->SetCaption("转为BMP565格式");
  RadioGroup1->SetCaption("协议转换");
  RadioGroup1->SetItemsText("标准协议\n ModBus协议");
  Button1->SetCaption("确定");
  Memo1->SetText("        此功能仅为转换旧版BMP格式项目工程为\n新版支持JPG格式项目工程。");
}

void TFmtJpgConver::FormShow(TObject*) {
  // Without an editor host the language counts as 0, Chinese.
  const int language = EditorHost() ? EditorHost()->LanguageFlag() : 0;
  // Any other flag leaves the texts the controls already have.
  if (language != 0 && language != 1) return;
  const bool en = language == 1;
  SetCaption(en ? "format conversion" : "格式转换");
  RadioButton1->SetCaption(en ? "Convert to JPG format" : "转为JPG格式");
  RadioButton2->SetCaption(en ? "Convert to BMP format" : "转为BMP格式");
  RadioButton3->SetCaption(en ? "Convert to BMP565 format" : "转为BMP565格式");
  RadioGroup1->SetCaption(en ? "protocol conversion" : "协议转换");
  // Item texts follow the language; the chosen item stays.
  const char* items[2][2] = {{"标准协议", " ModBus协议"}, {"Standard protocol", " ModBus protocol"}};
  // The language picks the row (false is row 0, Chinese) and i the column; the limit of 2 keeps i
  // inside the table even if the group holds more items.
  for (int i = 0; i < RadioGroup1->ItemCount() && i < 2; ++i)
    RadioGroup1->Button(i)->SetCaption(items[en][i]);
  Button1->SetCaption(en ? "Determine" : "确定");
  Memo1->SetText(en ? " This function only converts the old BMP format project to \n the new JPG "
                      "format project."
                    : "        此功能仅为转换旧版BMP格式项目工程为\n新版支持JPG格式项目工程。");
}

void TFmtJpgConver::Button1Click(TObject*) {
  if (ProjectRootRecord) {
    tarn::ProjectRootRecord& root = ProjectRootRecord->record;
    // The stored codes do not follow the button order: JPG is 1, BMP 0 and BMP565 2. With none of
    // the three checked the format stays as it is.
    if (RadioButton1->Checked()) root.imageFormat = 1;
    else if (RadioButton2->Checked()) root.imageFormat = 0;
    else if (RadioButton3->Checked()) root.imageFormat = 2;
    // Without a chosen item the protocol stays as it is.
    const int item = RadioGroup1->ItemIndex();
    // The item index doubles as the protocol code, so item 1, Modbus, is stored as 1.
    if (item >= 0) root.protocol = item >= 1 && item <= 3 ? static_cast<uint32_t>(item) : 0;
  }
  Close();
}
