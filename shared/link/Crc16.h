// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001, no final XOR.
#pragma once
#include <cstddef>
#include <cstdint>

uint16_t Crc16Modbus(const uint8_t* data, size_t size);
// The same CRC as the frames carry it: out[0] the low byte, out[1] the high byte.
void CalcFrameCrc16(const uint8_t* data, size_t size, uint8_t out[2]);
