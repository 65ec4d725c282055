/*
 * Reports variable changes to the outside in the way the loaded project's protocol asks for. Under
 * kPlain the new bytes are queued as variable-read reply frames; under kModbusMaster they go to
 * the write callbacks installed with VarUploadSetModbus, and ModBusPollVar asks for values through
 * the read callbacks. Each entry point takes a raw record and picks station, address and function
 * code out of it at fixed byte offsets. The variable memory is not written here; it is only read,
 * for a station number kept in a variable.
 */
#include "emulator/core/VarUpload.h"
#include "platform/console/Console.h"

#include <cstdio>
#include <cstring>

#include "emulator/core/EditorLink.h"
#include "emulator/core/EventQueue.h"
#include "emulator/core/ProjectLoader.h"
#include "emulator/core/SendFifo.h"
#include "emulator/core/VarMemory.h"
#include "shared/project/Records.h"

namespace {

constexpr int kPlain = 0;
constexpr int kModbusMaster = 1;
constexpr int kMaxWriteRegisters = 123;  // what one Modbus write-multiple request carries

// Field offsets of the three record layouts.
constexpr size_t kTouchRegCount = 132, kTouchStation = 152, kTouchCode = 155, kTouchUse = 156,
                 kTouchStationFromVar = 157, kTouchModbusAddr = 158, kTouchVar = 174;
constexpr size_t kSpecialStation = 150, kSpecialCode = 154, kSpecialUse = 156, kSpecialStationFromVar = 157,
                 kSpecialModbusAddr = 158, kSpecialVar = 176;
constexpr size_t kDispStation = 156, kDispCode = 159, kDispUse = 160, kDispStationFromVar = 161,
                 kDispModbusAddr = 162, kDispVar = 172;

// All callbacks start out null and each is tested before its call, so Modbus requests do nothing
// until they are installed.
VarUploadModbus g_modbus{};

// Without a project this gives -1, which matches neither protocol; 0 would count as kPlain and
// queue frames.
int Protocol() { return g_ProjectRoot ? int(g_ProjectRoot->record.protocol) : -1; }

int Station(const uint8_t* record, size_t stationAt, size_t fromVarAt) {
  const uint16_t field = tarn::GetU16(record, stationAt);
  // With the flag set, the field is the address of the variable that holds the station, not the
  // station itself. Only the low 8 bits are kept: 0x0105 becomes station 5.
  return (record[fromVarAt] ? ReadVarUInt16(field) : field) & 0xFF;
}

// Queues the 0x83 frames of `count` bytes from `address`; returns their total length.
int QueueUpload(uint16_t address, const uint8_t* data, int count) {
  if (!data || count <= 0) return 0;
  // Taken once, so all frames of one upload share the same header and CRC setting.
  const emulink::LinkFormat format = EmuLinkFormat();
  int total = 0;
  for (int at = 0; at < count;) {
    const int take = count - at < 2 * kUploadWordsPerFrame ? count - at : 2 * kUploadWordsPerFrame;
    uint8_t bytes[2 * kUploadWordsPerFrame] = {};
    std::memcpy(bytes, data + at, size_t(take));
    uint8_t frame[kSendMessageBytes];
    // Addresses count words while at counts bytes, hence at / 2. Every chunk before the last is a
    // whole number of words, so the second frame starts at address + kUploadWordsPerFrame.
    const size_t size = emulink::BuildVarReadReply(frame, sizeof frame, format, emulink::kReadVariables,
                                                   uint16_t(address + at / 2), bytes, size_t(take));
    // A frame that could not be built or queued is left out of the total, and the remaining ones
    // are still tried.
    if (size && EmuSendPush(frame, int(size))) total += int(size);
    at += take;
  }
  return total;
}

const VarUploadModbus* Modbus() { return &g_modbus; }

}  // namespace

void VarUploadSetModbus(const VarUploadModbus& modbus) { g_modbus = modbus; }

