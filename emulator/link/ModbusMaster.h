// The panel as Modbus RTU master: request frames into the link's send queue, replies taken from the
// serial receive ring, and the `Modbus image`, the master's own copy of the slave registers it has
// written, so that reads show the last written values when no slave answers.
//
// Runtime thread only (table polling, display refresh, touch writes). The waits block the caller
// on the emulator clock: at most 5 ms for a register read, 500 ms for a write.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kModbusImageWords = 65536;

// Largest quantities of one request; anything above (or a negative count) is refused.
constexpr int kModbusMaxReadBits = 2000;
constexpr int kModbusMaxReadRegisters = 125;
constexpr int kModbusMaxWriteCoils = 1968;
constexpr int kModbusMaxWriteRegisters = 123;

// Results of the register read.
constexpr int kModbusReplyTaken = 1;
constexpr int kModbusWrongLength = -1;
constexpr int kModbusNoReply = -3;
constexpr int kModbusOtherStation = -4;
// Results of the register write.
constexpr int kModbusWriteAnswered = -1;
constexpr int kModbusWriteUnanswered = -2;
// A quantity outside the limits above: nothing sent, nothing copied.
constexpr int kModbusRefused = -5;

// Reads of coils or discrete inputs (the code is sent as given). The reply is not awaited; the
// image's 2 * count bytes from modbusAddress go to the variable memory at varAddress.
void ModBusReadBit(int code, uint16_t varAddress, int station, uint16_t modbusAddress, int count);

// Register read: sends the request, waits up to 5 ms for 2 * count + 5 bytes, copies the image's
// 2 * count bytes into the variable memory, then a whole reply over them. kModbusReplyTaken,
// kModbusWrongLength, kModbusNoReply, kModbusOtherStation or kModbusRefused.
int ModBusReadWord(int code, uint16_t varAddress, int station, uint16_t modbusAddress, int count);

// Coil write: count 1 or less sends the single write of data[0], data[1]; above 1 the
// multiple-coil write of ceil(count / 8) data bytes. The reply is not awaited.
void ModBusWriteCoil(int code, const uint8_t* data, int station, uint16_t modbusAddress, int count);

// Register write: count 1 or less the single write of data[0], data[1]; above 1 the
// multiple-register write of 2 * count bytes. Waits up to 500 ms for a reply of 8 bytes or more:
// kModbusWriteAnswered when any bytes came, kModbusWriteUnanswered when none, kModbusRefused.
int ModBusWriteWord(int code, const uint8_t* data, int station, uint16_t modbusAddress, int count);

// A read reply of `length` bytes: kModbusOtherStation unless its first byte equals the station
// but for the top bit; codes 1, 2, 104-107 and 3, 4, 100, 101 copy the data bytes (at most the
// byte count and what the reply holds before its check code) into the variable memory at
// varAddress and post EB_UPDATA. kModbusReplyTaken otherwise. The check code is not tested.
int ModBusParseReply(int station, uint16_t varAddress, const uint8_t* reply, int length);

// CRC-16/MODBUS of the bytes, with the byte sent first in the high byte ("123456789" -> 0x374B).
uint16_t ModbusCrc16(const uint8_t* data, size_t count);

// Word n of the image (bytes 2n and 2n + 1, high byte first).
uint16_t ModbusImageWord(uint16_t address);
// Zeroes the image.
void ModbusImageReset();

// Start-up: zeroes the image and the poll state and installs the four requests into the control
// upload and refresh paths.
void ModbusMasterStart();
