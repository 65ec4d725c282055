// The binding engine of every property sheet, display and touch alike: each widget is bound to a
// typed field of the selected control's record with its text format, filter, empty-text rule and
// bounds. A change handler writes the field at once; the sheet's show function copies every
// bound field back into its widget, in the order the bindings were made, and writes nothing
// (see TSheetShowGuard): the only stores a show makes are the default name and the clamps a
// binding declares with `clampOnShow`.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/vcl/Vcl.h"

class TMyImage;

namespace dsheet {

// ---- Record access

// Bytes of the selected control's record when the control is of type `kind` and the record holds
// at least `need` bytes: its display record, else its touch record, else its special record, else
// a multi-icon slider's settings (tarn::SliderSettings, the 224 bytes of its file form). Null otherwise (no control, another kind, no record, a short record).
const uint8_t* SelectedRecord(int kind, size_t need);
// The same for writing; null while a show runs.
uint8_t* WritableRecord(int kind, size_t need);
// The selected control when it is of type `kind`.
TMyImage* SelectedOfKind(int kind);
// Whether a show function is filling a sheet now.
bool Showing();

// Digit-only edits refuse other typed characters (control keys pass); `active`, when given, says
// whether the rule applies now.
void RefuseNonDigits(TEdit* edit, std::function<bool()> active = {});
// Deletes the character at the 1-based byte position (all its bytes); true when one was deleted.
bool DropChar(TEdit* edit, int position);
// Takes the characters GBK cannot carry out of a text edit that the record keeps in the local
// code page (they would be stored as '?'); true when it put the rest back, whose echo stores it.
bool DropNonGbk(TEdit* edit);
// The open project's protocol (0 ordinary, 1 Modbus master, 2 BACnet, 3 Modbus slave); -1 when
// no project is open.
int ProjectProtocol();
// Reports a text that is not a number through the standard error box; nothing is stored.
void ConversionError(const std::string& text);
// Hex digits of the low `digits` nibbles of v, upper case.
std::string HexText(unsigned long v, int digits);

// ---- Fields

enum class Width { U8, I8, U16, I16, I32, U32 };
size_t WidthBytes(Width w);

// A field of a record: where it is and how wide.
struct Field {
  int offset = 0;
  Width width = Width::U16;
  size_t End() const { return static_cast<size_t>(offset) + WidthBytes(width); }
};

template <class T>
constexpr Width WidthOf() {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a bound field is an integer of 1, 2 or 4 bytes");
  if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? Width::I8 : Width::U8;
  else if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? Width::I16 : Width::U16;
  else return std::is_signed_v<T> ? Width::I32 : Width::U32;
}

// The typed field `member` of the packed record `R` (shared/project/Records.h), nested members
// included: SHEET_FIELD(tarn::VarIconRecord, head.varAddress).
#define SHEET_FIELD(R, member)                                                \
  (::dsheet::Field{static_cast<int>(offsetof(R, member)),                     \
                   ::dsheet::WidthOf<std::remove_cvref_t<decltype(std::declval<R&>().member)>>()})
// The same field read with another width (a 16-bit field shown as a byte, a flag word, ...).
inline Field As(Field f, Width w) { return {f.offset, w}; }

// Reads and writes an integer field little-endian; signed widths are sign-extended.
long GetField(const uint8_t* record, int offset, Width width);
void SetField(uint8_t* record, int offset, Width width, long value);
inline long GetField(const uint8_t* record, Field f) { return GetField(record, f.offset, f.width); }
inline void SetField(uint8_t* record, Field f, long value) { SetField(record, f.offset, f.width, value); }

// ---- Binding specs

// What an emptied edit does.
enum class Empty {
  Keep,           // the edit stays empty, the record keeps its value
  PutZero,        // "0" goes into the edit and its echo stores 0
  SetZero,        // the field is set to 0, the edit stays empty
  PutOneEcho,     // "1" goes into the edit and its echo stores 1
  PutZeroMinusOne,// "0" goes into the edit, then the field is set to -1
  Refuse          // the standard conversion error box; nothing is stored
};

struct HexSpec {
  int offset = 0;
  Width width = Width::U16;  // U32/I32: a 32-bit address of up to 8 digits
  Empty empty = Empty::Keep;
  bool filter = true;  // delete the first non-hex character; false: a bad text stores nothing
  int maxChars = 4;
  int digits = 4;      // shown as this many upper-case digits (more when the value needs them)
  // Upper bound: a larger value puts `overText` into the edit, whose echo stores it.
  bool hasHigh = false;
  unsigned long high = 0;
  std::string overText;
  // Lower bound, likewise: a smaller value puts `underText` into the edit.
  bool hasLow = false;
  unsigned long low = 0;
  std::string underText;
  std::string emptyText = "0";  // what Empty::PutZero puts into the edit ("0000" on some sheets)
  // When set, the edit stores only while this holds for the record (a mode that owns the field).
  std::function<bool(const uint8_t*)> storeIf;
};
HexSpec Hex(Field f, Empty empty = Empty::Keep);
HexSpec Hex32(Field f, Empty empty = Empty::Keep);  // 8 characters, 8 digits
HexSpec HexBounded(HexSpec s, unsigned long high, std::string overText);
HexSpec HexAtLeast(HexSpec s, unsigned long low, std::string underText);

// How a number edit takes characters.
enum class Input {
  DigitsOnly,  // typed non-digits are refused
  Filtered,    // the first non-digit is deleted from the text
  Any          // any text; a text that is not a number stores nothing
};

struct NumberSpec {
  int offset = 0;
  Width width = Width::U16;
  Empty empty = Empty::Keep;
  int maxChars = 0;
  Input input = Input::DigitsOnly;
  // Upper bound: a larger value puts `overText` (the bound's own text when empty) into the edit.
  bool hasHigh = false;
  long high = 0;
  std::string overText;
  // Lower bound, likewise.
  bool hasLow = false;
  long low = 0;
  // Bound taken at the moment of the edit (page canvas size); overrides `high` when set. It is
  // never above what the field holds: an 8-bit field bounded by an 800-pixel canvas takes 255.
  std::function<long()> dynamicHigh;
  // A stored value outside the bounds is stored back clamped when the sheet shows it (a
  // normalisation the sheet documents); otherwise a show leaves it as it is.
  bool clampOnShow = false;
  std::string emptyText = "0";  // what Empty::PutZero puts into the edit ("-1" on some sheets)
  // The value the bounds are compared with, when not the whole number (its low 16 bits on some
  // sheets); the field still takes the number itself.
  std::function<long(long)> compareAs;
};
NumberSpec Number(Field f, int maxChars = 0, Empty empty = Empty::Keep);
NumberSpec Bounded(NumberSpec s, long high, std::string overText = {});
NumberSpec AtLeast(NumberSpec s, long low);

// ---- The binder

class SheetBinder {
 public:
  // `kind`: the type code of the controls the sheet edits.
  SheetBinder(TWinControl* sheet, int kind);

