/*
 * Carries control values between the variable memory and the outside, choosing the way by the
 * project's protocol. A plain panel's new value is cut into frames for the editor and queued. In a
 * Modbus master project the record's function code picks one of the installed request functions,
 * for writes and for the read before drawing. Records arrive as raw bytes, and their fields are
 * read at the offsets of the matching head type.
 */
#include "emulator/link/VarUpload.h"
#include "platform/console/Console.h"

#include <cstdio>
#include <cstring>

#include "emulator/link/EditorLink.h"
#include "emulator/state/EventQueue.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "shared/project/Records.h"

namespace {

constexpr int kPlain = 0;
constexpr int kModbusMaster = 1;
constexpr int kMaxWriteRegisters = 123;  // what one Modbus write-multiple request carries

using tarn::DisplayHead;
using tarn::SpecialHead;
using tarn::TouchHead;

// All members are null until VarUploadSetModbus runs, hence the test before each call.
VarUploadModbus g_modbus{};

// Without a loaded project the result is -1, which matches neither protocol, so nothing is sent or
// read.
int Protocol() { return g_ProjectRoot ? int(g_ProjectRoot->record.protocol) : -1; }

// A head field of the record's bytes (the caller's record holds its whole head).
template <class Head, class F>
F At(const uint8_t* record, F Head::*field) {
  F v;
  // Copied rather than read through a cast pointer, because the record's bytes need not be aligned
  // for the field.
  std::memcpy(&v, record + tarn::FieldOffset(field), sizeof v);
  return v;
}

// The Modbus station of the head: the station word, or the variable it names.
template <class Head>
int Station(const uint8_t* record) {
  // The same field is either the station or the address of a variable holding it. The variable is
  // read at each request, so a changed station applies from the next one. Only the low byte
  // counts: 0x0102 gives station 2.
  const uint16_t field = At(record, &Head::modbusStation);
  return (At(record, &Head::stationFromVar) ? ReadVarUInt16(field) : field) & 0xFF;
}

// Queues the 0x83 frames of `count` bytes from `address`; returns their total length.
int QueueUpload(uint16_t address, const uint8_t* data, int count) {
  if (!data || count <= 0) return 0;
  const emulink::LinkFormat format = EmuLinkFormat();
  int total = 0;
  for (int at = 0; at < count;) {
    // At most 240 bytes a frame: 300 bytes go out as 240 and 60.
    const int take = count - at < 2 * kUploadWordsPerFrame ? count - at : 2 * kUploadWordsPerFrame;
    // Zeroed so that an odd last byte is followed by a 0.
    uint8_t bytes[2 * kUploadWordsPerFrame] = {};
    std::memcpy(bytes, data + at, size_t(take));
    uint8_t frame[kSendMessageBytes];
    const size_t size = emulink::BuildVarReadReply(frame, sizeof frame, format, emulink::kReadVariables,
                                                   uint16_t(address + at / 2), bytes, size_t(take));
    // A frame that can't be built or queued is left out of the total, and the following ones are
    // still tried.
    if (size && EmuSendPush(frame, int(size))) total += int(size);
    at += take;
  }
  return total;
}

const VarUploadModbus* Modbus() { return &g_modbus; }

}  // namespace

void VarUploadSetModbus(const VarUploadModbus& modbus) { g_modbus = modbus; }