// Returns the frame bytes queued under kPlain. A Modbus write returns 0 as well, so 0 does not
// mean that nothing was sent.
int SendVarChange(const uint8_t* record, const uint8_t* data, int count) {
  if (!record) return 0;
  const int protocol = Protocol();
  if (protocol == kPlain) return QueueUpload(tarn::GetU16(record, kTouchVar), data, count);
  if (protocol != kModbusMaster || !record[kTouchUse] || !data || count <= 0) return 0;
  const VarUploadModbus* m = Modbus();
  const int station = Station(record, kTouchStation, kTouchStationFromVar);
  const uint16_t address = tarn::GetU16(record, kTouchModbusAddr);
  // A one-byte change gets a zero second byte, so the callbacks always have a full register to
  // read.
  uint8_t value[2] = {data[0], count > 1 ? data[1] : uint8_t(0)};
  // These are the Modbus function numbers: 5 and 6 write one coil or register, 15 and 16 write
  // several. Code 15 sends both bytes as 16 coils.
  switch (record[kTouchCode]) {
    case 5: if (m->writeCoil) m->writeCoil(5, value, station, address, 1); break;
    case 6: if (m->writeWord) m->writeWord(6, value, station, address, 1); break;
    case 15: if (m->writeCoil) m->writeCoil(15, value, station, address, 16); break;
    case 16: {
      const int n = tarn::GetI16(record, kTouchRegCount);
      if (n <= 0 || !m->writeWord) break;
      if (n > kMaxWriteRegisters) {
        ConsolePrintf("SendVarChange: %d registers, at most %d in one write, dropped\n", n, kMaxWriteRegisters);
        break;
      }
      uint8_t words[2 * kMaxWriteRegisters] = {};
      // A single word is repeated into every register: 12 34 with n = 3 sends 12 34 12 34 12 34.
      // Other lengths are copied once, cut at 2 * n bytes or filled up with zeros, so 6 bytes with
      // n = 4 leave the last register 0.
      if (count == 2) {
        for (int i = 0; i < n; ++i) std::memcpy(words + 2 * i, data, 2);
      } else {
        std::memcpy(words, data, size_t(count < 2 * n ? count : 2 * n));
      }
      m->writeWord(16, words, station, address, n);
      break;
    }
    default: break;
  }
  return 0;
}

void SendVarChangeEx(const uint8_t* record, const uint8_t* data, int count) {
  if (!record) return;
  const int protocol = Protocol();
  const uint16_t var = tarn::GetU16(record, kSpecialVar);
  if (protocol == kPlain) {
    QueueUpload(var, data, count);
    // Posted even when data is null or nothing was queued, and only under kPlain.
    PostEBMessage(nullptr, EB_VAR_CHANGED, 0, var);
    return;
  }
  if (protocol != kModbusMaster || !record[kSpecialUse] || !data || count <= 0) return;
  const VarUploadModbus* m = Modbus();
  const int station = Station(record, kSpecialStation, kSpecialStationFromVar);
  const uint16_t address = tarn::GetU16(record, kSpecialModbusAddr);
  uint8_t value[2] = {data[0], count > 1 ? data[1] : uint8_t(0)};
  switch (const int code = record[kSpecialCode]) {
    case 5: if (m->writeCoil) m->writeCoil(5, value, station, address, 1); break;
    // Both codes write exactly one register here, whatever count is; the code is passed on so that
    // the callback can choose the request.
    case 6: case 16: if (m->writeWord) m->writeWord(code, value, station, address, 1); break;
    default: break;
  }
}

void ModBusPollVar(const uint8_t* record, int widthKind) {
  if (!record || Protocol() != kModbusMaster || !record[kDispUse]) return;
  const VarUploadModbus* m = Modbus();
  // Used by codes 2 and 3 only; the other codes have fixed counts. Kinds 0, 1 and 4 read 1, 2 and
  // 8 words, and any other kind gives 0.
  const int words = widthKind == 0 ? 1 : widthKind == 1 ? 2 : widthKind == 4 ? 8 : 0;
  const int station = Station(record, kDispStation, kDispStationFromVar);
  const uint16_t var = tarn::GetU16(record, kDispVar);
  const uint16_t address = tarn::GetU16(record, kDispModbusAddr);
  // Unlike the write codes above, these are not Modbus function numbers: 5 and 6 read words here
  // but are writes in Modbus. The callback gets the code unchanged, with var as the variable
  // address.
  switch (const int code = record[kDispCode]) {
    case 0: if (m->readBit) m->readBit(0, var, station, address, 1); break;
    case 1: if (m->readBit) m->readBit(1, var, station, address, 2); break;
    case 2: case 3: if (m->readWord) m->readWord(code, var, station, address, words); break;
    case 4: case 5: if (m->readWord) m->readWord(code, var, station, address, 1); break;
    case 6: if (m->readWord) m->readWord(6, var, station, address, 2); break;
    default: break;
  }
}
