/*
 * Builds Modbus request frames and pushes them on the send queue, takes replies from the serial
 * ring, and keeps an image of the registers written. A write stores its data in the image before
 * its frame is queued. A read first copies the image into the variable memory, and a reply that
 * passes its checks is then laid over that copy. The image and the reply buffer are shared by
 * these functions without a lock, so they must stay on one thread. ModbusMasterStart has to run
 * before the control paths can reach the four requests.
 */
#include "emulator/link/ModbusMaster.h"
#include "platform/console/Console.h"

#include <cstdio>
#include <cstring>

#include "emulator/state/EmuClock.h"
#include "emulator/state/EventQueue.h"
#include "emulator/link/ModbusPoll.h"
#include "emulator/state/SendFifo.h"
#include "emulator/link/SerialRing.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "shared/link/Crc16.h"

namespace {

// 131072 bytes, two for each 16-bit address, so a uint16_t address can't start outside the image.
constexpr size_t kImageBytes = size_t(kModbusImageWords) * 2;
constexpr uint64_t kReadWaitMs = 5;
constexpr uint64_t kWriteWaitMs = 500;
constexpr int kWriteReplyBytes = 8;
constexpr int kFrameHeadBytes = 7;  // station, code, address, quantity, byte count

// Words lie high byte first, as in the frames, so request data is copied in and out without
// swapping.
uint8_t g_image[kImageBytes];
// As large as the whole ring, because one take moves everything that waits there.
uint8_t g_reply[kSerialRingBytes];

// Bits above the low 16 are dropped, so callers check the range of a quantity first.
void PutU16(uint8_t* at, unsigned value) {
  at[0] = uint8_t(value >> 8);
  at[1] = uint8_t(value);
}

// Appends the check code (low byte first) and queues the frame for the link.
void SendFrame(uint8_t* frame, int size) {
  // The check code lands behind the data, so the buffer must have two bytes of room beyond `size`.
  CalcFrameCrc16(frame, size_t(size), frame + size);
  EmuSendPush(frame, size + 2);
}

// Station, code, address and a 16-bit field: the read request and the single write alike.
void SendShortFrame(int code, int station, uint16_t address, unsigned field) {
  uint8_t frame[8];
  frame[0] = uint8_t(station);
  frame[1] = uint8_t(code);
  PutU16(frame + 2, address);
  PutU16(frame + 4, field);
  SendFrame(frame, 6);
}

// The multiple writes: head, `bytes` data bytes, check code.
void SendMultipleFrame(int code, int station, uint16_t address, int quantity, const uint8_t* data, int bytes) {
  // 7 + 246 + 2 = 255 bytes. 1968 coils pack into 246 bytes, just what 123 registers take, so one
  // buffer serves both writes; the assertions hold this when a limit is changed.
  uint8_t frame[kFrameHeadBytes + 2 * kModbusMaxWriteRegisters + 2];
  static_assert(sizeof frame <= size_t(kSendMessageBytes));
  static_assert((kModbusMaxWriteCoils + 7) / 8 <= 2 * kModbusMaxWriteRegisters);
  frame[0] = uint8_t(station);
  frame[1] = uint8_t(code);
  PutU16(frame + 2, address);
  PutU16(frame + 4, unsigned(quantity));
  frame[6] = uint8_t(bytes);
  std::memcpy(frame + kFrameHeadBytes, data, size_t(bytes));
  SendFrame(frame, kFrameHeadBytes + bytes);
}

// Bytes of the image from word `address` on, cut at its end.
size_t ImageBytesFrom(uint16_t address, size_t want) {
  // Never less than 2: address 65535 leaves one word, so a request for 4 bytes there is cut to 2.
  const size_t room = kImageBytes - size_t(address) * 2;
  return want < room ? want : room;
}

void SetImageWord(uint16_t address, unsigned value) { PutU16(g_image + size_t(address) * 2, value); }

// When the copy is cut at the image's end, the variables past the cut keep their old values.
void CopyImageToVars(uint16_t modbusAddress, uint16_t varAddress, int words) {
  const size_t n = ImageBytesFrom(modbusAddress, size_t(words) * 2);
  WriteVarBytes(varAddress, g_image + size_t(modbusAddress) * 2, n);
}

}  // namespace

uint16_t ModbusCrc16(const uint8_t* data, size_t count) {
  // Null data counts as zero bytes. The swap turns the usual value 0x4B37 of "123456789" into
  // 0x374B.
  const uint16_t crc = Crc16Modbus(data, data ? count : 0);
  return uint16_t((crc & 0xFF) << 8 | crc >> 8);
}

uint16_t ModbusImageWord(uint16_t address) {
  const uint8_t* at = g_image + size_t(address) * 2;
  return uint16_t(at[0] << 8 | at[1]);
}

void ModbusImageReset() { std::memset(g_image, 0, sizeof g_image); }

void ModBusReadBit(int code, uint16_t varAddress, int station, uint16_t modbusAddress, int count) {
  if (count < 0 || count > kModbusMaxReadBits) {
    ConsolePrintf("ModBusReadBit: %d coils refused\n", count);
    return;
  }
  SendShortFrame(code, station, modbusAddress, unsigned(count));
  CopyImageToVars(modbusAddress, varAddress, count);
}

