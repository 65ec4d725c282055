/*
 * Reads a workbook by talking to a separate reader process over a socket pair. Open starts the
 * process and waits for its status and sheet count; SelectSheet and Cell each send one request and
 * take in its whole reply, which keeps the two sides in step. A sheet must be selected before
 * cells are read. When sending or receiving breaks down, Lost closes everything, so the object is
 * then as if never opened, whereas a request the reader refuses leaves an open workbook usable.
 */
#include "platform/workbook/Workbook.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/fs/Fs.h"
#include "platform/workbook/CompoundCheck.h"
#include "platform/workbook/WorkbookWire.h"

extern char** environ;

namespace plat {

namespace {

constexpr int kReplyWaitMs = 30000;  // a reader that says nothing for this long is stopped

// `error` may be null. The result is always false, so that callers can return it directly.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::string CellText(const WorkbookCell& cell) {
  switch (cell.kind) {
    case WorkbookCell::kEmpty: return "";
    case WorkbookCell::kInteger: return std::to_string(cell.integer);
    case WorkbookCell::kText: return cell.text;
    case WorkbookCell::kNumber: break;
  }
  // NaN and infinity have no cell text and give "".
  if (!std::isfinite(cell.number)) return "";
  // Fifteen significant digits, as the spreadsheet shows a number in text form.
  char b[40];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3. From 1E+15 upwards the exponent
  // form appears.
  snprintf(b, sizeof b, "%.15G", cell.number);
  return b;
}

bool CellInteger(const WorkbookCell& cell, int32_t* value, std::string* error) {
  double v = 0;
  switch (cell.kind) {
    case WorkbookCell::kEmpty: *value = 0; return true;
    case WorkbookCell::kInteger: v = double(cell.integer); break;
    case WorkbookCell::kNumber: v = cell.number; break;
    case WorkbookCell::kText: {
      const char* s = cell.text.c_str();
      char* end = nullptr;
      // strtod reports overflow only through errno and does not reset it, so an older ERANGE would
      // reject a good number.
      errno = 0;
      v = std::strtod(s, &end);
      while (end && (*end == ' ' || *end == '\t')) ++end;
      // The whole text must be used up apart from trailing blanks: "12 " gives 12, but "12 kg" is
      // refused.
      if (end == s || !end || *end != '\0' || errno == ERANGE) return Fail(error, "'" + cell.text + "' is not a number");
      break;
    }
  }
  if (!std::isfinite(v)) return Fail(error, "the cell holds no finite number");
  const double r = std::nearbyint(v);  // the default rounding mode: half to even
  // 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding, so 2147483647.4 still
  // fits, and before the cast, which is undefined for values outside int32_t.
  if (r < -2147483648.0 || r > 2147483647.0) return Fail(error, CellText(cell) + " is beyond the integer range");
  *value = int32_t(r);
  return true;
}

Workbook::~Workbook() { Close(); }

bool Workbook::Open(const std::string& path, std::string* error) {
  // Opening again first ends the earlier reader, whose socket and process id would otherwise be
  // overwritten and lost.
  Close();
  const std::string real = ResolvePath(path);
  if (real.empty()) return Fail(error, "file not found");
  if (!CompoundDirectoryFits(real, error)) return false;
  const std::string reader = ProgramDir() + "tarnXlsRead";
  if (!FileExists(reader)) return Fail(error, "the workbook reader " + reader + " is missing");
  int pair[2];
  // Close-on-exec keeps the caller's end out of the reader; holding a copy of it, the reader would
  // not notice the caller closing. The copies made by dup2 as descriptors 0 and 1 stay open across
  // the exec.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
    return Fail(error, std::string("the workbook reader cannot be started: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
  std::string program = reader, file = real;
  char* argv[] = {program.data(), file.data(), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, reader.c_str(), &actions, nullptr, argv, environ);
  // The reader has its own copies by now. The caller's copy of its end must be closed, or recv
  // would not see the end of the stream when the reader dies.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pair[1]);
  // posix_spawn returns its error number instead of setting errno.
  if (rc != 0) {
    ::close(pair[0]);
    return Fail(error, std::string("the workbook reader cannot be started: ") + std::strerror(rc));
  }
  // Stored before the first Receive, because a failure there goes through Lost to Close, which
  // needs both to release the socket and collect the process.
  socket_ = pair[0];
  pid_ = int(pid);
  uint8_t status = 0;
  if (!Receive(&status, 1, error)) return false;
  if (status != wire::kOk) {
    std::string why;
    if (!ReceiveText(&why, error)) return false;
    Close();
    return Fail(error, why);
  }
  uint8_t count[4];
  if (!Receive(count, 4, error)) return false;
  // Held to 65535, so that a nonsensical count cannot turn negative as an int.
  sheets_ = int(std::min<uint32_t>(wire::GetU32(count), 0xFFFF));
  return true;
}

// May be called repeatedly and on a workbook that was never opened, since each part is skipped
// when its member is unset.
void Workbook::Close() {
  if (socket_ >= 0) {
    const char quit = char(wire::kOpQuit);
    (void)::send(socket_, &quit, 1, MSG_NOSIGNAL);
    ::close(socket_);
  }
  if (pid_ > 0) {
    // The reader ends at once when its socket closes; one that does not is stopped.
    int status = 0;
    pid_t done = 0;
    // Polls up to 200 times, 5 ms apart, so a reader that hangs holds the caller for about a
    // second before it is killed.
    for (int i = 0; i < 200 && (done = ::waitpid(pid_, &status, WNOHANG)) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // 0 means it is still running; an error from waitpid gives -1, and then nothing is killed.
    // After the kill a blocking wait collects the process so that no zombie remains.
    if (done == 0) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  socket_ = pid_ = -1;
  sheets_ = active_ = rows_ = columns_ = 0;
}

bool Workbook::Lost(std::string* error) {
  Close();
  return Fail(error, "the workbook reader stopped: the file is damaged or cannot be read");
}

bool Workbook::Ask(const std::string& request, std::string* error) {
  size_t done = 0;
  while (done < request.size()) {
    // MSG_NOSIGNAL turns a write to a dead reader into an error; without it SIGPIPE would by
    // default end the whole program. send may take only part of the request, hence the loop.
    const ssize_t n = ::send(socket_, request.data() + done, request.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Lost(error);
    done += size_t(n);
  }
  return true;
}

bool Workbook::Receive(void* out, size_t count, std::string* error) {
  auto* p = static_cast<uint8_t*>(out);
  // One deadline covers all `count` bytes, so a reader that trickles them out cannot extend it.
  // The time left is worked out anew each round, also after an interrupted poll.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyWaitMs);
  size_t done = 0;
  while (done < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Lost(error);
    pollfd fd{socket_, POLLIN, 0};
    const int ready = ::poll(&fd, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Lost(error);
    const ssize_t n = ::recv(socket_, p + done, count - done, 0);
    if (n < 0 && errno == EINTR) continue;
    // 0 means the reader closed its end, normally because it has ended.
    if (n <= 0) return Lost(error);
    done += size_t(n);
  }
  return true;
}

bool Workbook::ReceiveText(std::string* out, std::string* error) {
  uint8_t size[4];
  if (!Receive(size, 4, error)) return false;
  const uint32_t n = wire::GetU32(size);
  // Checked before the resize, so that a garbled count cannot ask for up to 4 GB. The unread bytes
  // would also put later replies out of step, so the conversation is given up.
  if (n > wire::kWireTextMax) return Lost(error);
  out->resize(n);
  return n == 0 || Receive(out->data(), n, error);
}

bool Workbook::SelectSheet(int number, std::string* error) {
  if (socket_ < 0) return Fail(error, "no workbook is open");
  if (number < 1 || number > sheets_)
    return Fail(error, "the workbook has no sheet " + std::to_string(number) + " (it has " + std::to_string(sheets_) + ")");
  std::string request(1, char(wire::kOpSheet));
  wire::PutU32(&request, uint32_t(number));
  uint8_t status = 0;
  if (!Ask(request, error) || !Receive(&status, 1, error)) return false;
  if (status != wire::kOk) {
    std::string why;
    // False either way. After a refusal the workbook stays open and the earlier sheet stays active
    // with its sizes, because those members change only once the full reply has arrived.
    return ReceiveText(&why, error) && Fail(error, why);
  }
  uint8_t size[8];
  if (!Receive(size, 8, error)) return false;
  const uint32_t rows = wire::GetU32(size), columns = wire::GetU32(size + 4);
  active_ = number;
  rows_ = rows > 0x7FFFFFFFu ? 0x7FFFFFFF : int(rows);
  columns_ = int(std::min<uint32_t>(columns, 0xFFFF));
  return true;
}

bool Workbook::Cell(int row, int column, WorkbookCell* out, std::string* error) {
  *out = WorkbookCell{};
  if (socket_ < 0 || active_ == 0) return Fail(error, "no worksheet is selected");
  if (row < 1 || column < 1)
    return Fail(error, "no cell at row " + std::to_string(row) + ", column " + std::to_string(column));
  // Answered here without asking the reader, which spares a round trip; `out` is already an empty
  // cell.
  if (row > rows_ || column > columns_) return true;
  std::string request(1, char(wire::kOpCell));
  // Rows and columns count from 0 on the wire, so row 1, column 1 is sent as 0, 0.
  wire::PutU32(&request, uint32_t(row - 1));
  wire::PutU32(&request, uint32_t(column - 1));
  uint8_t kind = 0, value[8];
  if (!Ask(request, error) || !Receive(&kind, 1, error)) return false;
  // The kind decides how many bytes follow, and exactly those must be read, or the next reply
  // would begin in the middle of this one.
  switch (kind) {
    case wire::kCellEmpty: return true;
    case wire::kCellInteger:
      if (!Receive(value, 8, error)) return false;
      out->kind = WorkbookCell::kInteger;
      out->integer = int64_t(wire::GetU64(value));
      return true;
    case wire::kCellNumber: {
      if (!Receive(value, 8, error)) return false;
      const uint64_t bits = wire::GetU64(value);
      out->kind = WorkbookCell::kNumber;
      // The number travels as its bit pattern, 1.5 as 0x3FF8000000000000, and copying the bytes
      // restores it without converting the integer's value.
      std::memcpy(&out->number, &bits, sizeof bits);
      return true;
    }
    case wire::kCellText:
      out->kind = WorkbookCell::kText;
      return ReceiveText(&out->text, error);
    // The length of an unknown kind's reply cannot be told, so there is no way to find the start
    // of the next one.
    default: return Lost(error);
  }
}

}  // namespace plat
