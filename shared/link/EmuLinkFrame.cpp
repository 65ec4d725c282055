/*
 * Lays out link frames and checks received ones, without any state. BuildFrame is the one place
 * that writes header, length, command, data and CRC: the reply builders pack their fields into a
 * local array and pass the caller's buffer through, while the Make functions go by way of
 * MakeFrame and return a vector. WellFormedFrameSize tests the opposite direction, first the shape
 * of the command and then, through FrameCrcOk, the checksum.
 */
#include "shared/link/EmuLinkFrame.h"

#include <cstring>

#include "shared/link/Crc16.h"

namespace emulink {

size_t BuildFrame(uint8_t* out, size_t capacity, const LinkFormat& format, uint8_t command,
                  const uint8_t* data, size_t size) {
  // The length byte covers command, data and CRC, so a frame holds at most 254 data bytes, or 252
  // with the CRC.
  const size_t length = 1 + size + (format.crc ? 2 : 0);
  // Both limits are tested before the first write, so a refusal leaves `out` untouched.
  if (length > 255 || length + 3 > capacity) return 0;
  out[0] = format.header1;
  out[1] = format.header2;
  out[2] = static_cast<uint8_t>(length);
  out[3] = command;
  // memmove allows `data` to lie inside `out`. The CRC comes after it because it is computed from
  // the bytes in `out`, command and data but not header or length.
  if (size) memmove(out + 4, data, size);
  if (format.crc) CalcFrameCrc16(out + 3, 1 + size, out + 4 + size);
  return length + 3;
}

std::vector<uint8_t> MakeFrame(const LinkFormat& format, uint8_t command, const uint8_t* data,
                               size_t size) {
  std::vector<uint8_t> out(kMaxFrame);
  // A refused frame has size 0, which makes the result an empty vector.
  out.resize(BuildFrame(out.data(), out.size(), format, command, data, size));
  return out;
}

size_t BuildRegReadReply(uint8_t* out, size_t capacity, const LinkFormat& format, uint8_t reg,
                         const uint8_t* registers, size_t count) {
  // Keeps the two leading fields and the registers within `data`. With the CRC on, BuildFrame sets
  // the tighter limit of 250 registers.
  if (count > 252) return 0;
  uint8_t data[254];
  data[0] = reg;
  data[1] = static_cast<uint8_t>(count);
  if (count) memcpy(data + 2, registers, count);
  return BuildFrame(out, capacity, format, kReadRegister, data, count + 2);
}

size_t BuildVarReadReply(uint8_t* out, size_t capacity, const LinkFormat& format,
                         uint8_t command, uint16_t address, const uint8_t* bytes,
                         size_t byteCount) {
  // 5 bytes become 6 and are announced as 3 words; 4 stay 4.
  const size_t even = (byteCount + 1) & ~size_t{1};
  if (even > 250) return 0;
  uint8_t data[253];
  data[0] = static_cast<uint8_t>(address >> 8);
  data[1] = static_cast<uint8_t>(address & 0xFF);
  data[2] = static_cast<uint8_t>(even / 2);
  if (even) memcpy(data + 3, bytes, even);
  return BuildFrame(out, capacity, format, command, data, even + 3);
}

namespace {

void PutWords(std::vector<uint8_t>& data, const std::vector<uint16_t>& words) {
  for (uint16_t w : words) {
    data.push_back(static_cast<uint8_t>(w >> 8));
    data.push_back(static_cast<uint8_t>(w & 0xFF));
  }
}

}  // namespace

std::vector<uint8_t> MakeRegWrite(const LinkFormat& format, uint8_t reg,
                                  const std::vector<uint8_t>& values) {
  std::vector<uint8_t> data{reg};
  data.insert(data.end(), values.begin(), values.end());
  return MakeFrame(format, kWriteRegister, data.data(), data.size());
}

std::vector<uint8_t> MakeRegRead(const LinkFormat& format, uint8_t reg, uint8_t count) {
  const uint8_t data[] = {reg, count};
  return MakeFrame(format, kReadRegister, data, sizeof data);
}

std::vector<uint8_t> MakeVarWrite(const LinkFormat& format, uint16_t address,
                                  const std::vector<uint16_t>& words) {
  std::vector<uint8_t> data{static_cast<uint8_t>(address >> 8),
                            static_cast<uint8_t>(address & 0xFF)};
  // Up to 126 words fit after the address, 125 with the CRC; more give an empty vector.
  PutWords(data, words);
  return MakeFrame(format, kWriteVariables, data.data(), data.size());
}

std::vector<uint8_t> MakeVarRead(const LinkFormat& format, uint16_t address, uint8_t words) {
  const uint8_t data[] = {static_cast<uint8_t>(address >> 8),
                          static_cast<uint8_t>(address & 0xFF), words};
  return MakeFrame(format, kReadVariables, data, sizeof data);
}

std::vector<uint8_t> MakeCurveWrite(const LinkFormat& format, uint8_t channelMask,
                                    const std::vector<uint16_t>& samples) {
  std::vector<uint8_t> data{channelMask};
  PutWords(data, samples);
  return MakeFrame(format, kWriteCurves, data.data(), data.size());
}

bool FrameCrcOk(const uint8_t* frame, size_t size) {
  // Three leading bytes, a command and two CRC bytes are the least that can be checked. The length
  // test below also keeps `length - 2` at 1 or more.
  if (size < 6) return false;
  const size_t length = frame[2];
  if (length < 3 || size != length + 3) return false;
  uint8_t crc[2];
  // With length 4 the CRC covers bytes 3 and 4 and is compared with bytes 5 and 6.
  CalcFrameCrc16(frame + 3, length - 2, crc);
  return crc[0] == frame[length + 1] && crc[1] == frame[length + 2];
}

size_t WellFormedFrameSize(const uint8_t* bytes, size_t size, bool crc) {
  if (size < 4) return 0;
  const size_t length = bytes[2];
  const uint8_t command = bytes[3];
  const size_t fixed = MinLength(command, crc);
  // A frame that has not fully arrived gives 0 just as a malformed one does. The minimum is tested
  // before the subtraction below, which would otherwise wrap.
  if (length + 3 > size || length < fixed) return 0;
  // For 0x82 with CRC and length 9 the fixed part is 5, leaving 4 bytes, which are two words.
  const size_t extra = length - fixed;  // data bytes past the fixed fields
  switch (command) {
    case kWriteRegister: if (extra == 0) return 0; break;
    case kReadRegister:
    case kReadVariables: if (extra != 0) return 0; break;
    case kWriteVariables:
    case kWriteCurves: if (extra == 0 || extra % 2 != 0) return 0; break;
    default: return 0;
  }
  if (crc && !FrameCrcOk(bytes, length + 3)) return 0;
  return length + 3;
}

}  // namespace emulink
