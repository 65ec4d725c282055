// The data save dialog: when the panel samples variable ranges and writes them to a user data
// file, written as tarnsave.data into the project's Tarn_Res folder.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/datafiles/SaveDataFile.h"

class TSaveDataForm : public TForm {
 public:
  explicit TSaveDataForm(TComponent* owner);

  const tarn::SaveSettings& Settings() const { return settings_; }
  const std::vector<tarn::MySaveData>& Entries() const { return entries_; }

  void FormShow(TObject* sender);
  void Edit3NumChange(TObject* sender);
  void Button1Click(TObject* sender);  // add
  void Button2Click(TObject* sender);  // delete the selected entry
  void Button3Click(TObject* sender);  // write the file
  void Button4Click(TObject* sender);  // load a file

  // Sampling
  TGroupBox* GroupBox1;
  TRadioButton* RadioButton1;
  TLabel* Label2;
  TEdit* Edit4;
  TCheckBox* CheckBox1;
  TRadioButton* RadioButton2;
  TLabel* Label3;
  TEdit* Edit5;
  TLabel* Label4;
  // Writing to the file
  TGroupBox* GroupBox2;
  TRadioButton* RadioButton3;
  TLabel* Label5;
  TEdit* Edit2;
  TRadioButton* RadioButton4;
  TLabel* Label6;
  TEdit* Edit6;
  TLabel* Label7;
  TRadioButton* RadioButton16;
  TEdit* Edit10;
  TLabel* Label10;
  // Naming
  TGroupBox* GroupBox3;
  TPanel* Panel1;
  TRadioButton* RadioButton8;
  TRadioButton* RadioButton9;
  TEdit* Edit9;
  TPanel* Panel2;
  TRadioButton* RadioButton10;
  TRadioButton* RadioButton11;
  TPanel* Panel3;
  TRadioButton* RadioButton12;
  TRadioButton* RadioButton13;
  TPanel* Panel4;
  TRadioButton* RadioButton14;
  TRadioButton* RadioButton15;
  // Entries
  TGroupBox* GroupBox4;
  TLabel* Label12;
  TEdit* Edit1;
  TLabel* Label13;
  TEdit* Edit3Num;
  TRadioButton* RadioButton5;
  TRadioButton* RadioButton6;
  TRadioButton* RadioButton7;
  TPanel* Panel5;  // digits and flags of DEC
  TCheckBox* CheckBox2;
  TCheckBox* CheckBox3;
  TLabel* Label8;
  TEdit* Edit7;
  TLabel* Label9;
  TEdit* Edit8;
  TButton* Button1;
  TListBox* ListBox1;
  TButton* Button2;
  TButton* Button3;
  TButton* Button4;
  TMemo* Memo1;

 private:
  void BuildWindow();
  void HexAddressChange(TEdit* edit);
  void DigitChange(TEdit* edit, int limit);
  void AddHeaderRows();
  void ClearEntries();
  std::string ResFolder() const;
  tarn::SaveSettings settings_{};
  std::vector<tarn::MySaveData> entries_;
};

extern TSaveDataForm* SaveDataForm;
