// The communication tool's window: the editor's communication test window on its own, with
// its own language switch, no log file and no repeated sending.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/comm/CommInbox.h"
#include "platform/serial/ComPort.h"
#include "platform/serial/SendSlot.h"
#include "platform/vcl/Vcl.h"
#include "tools/comm/CommLang.h"
#include "tools/comm/ToolLinkServer.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  // ---- Mode and port
  TRadioButton* RadioButton6;  // emulator mode
  TRadioButton* RadioButton7;  // device mode
  TGroupBox* GroupBox1;
  TLabel* Label1;
  TComboBox* ComboBox1;
  TGroupBox* GroupBox2;
  TLabel* Label4;
  TComboBox* ComboBox3;
  TLabel* Label7;
  TLabel* Label2;
  // ---- Running
  TButton* Button1;
  TButton* Button2;
  TButton* Button3;
  TButton* Button7;
  TShape* Shape3;
  TLabel* Label6;
  // ---- Receive
  TMemo* Memo1;
  TGroupBox* GroupBox4;
  TRadioButton* RadioButton1;
  TRadioButton* RadioButton2;
  TCheckBox* CheckBox3;
  TCheckBox* CheckBox4;
  // ---- Send
  TMemo* Memo2;
  TButton* Button5;
  TComboBox* ComboBox2;
  TGroupBox* GroupBox5;
  TRadioButton* RadioButton4;
  TRadioButton* RadioButton5;
  TCheckBox* CheckBox5;
  TEdit* Edit5;
  TLabel* Label9;
  // ---- Display
  TGroupBox* GroupBox6;
  TButton* Button6;
  TLabel* Label11;
  TLabel* Label12;
  TShape* Shape1;
  TShape* Shape2;
  TCheckBox* CheckBox2;
  TEdit* Edit3;
  TButton* Button4;  // invisible, where the editor's window has its log button
  TLabel* Label3;
  TEdit* Edit4;
  TLabel* Label8;
  TButton* Button8;  // language switch
  TTimer* InboxTimer;

  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormResize(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void RadioButton6Click(TObject* sender);
  void RadioButton7Click(TObject* sender);
  void Button1Click(TObject* sender);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void Button5Click(TObject* sender);
  void Button6Click(TObject* sender);
  void Button7Click(TObject* sender);
  void ComboBox2Change(TObject* sender);
  void Button8Click(TObject* sender);

  // A block from the serial port, shown as text up to its first zero byte.
  void ReceiveBlock(const uint8_t* data, size_t size);
  void DrainInbox();

  plat::SendSlot& PendingSend() { return slot_; }
  bool Paused() const { return paused_.load(); }
  ToolLinkServer& LinkServer() { return *server_; }
  uint16_t LinkPort = emulink::kPort;
  // The language file read by the switch (tests point it elsewhere).
  std::string LangFile = "Lang.xml";
  // The clock of the link's client loops (tests); the process clock when empty. Set before
  // Button1Click.
  void SetLinkClock(std::function<int64_t()> clockMs);

 private:
  void SetLamp(bool running, const std::string& status);
  void Note(const std::string& text, const std::string& caption);
  void MakeServer(std::function<int64_t()> clockMs);

  plat::SendSlot slot_;
  plat::ComPort port_;
  bool portTried_ = false;
  std::atomic<bool> paused_{false};
  CommInbox inbox_;
  std::unique_ptr<ToolLinkServer> server_;
};

extern TForm1* Form1;
