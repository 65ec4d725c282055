// The link between the editor (host, TCP server) and the emulator (panel, TCP client): the two
// greeting texts and the EmuLinkFrame, 0x5A 0xA5, length L of the bytes after it, command,
// data and, when the panel's configuration enables it, a CRC-16/MODBUS low byte first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace emulink {

inline constexpr uint16_t kPort = 3314;

// Protocol constants, not secrets: the emulator sends the client text first, the editor
// answers with the server text; neither carries a terminator.
inline constexpr std::string_view kClientGreeting = "TarnusEmu link hello";
inline constexpr std::string_view kServerGreeting = "TarnusEdit link ready";
static_assert(kClientGreeting.size() == 20 && kServerGreeting.size() == 21);

inline constexpr uint8_t kHeader1 = 0x5A;
inline constexpr uint8_t kHeader2 = 0xA5;

enum Command : uint8_t {
  kWriteRegister = 0x80,   // register, values
  kReadRegister = 0x81,    // register, byte count / reply: register, count, bytes
  kWriteVariables = 0x82,  // word address (2), big-endian words
  kReadVariables = 0x83,   // word address (2), word count / reply: address, count, words
  kWriteCurves = 0x84,     // channel mask, 16-bit samples
};

inline constexpr size_t kMaxFrame = 255 + 3;  // L is one byte

// How a side writes its frames: the header bytes and the CRC switch.
struct LinkFormat {
  uint8_t header1 = kHeader1;
  uint8_t header2 = kHeader2;
  bool crc = false;
};

// Smallest length byte a frame of `command` may carry: command and fixed fields, and the two
// CRC bytes when `crc` is set. Unknown commands: the command byte alone.
inline size_t MinLength(uint8_t command, bool crc) {
  size_t fixed = 1;
  switch (command) {
    case kWriteRegister: fixed = 2; break;   // command, register
    case kReadRegister: fixed = 3; break;    // command, register, count
    case kWriteVariables: fixed = 3; break;  // command, address
    case kReadVariables: fixed = 4; break;   // command, address, count
    case kWriteCurves: fixed = 2; break;     // command, mask
    default: break;
  }
  return fixed + (crc ? 2 : 0);
}

// Writes header, L, command, `size` data bytes and the CRC into `out`; returns the frame's
// length, or 0 when L would pass 255 or the frame does not fit `capacity`.
size_t BuildFrame(uint8_t* out, size_t capacity, const LinkFormat& format, uint8_t command,
                  const uint8_t* data, size_t size);
std::vector<uint8_t> MakeFrame(const LinkFormat& format, uint8_t command, const uint8_t* data,
                               size_t size);

// Panel replies. 0x81: register, count, `count` register bytes.
size_t BuildRegReadReply(uint8_t* out, size_t capacity, const LinkFormat& format,
                         uint8_t reg, const uint8_t* registers, size_t count);
// 0x83 (reply and unasked upload): the byte count b is raised to the even r = (b + 1) & ~1;
// address, r / 2, r bytes read from `bytes` (which must hold r of them).
size_t BuildVarReadReply(uint8_t* out, size_t capacity, const LinkFormat& format,
                         uint8_t command, uint16_t address, const uint8_t* bytes,
                         size_t byteCount);

// Host requests.
std::vector<uint8_t> MakeRegWrite(const LinkFormat& format, uint8_t reg,
                                  const std::vector<uint8_t>& values);
std::vector<uint8_t> MakeRegRead(const LinkFormat& format, uint8_t reg, uint8_t count);
std::vector<uint8_t> MakeVarWrite(const LinkFormat& format, uint16_t address,
                                  const std::vector<uint16_t>& words);
std::vector<uint8_t> MakeVarRead(const LinkFormat& format, uint16_t address, uint8_t words);
std::vector<uint8_t> MakeCurveWrite(const LinkFormat& format, uint8_t channelMask,
                                    const std::vector<uint16_t>& samples);

// A whole frame (`size` = L + 3, L >= 3) whose CRC over bytes 3 .. L matches bytes L+1, L+2.
bool FrameCrcOk(const uint8_t* frame, size_t size);

// The size (L + 3) of the well-formed frame that starts at `bytes`, 0 when none does within
// `size`: a known command, a length that fits its shape (0x81 and 0x83 exactly their fixed
// fields; 0x80 at least a register and a value; 0x82 and 0x84 their fixed fields and whole
// words) and, when `crc` is set, a good CRC. The header bytes are not looked at.
size_t WellFormedFrameSize(const uint8_t* bytes, size_t size, bool crc);

}  // namespace emulink
