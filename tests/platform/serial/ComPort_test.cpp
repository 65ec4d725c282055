/*
 * Drives a serial port against a pseudo-terminal: the port opens the slave end while the test
 * plays the far device on the master end. Tests built on the fixture are skipped where no pair can
 * be made. Path mapping, device listing and the send slot need no terminal and run as plain tests,
 * the listing on a made-up device tree under /tmp.
 */
#include "platform/serial/ComPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/fs/Fs.h"
#include "tests/support/ConsoleCapture.h"

using namespace plat;
using Bytes = std::vector<uint8_t>;

namespace {

// A pseudo-terminal pair; the port under test opens the slave end.
struct Pty {
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // The slave can be opened only after grantpt and unlockpt. If a step fails the name stays
    // empty, which SetUp takes as the sign to skip. ptsname returns a static buffer, so the name
    // is copied before another call can overwrite it.
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
  }
  ~Pty() {
    if (master >= 0) close(master);
  }
  int master = -1;
  std::string slave;
};

class ComPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (pty.slave.empty()) GTEST_SKIP() << "no pseudo-terminals here";
  }
  // The framework builds a new fixture for each test, so queued bytes and an exclusive hold never
  // carry over to the next one.
  Pty pty;
};

TEST_F(ComPortTest, OpenIsExclusiveUntilClosed) {
  ComPort a, b;
  ASSERT_TRUE(a.Open(pty.slave));
  EXPECT_FALSE(b.Open(pty.slave));
  EXPECT_EQ(b.Error(), EBUSY);
  EXPECT_FALSE(b.IsOpen());
  EXPECT_FALSE(a.Open(pty.slave));  // already holding a port
  a.Close();
  EXPECT_TRUE(b.Open(pty.slave));
}

TEST_F(ComPortTest, RefusesWhatIsNotATerminal) {
  char tmpl[] = "/tmp/tarn_com_XXXXXX";
  // mkstemp writes the final name into tmpl, which is why the same array serves for Open and
  // unlink.
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  ComPort p;
  EXPECT_FALSE(p.Open(tmpl));
  EXPECT_EQ(p.Error(), ENOTTY);
  EXPECT_FALSE(p.Open("/nonexistent/ttyUSB9"));
  EXPECT_EQ(p.Error(), ENOENT);
  unlink(tmpl);
}

TEST_F(ComPortTest, EveryOfferedRateCanBeSet) {
  ComPort p;
  ASSERT_TRUE(p.Open(pty.slave));
  for (int rate : OfferedBaudRates()) {
    if (!p.SetLine(rate)) {
      // Custom rates need termios2 on the pseudo-terminal driver; standard ones must work.
      EXPECT_TRUE(rate == 14400 || rate == 56000 || rate == 128000 || rate == 256000) << rate;
      continue;
    }
    EXPECT_EQ(p.Baud(), rate);
  }
  EXPECT_FALSE(p.SetLine(0));
}

TEST_F(ComPortTest, PurgeDropsWhatWaitedBeforeTheReader) {
  ComPort p;
  ASSERT_TRUE(p.Open(pty.slave));
  ASSERT_TRUE(p.SetLine(9600));
  ASSERT_EQ(write(pty.master, "old", 3), 3);
  // The pseudo-terminal moves the bytes to the input queue on its own time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (p.InputQueued() < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Purge proves something only if the bytes are already queued; any that arrived after it would
  // survive and spoil the comparison.
  ASSERT_EQ(p.InputQueued(), 3u);
  ASSERT_TRUE(p.Purge());
  std::mutex m;
  std::condition_variable cv;
  Bytes got;
  // The reader starts after the purge. Had "old" survived, it would come first and fill the three
  // bytes waited for, and the final comparison would fail.
  ASSERT_TRUE(p.StartReader([&](const uint8_t* d, size_t n) {
    std::lock_guard<std::mutex> lock(m);
    got.insert(got.end(), d, d + n);
    cv.notify_all();
  }));
  ASSERT_EQ(write(pty.master, "new", 3), 3);
  std::unique_lock<std::mutex> lock(m);
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return got.size() >= 3; }));
  EXPECT_EQ(std::string(got.begin(), got.end()), "new");
}

