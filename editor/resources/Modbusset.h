// The Modbus table dialog: the polling jobs the panel runs as Modbus master, written as
// tarnmodbus.data into the project's Tarn_Res folder; the tick box switches the project's protocol.
#pragma once
#include <vector>

#include "platform/vcl/Grids.h"
#include "platform/vcl/Vcl.h"
#include "shared/datafiles/ModbusTableFile.h"

class TModbusset : public TForm {
 public:
  explicit TModbusset(TComponent* owner);

  const std::vector<tarn::ModbusPollRecord>& Table() const { return table_; }

  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormClose(TObject* sender);
  void SetGridHeader();
  void ClickStartModbus();
  void FillGrid();
  void SetSortDelay();
  void ComboBox1Change(TObject* sender);
  void Button1Click(TObject* sender);  // add
  void Button3Click(TObject* sender);  // delete the selected row
  void Button2Click(TObject* sender);  // load a chosen file
  void Button4Click(TObject* sender);  // write the project's file
  void CheckBox1Click(TObject* sender);
  void UpdateCheckBox();

  TLabel* Label1;
  TLabel* Label2;
  TGroupBox* groupbox1;
  TLabel* Label3;
  TEdit* Edit1;
  TLabel* Label4;
  TEdit* Edit2;
  TLabel* Label5;
  TComboBox* ComboBox1;
  TLabel* Label6;
  TComboBox* ComboBox3;
  TComboBox* ComboBox2;
  TLabel* Label7;
  TEdit* Edit3;
  TLabel* Label8;
  TEdit* Edit6;
  TLabel* Label9;
  TEdit* Edit4;
  TLabel* Label10;
  TEdit* Edit5;
  TLabel* Label12;
  TLabel* Label11;
  TComboBox* ComboBox4;
  TButton* Button1;
  TGroupBox* GroupBox2;
  TStringGrid* StringGrid1;
  TButton* Button3;
  TButton* Button2;
  TButton* Button4;
  TCheckBox* CheckBox1;

 private:
  void FillRow(int row, const tarn::ModbusPollRecord& r);
  void LoadFile(const std::string& path);
  std::vector<tarn::ModbusPollRecord> table_;
  bool updatingBox_ = false;
};

extern TModbusset* Modbusset;
