/*
 * Sends frames to a panel over a serial port, one at a time, and learns how each write ended
 * before the next goes out. Connect starts a writer fed from slot_; its callback puts the byte
 * count in written_ and raises done_ under doneMutex_. SendFrame and SendFile both go through
 * PutAndWait, which blocks the caller until then. A timeout or short write closes the port, so
 * Connect must come before further sends.
 */
#include "editor/comm/DownloadSender.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "shared/link/DownloadFrame.h"

DownloadSender::DownloadSender() : slot_(kFrameSlot) {}

// The port is closed in the body because doneMutex_ and doneCv_ are declared after port_ and so
// are destroyed before it, while the writer's callback uses both.
DownloadSender::~DownloadSender() { port_.Close(); }

DownloadSender::ConnectResult DownloadSender::Connect(const std::string& path) {
  if (path.empty() || !port_.Open(path)) {
    // The earlier port is given up as well, which also ends its writer.
    port_.Close();
    return ConnectResult::OpenFailed;
  }
  if (!port_.SetLine(kBaud)) {
    port_.Close();
    return ConnectResult::SetFailed;
  }
  port_.Purge();
  // Cleared before the writer starts, or it could send a frame left from an earlier connection.
  slot_.Clear();
  port_.StartWriter(slot_, [this](size_t written) {
    std::lock_guard<std::mutex> lock(doneMutex_);
    written_ = written;
    done_ = true;
    doneCv_.notify_all();
  });
  return ConnectResult::Ok;
}

void DownloadSender::Pause(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

DownloadSender::SendResult DownloadSender::SendFrame(const std::vector<uint8_t>& frame) {
  if (!Connected()) return SendResult::NotConnected;
  Pause(timing_.framePauseMs);
  return PutAndWait(frame);
}

DownloadSender::SendResult DownloadSender::PutAndWait(const std::vector<uint8_t>& frame) {
  {
    // Reset before Put: a quick writer may finish before the wait begins, and clearing done_ after
    // that would lose its signal.
    std::lock_guard<std::mutex> lock(doneMutex_);
    done_ = false;
    written_ = 0;
  }
  slot_.Put(frame);
  bool done = false;
  size_t written = 0;
  {
    std::unique_lock<std::mutex> lock(doneMutex_);
    done = doneCv_.wait_for(lock, std::chrono::milliseconds(timing_.doneWaitMs),
                            [this] { return done_; });
    written = written_;
    done_ = false;
  }
  // doneMutex_ is released by now, since closing the port ends the writer, whose callback takes
  // the same mutex.
  if (!done) return GiveUp(SendResult::TimedOut);
  if (written != frame.size()) return GiveUp(SendResult::WriteFailed);
  return SendResult::Sent;
}

DownloadSender::SendResult DownloadSender::GiveUp(SendResult why) {
  // What the panel got is unknown and a write may still hang: the port is given up, and a new
  // connect starts clean.
  slot_.Clear();
  port_.Close();
  return why;
}

DownloadSender::SendResult DownloadSender::SendFile(uint8_t command, const std::string& name,
                                                    const std::vector<uint8_t>& file,
                                                    const std::function<void(int)>& progress,
                                                    uint32_t* next) {
  if (next) *next = 0;
  if (!Connected()) return SendResult::NotConnected;
  if (name.size() > emulink::kMaxDownloadName) return SendResult::NameTooLong;
  if (file.size() > emulink::kMaxDownloadFile) return SendResult::FileTooLong;
  const std::vector<uint8_t> header =
      emulink::BuildDownloadHeader(command, name, static_cast<uint32_t>(file.size()));
  if (header.empty()) return SendResult::NameTooLong;  // a name with a zero byte
  const uint32_t count = emulink::DownloadPacketCount(static_cast<uint32_t>(file.size()));

  Pause(timing_.headerPauseMs);
  if (const SendResult r = PutAndWait(header); r != SendResult::Sent) return r;
  size_t offset = 0;
  for (uint32_t i = 1; i < count; ++i) {
    // Set before the write, so a failure of packet i gives the caller i; a failed header leaves 0.
    if (next) *next = i;
    const size_t c = std::min(emulink::kPacketBytes, file.size() - offset);
    const std::vector<uint8_t> packet = emulink::BuildDownloadPacket(
        command, static_cast<uint16_t>(i), file.data() + offset, c);
    offset += c;
    Pause(timing_.packetPauseMs);
    // Packets run from 1 to count - 1, so a count of 4 gives 25, 50 and 75, never 100.
    if (progress) progress(static_cast<int>(i * 100 / count));
    if (const SendResult r = PutAndWait(packet); r != SendResult::Sent) return r;
  }
  if (next) *next = count;
  return SendResult::Sent;
}
