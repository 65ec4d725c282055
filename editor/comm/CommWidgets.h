// The controls that the communication test window and the communication tool share, under their
// component names, and the one routine that makes them at their places.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "editor/comm/CommInbox.h"
#include "platform/vcl/Vcl.h"

struct CommWidgets {
  // ---- Mode and port
  TRadioButton* RadioButton6 = nullptr;  // emulator mode
  TRadioButton* RadioButton7 = nullptr;  // device mode
  TGroupBox* GroupBox1 = nullptr;
  TLabel* Label1 = nullptr;
  TComboBox* ComboBox1 = nullptr;  // port: a listed device or a typed path
  TGroupBox* GroupBox2 = nullptr;
  TLabel* Label4 = nullptr;
  TComboBox* ComboBox3 = nullptr;  // baud rate
  TLabel* Label7 = nullptr;
  TLabel* Label2 = nullptr;
  // ---- Running
  TButton* Button1 = nullptr;  // start
  TButton* Button2 = nullptr;  // pause
  TButton* Button3 = nullptr;  // close
  TButton* Button7 = nullptr;  // clear the receive area
  TShape* Shape3 = nullptr;    // lamp
  TLabel* Label6 = nullptr;    // status
  // ---- Receive
  TMemo* Memo1 = nullptr;
  TGroupBox* GroupBox4 = nullptr;
  TRadioButton* RadioButton1 = nullptr;
  TRadioButton* RadioButton2 = nullptr;  // COM blocks as hex
  TCheckBox* CheckBox3 = nullptr;
  TCheckBox* CheckBox4 = nullptr;
  // ---- Send
  TMemo* Memo2 = nullptr;
  TButton* Button5 = nullptr;
  TComboBox* ComboBox2 = nullptr;  // history
  TGroupBox* GroupBox5 = nullptr;
  TRadioButton* RadioButton4 = nullptr;
  TRadioButton* RadioButton5 = nullptr;
  TCheckBox* CheckBox5 = nullptr;  // repeat
  TEdit* Edit5 = nullptr;          // repeat interval
  TLabel* Label9 = nullptr;
  // ---- Display and log
  TGroupBox* GroupBox6 = nullptr;
  TButton* Button6 = nullptr;
  TLabel* Label11 = nullptr;
  TLabel* Label12 = nullptr;
  TShape* Shape1 = nullptr;
  TShape* Shape2 = nullptr;
  TCheckBox* CheckBox2 = nullptr;  // log wanted
  TEdit* Edit3 = nullptr;          // log file name
  TLabel* Label3 = nullptr;
  TEdit* Edit4 = nullptr;          // log size limit, MB
  TLabel* Label8 = nullptr;

  // The port and line settings can be changed only in device mode.
  void EnablePortControls(bool enabled);
  // Lamp colour (lime running, grey stopped) and the status text beside it.
  void SetLamp(bool running, const std::string& status);
  // Fills the port list with the serial devices present and picks the first.
  void ListPorts();
  // Keeps the receive area and the send and log rows at the bottom edge of a window of w x h;
  // `logButton` is the window's control between the log name and its size label.
  void LayoutBottom(int w, int h, TControl* logButton);
  // The font dialog for the receive area.
  void ChooseReceiveFont();
  // Puts a sent text into the history once.
  void AddToHistory(const std::string& text);
  // A received COM block as the receive area shows it: hex pairs while "HEX" is chosen, else text.
  std::string ReceivedBlockLine(const uint8_t* data, size_t size) const;
  // Shows what the workers left in `inbox`: lines as they are, blocks through `showBlock`.
  void ShowInbox(CommInbox& inbox, const std::function<void(const uint8_t*, size_t)>& showBlock);
};

// The value of a text of decimal digits only; false for an empty text or any other character.
bool DigitsValue(const std::string& text, long long& value);

// Makes every control of `w` on `form` with its designed caption; `deviceCaption` is the caption
// of the device-mode button, which the two windows word apart.
void BuildCommWidgets(TForm* form, CommWidgets& w, const std::string& deviceCaption);

TLabel* MakeCommLabel(TWinControl* parent, const std::string& name, const std::string& caption,
                      int left, int top);
TShape* MakeCommSwatch(TWinControl* parent, const std::string& name, TShapeType shape,
                       TColor color, int left, int top, int side);