int ModBusReadWord(int code, uint16_t varAddress, int station, uint16_t modbusAddress, int count) {
  if (count < 0 || count > kModbusMaxReadRegisters) {
    ConsolePrintf("ModBusReadWord: %d registers refused\n", count);
    return kModbusRefused;
  }
  // Five bytes surround the data: station, code, byte count and two of check code. Two registers
  // give 9.
  const int expected = 2 * count + 5;
  SendShortFrame(code, station, modbusAddress, unsigned(count));

  // Each take replaces what an earlier take of this wait brought.
  int taken = 0;
  const uint64_t start = EmuTickMs();
  for (;;) {
    int n = 0;
    if (TakeSerialBytes(g_reply, &n)) {
      taken = n;
      ConsolePrintf("ModBusReadWord...............reLen = %d, recieveLength = %d.................\n", taken, expected);
      if (taken >= expected) break;
    }
    // The ring is looked at before the clock, so bytes already waiting are taken even when the
    // time is up.
    if (EmuTickMs() - start >= kReadWaitMs) break;
    EmuSleepMs(1);
  }

  // Must come before the parse; the other way round the image would overwrite the values just
  // received.
  CopyImageToVars(modbusAddress, varAddress, count);
  // Only the exact length is parsed. With 9 expected, a take of 11 bytes gives kModbusWrongLength
  // and the variables keep the image's values.
  if (taken == expected) return ModBusParseReply(station, varAddress, g_reply, taken);
  return taken > 0 ? kModbusWrongLength : kModbusNoReply;
}

int ModBusParseReply(int station, uint16_t varAddress, const uint8_t* reply, int length) {
  if (!reply || length < 1) return kModbusNoReply;
  // The top bit is ignored on both sides, so a reply from 0x81 matches station 1.
  if ((reply[0] & 0x7F) != (station & 0x7F)) return kModbusOtherStation;
  if (length < 2) return kModbusReplyTaken;
  const int code = reply[1];
  const bool bits = code == 1 || code == 2 || (code >= 104 && code <= 107);
  const bool words = code == 3 || code == 4 || code == 100 || code == 101;
  // Other codes, such as an exception reply with the code's top bit set, count as taken but change
  // no variable.
  if (!bits && !words) return kModbusReplyTaken;
  // Data from the fourth byte on, never into the check code or past the reply.
  int n = length >= 3 ? reply[2] : 0;
  // Three head bytes and two of check code are not data. A 9-byte reply claiming 200 data bytes
  // yields 4; one shorter than 5 bytes makes this negative and copies nothing.
  const int held = length - 5;
  if (n > held) n = held;
  if (n > 0) WriteVarBytes(varAddress, reply + 3, size_t(n));
  if (words) ConsolePrintf(" PostEBMessage(0,EB_UPDATA, 0, 0)\n");
  PostEBMessage(nullptr, EB_UPDATA, 0, 0);
  return kModbusReplyTaken;
}

void ModBusWriteCoil(int code, const uint8_t* data, int station, uint16_t modbusAddress, int count) {
  if (!data) return;
  // Zero and negative counts also take the single write below, which reads two bytes of data
  // whatever the count.
  if (count > 1) {
    if (count > kModbusMaxWriteCoils) {
      ConsolePrintf("ModBusWriteCoil: %d coils refused\n", count);
      return;
    }
    // Rounded up to whole bytes: 9 coils need 2.
    const int bytes = (count + 7) / 8;
    // The image keeps the packed coil bytes from the address on, its first word the quantity.
    std::memcpy(g_image + size_t(modbusAddress) * 2, data, ImageBytesFrom(modbusAddress, size_t(bytes)));
    // Has to follow the copy, which would otherwise overwrite the quantity.
    SetImageWord(modbusAddress, unsigned(count));
    SendMultipleFrame(code, station, modbusAddress, count, data, bytes);
    return;
  }
  SetImageWord(modbusAddress, unsigned(data[0]) << 8 | data[1]);
  SendShortFrame(code, station, modbusAddress, unsigned(data[0]) << 8 | data[1]);
}

int ModBusWriteWord(int code, const uint8_t* data, int station, uint16_t modbusAddress, int count) {
  if (!data) return kModbusRefused;
  if (count > 1) {
    if (count > kModbusMaxWriteRegisters) {
      ConsolePrintf("ModBusWriteWord: %d registers refused\n", count);
      return kModbusRefused;
    }
    // The image takes the values before an answer is known and keeps them when none comes.
    std::memcpy(g_image + size_t(modbusAddress) * 2, data, ImageBytesFrom(modbusAddress, size_t(count) * 2));
    SendMultipleFrame(code, station, modbusAddress, count, data, 2 * count);
  } else {
    SetImageWord(modbusAddress, unsigned(data[0]) << 8 | data[1]);
    SendShortFrame(code, station, modbusAddress, unsigned(data[0]) << 8 | data[1]);
  }

  bool answered = false;
  const uint64_t start = EmuTickMs();
  for (;;) {
    int n = 0;
    if (TakeSerialBytes(g_reply, &n)) {
      answered = true;
      // A shorter take still counts as an answer but does not end the wait. The bytes themselves
      // are not examined.
      if (n >= kWriteReplyBytes) break;
    }
    if (EmuTickMs() - start >= kWriteWaitMs) break;
    EmuSleepMs(1);
  }
  return answered ? kModbusWriteAnswered : kModbusWriteUnanswered;
}

void ModbusMasterStart() {
  // Image and poll state are cleared before the requests are installed, so no control can write
  // into an image that is about to be zeroed.
  ModbusImageReset();
  ModbusPollReset();
  VarUploadSetModbus(VarUploadModbus{ModBusReadBit, ModBusReadWord, ModBusWriteCoil, ModBusWriteWord});
}
