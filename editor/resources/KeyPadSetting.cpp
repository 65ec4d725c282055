/*
 * Lets the user choose one instruction code, either from a drawn keyboard or from an editable list
 * of custom codes. Both paths store the result in KeyCode and then set mrOk, which ends the modal
 * dialog, so KeyCode is meaningful only after mrOk. The list is filled from the ini file once, in
 * the constructor, and lives in ListView1 from then on, so changes remain between showings even
 * when unsaved. The free functions ReadCustomInstructions and WriteCustomInstructions hold the
 * file layout and know nothing of the form.
 */
#include "editor/resources/KeyPadSetting.h"

#include <algorithm>
#include <iterator>

#include "editor/context/EditorPaths.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "platform/fs/IniFile.h"
#include "platform/vcl/Make.h"

TKeyPadSetting* KeyPadSetting = nullptr;

namespace {

using vcl::Make;

constexpr const char* kSection = "DataBase";
constexpr const char* kFileName = "CustomInstruction.ini";
// A count read from the file is bounded, so a damaged "aa" cannot make millions of rows.
constexpr int kMaxCustomItems = 65536;

// Shifted character high, plain character low; the function keys have one-byte codes.
const std::vector<TKeyPadKey> kKeys = {
    {"Button4", "`", 0x7E60},       {"Button1", "1", 0x2131},        {"Button5", "2", 0x4032},
    {"Button6", "3", 0x2333},       {"Button7", "4", 0x2434},        {"Button8", "5", 0x2535},
    {"Button9", "6", 0x5E36},       {"Button10", "7", 0x2637},       // row 1
    {"Button12", "8", 0x2A38},      {"Button11", "9", 0x2839},       {"Button13", "0", 0x2930},
    {"Button15", "-", 0x5F2D},      {"Button16", "=", 0x2B3D},       {"Button17", "a", 0x4161},
    {"Button18", "b", 0x4262},      // row 2
    {"Button20", "c", 0x4363},      {"Button19", "d", 0x4464},       {"Button21", "e", 0x4565},
    {"Button22", "f", 0x4666},      {"Button23", "g", 0x4767},       {"Button24", "h", 0x4868},
    {"Button25", "i", 0x4969},      {"Button26", "j", 0x4A6A},       // row 3
    {"Button28", "k", 0x4B6B},      {"Button27", "l", 0x4C6C},       {"Button29", "m", 0x4D6D},
    {"Button30", "n", 0x4E6E},      {"Button31", "o", 0x4F6F},       {"Button32", "p", 0x5070},
    {"Button33", "q", 0x5171},      {"Button34", "r", 0x5272},       // row 4
    {"Button36", "s", 0x5373},      {"Button35", "t", 0x5474},       {"Button37", "u", 0x5575},
    {"Button38", "v", 0x5676},      {"Button39", "w", 0x5777},       {"Button40", "x", 0x5878},
    {"Button41", "y", 0x5979},      {"Button42", "z", 0x5A7A},       // row 5
    {"Button44", "[", 0x7B5B},      {"Button43", "]", 0x7D5D},       {"Button45", "\\", 0x7C5C},
    {"Button46", ";", 0x3A3B},      {"Button47", "'", 0x2227},       {"Button48", ",", 0x3C2C},
    {"Button49", ".", 0x3E2E},      {"Button14", "/", 0x3F2F},       // row 6
    {"Button50", "space", 0x2020},  {"Button51", "enter", 0x0D0D},   // row 7
    {"Button52", "Cancel", 0x00F0}, {"Button53", "Return", 0x00F1},  {"Button54", "CapsLock", 0x00F4},
    {"Button55", "Delete", 0x00F3}, {"Button56", "Left", 0x00F7},    {"Button57", "Right", 0x00F8},
    {"Button58", "Backspace", 0x00F2},
};
// Keys per row of the drawn keyboard.
constexpr int kRowSizes[] = {8, 7, 8, 8, 8, 8, 2, 3, 3, 1};

}  // namespace