  int Kind() const { return kind_; }
  TWinControl* Sheet() const { return sheet_; }
  // The selected control's record of this kind (read), and for writing (null during a show).
  const uint8_t* Record(size_t need) const { return SelectedRecord(kind_, need); }
  uint8_t* Writable(size_t need) const { return WritableRecord(kind_, need); }
  TMyImage* Control() const { return SelectedOfKind(kind_); }

  // Where the next widgets go: a container and a running row position.
  void Into(TWinControl* container, int top = 8);
  TWinControl* Container() const { return container_; }
  int NextTop() const { return top_; }
  void Skip(int pixels) { top_ += pixels; }
  // A group box of `height` at the running row; the next widgets go into it until `EndGroup`.
  TGroupBox* Group(const std::string& name, const std::string& caption, int height);
  void EndGroup();

  TLabel* Label(const std::string& name, const std::string& caption);
  // A note under the last row: a visible label of its own (word-wrapped).
  TLabel* Note(const std::string& name, const std::string& text);
  // A unit label ("ms", ...) right of `edit`.
  static TLabel* Unit(TEdit* edit, const std::string& name, const std::string& text);
  // Name edit: `nameBytes` is the field's size with its NUL (128 display, 120 touch, 122
  // special); an emptied edit takes the default name (a show stores it too).
  TEdit* NameEdit(const std::string& edit, const std::string& label, const std::string& chinese,
                  const std::string& english, int maxChars = 0, size_t nameBytes = 128);
  TEdit* HexEdit(const std::string& edit, const std::string& label, const HexSpec& spec);
  TEdit* NumberEdit(const std::string& edit, const std::string& label, const NumberSpec& spec);
  // Text in the local code page, cut to `textBytes` bytes on a character boundary and followed
  // by its NUL; empty keeps the record. `length`, when given, is the field that takes the text's
  // byte count with it.
  TEdit* CodePageEdit(const std::string& edit, const std::string& label, int offset, int textBytes,
                      int maxChars, std::optional<Field> length = std::nullopt);
  // A plain file name stored as UTF-8, cut to `fieldBytes` - 1 bytes on a character boundary, the
  // rest of the field zeroed. Separators and control characters are refused as typed; a text
  // that is still no plain file name ("..", a drive), and an emptied edit, keep the record.
  TEdit* FileNameEdit(const std::string& edit, const std::string& label, int offset, int fieldBytes);
  // Item index into bits of an 8-bit field: `mask` selects the bits the combo owns (the index
  // is shifted to the mask's lowest bit; the other bits stay). A stored value with no row shows
  // no selection.
  TComboBox* IndexCombo(const std::string& combo, const std::string& label, int offset,
                        const std::vector<std::string>& items, uint8_t mask = 0xFF);
  // Item index into a whole field of any width.
  TComboBox* FieldCombo(const std::string& combo, const std::string& label, Field field,
                        const std::vector<std::string>& items);
  // An image-library combo: item index into the field (8 bits unless `width` says more); a stored
  // number below 0 or not below the library count shows no selection. Registered with the
  // library browser for refills.
  TComboBox* LibraryCombo(const std::string& combo, const std::string& label, int offset, Width width = Width::U8);
  // Check state into an 8-bit field: 0/1, or only `bit` set or cleared when bit is not 0;
  // `inverted`: checked means the bit is clear.
  TCheckBox* FlagCheck(const std::string& check, const std::string& caption, int offset,
                       uint8_t bit = 0, bool inverted = false);
  // Check state as 0/1 into a field of any width.
  TCheckBox* FieldCheck(const std::string& check, const std::string& caption, Field field);
  // Radio buttons storing values[i] into the field when button i becomes checked (only then);
  // a stored value matching no button checks button `fallback`, or none when it is -1, so that
  // no button stays as the previous control left it. Laid out two per row.
  std::vector<TRadioButton*> RadioGroup(const std::vector<std::string>& names,
                                        const std::vector<std::string>& captions, Field field,
                                        const std::vector<long>& values, int fallback = -1);
  // The same radio group on a borderless panel of its own at the running row, so that it is a set
  // apart from the sheet's other radio buttons.
  std::vector<TRadioButton*> RadioPanel(const std::string& panel, const std::vector<std::string>& names,
                                        const std::vector<std::string>& captions, Field field,
                                        const std::vector<long>& values, int fallback = -1);
  // A colour swatch beside `colourEdit`, a 16-bit RGB565 field at `offset`.
  TShape* Swatch(const std::string& shape, TEdit* colourEdit, int offset, bool paintOnShow = true);
  // A colour swatch with no colour edit: the colour dialog's choice is stored at once as RGB565
  // into the 16-bit field at `offset`; a show paints it.
  TShape* ColourShape(const std::string& shape, const std::string& label, int offset);

