// The data initialisation dialog: presets of the variable memory kept in a list, written as
// tarninit.data and as the memory image tarninit.bin into the project's Tarn_Res folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/datafiles/InitDataFile.h"

constexpr size_t kInitImageBytes = 0x20000;  // the 65536 words of the variable memory

// The variable memory with the entries applied in order (words big-endian); bytes of a block
// reaching past the memory are dropped, addresses wrap at 65536 words.
std::vector<uint8_t> BuildInitImage(const std::vector<tarn::MyDataInit>& entries);

class TDataInitPanel : public TForm {
 public:
  explicit TDataInitPanel(TComponent* owner);

  const std::vector<tarn::MyDataInit>& Entries() const { return entries_; }

  void FormShow(TObject* sender);
  void Edit1Change(TObject* sender);
  void Button1Click(TObject* sender);  // add
  void Button2Click(TObject* sender);  // delete the selected entry
  void Button3Click(TObject* sender);  // write tarninit.data
  void Button7Click(TObject* sender);  // write tarninit.bin
  void Button4Click(TObject* sender);  // load a file

  TGroupBox* GroupBox1;
  TLabel* Label1;
  TLabel* Label7;
  TEdit* Edit1;
  TRadioButton* RadioButton1;
  TLabel* Label2;
  TEdit* Edit2;
  TRadioButton* RadioButton2;
  TLabel* Label3;
  TEdit* Edit4;
  TLabel* Label4;
  TEdit* Edit6;
  TLabel* Label5;
  TEdit* Edit5;
  TRadioButton* RadioButton3;
  TLabel* Label6;
  TEdit* Edit3;
  TRadioButton* RadioButton4;
  TMemo* Memo1;
  TButton* Button1;
  TGroupBox* GroupBox2;
  TListBox* ListBox1;
  TButton* Button2;
  TButton* Button3;
  TButton* Button7;
  TButton* Button4;
  TButton* Button5;  // hidden

 private:
  void Add(tarn::MyDataInit entry, const std::string& row);
  std::string ResFolder() const;  // empty while no project is open
  std::vector<tarn::MyDataInit> entries_;
};

extern TDataInitPanel* DataInitPanel;
