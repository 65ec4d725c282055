/*
 * Turns file transfers, deletions and clearing commands into byte frames and keeps no state
 * between calls. Each single-frame builder first checks through KindOfDownload that the command
 * has its shape, then takes a zero-filled frame from Start and writes its fields at fixed offsets,
 * so unused name bytes stay zero. BuildDownloadFile joins the header and packet builders into one
 * list in sending order.
 */
#include "shared/link/DownloadFrame.h"

#include <algorithm>
#include <cstring>

namespace emulink {

namespace {

// `length` counts the command and what follows it, so the buffer is 3 bytes longer and data starts
// at index 4. It must fit one byte; the largest passed here is 253, for a full packet.
std::vector<uint8_t> Start(uint8_t command, size_t length) {
  std::vector<uint8_t> f(length + 3, 0);
  f[0] = 0x5A;
  f[1] = 0xA5;
  f[2] = static_cast<uint8_t>(length);
  f[3] = command;
  return f;
}

void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

bool NameFits(const std::string& name) {
  return name.size() <= kMaxDownloadName && name.find('\0') == std::string::npos;
}

}  // namespace

DownloadKind KindOfDownload(uint8_t command) {
  switch (command) {
    case kSendPicture:
    case kSendResource:
    case kSendMp3:
    case kSendFont: return DownloadKind::File;
    case kSendFileName:
    case kDeletePicture:
    case kDeleteFont:
    case kDeleteMp3:
    case kDeleteUserData: return DownloadKind::Name;
    case kDeleteResources:
    case kClearUserData: return DownloadKind::Bare;
    default: return DownloadKind::None;
  }
}

// 500 bytes give 4: the header, two full packets and an empty last one. 501 bytes also give 4, the
// last packet then holding 1 byte.
uint32_t DownloadPacketCount(uint32_t fileLength) { return fileLength / kPacketBytes + 2; }

std::vector<uint8_t> BuildDownloadHeader(uint8_t command, const std::string& name,
                                         uint32_t fileLength) {
  if (KindOfDownload(command) != DownloadKind::File || !NameFits(name) ||
      fileLength > kMaxDownloadFile)
    return {};
  // 73 is command 1, sequence 2, name 64, file length 4 and packet count 2.
  std::vector<uint8_t> f = Start(command, 73);
  PutU16(&f[4], 0);
  memcpy(&f[6], name.data(), name.size());
  f[70] = static_cast<uint8_t>(fileLength >> 24);
  f[71] = static_cast<uint8_t>(fileLength >> 16);
  PutU16(&f[72], fileLength & 0xFFFF);
  PutU16(&f[74], DownloadPacketCount(fileLength));
  return f;
}

std::vector<uint8_t> BuildDownloadPacket(uint8_t command, uint16_t sequence, const uint8_t* data,
                                         size_t size) {
  if (KindOfDownload(command) != DownloadKind::File || size > kPacketBytes) return {};
  std::vector<uint8_t> f = Start(command, size + 3);
  PutU16(&f[4], sequence);
  if (size) memcpy(&f[6], data, size);
  return f;
}

std::vector<uint8_t> BuildDownloadName(uint8_t command, const std::string& name) {
  if (KindOfDownload(command) != DownloadKind::Name || !NameFits(name)) return {};
  std::vector<uint8_t> f = Start(command, 65);
  memcpy(&f[4], name.data(), name.size());
  return f;
}

std::vector<uint8_t> BuildDownloadBare(uint8_t command) {
  if (KindOfDownload(command) != DownloadKind::Bare) return {};
  return Start(command, 1);
}

std::vector<std::vector<uint8_t>> BuildDownloadFile(uint8_t command, const std::string& name,
                                                    const std::vector<uint8_t>& file) {
  // Tested before the cast, which would cut a size over 32 bits down to a small, acceptable
  // length.
  if (file.size() > kMaxDownloadFile) return {};
  const uint32_t length = static_cast<uint32_t>(file.size());
  std::vector<std::vector<uint8_t>> frames;
  frames.push_back(BuildDownloadHeader(command, name, length));
  // A refused command or name shows up here; without this test the list would begin with an empty
  // frame.
  if (frames[0].empty()) return {};
  const uint32_t count = DownloadPacketCount(length);
  size_t offset = 0;
  for (uint32_t i = 1; i < count; ++i) {
    // `offset` stops at the file size, so the subtraction cannot wrap.
    const size_t c = std::min(kPacketBytes, file.size() - offset);
    frames.push_back(BuildDownloadPacket(command, static_cast<uint16_t>(i), file.data() + offset, c));
    offset += c;
  }
  return frames;
}

}  // namespace emulink
