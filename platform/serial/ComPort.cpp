/*
 * Drives a terminal device as a serial line and finds the devices to offer. Open comes first: it
 * fills the descriptor and the wake pipe that both threads share. The reader gathers incoming
 * bytes into blocks for its callback, while the writer waits on a SendSlot and sends through
 * Write, which a mutex shares with other threads. Close puts a byte into the wake pipe that is
 * never read back, so polls watching it return; it then joins the threads and only afterwards
 * closes the descriptors.
 */
#include "platform/serial/ComPort.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console/Console.h"
#include "platform/serial/CustomBaud.h"

namespace plat {

namespace {

// Natural order: digit runs compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isdigit((unsigned char)a[i]) && isdigit((unsigned char)b[j])) {
      size_t i2 = i, j2 = j;
      while (i2 < a.size() && isdigit((unsigned char)a[i2])) ++i2;
      while (j2 < b.size() && isdigit((unsigned char)b[j2])) ++j2;
      std::string na = a.substr(i, i2 - i), nb = b.substr(j, j2 - j);
      // Without leading zeros the longer run is the larger number and equal lengths compare as
      // text, so no integer can overflow: "2" is shorter than "10", and ttyS2 sorts before ttyS10.
      // For a run of zeros only, find_first_not_of gives npos, which min turns into the whole
      // length.
      na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
      nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      // Equal values may differ in length ("07" and "7"), so each index skips its own run.
      i = i2;
      j = j2;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // One name ran out first; the one with less left sorts first.
  return a.size() - i < b.size() - j;
}

bool HasDigitsAfter(const std::string& name, size_t prefix) {
  if (name.size() <= prefix) return false;
  // The size check above keeps an empty tail out, for which all_of would be true.
  return std::all_of(name.begin() + prefix, name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// An on-board UART slot is listed when the serial core knows a port type behind it.
bool UartPresent(const std::string& sysDir, const std::string& name) {
  FILE* f = fopen((sysDir + name + "/type").c_str(), "r");
  if (!f) return false;
  int type = 0;
  bool ok = fscanf(f, "%d", &type) == 1;
  fclose(f);
  // Type 0 is the serial core's mark for a slot with no known UART.
  return ok && type != 0;
}

// Gives 0 for a rate without a constant, which sends SetLine to the custom way; of the offered
// rates these are 14400, 56000, 128000 and 256000.
speed_t SpeedConstant(int baud) {
  switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    default: return 0;
  }
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::string& devDir, const std::string& sysDir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(devDir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.rfind("ttyUSB", 0) == 0 && HasDigitsAfter(n, 6)) names.push_back(n);
      else if (n.rfind("ttyACM", 0) == 0 && HasDigitsAfter(n, 6)) names.push_back(n);
      else if (n.rfind("ttyS", 0) == 0 && HasDigitsAfter(n, 4) && UartPresent(sysDir, n))
        names.push_back(n);
    }
    closedir(d);
  }
  // Sorted as bare names; the folder is put in front afterwards.
  std::sort(names.begin(), names.end(), NaturalLess);
  std::string dir = devDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  for (auto& n : names) n = dir + n;
  return names;
}

std::string SerialPortPath(const std::string& name) {
  // An empty name stays empty instead of becoming the folder "/dev/".
  if (name.empty() || name.find('/') != std::string::npos) return name;
  return "/dev/" + name;
}

const std::vector<int>& OfferedBaudRates() {
  static const std::vector<int> rates = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                         19200, 38400, 56000, 57600, 115200, 128000, 256000};
  return rates;
}

ComPort::ComPort() = default;

ComPort::~ComPort() { Close(); }

