/*
 * Cuts the incoming byte stream into a greeting and then frames, whatever the size of the reads.
 * GreetingCollector takes only the greeting's bytes, so the caller can pass the remainder of the
 * read to FrameReassembler. There FeedWith runs the parsing loop Take, which calls the helpers
 * here for damaged or unfinished frames, and Keep then leaves just the unconsumed tail in buffer_
 * for the next read.
 */
#include "shared/link/LinkStream.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>

#include "shared/link/EmuLinkFrame.h"

namespace emulink {

GreetingCollector::GreetingCollector(std::string_view expected) : expected_(expected) {}

// A wrong greeting is noticed only once its full length is in. After the decision nothing more is
// taken until Reset.
size_t GreetingCollector::Feed(const uint8_t* data, size_t size) {
  if (state_ != State::Collecting) return 0;
  // received_ cannot grow past expected_, so the difference does not wrap.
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
  // The header bytes come from the frame itself because with checkHeader off they may be any two
  // values. The search starts 2 bytes on, so a result of 0 can only mean none.
  const uint8_t h1 = p[pos], h2 = p[pos + 1];
  for (size_t q = pos + 2; q + 4 <= n; ++q)
    if (p[q] == h1 && p[q + 1] == h2 && WellFormedFrameSize(p + q, n - q, true)) return q;
  return 0;
}

}  // namespace

FrameReassembler::FrameReassembler() = default;

bool FrameReassembler::ReadRestartsFrame(const uint8_t* data, size_t size) const {
  // Both header bytes of the held frame are needed for the comparison below.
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
  // Either handler may be an empty std::function, and calling one would throw, hence the tests in
  // the lambdas.
  FeedWith(
      data, size,
      [&](const uint8_t* frame, size_t n) {
        if (onFrame) onFrame(frame, n);
      },
      [&](const uint8_t* bytes, size_t n) {
        if (onJunk) onJunk(bytes, n);
      });
}

// When `held`, the read was already appended to buffer_ and `used` counts from the buffer's start;
// otherwise it counts from the start of `data`. A fully used read leaves the buffer empty, so the
// next one is parsed in place.
void FrameReassembler::Keep(const uint8_t* data, size_t size, size_t used, bool held) {
  if (held)
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(used));
  else
    buffer_.assign(data + used, data + size);
}

void FrameReassembler::ReportLengthZero() { ConsolePrintf("EmuLinkFrame: length 0, 3 bytes dropped\n"); }

size_t FrameReassembler::FrameInsideUnfinished(const uint8_t* p, size_t pos, size_t n) const {
  // With CRCs a good frame inside the claimed length shows the length byte was damaged.
  const size_t next = options_.crc ? WholeFrameInside(p, pos, n) : 0;
  if (next)
    ConsolePrintf("EmuLinkFrame 0x%02X: length %u runs over a whole frame, %zu bytes dropped\n", p[pos + 3],
                  unsigned(p[pos + 2]), next - pos);
  return next;
}

void FrameReassembler::ReportShort(uint8_t command, size_t length, size_t least) {
  ConsolePrintf("EmuLinkFrame 0x%02X: length %zu below %zu, dropped\n", command, length, least);
}

bool FrameReassembler::CrcFails(const uint8_t* frame, size_t size) const {
  return options_.crc && !FrameCrcOk(frame, size);
}

// The search resumes 2 bytes into the failed frame, not after its claimed end, so a frame
// swallowed by a damaged length is still found. A first header byte at the very end also counts,
// since its partner may come with the next read. Without a match the result is `n`.
size_t FrameReassembler::AfterBadCrc(const uint8_t* p, size_t pos, size_t n) {
  ConsolePrintf("EmuLinkFrame 0x%02X: bad CRC, dropped\n", p[pos + 3]);
  const uint8_t h1 = p[pos], h2 = p[pos + 1];
  size_t next = pos + 2;
  while (next < n && !(p[next] == h1 && (next + 1 == n || p[next + 1] == h2))) ++next;
  return next;
}

}  // namespace emulink