TEST_F(ComPortTest, WriteCutShortByCloseReportsOnTheConsole) {
  ComPort p;
  ASSERT_TRUE(p.Open(pty.slave));
  ASSERT_TRUE(p.SetLine(115200));
  // 1 << 20 is 1048576 bytes, so Write cannot finish unless the master end is drained.
  const Bytes big(1 << 20, 0x55);  // far more than the terminal buffers while nobody reads
  size_t written = 0;
  // The capture begins before the writer thread, since the warning comes from inside Write.
  ConsoleCapture console;
  std::thread writer([&] { written = p.Write(big.data(), big.size()); });
  uint8_t first[16];
  pollfd r{pty.master, POLLIN, 0};
  // Bytes at the master end show that Write has begun; closing earlier would test a write on a
  // closed port instead. At most 16 bytes are then read, so the writer stays held up.
  ASSERT_GT(poll(&r, 1, 10000), 0);  // the write is under way
  ASSERT_GT(read(pty.master, first, sizeof first), 0);
  p.Close();
  // `written` is a plain variable set by the other thread; only the join makes reading it here
  // valid.
  writer.join();
  const std::string out = console.Text();
  EXPECT_LT(written, big.size());
  // The printed count has to equal the returned one, so the message is built from `written`.
  EXPECT_NE(out.find("WARNING: WriteFile() error.. Bytes Sent: " + std::to_string(written) +
                     "; Message Length: " + std::to_string(big.size()) + "\n"),
            std::string::npos)
      << out;
}

TEST_F(ComPortTest, WriteOnAClosedPortWritesNothing) {
  ComPort p;
  const uint8_t b[2] = {1, 2};
  ConsoleCapture console;
  EXPECT_EQ(p.Write(b, 2), 0u);
  EXPECT_NE(console.Text().find("Bytes Sent: 0; Message Length: 2"), std::string::npos)
      << console.Text();
}

TEST(ComPortNames, PathOfAChosenOrTypedName) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/pts/3", "/dev/pts/3"},
      {"/tmp/link", "/tmp/link"},
      {"", ""},
  };
  // A bare name gets /dev/ in front, a name starting with a slash stays as it is, and an empty
  // name stays empty instead of becoming "/dev/".
  for (const auto& c : cases) EXPECT_EQ(SerialPortPath(c.name), c.path) << c.name;
}

TEST(ComPortNames, ListsThePresentSerialDevicesInNaturalOrder) {
  char tmpl[] = "/tmp/tarn_ports_XXXXXX";
  const std::string root = std::string(mkdtemp(tmpl)) + "/";
  const std::string dev = root + "dev/", sys = root + "sys/";
  ASSERT_TRUE(CreateFolder(dev));
  // Plain empty files stand in for devices. Five names must be listed; tty0 and ttyX1 have the
  // wrong prefix, ttyUSB lacks a number, ttyS1a has a letter after it, and ttyS2 and ttyS3 fail on
  // their type.
  for (const char* n : {"ttyS0", "ttyS2", "ttyS10", "ttyS3", "ttyUSB1", "ttyUSB0", "ttyACM0",
                        "tty0", "ttyX1", "ttyUSB", "ttyS1a"}) {
    ASSERT_TRUE(WriteFile(dev + n, "", 0));
  }
  // The serial core's port type: 0 is a slot with no UART behind it; ttyS3 has no entry.
  for (auto [n, type] : {std::pair{"ttyS0", "4"}, {"ttyS2", "0"}, {"ttyS10", "4\n"}}) {
    ASSERT_TRUE(CreateFolder(sys + n));
    ASSERT_TRUE(WriteFile(sys + n + "/type", type, strlen(type)));
  }
  EXPECT_EQ(ListSerialPorts(dev, sys),
            (std::vector<std::string>{dev + "ttyACM0", dev + "ttyS0", dev + "ttyS10",
                                      dev + "ttyUSB0", dev + "ttyUSB1"}));
  DeleteTree(root);
}

TEST(SendSlot, RefusesASendLongerThanTheSlotAndKeepsTheLastOne) {
  SendSlot slot(8);
  // Nine bytes against a capacity of eight: the refusal must leave the three stored bytes as they
  // were.
  const Bytes ok = {1, 2, 3}, tooLong(9, 7);
  ASSERT_EQ(slot.Put(ok), SendSlot::PutResult::Ok);
  EXPECT_EQ(slot.Put(tooLong), SendSlot::PutResult::TooLong);
  Bytes out;
  ASSERT_TRUE(slot.Take(out));
  EXPECT_EQ(out, ok);
  EXPECT_FALSE(slot.Take(out));  // one taker per send
  // Raise asks for the stored bytes to be sent again, and Clear withdraws that request but keeps
  // the bytes, as the last Take shows.
  slot.Raise();
  slot.Clear();
  EXPECT_FALSE(slot.Pending());
  // The descriptor has to agree with Pending, because a thread that sleeps in poll learns of a
  // send only through it.
  pollfd p{slot.WaitFd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0);
  slot.Raise();
  EXPECT_EQ(poll(&p, 1, 0), 1);
  ASSERT_TRUE(slot.Take(out));
  EXPECT_EQ(out, ok);
}

}  // namespace
