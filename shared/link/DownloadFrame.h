// DownloadFrame: the frames that send files to a panel or delete them over its COM port:
// 0x5A 0xA5, length L of the bytes after it, command, data; no CRC.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace emulink {

enum DownloadCommand : uint8_t {
  kSendPicture = 0x92,     // file
  kSendFileName = 0x93,    // name
  kSendResource = 0x94,    // file
  kSendMp3 = 0x95,         // file
  kSendFont = 0x96,        // file
  kDeletePicture = 0x97,   // name
  kDeleteResources = 0x98, // bare
  kDeleteFont = 0x99,      // name
  kDeleteMp3 = 0x9A,       // name
  kDeleteUserData = 0x9B,  // name
  kClearUserData = 0x9C,   // bare
};

enum class DownloadKind { None, File, Name, Bare };
DownloadKind KindOfDownload(uint8_t command);

inline constexpr size_t kPacketBytes = 250;     // file bytes per packet
inline constexpr size_t kNameField = 64;        // zero-padded name field
inline constexpr size_t kMaxDownloadName = 63;  // characters, one zero byte at least
inline constexpr size_t kHeaderFrameSize = 76;
inline constexpr size_t kNameFrameSize = 68;
inline constexpr size_t kBareFrameSize = 4;
// Longest file whose packet count (length / 250 + 2) still fits 16 bits.
inline constexpr uint32_t kMaxDownloadFile = 250u * 65534u - 1u;

// length / 250 + 2: the header and the packets together, as the header announces it.
uint32_t DownloadPacketCount(uint32_t fileLength);

// Each builder returns the frame, or an empty vector when the command is not of its kind, the
// name (8-bit text) is longer than 63 bytes or the file too long.
std::vector<uint8_t> BuildDownloadHeader(uint8_t command, const std::string& name,
                                         uint32_t fileLength);
// Packet `sequence` (from 1) carrying `size` (at most 250) file bytes.
std::vector<uint8_t> BuildDownloadPacket(uint8_t command, uint16_t sequence, const uint8_t* data,
                                         size_t size);
std::vector<uint8_t> BuildDownloadName(uint8_t command, const std::string& name);
std::vector<uint8_t> BuildDownloadBare(uint8_t command);

// A whole file: the header, then packets 1 .. count - 1, each of 250 bytes while at least 250
// remain, the last with the rest (none when the length is a multiple of 250). Empty when
// refused.
std::vector<std::vector<uint8_t>> BuildDownloadFile(uint8_t command, const std::string& name,
                                                    const std::vector<uint8_t>& file);

}  // namespace emulink
