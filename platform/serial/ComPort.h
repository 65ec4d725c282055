// A serial port on POSIX termios: exclusive open, raw 8N1 at any rate, purge, a reader thread
// handing over the blocks that arrive and a writer thread fed through a SendSlot.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/SendSlot.h"

namespace plat {

// The serial devices present, as device paths, in natural order ("/dev/ttyS2" before
// "/dev/ttyS10"): USB (ttyUSB*), CDC-ACM (ttyACM*) and the on-board UARTs (ttyS*) whose driver
// knows a port behind them. `devDir` and `sysDir` are for tests.
std::vector<std::string> ListSerialPorts(const std::string& devDir = "/dev/",
                                         const std::string& sysDir = "/sys/class/tty/");

// The device path for a name as the user chose or typed it: a name without '/' is taken from
// /dev ("ttyUSB0" -> "/dev/ttyUSB0"); a path (a pseudo-terminal, "/dev/pts/3") stays as it is.
std::string SerialPortPath(const std::string& name);

// The rates the communication window offers, ascending.
const std::vector<int>& OfferedBaudRates();

class ComPort {
 public:
  static constexpr size_t kBlockSize = 1024;  // largest block the reader hands over

  // Called on the reader thread with the bytes that arrived without a gap (at most kBlockSize).
  // It must not wait for the thread that closes the port.
  using BlockHandler = std::function<void(const uint8_t* data, size_t size)>;
  // Called on the writer thread after each send with the bytes written.
  using SentHandler = std::function<void(size_t written)>;

  ComPort();
  ~ComPort();  // closes
  ComPort(const ComPort&) = delete;
  ComPort& operator=(const ComPort&) = delete;

  // Opens the terminal at `path` for reading and writing, not shared: no controlling terminal,
  // TIOCEXCL and an exclusive lock, so a second open of a held port fails (also in this
  // process). A path that is not a terminal is refused. False on failure; Error() tells why.
  bool Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  int Error() const { return error_; }  // errno of the last failure

  // Raw 8 data bits, no parity, one stop bit, no flow control, receiver on, modem lines
  // ignored, DTR and RTS lowered; `baud` > 0, a rate without a termios constant is set as a
  // custom rate. False when the line could not be set.
  bool SetLine(int baud);
  int Baud() const;  // the output rate the kernel keeps, -1 when closed or unknown

  // Discards both queues.
  bool Purge();
  // Bytes waiting in the input queue.
  size_t InputQueued() const;

  // Starts the reader thread; false when closed or already started.
  bool StartReader(BlockHandler onBlock);
  // Starts the writer thread, which sends whatever is put into `slot` (the slot must outlive
  // the writer); false when closed or already started.
  bool StartWriter(SendSlot& slot, SentHandler onSent = {});

  // Writes `size` bytes, waiting until they are taken or the port is closed (Close may run on
  // another thread meanwhile and ends the wait). Writes the
  // warnings of a failed or short write to the console; returns the bytes written.
  size_t Write(const uint8_t* data, size_t size);

  // Stops the threads (from any thread but their own), then closes the port. Safe to repeat.
  void Close();

 private:
  void ReaderLoop();
  void WriterLoop(SendSlot* slot);
  size_t WriteLocked(const uint8_t* data, size_t size);

  int fd_ = -1;
  int wake_[2] = {-1, -1};  // pipe: readable once Close has begun
  int error_ = 0;
  std::string path_;
  BlockHandler onBlock_;
  SentHandler onSent_;
  std::thread reader_;
  std::thread writer_;
  std::mutex writeMutex_;
};

}  // namespace plat
