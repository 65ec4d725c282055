// The protocol dialog: the host protocol of the open project and the station of a Modbus slave.
#pragma once
#include "platform/vcl/Vcl.h"

class TProtocolSW : public TForm {
 public:
  explicit TProtocolSW(TComponent* owner);

  TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  TEdit* Edit4;  // station, digits only
  TButton* Button1;
  // Protocol the radio buttons last chose: 0 ordinary, 1 Modbus master, 3 Modbus slave, 2 BACnet.
  int ChosenProtocol = 0;

  void FormShow(TObject* sender);
  void RadioButton1Click(TObject* sender);
  void RadioButton2Click(TObject* sender);
  void RadioButton3Click(TObject* sender);
  void RadioButton4Click(TObject* sender);
  void Button1Click(TObject* sender);
};

extern TProtocolSW* ProtocolSW;