const std::vector<TKeyPadKey>& KeyPadKeys() { return kKeys; }

TKeyPadSetting::TKeyPadSetting(TComponent* owner) : TForm(owner, "KeyPadSetting") {
  SetCaption("代码指令设置");
  SetClientWidth(760);
  SetClientHeight(420);
  SetBorderStyle(bsDialog);

  ListView1 = Make<TListView>(this, "ListView1", "", 10, 10, 300, 250);
  ListView1->AddColumn("命令", 80);
  ListView1->AddColumn("描述", 200);
  Label5 = Make<TLabel>(this, "Label5", "命令", 10, 274, 40, 16);
  Edit2 = Make<TEdit>(this, "Edit2", "", 50, 270, 70, 21);
  Edit2->SetMaxLength(4);
  Label6 = Make<TLabel>(this, "Label6", "描述", 130, 274, 40, 16);
  Edit3 = Make<TEdit>(this, "Edit3", "", 170, 270, 140, 21);
  Button59 = Make<TButton>(this, "Button59", "添加", 10, 300, 70, 25);
  Button63 = Make<TButton>(this, "Button63", "删除项", 86, 300, 70, 25);
  Button64 = Make<TButton>(this, "Button64", "清空", 162, 300, 70, 25);
  Button65 = Make<TButton>(this, "Button65", "保存自定义", 238, 300, 72, 25);
  Button61 = Make<TButton>(this, "Button61", "上移", 10, 330, 70, 25);
  Button62 = Make<TButton>(this, "Button62", "下移", 86, 330, 70, 25);
  Label2 = Make<TLabel>(this, "Label2", "在上面方框选择你需要选项,点OK提交", 10, 364, 300, 16);
  Button60 = Make<TButton>(this, "Button60", "OK(提交)", 10, 386, 100, 25);
  Button2 = Make<TButton>(this, "Button2", "取消", 120, 386, 100, 25);
  Button2->SetCancel(true);

  Label4 = Make<TLabel>(this, "Label4", "键盘定义", 330, 10, 200, 16);
  // k runs on across the rows and indexes kKeys, so the row sizes must add up to the number of
  // keys, 56 now; a larger sum would read past the table.
  int k = 0, top = 32;
  for (int row = 0; row < int(std::size(kRowSizes)); ++row) {
    if (row == 7) {  // the function keys under their own heading
      Label1 = Make<TLabel>(this, "Label1", "功能码键", 330, top + 4, 200, 16);
      top += 24;
    }
    // Eight narrow keys end at 330 + 7 * 52 + 48 = 742, inside the client width of 760. The later
    // rows hold three keys at most, which leaves room for the longer captions.
    const int width = row < 6 ? 48 : 96;
    for (int i = 0; i < kRowSizes[row]; ++i, ++k) {
      TButton* b = Make<TButton>(this, kKeys[size_t(k)].name, kKeys[size_t(k)].caption, 330 + i * (width + 4), top,
                                 width, 28);
      b->OnClick = [this](TObject* s) { KeyButtonClick(s); };
      // KeyButtons receives the buttons in table order, so the same index finds a button's code in
      // KeyButtonClick.
      KeyButtons.push_back(b);
    }
    top += 32;
  }

  OnShow = [this](TObject* s) { FormShow(s); };
  Button60->OnClick = [this](TObject* s) { Button60Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button59->OnClick = [this](TObject* s) { Button59Click(s); };
  Button63->OnClick = [this](TObject* s) { Button63Click(s); };
  Button64->OnClick = [this](TObject* s) { Button64Click(s); };
  Button61->OnClick = [this](TObject* s) { Button61Click(s); };
  Button62->OnClick = [this](TObject* s) { Button62Click(s); };
  Button65->OnClick = [this](TObject* s) { Button65Click(s); };
  Edit2->OnKeyPress = [this](TObject* s, char& key) { Edit2KeyPress(s, key); };

  Edit2->SetText("0000");
  Edit3->SetText("");
  ReadCustomList(EditorPaths().programDirectory + kFileName);
}

// The language is read at each showing, so a switch made in between takes effect without
// rebuilding the form.
void TKeyPadSetting::FormShow(TObject*) {
  const bool en = EditorHost() && EditorHost()->LanguageFlag() == 1;
  SetCaption(en ? "Code Instruction Settings" : "代码指令设置");
  const struct {
    TControl* control;
    const char* cn;
    const char* en;
  } texts[] = {
      {Label4, "键盘定义", "Keyboard definition"}, {Label1, "功能码键", " Function code key"},
      {Button63, "删除项", " Delete item"},        {Button64, "清空", "empty"},
      {Button61, "上移", "up"},                    {Button62, "下移", "down"},
      {Button60, "OK(提交)", "Submission"},        {Button2, "取消", "cancel"},
      {Label5, "命令", "command"},                 {Button59, "添加", "Add to"},
      {Label6, "描述", "describe"},                {Button65, "保存自定义", "Save custom"},
      {Label2, "在上面方框选择你需要选项,点OK提交", "Choose an entry in the list above, then press OK"},
  };
  // The hint Label2 and the column headings have no English text of their own: these are
  // translations, so that in English the dialog shows no Chinese text.
  for (const auto& t : texts) t.control->SetCaption(en ? t.en : t.cn);
  ListView1->SetColumnCaption(0, en ? "Command" : "命令");
  ListView1->SetColumnCaption(1, en ? "Description" : "描述");
}

// One handler serves the whole drawn keyboard: the sender's place in KeyButtons is its place in
// kKeys. The key captioned 1 gives 0x2131, the codes of ! and 1 in one value. A sender that is not
// in the list changes nothing and leaves the dialog open.
void TKeyPadSetting::KeyButtonClick(TObject* sender) {
  for (size_t i = 0; i < KeyButtons.size(); ++i)
    if (KeyButtons[i] == sender) {
      KeyCode = kKeys[i].code;
      SetModalResult(mrOk);
      return;
    }
}

// Takes the code of the selected row. With no selection, or a caption that is not hexadecimal, the
// user gets a message, KeyCode keeps its value and the dialog stays open; a caption of 00F3 gives
// 243.
void TKeyPadSetting::Button60Click(TObject*) {
  TListItem* item = ListView1->Selected();
  if (!item) {
    const bool en = EditorHost() && EditorHost()->LanguageFlag() == 1;
    if (VApplication)
      VApplication->ShowMsg(en ? "Please select the item of the custom function box before submitting it."
                               : "请选择自定义功能框的项再提交",
                            en ? "Tips" : "提示", 0);
    return;
  }
  unsigned code = 0;
  if (!ParseHexText(item->Caption(), &code)) {
    ShowConversionError("0x" + item->Caption());
    return;
  }
  KeyCode = int32_t(code);
  SetModalResult(mrOk);
}

void TKeyPadSetting::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TKeyPadSetting::Button59Click(TObject*) {
  TListItem* item = ListView1->Add();
  item->SetCaption(Edit2->Text());
  item->SetSubItem(0, Edit3->Text());
}

void TKeyPadSetting::Button63Click(TObject*) { ListView1->Delete(ListView1->ItemIndex()); }

void TKeyPadSetting::Button64Click(TObject*) { ListView1->Clear(); }

// Exchanges the texts of two rows and leaves the items in place. The strings of a are copied
// first, as they would be lost once those of b are written over them. The selection moves to
// other, so a further click moves the same entry on.
void TKeyPadSetting::SwapWith(int row, int other) {
  TListItem* a = ListView1->Item(row);
  TListItem* b = ListView1->Item(other);
  if (!a || !b) return;
  const std::string caption = a->Caption(), description = a->SubItem(0);
  a->SetCaption(b->Caption());
  a->SetSubItem(0, b->SubItem(0));
  b->SetCaption(caption);
  b->SetSubItem(0, description);
  ListView1->SetItemIndex(other);
}

void TKeyPadSetting::Button61Click(TObject*) {
  const int row = ListView1->ItemIndex();
  if (row > 0) SwapWith(row, row - 1);
}

void TKeyPadSetting::Button62Click(TObject*) {
  const int row = ListView1->ItemIndex();
  // Without row >= 0, a missing selection (-1) would pass the second test whenever the list has
  // rows.
  if (row >= 0 && row + 1 < ListView1->Count()) SwapWith(row, row + 1);
}

void TKeyPadSetting::Button65Click(TObject*) {
  const std::string path = EditorPaths().currentDirectory + kFileName;
  std::string reason;
  if (WriteCustomList(path, &reason)) {
    MessageBox("保存成功!", "", mbOK);
    return;
  }
  // The old file stays as it was; the editor goes on with the list in memory.
  if (VApplication) VApplication->ShowMsg("保存失败!\n" + reason, "", 0);
}

void TKeyPadSetting::Edit2KeyPress(TObject*, char& key) {
  const bool hex = (key >= '0' && key <= '9') || (key >= 'a' && key <= 'f') || (key >= 'A' && key <= 'F');
  // Setting key to 0 discards the keystroke; 8 is Backspace, which has to pass or typing errors
  // could not be removed.
  if (!hex && key != 8) key = 0;
}

std::vector<CustomInstruction> ReadCustomInstructions(const TIniFile& ini) {
  // Every item the count names takes at least one key line of the file ("aa" counts for a
  // missing one), so a damaged count cannot make more rows than the file holds keys.
  const size_t keys = ini.KeyCount(kSection);
  // The smallest of three bounds wins, and a negative count becomes 0 before the unsigned cast
  // could make it huge. With aa = 3 and 7 keys the result is 3; with aa = 1000000 and 7 keys it is
  // 7.
  const int n = int(std::min<size_t>({size_t(std::max(ini.ReadInteger(kSection, "aa", 0), 0)),
                                      size_t(kMaxCustomItems), keys}));
  std::vector<CustomInstruction> list;
  list.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    // A count beyond the keys present still gives its rows; they read as blanks.
    const std::string index = std::to_string(i);
    // The prefix separates the two values of an item: item 0 uses the keys 00 and 10, item 12 uses
    // 012 and 112. Code keys start with 0 and description keys with 1, so no two collide, nor do
    // they meet aa.
    list.push_back({ini.ReadString(kSection, "0" + index, " "), ini.ReadString(kSection, "1" + index, " ")});
  }
  return list;
}

