/*
 * Changes the host protocol of the open project. Showing the dialog checks the button that matches
 * the stored protocol, the radio handlers note the choice in ChosenProtocol, and Button1Click
 * writes protocol and station to the root record. Closing the dialog any other way leaves both
 * values in the record as they were.
 */
#include "editor/dialogs/ProtocolSW.h"

#include "editor/dialogs/ProtocolSWTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"

TProtocolSW* ProtocolSW = nullptr;

TProtocolSW::TProtocolSW(TComponent* owner) : TForm(owner, "ProtocolSW") {
  SetCaption("协议转换");
  SetClientWidth(300);
  SetClientHeight(190);
  SetBorderStyle(bsDialog);
  const char* captions[4] = {"普通协议", "ModBus主站协议", "ModBus从站", "BacNet协议"};
  // Pointers to the members let one loop create and store all four buttons. Button i lies at 16 +
  // 30 * i, so the third, the Modbus slave, is at 76, level with Edit4.
  TRadioButton** buttons[4] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4};
  for (int i = 0; i < 4; ++i) {
    *buttons[i] = new TRadioButton(this, "RadioButton" + std::to_string(i + 1));
    (*buttons[i])->SetCaption(captions[i]);
    (*buttons[i])->SetBounds(20, 16 + i * 30, 150, 20);
  }
  Edit4 = new TEdit(this, "Edit4");
  Edit4->SetBounds(180, 76, 60, 22);
  Edit4->SetMaxLength(3);
  Edit4->SetText("0");
  Edit4->Hide();
  // Digits only: anything else typed is taken out again.
  Edit4->OnChange = [this](TObject*) {
    const std::string t = Edit4->Text();
    // The position is used as counted from 1, with 0 for none: for "1a2" it is 2, and joining the
    // text before and after it gives "12".
    if (const int bad = FirstNonDigitChar(t)) Edit4->SetText(t.substr(0, bad - 1) + t.substr(bad));
  };
  Button1 = new TButton(this, "Button1");
  Button1->SetCaption("确定");
  Button1->SetBounds(110, 150, 80, 28);
  RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
  RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
  RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
  RadioButton4->OnClick = [this](TObject* s) { RadioButton4Click(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TProtocolSW::FormShow(TObject*) {
  ApplyProtocolSWTexts(this);
  if (!ProjectRootRecord) return;
  const tarn::ProjectRootRecord& root = ProjectRootRecord->record;
  // Codes and button numbers differ: 3 belongs to RadioButton3 and 2 to RadioButton4. An unknown
  // code leaves the buttons as they are.
  switch (root.protocol) {
    case 0:
      RadioButton1->SetChecked(true);
      Edit4->Hide();
      break;
    case 1:
      RadioButton2->SetChecked(true);
      Edit4->Hide();
      break;
    case 3:
      RadioButton3->SetChecked(true);
      Edit4->SetText(std::to_string(root.modbusSlaveStation));
      Edit4->Show();
      break;
    case 2:
      RadioButton4->SetChecked(true);
      // Loaded although the edit stays hidden, because Button1Click reads Edit4 whatever the
      // protocol is.
      Edit4->SetText(std::to_string(root.modbusSlaveStation));
      if (EditorHost()) EditorHost()->CreateExcelAutomationObject();
      Edit4->Hide();
      break;
    default: break;
  }
}

void TProtocolSW::RadioButton1Click(TObject*) {
  // Only a checked button may set ChosenProtocol; the other handlers test the same.
  if (!RadioButton1->Checked()) return;
  ChosenProtocol = 0;
  Edit4->Hide();
}

void TProtocolSW::RadioButton2Click(TObject*) {
  if (!RadioButton2->Checked()) return;
  ChosenProtocol = 1;
  Edit4->Hide();
}

void TProtocolSW::RadioButton3Click(TObject*) {
  if (!RadioButton3->Checked()) return;
  ChosenProtocol = 3;
  Edit4->Show();
}

void TProtocolSW::RadioButton4Click(TObject*) {
  if (!RadioButton4->Checked()) return;
  ChosenProtocol = 2;
  Edit4->Hide();
}

void TProtocolSW::Button1Click(TObject*) {
  if (!ProjectRootRecord) return;
  tarn::ProjectRootRecord& root = ProjectRootRecord->record;
  root.protocol = static_cast<uint32_t>(ChosenProtocol);
  int station = 0;
  // Empty text and text that cannot be parsed both give station 0.
  if (!Edit4->Text().empty() && !ParseDecimalText(Edit4->Text(), &station)) station = 0;
  root.modbusSlaveStation = static_cast<int16_t>(station & 0xFFFF);
  Close();
}