bool ComPort::Open(const std::string& path) {
  if (fd_ >= 0) {
    error_ = EBUSY;
    return false;
  }
  // O_NONBLOCK keeps the open from waiting for a carrier and lets the loops wait in poll, beside
  // the wake pipe, instead of in read or write. O_CLOEXEC matters for the lock: a started program
  // that inherited the descriptor would keep the port locked after Close.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  if (!isatty(fd)) {
    error_ = ENOTTY;
    close(fd);
    return false;
  }
  // The lock also holds against root and against a second open inside this process, which
  // TIOCEXCL lets through.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    // A lock held elsewhere is reported as EBUSY, the code open itself gives for a terminal under
    // TIOCEXCL.
    error_ = errno == EWOULDBLOCK ? EBUSY : errno;
    close(fd);
    return false;
  }
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    error_ = errno;
    // The exclusive mark belongs to the terminal, not to this descriptor, so it is taken back
    // explicitly.
    ioctl(fd, TIOCNXCL);
    close(fd);
    return false;
  }
  // Set only after every step has succeeded, so a failed Open leaves the object closed.
  fd_ = fd;
  path_ = path;
  error_ = 0;
  return true;
}

bool ComPort::SetLine(int baud) {
  if (fd_ < 0 || baud <= 0) {
    error_ = fd_ < 0 ? EBADF : EINVAL;
    return false;
  }
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) {
    error_ = errno;
    return false;
  }
  cfmakeraw(&tio);
  // cfmakeraw leaves several of these alone, among them IXOFF, CSTOPB and CRTSCTS, so a setting
  // from an earlier user of the port would survive without this.
  tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | PARMRK | IGNPAR);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  // With both at 0 a read returns at once with what is there; the waiting is done in poll.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  tio.c_cc[VSTART] = 0x13;
  tio.c_cc[VSTOP] = 0x19;
  const speed_t constant = SpeedConstant(baud);
  if (constant != 0) {
    cfsetispeed(&tio, constant);
    cfsetospeed(&tio, constant);
  }
  if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
    error_ = errno;
    return false;
  }
  // SetCustomBaud can refuse without a failing system call, when the driver's rate is more than 3
  // % off; errno is then still 0 and EINVAL is reported. It runs after tcsetattr because it reads
  // the current settings back and changes only the rate.
  errno = 0;
  if (constant == 0 && !detail::SetCustomBaud(fd_, baud)) {
    error_ = errno ? errno : EINVAL;
    return false;
  }
  // DTR and RTS off; a pseudo-terminal has no modem lines, so a refusal is not a failure.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd_, TIOCMBIC, &lines);
  return true;
}

int ComPort::Baud() const { return fd_ < 0 ? -1 : detail::ReadBaud(fd_); }