  // A show step of the sheet's own, run in the order it was added among the bindings.
  void AddShowStep(std::function<void()> step) { steps_.push_back(std::move(step)); }
  // Copies the selected control's record into every widget; writes nothing.
  void Show();

  // Text into an edit so that its change handler runs once even when the text is unchanged.
  static void PutText(TEdit* edit, const std::string& text);
  static void PutCheck(TCheckBox* box, bool checked);
  // Refuses typed characters beyond `n` (texts set by code are not cut).
  static void LimitTyping(TEdit* edit, int n);

  // Whether a show function is running (any sheet's).
  bool Showing() const { return dsheet::Showing(); }

  // An object the sheet keeps for its lifetime (icon slots, protocol groups, widget sets).
  template <class T, class... A>
  T& Make(A&&... args) {
    auto p = std::make_shared<T>(std::forward<A>(args)...);
    T& ref = *p;
    kept_.push_back(std::move(p));
    return ref;
  }

 private:
  TWinControl* sheet_;
  int kind_;
  TWinControl* container_;
  int top_ = 8;
  std::vector<std::pair<TWinControl*, int>> outer_;  // containers left by Group
  std::vector<std::function<void()>> steps_;
  std::vector<std::shared_ptr<void>> kept_;
};

// The "?" button `name` at the sheet's top right; it opens the help page that the help button
// table gives that button.
TButton* HelpButton(SheetBinder& b, const std::string& name);

// ---- Icon slots: an icon number edit (read-only) with its "指定" picker, "预览" and "禁用"

enum class PickCancel {
  StoreMinusOne,  // "-1" into the edit, stored by its echo
  ShowMinusOne,   // "-1" into the edit, the field keeps its value
  StoreZero,      // "0" into the edit, stored by its echo
  Keep            // edit and field stay as they were
};

struct IconSlotSpec {
  std::string edit, pick, preview, disable;  // widget names; preview/disable may be empty
  std::string label;                         // caption of the row
  Field field;                               // 8 or 16 bits
  long disableValue = -1;                    // what "禁用" stores: -1, or 255 in an 8-bit field
  // The control's preview selector this slot drives and the value it sets while previewed.
  int TMyImage::*selector = nullptr;
  int selectorValue = 1;
  bool previewNeedsIcon = false;  // preview only an icon number of 0 or more
  PickCancel cancel = PickCancel::StoreMinusOne;
  Empty empty = Empty::PutZero;   // the edit's emptied text
};

// The icon slots of one sheet, sharing its library combo and its page-picture mode.
class IconSlots {
 public:
  struct Slot {
    IconSlotSpec spec;
    TEdit* edit = nullptr;
    TButton* pick = nullptr;
    TCheckBox* preview = nullptr;
    TCheckBox* disable = nullptr;
  };
  // `pageMode`: true while the slots hold page numbers (the sheet's "指定图片" check); `exclusive`:
  // checking one preview unchecks the others.
  IconSlots(SheetBinder& b, TComboBox* library, std::function<bool()> pageMode = {}, bool exclusive = true);
  Slot& Add(const IconSlotSpec& spec);
  Slot& operator[](size_t i) { return *slots_[i]; }
  size_t Count() const { return slots_.size(); }
  // Show step: every "禁用" unchecked (their state is not stored).
  void AddDisableReset();
  // Show step: each previewed slot's icon drawn on the canvas again.
  void AddPreviewRestore();
  // Enables or disables the previews and "禁用" boxes (page-picture mode turns them off).
  void EnableLibraryWidgets(bool on);
  // The picker of slot i, as its "指定" button runs it.
  void Pick(size_t i);

