// The communication test window: a small terminal for trying a panel. In device mode it talks
// to a serial port; in emulator mode it runs the link server the emulator connects to. Either
// way it shows what arrives, sends the hex bytes of its send box (once or on a timer) and can log
// what the emulator link receives.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/comm/CommInbox.h"
#include "editor/comm/CommLog.h"
#include "editor/comm/CommWidgets.h"
#include "editor/comm/LinkServer.h"
#include "platform/serial/ComPort.h"
#include "platform/serial/SendSlot.h"
#include "platform/vcl/Vcl.h"
#include "shared/link/EmuLinkFrame.h"

class TSysSetting : public TForm, public CommWidgets {
 public:
  explicit TSysSetting(TComponent* owner);
  ~TSysSetting() override;

  // The shared controls are those of CommWidgets; these are the window's own.
  TTimer* Timer1;    // repeat send
  TButton* SaveFile;
  // Hands what the workers received to the UI thread.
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
  void Button7Click(TObject* sender);
  void Button5Click(TObject* sender);
  void ComboBox2Change(TObject* sender);
  void CheckBox5Click(TObject* sender);
  void Timer1Timer(TObject* sender);
  void Button6Click(TObject* sender);
  void CheckBox2Click(TObject* sender);
  void SaveFileClick(TObject* sender);

  // ---- Serial port
  // Opens the named port (a device name or path) for the window: 1 when open, else 0.
  int openport(const std::string& name);
  // Raw 8N1 at `baud`: 1 when the line was set, else 0.
  int setupDCB(int baud);
  // Reads and writes wait without time-outs, which is all the window asks: always 1.
  int setuptimeout(int readInterval, int readMultiplier, int readConstant, int writeMultiplier,
                   int writeConstant);
  bool PortOpen() const { return port_.IsOpen(); }

  // Shows one block from the serial port (UI thread): hex when RadioButton2 is chosen, else text.
  void ReceiveBlock(const uint8_t* data, size_t size);
  // Moves everything the workers handed over into the receive area (what InboxTimer does).
  void DrainInbox();

  // ---- State shared with the workers
  plat::SendSlot& PendingSend() { return slot_; }
  bool Paused() const { return paused_.load(); }
  bool LogActive() const { return log_.IsOpen(); }
  EmuLinkServer& LinkServer() { return *server_; }
  // The link server's port (tests use 0 for a free one) and greeting time limit.
  uint16_t LinkPort = emulink::kPort;
  void SetGreetingWaitMs(int ms) { server_->SetGreetingWaitMs(ms); }

 private:
  void ShowNote(const std::string& chinese, const std::string& english, const std::string& captionCn,
                const std::string& captionEn);

  plat::SendSlot slot_;
  plat::ComPort port_;
  bool portTried_ = false;
  std::atomic<bool> paused_{false};
  bool logWanted_ = false;
  CommLog log_;
  CommInbox inbox_;
  std::unique_ptr<EmuLinkServer> server_;
  int minWidth_ = 853;
  int minHeight_ = 500;
};

extern TSysSetting* SysSetting;