bool ComPort::Purge() {
  if (fd_ < 0) return false;
  // Drops bytes received but not read and bytes written but not sent. What the reader already
  // holds in its block is not affected.
  if (tcflush(fd_, TCIOFLUSH) != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

size_t ComPort::InputQueued() const {
  int n = 0;
  // 0 also stands for a closed port or a failed query.
  if (fd_ < 0 || ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<size_t>(n);
}

bool ComPort::StartReader(BlockHandler onBlock) {
  // A thread stays joinable after its loop has ended, so a new start needs a Close and an Open
  // first.
  if (fd_ < 0 || reader_.joinable()) return false;
  // Stored before the thread starts, so the loop can use it without a lock.
  onBlock_ = std::move(onBlock);
  reader_ = std::thread(&ComPort::ReaderLoop, this);
  return true;
}

bool ComPort::StartWriter(SendSlot& slot, SentHandler onSent) {
  if (fd_ < 0 || writer_.joinable()) return false;
  onSent_ = std::move(onSent);
  writer_ = std::thread(&ComPort::WriterLoop, this, &slot);
  return true;
}

void ComPort::ReaderLoop() {
  uint8_t block[kBlockSize];
  size_t count = 0;
  for (;;) {
    // With bytes in hand, only look whether more are queued: an empty queue ends the block.
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // The wait is endless only with an empty block, so a time-out (r == 0) always means there are
    // bytes to hand over. If 1500 queued bytes are read in full pieces, the handler gets 1024 and
    // then 476.
    int r = poll(p, 2, count > 0 ? 0 : -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Looked at before the data, so a steady stream cannot hold up Close.
    if (p[1].revents) break;
    if (r == 0 || !(p[0].revents & POLLIN)) {
      if (count > 0) {
        if (onBlock_) onBlock_(block, count);
        count = 0;
        continue;
      }
      // A hang-up stays set, and polling the port again would return at once and spin.
      if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // The other end is gone (a pseudo-terminal's master closed): wait for close only.
        pollfd w{wake_[0], POLLIN, 0};
        while (poll(&w, 1, -1) < 0 && errno == EINTR) {
        }
        break;
      }
      continue;
    }
    // count is below kBlockSize here, since a full block is handed over at once, so the length
    // asked for is never 0.
    ssize_t n = read(fd_, block + count, kBlockSize - count);
    if (n > 0) {
      count += static_cast<size_t>(n);
      if (count == kBlockSize) {
        if (onBlock_) onBlock_(block, count);
        count = 0;
      }
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // A read error other than "nothing yet": hand over what came and look again.
      if (count > 0) {
        if (onBlock_) onBlock_(block, count);
        count = 0;
      }
      pollfd w{wake_[0], POLLIN, 0};
      // The 10 ms pause keeps a lasting error from using up the processor, and a Close still cuts
      // it short.
      if (poll(&w, 1, 10) > 0) break;
    }
  }
  // Close joins this thread, so the last bytes reach the handler before the port is closed.
  if (count > 0 && onBlock_) onBlock_(block, count);
}

void ComPort::WriterLoop(SendSlot* slot) {
  std::vector<uint8_t> bytes;
  // Room for the largest send, so Take can copy into it without allocating.
  bytes.reserve(slot->Capacity());
  for (;;) {
    pollfd p[2] = {{slot->WaitFd(), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int r = poll(p, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A send still pending when Close begins is not taken.
    if (p[1].revents) break;
    if (!slot->Take(bytes)) continue;  // another taker was first
    // An empty send also comes through here and is reported as 0 bytes written.
    size_t written = Write(bytes.data(), bytes.size());
    if (onSent_) onSent_(written);
  }
}

size_t ComPort::Write(const uint8_t* data, size_t size) {
  // Held for the whole message, so bytes of two callers never mix.
  std::lock_guard<std::mutex> lock(writeMutex_);
  return WriteLocked(data, size);
}

size_t ComPort::WriteLocked(const uint8_t* data, size_t size) {
  size_t done = 0;
  bool failed = fd_ < 0;
  while (!failed && done < size) {
    ssize_t n = write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      failed = true;
      break;
    }
    // The output queue is full: wait for room or for Close. If 1000 of 4096 bytes are out when
    // Close wakes this wait, the result is 1000 and both warnings appear. The wake is looked at
    // only here, so bytes taken without a wait still go out.
    pollfd p[2] = {{fd_, POLLOUT, 0}, {wake_[0], POLLIN, 0}};
    int r = poll(p, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || p[1].revents || (p[0].revents & (POLLERR | POLLHUP | POLLNVAL))) failed = true;
  }
  if (failed) {
    ConsoleWrite("GetOverlappedResults() in WriteFile()");
  }
  if (done != size) {
    ConsolePrintf("WARNING: WriteFile() error.. Bytes Sent: %d; Message Length: %d\n",
                  static_cast<int>(done), static_cast<int>(size));
  }
  return done;
}

void ComPort::Close() {
  if (wake_[1] >= 0) {
    char c = 1;
    (void)!write(wake_[1], &c, 1);
  }
  // A thread cannot join itself, so a call from a callback joins only the other thread and leaves
  // the descriptors open for a later Close from outside.
  const auto self = std::this_thread::get_id();
  if (reader_.joinable() && reader_.get_id() != self) reader_.join();
  if (writer_.joinable() && writer_.get_id() != self) writer_.join();
  if (reader_.joinable() || writer_.joinable()) return;  // called from a worker: it ends itself
  std::lock_guard<std::mutex> lock(writeMutex_);  // a Write of another thread has seen the wake
  if (fd_ >= 0) {
    tcflush(fd_, TCIOFLUSH);
    ioctl(fd_, TIOCNXCL);
    close(fd_);  // releases the lock
    fd_ = -1;
  }
  // Closed last, when nothing polls the pipe any more; the -1 lets a repeated Close pass through.
  for (int& w : wake_) {
    if (w >= 0) close(w);
    w = -1;
  }
  // Frees what the handlers captured; both threads have ended by now.
  onBlock_ = nullptr;
  onSent_ = nullptr;
}

}  // namespace plat
