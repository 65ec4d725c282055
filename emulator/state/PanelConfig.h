// The panel configuration record: the settings of config.txt that the link and the loaders use,
// changed at run time by register writes.
//
// Bytes (from the keys of config.txt): 0 R1, 1 R2 (system flags), 2 R3 (first header byte of sent
// frames), 3 R5, 4 R9, 5 R6, 6 R7, 7 R8, 8 RA (second header byte), 9 RC, 10 RU present;
// bytes 16-19 S1 (idle page return: high 16 bits seconds, low 16 bits page; 0 off).
//
// The live record is shared by the link and runtime threads without a lock: each byte and the S1
// word are relaxed atomics.
#pragma once
#include <cstdint>

constexpr int kPanelConfigBytes = 16;  // bytes 0..15; S1 is held apart

constexpr int kCfgR1 = 0;
constexpr int kCfgSysFlags = 1;
constexpr int kCfgHeader0 = 2;
constexpr int kCfgR5 = 3;
constexpr int kCfgR9 = 4;
constexpr int kCfgR6 = 5;
constexpr int kCfgR7 = 6;
constexpr int kCfgR8 = 7;
constexpr int kCfgHeader1 = 8;
constexpr int kCfgRC = 9;
constexpr int kCfgRU = 10;

constexpr uint8_t kCfgCrcBit = 0x10;     // byte 1: frames of the editor link carry a CRC
constexpr uint8_t kCfgRotateBit = 0x80;  // byte 1: 90-degree display rotation
constexpr uint8_t kCfgDgusBit = 0x10;    // byte 9: DGUS variable import parameter

// A plain copy of the record (the result of parsing config.txt).
struct PanelConfigRecord {
  uint8_t bytes[kPanelConfigBytes];
  uint32_t idleReturn;  // S1
};

// Zeroes the record and clears the file-read flag.
void PanelConfigReset();
uint8_t PanelConfigByte(int index);              // 0 outside 0..15
void SetPanelConfigByte(int index, int value);
// byte = (byte & ~clearMask) | setBits, as one atomic step.
void UpdatePanelConfigByte(int index, uint8_t clearMask, uint8_t setBits);
uint32_t PanelConfigIdleReturn();
void SetPanelConfigIdleReturn(uint32_t value);
PanelConfigRecord PanelConfigSnapshot();

// 1 once config.txt was opened; until then sent frames begin 0x5A 0xA5.
int PanelConfigFileRead();
void SetPanelConfigFileRead(int value);

int PanelFrameCrcOn();       // bit 0x10 of byte 1
int PanelDisplayRotated();   // bit 0x80 of byte 1
// The two header bytes of sent frames: bytes 2 and 8 once the file was read, else 0x5A 0xA5.
void PanelFrameHeader(uint8_t out[2]);
