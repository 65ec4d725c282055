// The format dialog: the picture format of the open project's pages and, once more, its protocol.
#pragma once
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/Vcl.h"

class TFmtJpgConver : public TForm {
 public:
  explicit TFmtJpgConver(TComponent* owner);

  TRadioButton *RadioButton1, *RadioButton2, *RadioButton3;  // JPG, BMP, BMP565
  TRadioGroup* RadioGroup1;  // protocol: standard, Modbus
  TMemo* Memo1;
  TButton* Button1;

  void FormShow(TObject* sender);
  void Button1Click(TObject* sender);
};

extern TFmtJpgConver* FmtJpgConver;
