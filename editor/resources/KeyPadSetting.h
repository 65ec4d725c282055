// The key code picker: a drawn keyboard of 56 keys with fixed 16-bit codes, and a list of the
// user's own codes kept in CustomInstruction.ini. A sheet shows it modally and reads KeyCode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/ListView.h"
#include "platform/vcl/Vcl.h"

// One key of the drawn keyboard.
struct TKeyPadKey {
  const char* name;     // component name
  const char* caption;
  uint16_t code;
};
// The 56 keys by rows of the keyboard.
const std::vector<TKeyPadKey>& KeyPadKeys();

class TIniFile;
// One item of the custom list: the code as hex text and its description.
struct CustomInstruction {
  std::string code;
  std::string description;
};
// The list held by a CustomInstruction.ini: "aa" items (at most 65536, and no more than the
// section holds key lines), a missing key read as " ".
std::vector<CustomInstruction> ReadCustomInstructions(const TIniFile& ini);
// The list into the ini in memory ("aa", then "0i" and "1i"), other keys kept.
void WriteCustomInstructions(const std::vector<CustomInstruction>& list, TIniFile* ini);

class TKeyPadSetting : public TForm {
 public:
  explicit TKeyPadSetting(TComponent* owner);

  // The last code picked; 0 until the first pick. Kept across showings.
  int32_t KeyCode = 0;

  void FormShow(TObject* sender);
  void KeyButtonClick(TObject* sender);  // every key of the keyboard
  void Button60Click(TObject* sender);   // OK: the selected custom code
  void Button2Click(TObject* sender);    // cancel
  void Button59Click(TObject* sender);   // add
  void Button63Click(TObject* sender);   // delete the selected item
  void Button64Click(TObject* sender);   // clear
  void Button61Click(TObject* sender);   // up
  void Button62Click(TObject* sender);   // down
  void Button65Click(TObject* sender);   // save the list
  void Edit2KeyPress(TObject* sender, char& key);

  // The list from an INI file (the program folder's at start-up); nothing when it is missing.
  void ReadCustomList(const std::string& path);
  // The list into an INI file, keeping its other keys; false when it was not written.
  bool WriteCustomList(const std::string& path, std::string* error);

  TListView* ListView1;
  TLabel* Label5;
  TEdit* Edit2;
  TLabel* Label6;
  TEdit* Edit3;
  TLabel* Label2;
  TButton* Button59;
  TButton* Button63;
  TButton* Button64;
  TButton* Button61;
  TButton* Button62;
  TButton* Button65;
  TButton* Button60;
  TButton* Button2;
  TLabel* Label4;
  TLabel* Label1;
  std::vector<TButton*> KeyButtons;  // in the order of KeyPadKeys()

 private:
  void SwapWith(int row, int other);
};

extern TKeyPadSetting* KeyPadSetting;
