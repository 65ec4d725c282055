// Reading the link as the byte stream TCP gives: the greeting collected until its length has
// arrived, then every complete EmuLinkFrame of a read handed over and a partial tail kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  size_t Take(const uint8_t* p, size_t n, const FrameHandler& onFrame, const JunkHandler& onJunk);

  Options options_;
  std::vector<uint8_t> buffer_;
};

}  // namespace emulink
