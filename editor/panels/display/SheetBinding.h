// Table-driven property sheets: each widget is bound to a field of the selected control's
// record with its text format, filter, empty-text rule and bounds. A change handler writes the
// field at once; the sheet's show function copies every bound field back into its widget, in
// the order the bindings were made.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"

class TMainForm;
class TMyImage;

namespace dsheet {

// Bytes of the selected control's display record (else its touch record), or null when there is
// no selected control, no such record or the record is shorter than `need` bytes.
uint8_t* SelectedRecord(size_t need);

// Digit-only edits refuse other typed characters (control keys pass); `active`, when given, says
// whether the rule applies now.
void RefuseNonDigits(TEdit* edit, std::function<bool()> active = {});
// Deletes the character at the 1-based byte position (all its bytes); true when one was deleted.
bool DropChar(TEdit* edit, int position);
// The open project's protocol (0 ordinary, 1 Modbus master, 2 BACnet, 3 Modbus slave); -1 when
// no project is open.
int ProjectProtocol();

enum class Width { U8, U16, I16, I32 };

// Reads and writes an integer field little-endian; I32 writes all four bytes.
long GetField(const uint8_t* record, int offset, Width width);
void SetField(uint8_t* record, int offset, Width width, long value);

// What an emptied edit does.
enum class Empty {
  Keep,           // the edit stays empty, the record keeps its value
  PutZero,        // "0" goes into the edit and its echo stores 0
  SetZero,        // the field is set to 0, the edit stays empty
  PutOneEcho,     // "1" goes into the edit and its echo stores 1
  PutZeroMinusOne // "0" goes into the edit, then the field is set to -1
};

struct HexSpec {
  int offset = 0;
  Width width = Width::U16;
  Empty empty = Empty::Keep;
  bool filter = true;  // delete the first non-hex character; false: a bad text stores nothing
  int maxChars = 4;
};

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
  // Bound taken at the moment of the edit (page canvas size); overrides `high` when set.
  std::function<long()> dynamicHigh;
};

// The record a sheet edits and a few state hooks; everything is read at the moment of use.
class SheetBinder {
 public:
  explicit SheetBinder(TWinControl* sheet);

  // Where the next widgets go: a container and a running row position.
  void Into(TWinControl* container, int top = 8);
  TWinControl* Container() const { return container_; }
  int NextTop() const { return top_; }
  void Skip(int pixels) { top_ += pixels; }

  TLabel* Label(const std::string& name, const std::string& caption);
  TEdit* NameEdit(const std::string& edit, const std::string& label, const std::string& chinese,
                  const std::string& english, int maxChars = 0);
  TEdit* HexEdit(const std::string& edit, const std::string& label, const HexSpec& spec);
  TEdit* NumberEdit(const std::string& edit, const std::string& label, const NumberSpec& spec);
  // Text in the local code page, cut to `textBytes` bytes and followed by its NUL; empty keeps
  // the record.
  TEdit* CodePageEdit(const std::string& edit, const std::string& label, int offset, int textBytes,
                      int maxChars);
  // Item index into an 8-bit field; `mask` selects the bits it owns (the rest stay).
  TComboBox* IndexCombo(const std::string& combo, const std::string& label, int offset,
                        const std::vector<std::string>& items, uint8_t mask = 0xFF);
  // An image-library combo: item index into the 8-bit field; a stored number not below the
  // library count shows no selection. Registered with the library browser for refills.
  TComboBox* LibraryCombo(const std::string& combo, const std::string& label, int offset);
  // Check state into an 8-bit field: 0/1, or only `bit` set or cleared when bit is not 0.
  TCheckBox* FlagCheck(const std::string& check, const std::string& caption, int offset,
                       uint8_t bit = 0);
  // A colour swatch beside `colourEdit`, a 16-bit RGB565 field at `offset`.
  TShape* Swatch(const std::string& shape, TEdit* colourEdit, int offset, bool paintOnShow = true);

  // A show step of the sheet's own, run in the order it was added among the bindings.
  void AddShowStep(std::function<void()> step) { steps_.push_back(std::move(step)); }
  // Copies the selected control's record into every widget.
  void Show();

  // Text into an edit so that its change handler runs once even when the text is unchanged.
  static void PutText(TEdit* edit, const std::string& text);
  static void PutCheck(TCheckBox* box, bool checked);
  // Refuses typed characters beyond `n` (texts set by code are not cut).
  static void LimitTyping(TEdit* edit, int n);

  // Whether the show function is running.
  bool Showing() const { return showing_ > 0; }

 private:
  TWinControl* sheet_;
  TWinControl* container_;
  int top_ = 8;
  int showing_ = 0;
  std::vector<std::function<void()>> steps_;
};

// Widget names of the two protocol groups of a sheet.
struct ModbusNames {
  std::string group, use, stationVar, station, reg, refresh, autoRefresh, spare, function;
  std::string hexLabel;  // label "0x" beside the station edit, shown while the station is a variable
};
struct ModbusRules {
  bool stationVarSwitch = true;  // false: no station-from-variable check (decimal station only)
  bool stationBound = true;      // a decimal station above 255 becomes "255"
  Empty stationEmpty = Empty::PutZero;
  bool spareFiltered = true;     // false: "0x" + text parsed as is; empty keeps the record
  int autoDisablesSpare = 0;     // 1: the auto-refresh check disables the spare edit while checked
  bool stationOnlyUnderModbus = false;  // the station-var check, station and spare are shown under protocol 1 only
  int stationChars = 4;
  bool linkCheck = true;  // false: the use check (and station-from-variable check) carry no handler
};
struct BacnetNames {
  std::string group, use, autoRefresh, refresh, tmpl, point, address, network, device, type, id;
};

// Builds the group panel with the Modbus group above the BACnet group and their handlers;
// adds the show steps of both groups and of the protocol visibility.
class ProtocolGroups {
 public:
  ProtocolGroups(SheetBinder& binder, const std::string& panel, const ModbusNames& modbus,
                 const ModbusRules& rules, const BacnetNames& bacnet);
  TPanel* Panel() const { return panel_; }
  TGroupBox* ModbusGroup() const { return modbusGroup_; }
  TGroupBox* BacnetGroup() const { return bacnetGroup_; }

 private:
  void ShowModbus();
  void ShowBacnet();
  void ApplyVisibility();
  void FillPointCombo();

  ModbusRules rules_;
  TPanel* panel_;
  TGroupBox *modbusGroup_, *bacnetGroup_;
  TCheckBox *use_, *stationVar_ = nullptr, *autoRefresh_;
  TEdit *station_, *reg_, *refresh_, *spare_;
  TComboBox* function_;
  TLabel* hexLabel_ = nullptr;
  TCheckBox *bUse_, *bAuto_;
  TEdit *bRefresh_, *bAddress_, *bNetwork_, *bDevice_, *bType_, *bId_;
  TComboBox *bTemplate_, *bPoint_;
};

// Registers an image-library combo with the library browser, at once or as soon as the browser
// exists (the sheets are built before it).
void RegisterLibraryCombo(TComboBox* combo);
void FlushLibraryCombos();

// RGB565 of an 8-bit-per-channel colour and back (by shifting).
uint16_t ToRgb565(TColor colour);
TColor FromRgb565(uint16_t value);

}  // namespace dsheet
