// The groups the touch sheets share, built on the sheet binder: name edit, button effect, page
// switch, voice id, write mode, user function, key value, the Modbus write group and the BACnet
// binding of the touch records, and the key control and voice fields of the area group. Each
// group returns its widgets; its show function fills them from the selected control's record.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"

class TMyImage;

namespace tsheet {

using dsheet::SheetBinder;

// Offsets of the touch record head.
constexpr int kName = static_cast<int>(offsetof(tarn::TouchHead, name));
constexpr int kNameField = static_cast<int>(sizeof(tarn::TouchHead::name));  // name and its NUL
constexpr int kVoiceFlag = static_cast<int>(offsetof(tarn::TouchHead, voiceFlag));
constexpr int kVoiceId = static_cast<int>(offsetof(tarn::TouchHead, voiceId));
constexpr int kEffectLib = static_cast<int>(offsetof(tarn::TouchHead, effectFromLibrary));
constexpr int kEffectLibRow = static_cast<int>(offsetof(tarn::TouchHead, effectLibrary));
constexpr int kSwitch = static_cast<int>(offsetof(tarn::TouchHead, targetPage));
constexpr int kEffect = static_cast<int>(offsetof(tarn::TouchHead, pressEffect));
constexpr int kUpload = static_cast<int>(offsetof(tarn::TouchHead, autoUpload));
constexpr int kVarAddr = static_cast<int>(offsetof(tarn::TouchHead, varAddress));
constexpr int kWriteMode = static_cast<int>(offsetof(tarn::TouchHead, kindWord));
constexpr int kKeyValue = static_cast<int>(sizeof(tarn::TouchHead));  // the key value of the key kinds
constexpr int kFieldLeft = 130, kRow = 28;

template <class T>
T* Widget(SheetBinder& b, const std::string& name, int left, int width, int height = 22) {
  auto* w = new T(b.Container(), name);
  w->SetBounds(left, b.NextTop(), width, height);
  return w;
}

using Step = std::function<void()>;

struct Effect {
  int kind = 0;  // type code of the sheet
  TGroupBox* box = nullptr;
  TImage* preview = nullptr;
  TEdit* index = nullptr;
  TButton* pick = nullptr;
  TCheckBox *none = nullptr, *lib = nullptr;
  TComboBox* libCombo = nullptr;
};

struct Switch {
  int kind = 0;  // type code of the sheet
  TGroupBox* box = nullptr;
  TImage* preview = nullptr;
  TEdit* index = nullptr;
  TButton* pick = nullptr;
  TCheckBox* none = nullptr;
};

struct Voice {
  int kind = 0;  // type code of the sheet
  TCheckBox* check = nullptr;
  TEdit* id = nullptr;
};

struct WriteMode {
  int kind = 0;    // type code of the sheet
  int offset = 0;  // the 16-bit write mode field
  TRadioButton* radio[4] = {};
  TEdit* bit = nullptr;
  TLabel* bitLabel = nullptr;
  std::string bitDesign;  // the bit edit's design text, which a show of a byte mode puts back
};

struct Function16 {
  int kind = 0;  // type code of the sheet
  TComboBox* combo = nullptr;
  TCheckBox* use = nullptr;
};

// The rules of a touch sheet's Modbus write group (the engine's write kind).
using ProtocolRules = dsheet::WriteModbusRules;

struct Protocol {
  int kind = 0;  // type code of the sheet
  dsheet::ProtocolGroups* groups = nullptr;  // the engine's groups behind these widgets
  TPanel* panel = nullptr;
  TGroupBox *modbus = nullptr, *bacnet = nullptr;
  TCheckBox *use = nullptr, *fromAddr = nullptr, *useFloat = nullptr;
  TLabel *hexLabel = nullptr, *lengthLabel = nullptr;
  TEdit *station = nullptr, *reg = nullptr, *length = nullptr;
  TComboBox* function = nullptr;
  TCheckBox *bUse = nullptr, *bAuto = nullptr;
  TEdit *bTime = nullptr, *bAddress = nullptr, *bNetwork = nullptr, *bDevice = nullptr, *bType = nullptr,
        *bId = nullptr;
  TComboBox *bTemplate = nullptr, *bPoint = nullptr;
};

// The touch record of the sheet's kind (read), and for writing (null during a show).
const uint8_t* Readable(int kind, int need);
uint8_t* Writable(int kind, int need);

int EditNumber(const TEdit* e, int fallback);
std::string HexDigits(long v, int n);
TCheckBox* Check(SheetBinder& b, const std::string& name, const std::string& caption, int left = 8,
                 int width = 150);
TEdit* Edit(SheetBinder& b, const std::string& name, int left, int width, const std::string& text, bool digits);
TButton* Button(SheetBinder& b, const std::string& name, const std::string& caption, int left);
// Page picture of page n into a preview, stretched, when the page and its file exist.
void PreviewPage(TImage* preview, int n);
std::string PageNameOf(int index);
// A number edit's spec with an upper bound (`over`: the text put in place of a larger value).
dsheet::NumberSpec BoundedNumber(int offset, dsheet::Width width, dsheet::Empty empty, long high,
                                 std::string over = {});

// The name edit of a touch record (119 bytes of UTF-8 and the NUL; an emptied edit takes the
// type's default name); `design` is its design-time text. `*show` gets its show step.
TEdit* NameEdit(SheetBinder& b, const std::string& name, const std::string& design, const std::string& chinese,
                const std::string& english, Step* show, const std::string& caption = "名称定义");
// A check box storing 1 or 0 into a 16-bit field.
TCheckBox* FlagCheck16(SheetBinder& b, const std::string& name, const std::string& caption, int offset,
                       bool design, Step* show);
// "数据自动上传" of the special records: 1 or 0 into the 16-bit field at 172, ticked by a show
// only when the field holds 1.
TCheckBox* UploadCheckOfOne(SheetBinder& b, const std::string& name);
// A hex edit of a 16-bit field whose emptied text stores 0.
TEdit* HexField(SheetBinder& b, const std::string& name, const std::string& label, int offset,
                const std::string& design);

// The widget names of "按钮效果": the group, the page preview, the index edit, the pick button,
// the "无按钮效果" box, the "使用图库" box and the library combo.
struct EffectNames {
  std::string group, preview, index, pick, none, lib, libCombo;
};
// The widget names of "页面切换": the group, the page preview, the index edit, the pick button and
// the "不进行页面切换" box.
struct SwitchNames {
  std::string group, preview, index, pick, none;
};

// "按钮效果" and "页面切换". `basic`: the basic touch key's variant.
// `emptyKeeps`: with "使用图库" clear an emptied index edit stays empty and stores nothing.
Effect EffectGroup(SheetBinder& b, const EffectNames& n, bool basic, TButton** switchPick, bool emptyKeeps = false);
// `emptyStays`: an emptied index edit stores -1 and stays empty, and "不进行页面切换" empties it.
Switch SwitchGroup(SheetBinder& b, const SwitchNames& n, bool basic, bool emptyStays = false);
void ShowEffectLib(const Effect& fx);
void ShowEffectIndex(const Effect& fx);
void ShowSwitchIndex(const Switch& sw);
void ShowLibRow(const Effect& fx);
void ShowNoneBoxes(const Effect* fx, const Switch* sw);
void ShowPreviews(const Effect& fx, const Switch& sw);
// The show of an effect group alone: library box, index, library row, "无按钮效果" and the
// page preview; and of an effect and a switch group together ("不进行页面切换" only).
// `withNoEffect`: the "无按钮效果" box too, last (checked when the effect is -1).
void ShowEffect(const Effect& fx);
void ShowEffectAndSwitch(const Effect& fx, const Switch& sw, bool withNoEffect = false);
// The picture picker on the library of the effect's combo.
void PickLibraryIcon(const Effect& fx);
// Drops the selected control's page name `pageName` (not during a show): its field no longer
// holds a page.
void ForgetPage(int kind, std::string TMyImage::*pageName);
// The page picker: the picked page's name into the control (`pageName`, when given), its number
// into the index edit; true when a page was picked.
bool PickPage(TEdit* index, std::string TMyImage::*pageName);

// "语音设置ID". zeroOnClick: 0 never, 1 on every click, 2 when unticked.
Voice VoiceGroup(SheetBinder& b, const std::string& check, const std::string& edit, int zeroOnClick);
void ShowVoice(const Voice& v);

// The widget names of the write mode: the radio buttons "按字节写变量" (word), "写入高字节",
// "写入低字节" and "位控制" (bit), the bit edit and its label (empty: the bit edit's name and "Label").
struct WriteModeNames {
  std::string word, high, low, bit, bitEdit, bitLabel;
};

// The write mode radio buttons and bit edit. `free`: the bit edit takes any text, an emptied
// edit stays empty and stores 0, and choosing "位控制" reads the edit at once.
WriteMode WriteModeGroup(SheetBinder& b, const WriteModeNames& n, bool free = false);
// The same with the field elsewhere (`offset`) and, with `emptyStoresShownText`, an emptied bit
// edit storing the "10" it gets back (0x10) instead of 0.
// `singleDigit`: the bit edit takes one hex digit n (design text "0"), stores 0x10 + n, stores
// nothing when emptied, and choosing "位控制" stores it at once; a show puts a bit mode's digit.
struct WriteModeOptions {
  int offset = kWriteMode;
  bool free = false;
  bool emptyStoresShownText = false;
  bool singleDigit = false;
};
WriteMode WriteModeGroup(SheetBinder& b, const WriteModeNames& n, const WriteModeOptions& options);
void ShowWriteMode(const WriteMode& w);

// The widget names of a user function binding: its group, the function combo and the use box.
struct FunctionNames {
  std::string group, combo, use;
};

// The user function binding, 16-bit form (the row itself, 0 none) and 32-bit form (bit 24 the
// use flag, the low 16 bits the row); `caption` is the group's.
Function16 FunctionGroup(SheetBinder& b, const FunctionNames& n, const std::string& caption, int offset, bool hidden,
                         Step* show);
Function16 FunctionGroup32(SheetBinder& b, const FunctionNames& n, int offset, Step* show,
                           const std::string& caption = "二次开发功能函数");

// The widget names of the Modbus write group and the BACnet binding, named as the widgets of
// Protocol: the panel; the Modbus group, its use box, from-address box, "0x" label, station,
// register, function combo, length label, length edit and float box (empty: none); the BACnet
// group, its use box, auto refresh box, time, template combo, point combo, address, network,
// device, type and id edits.
struct ProtocolNames {
  std::string panel;
  std::string modbus, use, fromAddr, hexLabel, station, reg, function, lengthLabel, length, useFloat;
  std::string bacnet, bUse, bAuto, bTime, bTemplate, bPoint, bAddress, bNetwork, bDevice, bType, bId;
};

// The Modbus write group and the BACnet binding. `pointLabel`: the caption of the BACnet point
// combo. `addressEmptyPutsZero`: an emptied BACnet address or network edit gets "0" (which
// stores 0).
Protocol ProtocolPanel(SheetBinder& b, const ProtocolNames& n, const ProtocolRules& rules,
                       const std::string& pointLabel = "对象名称：", bool addressEmptyPutsZero = false);
void ShowModbusGroup(const Protocol& p);
void ShowProtocolVisibility(const Protocol& p);
// The tail of most touch shows: the Modbus widgets, the groups by project protocol, the function
// binding (`showFunction`), then the key control and voice fields.
void ShowProtocolFunctionAndKeys(dsheet::ProtocolGroups& groups, const Step& showFunction);

// A value edit with its "相对地址" box: while the box is clear the edit takes up to 5 digits and
// holds at most 32767; while it is ticked it takes 4 hex digits (an address). Ticking or clearing
// the box stores the flag (a byte) and puts "0" into the edit; an emptied edit stores 0.
struct RelativeValue {
  int kind = 0;
  int value = 0, flag = 0;  // the 16-bit value and the flag byte
  TEdit* edit = nullptr;
  TCheckBox* relative = nullptr;
};
RelativeValue RelativeValueEdit(SheetBinder& b, const std::string& edit, const std::string& label,
                                const std::string& check, int valueOffset, int flagOffset);
void ShowRelativeFlag(const RelativeValue& v);
void ShowRelativeValue(const RelativeValue& v);

// A fixed text field of `bytes` bytes in the local code page, zero-padded (no NUL of its own when
// full): the text is cut to the field on a character boundary; an emptied edit clears the field.
// The show reads it up to its first zero byte (at most `readBytes`).
TEdit* PaddedTextEdit(SheetBinder& b, const std::string& edit, const std::string& label, int offset, int bytes,
                      int readBytes);

// A decimal edit of a 16-bit position held to the page canvas's width (x) or height.
dsheet::NumberSpec CanvasNumber(int offset, bool x, dsheet::Empty empty, int maxChars = 0);
inline dsheet::NumberSpec CanvasPosition(dsheet::Field field, bool x, dsheet::Empty empty = dsheet::Empty::PutZero) {
  return CanvasNumber(field.offset, x, empty);
}

// The area picker on the picture of page `page` in `mode` (0 rectangle, 1 point, 2 point with the
// keyboard overlay set by the caller); true when it was confirmed (results in AreaDraw).
bool RunAreaPicker(int page, int mode);
// The keyboard (or menu) picker: the page picker, the picked page's name into the control's
// keyboard page name and its number into `page`, then the area picker in rectangle mode on that
// page with the confirmed rectangle into area[0..3]. `cancelEmpties`: a cancelled page pick empties
// `page` (the record keeps its value).
void PickKeyboardArea(TEdit* page, TEdit* const area[4], bool cancelEmpties);
// Reads the keyboard page, area and position edits as numbers for the keyboard overlay; false (an
// error reported) when one is not a number.
bool SetKeyboardOverlay(TEdit* page, TEdit* const area[6]);

// The key value group: the hex edit "键值(0x)" and its "指定" button.
TEdit* KeyValueGroup(SheetBinder& b, const std::string& edit, const std::string& button);
// The key-control and voice fields of the area group, from the selected control.
void ShowTouchCommonFields();

}  // namespace tsheet
