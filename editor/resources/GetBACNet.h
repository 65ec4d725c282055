// The BACnet dialog: the panel's local BACnet settings and the project's template workbooks with
// their parse parameters. "保存到Res" copies the workbooks into Tarn_Set/Tarn_BACNet, lists them
// in BacNet.res there and writes the settings block as Tarn_Res/BacNet.data.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "shared/datafiles/BacnetSettingsFile.h"

class TGetBACNet : public TForm {
 public:
  explicit TGetBACNet(TComponent* owner);

  // The settings block; its template count follows Templates.
  tarn::BacnetSettings Settings;
  // The template table: full path of each workbook, at most 128, in list order.
  std::vector<std::string> Templates;
  // The entry the parameter edits write into; -1 while no template is selected.
  int CurrentEntry = -1;

  void FormShow(TObject* sender);
  void ShowLocalSettings();
  void ClearTemplateEdits();
  void EnableTemplateEdits(bool on);
  void LocalNumberChange(TEdit* edit);  // Edit1-Edit4
  void Edit5Change(TObject* sender);
  void ListBox1Click(TObject* sender);
  void ShowTemplateEntry();
  void ParameterChange(TEdit* edit);  // Edit6-Edit13
  void Edit14Change(TObject* sender);
  void Button4Click(TObject* sender);  // add workbooks
  void Button2Click(TObject* sender);  // remove the selected one
  void Button1Click(TObject* sender);  // save into the project
  void Button3Click(TObject* sender);  // close
  void FillTemplateList();
  // Empties the table and gives the settings block its defaults again (project open and close).
  void ResetTemplateTable();
  // Appends a template read from BacNet.res; false when the table is full.
  bool AddTemplate(const std::string& path);
  // The table position of a workbook path, -1 when it is not listed.
  int TemplateIndexOf(const std::string& path) const;

  TGroupBox* GroupBox1;
  TEdit* Edit1;  // MAC address
  TEdit* Edit2;  // baud rate
  TEdit* Edit3;  // device instance
  TEdit* Edit4;  // network number
  TEdit* Edit5;  // device name
  TLabel* Label1;
  TListBox* ListBox1;
  TButton* Button4;
  TButton* Button2;
  TLabel* Label2;
  TGroupBox* GroupBox2;
  TEdit* Edit6;   // worksheet
  TEdit* Edit7;   // command column
  TEdit* Edit8;   // type column
  TEdit* Edit9;   // ID column
  TEdit* Edit10;  // first data row
  TEdit* Edit11;  // instance row
  TEdit* Edit12;  // last data row
  TEdit* Edit13;  // instance column
  TEdit* Edit14;  // vendor name
  TButton* Button1;
  TButton* Button3;

 private:
  // The folder of the project's workbooks and BacNet.res, ending in '/'.
  static std::string TemplateFolder();
  bool WriteTemplateNames(std::string* failed);
  void RemoveAt(int k);
  bool showing_ = false;  // the edits are being filled: they store nothing
};

extern TGetBACNet* GetBACNet;

// Project open, after ResetTemplateTable: the template names from Tarn_BACNet/BacNet.res and the
// settings block from Tarn_Res/BacNet.data; asks about a missing BacNet.data.
void LoadBacnetResources();
// Fills the template lists of the property sheets with the table's file names, in table order.
void FillBacnetTemplateBoxes();
