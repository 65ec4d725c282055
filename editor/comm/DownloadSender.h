// The port side of the download dialog: a serial port at 115200 baud with one writer fed through
// a 256-byte frame slot, and the frame sequences that send a file, a name or a bare command to a
// panel. A file goes out as its header and then numbered packets, each one only after the writer
// has finished the one before; a wait that passes its time limit ends the transfer and closes
// the port, and so does a write that the port took only in part (the panel side is gone).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/serial/ComPort.h"
#include "platform/serial/SendSlot.h"

class DownloadSender {
 public:
  static constexpr int kBaud = 115200;
  static constexpr size_t kFrameSlot = 256;

  enum class ConnectResult { Ok, OpenFailed, SetFailed };
  enum class SendResult { Sent, NotConnected, NameTooLong, FileTooLong, TimedOut, WriteFailed };

  // Pauses before the frames (header, packet, name or bare frame) and the longest wait for one
  // write to complete.
  struct Timing {
    int headerPauseMs = 200;
    int packetPauseMs = 10;
    int framePauseMs = 100;
    int doneWaitMs = 5000;
  };

  DownloadSender();
  ~DownloadSender();
  DownloadSender(const DownloadSender&) = delete;
  DownloadSender& operator=(const DownloadSender&) = delete;

  void SetTiming(const Timing& t) { timing_ = t; }

  // Opens the port at `path`, sets the line and starts the writer. The port stays open after
  // that; connecting again while it is open fails and leaves no port (its writer ends).
  // SetFailed closes the port again.
  ConnectResult Connect(const std::string& path);
  bool Connected() const { return port_.IsOpen(); }

  // Sends one name or bare frame and waits for its write, so that a frame the port did not take
  // whole is reported (the port is then closed) instead of passing as sent.
  SendResult SendFrame(const std::vector<uint8_t>& frame);
  // `name` in the panel's 8-bit code. Header and packets 1 .. count - 1; `progress` gets
  // i * 100 / count after packet i has been handed over. `next` (when given) receives the number
  // of the packet after the last one written.
  SendResult SendFile(uint8_t command, const std::string& name, const std::vector<uint8_t>& file,
                      const std::function<void(int percent)>& progress = {},
                      uint32_t* next = nullptr);

  // The writer's slot, for tests that look at what was handed over.
  plat::SendSlot& Slot() { return slot_; }

 private:
  void Pause(int ms);
  // Sent when the writer wrote the whole frame; otherwise the port is closed and the failure given.
  SendResult PutAndWait(const std::vector<uint8_t>& frame);
  SendResult GiveUp(SendResult why);

  Timing timing_;
  plat::SendSlot slot_;
  plat::ComPort port_;
  std::mutex doneMutex_;
  std::condition_variable doneCv_;
  bool done_ = false;
  size_t written_ = 0;  // bytes of the last frame the writer got out
};