 private:
  void PreviewClicked(Slot& s);
  void DisableClicked(Slot& s);

  SheetBinder& b_;
  TComboBox* library_;
  std::function<bool()> pageMode_;
  bool exclusive_;
  std::vector<std::unique_ptr<Slot>> slots_;
};

// ---- Protocol groups: the Modbus extension and the BACnet binding

// Where a kind of record keeps the fields the two groups share (the same bytes mean one thing
// under Modbus and another under BACnet; only one group is visible in a project).
struct ProtocolLayout {
  int bacnetTemplate, bacnetAddress, bacnetNetwork;
  int objectId;         // BACnet object instance; display records: also the Modbus refresh time
  int station, autoRefresh, function, use, stationFromVar;
  int registerOrTime;   // Modbus register, BACnet refresh time
  int spareOrType;      // display: Modbus spare word; both: BACnet object type
  int length = -1;      // Modbus write length (touch records)
  int end;              // bytes the record must hold
  // The read-and-write kind of the special records: the read flag and the write function.
  int readUse = -1, writeFunction = -1;
};
const ProtocolLayout& DisplayProtocolLayout();  // bytes 138..165 of a display record
const ProtocolLayout& TouchProtocolLayout();    // bytes 132..161 of a touch record
const ProtocolLayout& SpecialProtocolLayout();  // bytes 132..161 of a special record

// Widget names of the two protocol groups of a sheet.
struct ModbusNames {  // the read kind of the display sheets
  std::string group, use, stationVar, station, reg, refresh, autoRefresh, spare, function;
  std::string hexLabel;  // label "0x" beside the station edit, shown while the station is a variable
  std::string tips;      // name of the "Tips" button; empty: group + "Tips"
  // The read-and-write kind (a layout with a read flag and a write function): the read check
  // "ModBus读信息" and the write function combo "写指令："; `use` is then "ModBus写信息".
  std::string readUse, writeFunction;
  // Captions of the station and refresh-time edits; empty: the read kind's own.
  std::string stationLabel, refreshLabel;
};
struct ModbusRules {
  bool stationVarSwitch = true;  // false: no station-from-variable check (decimal station only)
  bool stationBound = true;      // a decimal station above 255 becomes "255"
  Empty stationEmpty = Empty::PutZero;
  bool spareFiltered = true;     // false: "0x" + text parsed as is; empty keeps the record
  int autoDisablesSpare = 0;     // 1: the auto-refresh check disables the spare edit while checked;
                                 // -1: it enables the spare edit while checked, disables it while clear
  bool refreshEmptySetsZero = false;  // an emptied refresh time sets the field to 0
  bool spareEmptyPutsZero = false;    // an emptied spare edit gets "0"
  bool stationOnlyUnderModbus = false;  // the station-var check, station and spare are shown under protocol 1 only
  int stationChars = 4;
  bool linkCheck = true;  // false: the use check (and station-from-variable check) carry no handler
  bool regEmptyStoresZero = false;  // an emptied register edit stores 0 (else nothing)
};
struct WriteModbusNames {  // the write kind of the touch sheets; an empty use or hexLabel: none
  std::string group, use, fromAddr, hexLabel, station, reg, function, lengthLabel, length;
  std::string useFloat;  // "是否使用浮点数"; empty: none
};
struct WriteModbusRules {
  int stationChars = 4;
  bool stationEmptyPutsZero = false;  // else an emptied station stores nothing
  bool stationBound = false;          // a decimal station of 256 or more becomes "255"
  bool fromAddrPutsZero = false;      // the from-address click also puts "0" into the station
  bool regEmptyStoresZero = true;
  bool stationFilter = true;          // non-hex characters are deleted from the station as typed;
                                      // false: digits only while the station is a number
  bool stationDigitsWhileNumber = false;  // with the filter, also digits only while a number
  int floatOffset = 0;                // the float flag's u16 field (with useFloat)
  std::string stationLabel = "从机号：";
  std::string regLabel = "地址：";
  bool stationOnlyUnderModbus = false;  // the station and its from-address box are shown under protocol 1 only
};
struct BacnetNames {  // an empty group: the sheet has no BACnet binding
  std::string group, use, autoRefresh, refresh, tmpl, point, address, network, device, type, id;
  std::string pointLabel = "操作指令：";
  std::string typeLabel = "对象类型:", idLabel = "对象ID:";
  bool addressEmptyPutsZero = false;  // touch sheets: an emptied address or network edit gets "0"
};

// The group panel with the Modbus group above the BACnet group, their handlers, and their show:
// the Modbus widgets filled under every protocol, then the visibility by the project's protocol
// and under BACnet the BACnet widgets.
class ProtocolGroups {
 public:
  // Display sheets: the read kind; its show steps are added to the binder here. A `bacnet` without
  // a group name builds no BACnet group: the Modbus group is then shown under protocol 1 only.
  ProtocolGroups(SheetBinder& binder, const std::string& panel, const ModbusNames& modbus,
                 const ModbusRules& rules, const BacnetNames& bacnet,
                 const ProtocolLayout& layout = DisplayProtocolLayout());
  // Touch sheets: the write kind; the sheet runs ShowModbus and ApplyVisibility where its show
  // order puts them. An empty `panel`: the Modbus group goes straight into the binder's container
  // (a sheet with two Modbus groups in one panel of its own); `layout`: fields elsewhere than the
  // touch head's (the second Modbus group of such a sheet).
  ProtocolGroups(SheetBinder& binder, const std::string& panel, const WriteModbusNames& modbus,
                 const WriteModbusRules& rules, const BacnetNames& bacnet,
                 const ProtocolLayout* layout = nullptr);
  TPanel* Panel() const { return panel_; }
  TGroupBox* ModbusGroup() const { return modbusGroup_; }
  TGroupBox* BacnetGroup() const { return bacnetGroup_; }
  void ShowModbus();
  void ApplyVisibility();