int SendVarChange(const uint8_t* record, const uint8_t* data, int count) {
  if (!record) return 0;
  const int protocol = Protocol();
  // The use flag is not asked here; it governs only the Modbus way.
  if (protocol == kPlain) return QueueUpload(At(record, &TouchHead::varAddress), data, count);
  if (protocol != kModbusMaster || !At(record, &TouchHead::useFlag) || !data || count <= 0) return 0;
  const VarUploadModbus* m = Modbus();
  const int station = Station<TouchHead>(record);
  const uint16_t address = At(record, &TouchHead::modbusAddress);
  // Single writes read two bytes, so a one-byte value gets a 0 behind it.
  uint8_t value[2] = {data[0], count > 1 ? data[1] : uint8_t(0)};
  switch (At(record, &TouchHead::modbusWriteCode)) {
    case 5: if (m->writeCoil) m->writeCoil(5, value, station, address, 1); break;
    case 6: if (m->writeWord) m->writeWord(6, value, station, address, 1); break;
    // 16 coils are exactly the two bytes of `value`.
    case 15: if (m->writeCoil) m->writeCoil(15, value, station, address, 16); break;
    case 16: {
      const int n = At(record, &TouchHead::modbusLength);
      if (n <= 0 || !m->writeWord) break;
      // Also keeps the copies below inside `words`.
      if (n > kMaxWriteRegisters) {
        ConsolePrintf("SendVarChange: %d registers, at most %d in one write, dropped\n", n, kMaxWriteRegisters);
        break;
      }
      uint8_t words[2 * kMaxWriteRegisters] = {};
      // A two-byte value is repeated into every register: 12 34 with length 3 is sent as 12 34 12
      // 34 12 34.
      if (count == 2) {
        for (int i = 0; i < n; ++i) std::memcpy(words + 2 * i, data, 2);
      } else {
        // Other sizes are copied once, cut at 2 * n bytes or filled up with zeros: 4 bytes for 3
        // registers leave the last one 0.
        std::memcpy(words, data, size_t(count < 2 * n ? count : 2 * n));
      }
      m->writeWord(16, words, station, address, n);
      break;
    }
    default: break;
  }
  // A Modbus write also ends here, as the result counts only bytes queued for the editor.
  return 0;
}

void SendVarChangeEx(const uint8_t* record, const uint8_t* data, int count) {
  if (!record) return;
  const int protocol = Protocol();
  const uint16_t var = At(record, &SpecialHead::varAddress);
  if (protocol == kPlain) {
    QueueUpload(var, data, count);
    // Posted whether or not a frame could be queued.
    PostEBMessage(nullptr, EB_VAR_CHANGED, 0, var);
    return;
  }
  if (protocol != kModbusMaster || !At(record, &SpecialHead::modbusWriteOn) || !data || count <= 0) return;
  const VarUploadModbus* m = Modbus();
  const int station = Station<SpecialHead>(record);
  const uint16_t address = At(record, &SpecialHead::modbusAddress);
  uint8_t value[2] = {data[0], count > 1 ? data[1] : uint8_t(0)};
  switch (const int code = At(record, &SpecialHead::modbusWriteCode)) {
    case 5: if (m->writeCoil) m->writeCoil(5, value, station, address, 1); break;
    case 6: case 16: if (m->writeWord) m->writeWord(code, value, station, address, 1); break;
    default: break;
  }
}

void ModBusPollVar(const uint8_t* record, int widthKind) {
  if (!record || Protocol() != kModbusMaster || !At(record, &DisplayHead::useFlag)) return;
  const VarUploadModbus* m = Modbus();
  // The result matters only to codes 2 and 3; the others below fix their own count.
  const int words = widthKind == 0 ? 1 : widthKind == 1 ? 2 : widthKind == 4 ? 8 : 0;
  const int station = Station<DisplayHead>(record);
  const uint16_t var = At(record, &DisplayHead::varAddress);
  const uint16_t address = At(record, &DisplayHead::modbusAddress);
  switch (const int code = At(record, &DisplayHead::modbusReadCode)) {
    case 0: if (m->readBit) m->readBit(0, var, station, address, 1); break;
    case 1: if (m->readBit) m->readBit(1, var, station, address, 2); break;
    // The read's result is dropped: after a failed read the control draws what the variable memory
    // holds.
    case 2: case 3: if (m->readWord) m->readWord(code, var, station, address, words); break;
    case 4: case 5: if (m->readWord) m->readWord(code, var, station, address, 1); break;
    case 6: if (m->readWord) m->readWord(6, var, station, address, 2); break;
    default: break;
  }
}
