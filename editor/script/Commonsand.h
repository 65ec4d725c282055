// The script dialog "指令定义": the listing of the project's script, the command list, the three
// operand fields and the buttons that change, save and assemble the script. The form is made
// once at start-up and keeps the open project's script while it is closed.
#pragma once
#include <cstdint>
#include <string>

#include "platform/vcl/Vcl.h"
#include "shared/script/Assembler.h"
#include "shared/script/ScriptSource.h"

class TCommonsand : public TForm {
 public:
  explicit TCommonsand(TComponent* owner);

  TListBox* ListBox1;  // the listing, line i shows record i
  TListBox* ListBox2;  // the command list
  TListBox* ListBox3;  // help lines of the chosen command
  TListBox* ListBox4;  // operand format hints
  TEdit* Edit1;
  TEdit* Edit2;
  TEdit* Edit3;
  TComboBox* ComboBox1;
  TComboBox* ComboBox2;
  TComboBox* ComboBox3;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label6;
  TLabel* Label7;
  TLabel* Label8;
  TLabel* Label9;
  TButton* Button1;   // assemble and save tarnos.tmo
  TButton* Button2;   // apply: no action
  TButton* Button3;   // close
  TButton* Button4;   // change
  TButton* Button5;   // add
  TButton* Button6;   // delete
  TButton* Button7;   // insert
  TButton* Button8;   // up
  TButton* Button9;   // down
  TButton* Button10;  // save tarnos.asm
  TRadioButton* RadioButton3;  // Chinese listing
  TRadioButton* RadioButton4;  // English listing

  // ---- Script state
  script::ScriptLineList Lines;    // the script line list
  script::ScriptSymbols Symbols;   // symbol list and function table
  static constexpr int kHelpSlots = 512;
  std::string HelpTexts[kHelpSlots];
  int CurrentKind = -1;   // line kind chosen in the command list
  int LineCounter = 0;    // number given to lines added through the dialog
  int ListingColumn = 0;  // 0 English, 1 Chinese

  // ---- Called by the main window
  // Reads tarnos.asm of the open project, rebuilds the listing, the function table and the combos.
  void LoadAsmFile();
  void ClearScript();
  void LoadHelpTexts();
  // Rewrites the user-function combo boxes of the touch property sheets.
  void FillFunctionCombos();
  void EnableOperandEdits(int kind);
  void ShowCommandHelp(int kindOrPosition);
  void LoadCommandList();
  void RenderListing();
  void RelabelListing();

  // ---- Line editing
  // Fills `record` from the fields; false (script unchanged) when a number does not convert.
  bool BuildRecordFromEdits(script::ScriptLine& record, int kind, std::string* listing);
  void RenumberLines();

  // ---- Handlers
  void FormCreate(TObject*);
  void FormShow(TObject*);
  void ListBox1Click(TObject*);
  void ListBox2Click(TObject*);
  void EditChange(int field);
  void ComboChange(int field);
  void Button1Click(TObject*);
  void Button2Click(TObject*) {}
  void Button3Click(TObject*);
  void Button4Click(TObject*);
  void Button5Click(TObject*);
  void Button6Click(TObject*);
  void Button7Click(TObject*);
  void Button8Click(TObject*);
  void Button9Click(TObject*);
  void Button10Click(TObject*);
  void RadioButton3Click(TObject*);
  void RadioButton4Click(TObject*);

  TEdit* FieldEdit(int i) const { return i == 0 ? Edit1 : i == 1 ? Edit2 : Edit3; }
  TComboBox* FieldCombo(int i) const { return i == 0 ? ComboBox1 : i == 1 ? ComboBox2 : ComboBox3; }

 private:
  void ResetOperandEdits();
  void SelectLineControls(const script::ScriptLine& r);
  bool PassesExpressionCheck();
  void ShowScriptMessage(const script::ScriptMessage& m);
  std::string ListingText(const script::ScriptLine& r) const;
  bool digitsOnly_[3] = {false, false, false};
};

// Value of an operand field for a type index 0-4; false when the text is not a number.
bool ParseEditValue(const std::string& text, int typeIndex, uint32_t* value);
// The value with type index 1-5 in the high byte; other indexes leave it unchanged.
uint32_t MakeOperandWord(int typeIndex, uint32_t value);
void SetHexFlag(script::ScriptLine& record, int operand, bool on);
// The checked text of an operand field after one edit, for a type index 0-4.
std::string CheckOperandText(const std::string& text, int typeIndex);

extern TCommonsand* Commonsand;
