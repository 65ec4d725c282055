// The new-project dialog: screen size, project folder and protocol of a new project.
#pragma once
#include <string>
#include <cstdint>

#include "platform/vcl/Vcl.h"

class TNewProj : public TForm {
 public:
  explicit TNewProj(TComponent* owner);

  void FormShow(TObject* sender);
  void Button1Click(TObject* sender);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void RadioButton3Click(TObject* sender);
  void RadioButton4Click(TObject* sender);
  void RadioButton5Click(TObject* sender);
  void RadioButton6Click(TObject* sender);
  void Edit4Change(TObject* sender);
  bool MayReplaceProjectIn(const std::string& folder);

  uint8_t AcceptedFlag = 0;
  int ProtocolChoice = -1;  // 0 standard, 1 Modbus, 2 BACnet, 3 Modbus slave

  TGroupBox* GroupBox1;
  TRadioButton *RadioButton1, *RadioButton2;
  TComboBox* ComboBox1;
  TLabel *Label1, *Label2;
  TEdit *Edit2, *Edit3;
  TGroupBox* GroupBox2;
  TEdit* Edit1;
  TButton* Button1;
  TLabel *Label3, *Label4;
  TGroupBox* GroupBox3;
  TRadioButton *RadioButton3, *RadioButton4, *RadioButton6, *RadioButton5;
  TEdit* Edit4;
  TButton *Button2, *Button3;
};

struct TResolution {
  const char* item;
  int16_t width, height;
};
// The standard screen sizes; the row is the project's resolution index.
extern const TResolution kResolutions[10];

extern TNewProj* NewProj;
