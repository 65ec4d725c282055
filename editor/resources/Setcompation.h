// The screen configuration dialog: the panel's system settings, written as CONFIG.txt into the
// project's settings folder and read back each time the dialog is shown.
#pragma once
#include <cstdint>
#include <string>

#include "platform/vcl/Vcl.h"

// The settings as CONFIG.txt carries them, one field per key.
struct ScreenConfigRecord {
  uint8_t r1 = 0;  // baud-rate index
  uint8_t r2 = 0;  // system flags
  uint8_t r3 = 0;  // first frame header byte
  uint8_t r5 = 0;  // custom baud rate, high byte
  uint8_t r9 = 0;  // custom baud rate, low byte
  uint8_t r6 = 0;  // brightness while shown
  uint8_t r7 = 0;  // brightness while off
  uint8_t r8 = 0;  // backlight on-time, seconds
  uint8_t ra = 0;  // second frame header byte
  uint8_t rc = 0;  // further flags
  uint8_t ru = 0;  // 1 when the text holds "RU"
  uint8_t rd = 0;  // timed save: 0 off, 10..13
  uint32_t s1 = 0;  // idle seconds << 16 | target page
  uint32_t s2 = 0;  // USB recognition
};

// The keys found anywhere in the text; fields of missing keys are 0.
ScreenConfigRecord ParseConfigText(const std::string& text);
// Baud rate of a baud-rate index; 0 outside the table.
int BaudRateOfIndex(int index);

class TSetcompation : public TForm {
 public:
  explicit TSetcompation(TComponent* owner);

  ScreenConfigRecord& Config() { return config_; }

  void FormShow(TObject* sender);
  void ReadConfigTxt();
  static std::string BaudRateLine(int index);  // without its line feed
  void Button1Click(TObject* sender);

  TGroupBox* GroupBox1;  // baud rate
  TComboBox* ComboBox1;
  TGroupBox* GroupBox2;  // frame header
  TLabel* Label1;
  TEdit* Edit1;
  TLabel* Label2;
  TEdit* Edit2;
  TGroupBox* GroupBox4;  // rotation
  TRadioButton* RadioButton1;
  TRadioButton* RadioButton2;
  TRadioButton* RadioButton4;
  TRadioButton* RadioButton3;
  TGroupBox* GroupBox5;  // backlight control
  TRadioButton* RadioButton5;
  TRadioButton* RadioButton6;
  TGroupBox* GroupBox6;  // CRC
  TRadioButton* RadioButton7;
  TRadioButton* RadioButton8;
  TGroupBox* GroupBox7;  // automatic upload
  TRadioButton* RadioButton9;
  TRadioButton* RadioButton10;
  TGroupBox* GroupBox8;  // memory at power-up
  TRadioButton* RadioButton11;
  TRadioButton* RadioButton12;
  TGroupBox* GroupBox9;  // response time
  TRadioButton* RadioButton13;
  TRadioButton* RadioButton14;
  TRadioButton* RadioButton15;
  TRadioButton* RadioButton16;
  TGroupBox* GroupBox10;  // custom baud rate
  TLabel* Label4;
  TEdit* Edit3;
  TLabel* Label6;
  TEdit* Edit4;
  TGroupBox* GroupBox11;  // backlight
  TLabel* Label7;
  TEdit* Edit5;
  TLabel* Label8;
  TEdit* Edit6;
  TLabel* Label10;
  TEdit* Edit7;
  TGroupBox* GroupBox12;  // timed save, idle jump, others
  TCheckBox* CheckBox3;
  TComboBox* ComboBox2;
  TCheckBox* CheckBox4;
  TLabel* Label12;
  TEdit* Edit8;
  TLabel* Label14;
  TEdit* Edit9;
  TCheckBox* CheckBox1;
  TCheckBox* CheckBox5;
  TCheckBox* CheckBox2;
  TLabel* Label15;
  TButton* Button1;

 private:
  void BuildWindow();
  void HexEditChange(TEdit* edit, uint8_t* field, bool decimalDigitsOnly, int limit);
  void DigitEditChange(TEdit* edit);
  void SetRotation(int rotation);
  void Note(const std::string& chinese, const std::string& english);
  ScreenConfigRecord config_;
};

extern TSetcompation* Setcompation;
