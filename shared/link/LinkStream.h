// Reading the link as the byte stream TCP gives: the greeting collected until its length has
// arrived, then every complete EmuLinkFrame of a read handed over and a partial tail kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/link/EmuLinkFrame.h"

namespace emulink {

class GreetingCollector {
 public:
  enum class State { Collecting, Matched, Mismatched };

  explicit GreetingCollector(std::string_view expected);

  // Takes bytes until the greeting's length has arrived, then compares. Returns how many of
  // `size` it took; the rest belongs to what follows the greeting.
  size_t Feed(const uint8_t* data, size_t size);
  State GetState() const { return state_; }
  const std::string& Received() const { return received_; }
  void Reset();

 private:
  std::string expected_;
  std::string received_;
  State state_ = State::Collecting;
};

class FrameReassembler {
 public:
  struct Options {
    // Off: any two bytes are taken as the header (the panel's side). On: bytes before a
    // header1 header2 pair are handed to the junk handler.
    bool checkHeader = false;
    uint8_t header1 = 0x5A;
    uint8_t header2 = 0xA5;
    // The minimum lengths include the two CRC bytes, and a frame whose CRC fails is dropped: the
    // next frame is looked for at the next pair of the failed frame's header bytes after its
    // start, since its length byte may be what was damaged. For the same reason a frame still
    // waiting for bytes is dropped when a whole well-formed frame with a good CRC
    // (WellFormedFrameSize) starts at a pair of its header bytes inside what it holds so far.
    bool crc = false;
  };
  // A whole frame, L + 3 bytes; valid during the call only.
  using FrameHandler = std::function<void(const uint8_t* frame, size_t size)>;
  using JunkHandler = std::function<void(const uint8_t* bytes, size_t size)>;

  FrameReassembler();
  explicit FrameReassembler(const Options& options);
  void SetOptions(const Options& options) { options_ = options; }
  const Options& GetOptions() const { return options_; }

  // Adds the bytes of one read. Every frame completed by them goes to `onFrame` in order; a
  // frame whose length byte is below its command's minimum, or whose CRC fails, is dropped with a
  // console message.
  void Feed(const uint8_t* data, size_t size, const FrameHandler& onFrame,
            const JunkHandler& onJunk = {});
  // The same with handlers of any callable type, called without a std::function between (the
  // link's path of many small frames).
  template <class OnFrame, class OnJunk>
  void FeedWith(const uint8_t* data, size_t size, OnFrame&& onFrame, OnJunk&& onJunk);
  size_t Pending() const { return buffer_.size(); }  // bytes of an incomplete frame
  void Reset() { buffer_.clear(); }                   // forgets an incomplete frame
  // True when an incomplete frame is held and the read `data`, from its start to its end, is
  // whole well-formed frames (WellFormedFrameSize, with the CRC option) each beginning with the
  // held frame's two header bytes: the read is then new frames, not the rest of the held one, and
  // the caller gives the held one up. A rest that merely starts with the header bytes is joined.
  bool ReadRestartsFrame(const uint8_t* data, size_t size) const;

 private:
  // Hands over the whole frames and the junk of p[0 .. n); the bytes used, the rest being the
  // start of an unfinished frame.
  template <class OnFrame, class OnJunk>
  size_t Take(const uint8_t* p, size_t n, OnFrame& onFrame, OnJunk& onJunk);
  // Keeps what is left of the read: the buffer's unused end when it held the bytes, else the
  // read's.
  void Keep(const uint8_t* data, size_t size, size_t used, bool held);
  // The rare steps of Take, with their console messages.
  static void ReportLengthZero();
  // Where a frame inside the unfinished one at `pos` starts (0: none, the frame waits).
  size_t FrameInsideUnfinished(const uint8_t* p, size_t pos, size_t n) const;
  static void ReportShort(uint8_t command, size_t length, size_t least);
  bool CrcFails(const uint8_t* frame, size_t size) const;
  // Where the next frame is looked for after the frame at `pos` failed its CRC.
  static size_t AfterBadCrc(const uint8_t* p, size_t pos, size_t n);

  Options options_;
  std::vector<uint8_t> buffer_;
};

template <class OnFrame, class OnJunk>
void FrameReassembler::FeedWith(const uint8_t* data, size_t size, OnFrame&& onFrame, OnJunk&& onJunk) {
  // Nothing held: the frames are taken from the read itself and only its unfinished end is kept.
  const bool held = !buffer_.empty();
  if (held) buffer_.insert(buffer_.end(), data, data + size);
  const size_t used = held ? Take(buffer_.data(), buffer_.size(), onFrame, onJunk) : Take(data, size, onFrame, onJunk);
  Keep(data, size, used, held);
}

template <class OnFrame, class OnJunk>
size_t FrameReassembler::Take(const uint8_t* p, size_t n, OnFrame& onFrame, OnJunk& onJunk) {
  size_t pos = 0;
  size_t junkStart = 0, junkEnd = 0;  // one run of junk, handed over before the next frame
  auto flushJunk = [&] {
    if (junkEnd > junkStart) onJunk(p + junkStart, junkEnd - junkStart);
    junkStart = junkEnd = 0;
  };
  auto addJunk = [&](size_t from, size_t to) {
    if (junkEnd != from) {
      flushJunk();
      junkStart = from;
    }
    junkEnd = to;
  };
  const Options options = options_;
  while (pos < n) {
    if (options.checkHeader) {
      size_t h = pos;
      while (h < n && !(p[h] == options.header1 && (h + 1 == n || p[h + 1] == options.header2))) ++h;
      if (h > pos) addJunk(pos, h);
      pos = h;
      if (pos + 1 >= n) break;  // nothing left, or a lone first header byte
    }
    if (n - pos < 3) break;
    const size_t length = p[pos + 2];
    if (length == 0) {
      ReportLengthZero();
      pos += 3;
      continue;
    }
    if (n - pos < 4) break;
    const uint8_t command = p[pos + 3];
    const size_t total = length + 3;
    if (n - pos < total) {
      const size_t next = FrameInsideUnfinished(p, pos, n);
      if (!next) break;
      pos = next;
      continue;
    }
    const size_t least = MinLength(command, options.crc);
    if (length < least) {
      ReportShort(command, length, least);
    } else if (options.crc && CrcFails(p + pos, total)) {
      pos = AfterBadCrc(p, pos, n);
      continue;
    } else {
      flushJunk();
      onFrame(p + pos, total);
    }
    pos += total;
  }
  flushJunk();
  return pos;
}

}  // namespace emulink