// Mirrors the key names of ReadCustomInstructions; change both together or saved lists no longer
// load. Keys of a longer, earlier list are not removed here, but lie beyond the new count.
void WriteCustomInstructions(const std::vector<CustomInstruction>& list, TIniFile* ini) {
  ini->WriteInteger(kSection, "aa", int(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string index = std::to_string(i);
    ini->WriteString(kSection, "0" + index, list[i].code);
    ini->WriteString(kSection, "1" + index, list[i].description);
  }
}

// A missing file is no error and adds no rows. Rows are appended, not replaced, so a second call
// would repeat the list.
void TKeyPadSetting::ReadCustomList(const std::string& path) {
  if (!plat::FileExists(path)) return;
  // The returned vector owns its strings, so the temporary TIniFile may end before the loop body
  // runs.
  for (const CustomInstruction& c : ReadCustomInstructions(TIniFile(path))) {
    TListItem* item = ListView1->Add();
    item->SetCaption(c.code);
    item->SetSubItem(0, c.description);
  }
}

bool TKeyPadSetting::WriteCustomList(const std::string& path, std::string* error) {
  std::vector<CustomInstruction> list;
  list.reserve(size_t(ListView1->Count()));
  for (int i = 0; i < ListView1->Count(); ++i)
    list.push_back({ListView1->Item(i)->Caption(), ListView1->Item(i)->SubItem(0)});
  TIniFile ini(path);
  WriteCustomInstructions(list, &ini);
  // Success is decided by UpdateFile alone, and Button65Click shows the text left in error when it
  // fails.
  return ini.UpdateFile(error);
}
