#include "shared/link/LinkStream.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>

#include "shared/link/EmuLinkFrame.h"

namespace emulink {

GreetingCollector::GreetingCollector(std::string_view expected) : expected_(expected) {}

size_t GreetingCollector::Feed(const uint8_t* data, size_t size) {
  if (state_ != State::Collecting) return 0;
  const size_t take = std::min(size, expected_.size() - received_.size());
  received_.append(reinterpret_cast<const char*>(data), take);
  if (received_.size() == expected_.size())
    state_ = received_ == expected_ ? State::Matched : State::Mismatched;
  return take;
}

void GreetingCollector::Reset() {
  received_.clear();
  state_ = State::Collecting;
}

namespace {

// The start of the first whole well-formed frame (with its CRC) at a pair of the header bytes of
// the frame at `pos`, after that frame's header and before `n`; 0 when there is none.
size_t WholeFrameInside(const uint8_t* p, size_t pos, size_t n) {
  const uint8_t h1 = p[pos], h2 = p[pos + 1];
  for (size_t q = pos + 2; q + 4 <= n; ++q)
    if (p[q] == h1 && p[q + 1] == h2 && WellFormedFrameSize(p + q, n - q, true)) return q;
  return 0;
}

}  // namespace

FrameReassembler::FrameReassembler() = default;

bool FrameReassembler::ReadRestartsFrame(const uint8_t* data, size_t size) const {
  if (buffer_.size() < 2 || size == 0) return false;
  for (size_t at = 0; at < size;) {
    if (size - at < 2 || data[at] != buffer_[0] || data[at + 1] != buffer_[1]) return false;
    const size_t frame = WellFormedFrameSize(data + at, size - at, options_.crc);
    if (!frame) return false;
    at += frame;
  }
  return true;
}

FrameReassembler::FrameReassembler(const Options& options) : options_(options) {}

void FrameReassembler::Feed(const uint8_t* data, size_t size, const FrameHandler& onFrame,
                            const JunkHandler& onJunk) {
  // Nothing held: the frames are taken from the read itself and only its unfinished end is kept.
  if (buffer_.empty()) {
    const size_t used = Take(data, size, onFrame, onJunk);
    buffer_.assign(data + used, data + size);
    return;
  }
  buffer_.insert(buffer_.end(), data, data + size);
  const size_t used = Take(buffer_.data(), buffer_.size(), onFrame, onJunk);
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(used));
}

size_t FrameReassembler::Take(const uint8_t* p, size_t n, const FrameHandler& onFrame, const JunkHandler& onJunk) {
  size_t pos = 0;
  size_t junkStart = 0, junkEnd = 0;  // one run of junk, handed over before the next frame
  auto flushJunk = [&] {
    if (junkEnd > junkStart && onJunk) onJunk(p + junkStart, junkEnd - junkStart);
    junkStart = junkEnd = 0;
  };
  auto addJunk = [&](size_t from, size_t to) {
    if (junkEnd != from) {
      flushJunk();
      junkStart = from;
    }
    junkEnd = to;
  };

  while (pos < n) {
    if (options_.checkHeader) {
      size_t h = pos;
      while (h < n && !(p[h] == options_.header1 && (h + 1 == n || p[h + 1] == options_.header2)))
        ++h;
      if (h > pos) addJunk(pos, h);
      pos = h;
      if (pos + 1 >= n) break;  // nothing left, or a lone first header byte
    }
    if (n - pos < 3) break;
    const size_t length = p[pos + 2];
    if (length == 0) {
      ConsolePrintf("EmuLinkFrame: length 0, 3 bytes dropped\n");
      pos += 3;
      continue;
    }
    if (n - pos < 4) break;
    const uint8_t command = p[pos + 3];
    const size_t total = length + 3;
    const size_t least = MinLength(command, options_.crc);
    if (n - pos < total) {
      // With CRCs a good frame inside the claimed length shows the length byte was damaged.
      const size_t next = options_.crc ? WholeFrameInside(p, pos, n) : 0;
      if (!next) break;
      ConsolePrintf("EmuLinkFrame 0x%02X: length %zu runs over a whole frame, %zu bytes dropped\n", command,
                    length, next - pos);
      pos = next;
      continue;
    }
    if (length < least) {
      ConsolePrintf("EmuLinkFrame 0x%02X: length %zu below %zu, dropped\n", command, length, least);
    } else if (options_.crc && !FrameCrcOk(p + pos, total)) {
      ConsolePrintf("EmuLinkFrame 0x%02X: bad CRC, dropped\n", command);
      const uint8_t h1 = p[pos], h2 = p[pos + 1];
      size_t next = pos + 2;
      while (next < n && !(p[next] == h1 && (next + 1 == n || p[next + 1] == h2))) ++next;
      pos = next;
      continue;
    } else {
      flushJunk();
      if (onFrame) onFrame(p + pos, total);
    }
    pos += total;
  }
  flushJunk();
  return pos;
}

}  // namespace emulink