  // Widgets (null where the kind has none).
  TCheckBox *use = nullptr, *stationVar = nullptr, *autoRefresh = nullptr, *useFloat = nullptr;
  TEdit *station = nullptr, *reg = nullptr, *refresh = nullptr, *spare = nullptr, *length = nullptr;
  TComboBox* function = nullptr;
  TCheckBox* readUseCheck = nullptr;           // the read-and-write kind only
  TComboBox* writeFunctionCombo = nullptr;
  TLabel *hexLabel = nullptr, *lengthLabel = nullptr;
  TCheckBox *bUse = nullptr, *bAuto = nullptr;
  TEdit *bRefresh = nullptr, *bAddress = nullptr, *bNetwork = nullptr, *bDevice = nullptr, *bType = nullptr,
        *bId = nullptr;
  TComboBox *bTemplate = nullptr, *bPoint = nullptr;

 private:
  void MakePanel(const std::string& panel, const std::string& group, int modbusHeight);
  void BuildBacnet(const BacnetNames& names);
  void BuildReadModbus(const ModbusNames& names);
  void BuildWriteModbus(const WriteModbusNames& names);
  uint8_t* Writable() const;
  const uint8_t* Readable() const;
  bool ModbusWrites() const;  // the read kind writes only under protocol 1
  bool BacnetWrites() const;  // and only under protocol 2
  void ShowReadModbus();
  void ShowWriteModbus();
  void ShowBacnet();
  void ShowBacnetObject();
  // The points of template `templateIndex` of the BACnet template table into the point combo
  // and its instance into the device edit; an index outside the table empties the combo.
  void LoadPoints(long templateIndex);

  SheetBinder& binder_;
  const ProtocolLayout& at_;
  bool write_;
  ModbusRules rules_;
  WriteModbusRules writeRules_;
  TPanel* panel_ = nullptr;
  TGroupBox *modbusGroup_ = nullptr, *bacnetGroup_ = nullptr;
};

// Registers an image-library combo with the library browser, at once or as soon as the browser
// exists (the sheets are built before it).
void RegisterLibraryCombo(TComboBox* combo);
void FlushLibraryCombos();

// RGB565 of an 8-bit-per-channel colour and back (by shifting).
uint16_t ToRgb565(TColor colour);
TColor FromRgb565(uint16_t value);

}  // namespace dsheet
