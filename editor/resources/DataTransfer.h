// The data transfer dialog: the variable ranges the panel sends to the host as a whole, written
// as tarntrans.data into the project's Tarn_Res folder.
#pragma once
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/datafiles/TransDataFile.h"

class TDataTransfer : public TForm {
 public:
  explicit TDataTransfer(TComponent* owner);

  const std::vector<tarn::CDataTrans>& Entries() const { return entries_; }

  void FormShow(TObject* sender);
  void Edit1Change(TObject* sender);
  void Edit2Change(TObject* sender);
  void Button1Click(TObject* sender);  // add
  void Button3Click(TObject* sender);  // delete the selected entry
  void Button4Click(TObject* sender);  // write the file
  void Button2Click(TObject* sender);  // load a file

  TLabel* Label1;
  TEdit* Edit1;
  TLabel* Label2;
  TEdit* Edit2;
  TLabel* Label3;
  TLabel* Label4;
  TListBox* ListBox1;
  TButton* Button1;
  TButton* Button2;
  TButton* Button3;
  TButton* Button4;

 private:
  std::vector<tarn::CDataTrans> entries_;
};

extern TDataTransfer* DataTransfer;
