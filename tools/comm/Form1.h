// The communication tool's window: the editor's communication test window on its own, with
// its own language switch, no log file and no repeated sending.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/comm/CommInbox.h"
#include "platform/fs/Fs.h"
#include "platform/serial/ComPort.h"
#include "platform/serial/SendSlot.h"
#include "platform/vcl/Vcl.h"
#include "tools/comm/CommLang.h"
#include "editor/comm/CommWidgets.h"
#include "tools/comm/ToolLinkServer.h"

class TForm1 : public TForm, public CommWidgets {
 public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  // The shared controls are those of CommWidgets; these are the tool's own.
  TButton* Button4;  // invisible, where the editor's window has its log button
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

  // A block from the serial port: its bytes in hex while "HEX" (RadioButton2) is chosen, as in
  // the editor's window, else as text up to its first zero byte.
  void ReceiveBlock(const uint8_t* data, size_t size);
  void DrainInbox();

  plat::SendSlot& PendingSend() { return slot_; }
  bool Paused() const { return paused_.load(); }
  ToolLinkServer& LinkServer() { return *server_; }
  uint16_t LinkPort = emulink::kPort;
  // The language file read by the switch (tests point it elsewhere).
  std::string LangFile = plat::FindDataFile({plat::ProgramDir(), plat::CurrentDir()}, "Lang.xml");
  // The clock of the link's client loops (tests); the process clock when empty. Set before
  // Button1Click.
  void SetLinkClock(std::function<int64_t()> clockMs);

 private:
  void Note(const std::string& text, const std::string& caption);
  void MakeServer(std::function<int64_t()> clockMs);

  plat::SendSlot slot_;
  plat::ComPort port_;
  bool portTried_ = false;
  std::atomic<bool> paused_{false};
  std::atomic<bool> english_{false};  // the texts shown are the English ones
  CommInbox inbox_;
  std::unique_ptr<ToolLinkServer> server_;
};

extern TForm1* Form1;
