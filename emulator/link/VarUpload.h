// A control's variable and the outside: the upload of a touch or special control's new value
// (to the editor as unasked 0x83 frames, or in a Modbus master project as a write to the slave)
// and the Modbus read that refreshes a display control's variable before it draws.
// Runtime thread. The project protocol (root record field at 240) decides: 0 plain panel,
// 1 Modbus master, any other value does nothing.
#pragma once
#include <cstdint>

// The Modbus master's requests, installed at start-up before the runtime thread starts; until
// then (and for null members) the Modbus paths do nothing. The data of the writes holds at least
// two bytes (a shorter value is padded with 0).
struct VarUploadModbus {
  void (*readBit)(int code, uint16_t varAddress, int station, uint16_t modbusAddress, int count);
  int (*readWord)(int code, uint16_t varAddress, int station, uint16_t modbusAddress, int count);
  void (*writeCoil)(int code, const uint8_t* data, int station, uint16_t modbusAddress, int count);
  int (*writeWord)(int code, const uint8_t* data, int station, uint16_t modbusAddress, int count);
};
void VarUploadSetModbus(const VarUploadModbus& modbus);

// Words an upload frame carries at most; a longer upload is split into frames at consecutive
// addresses.
constexpr int kUploadWordsPerFrame = 120;

// A touch control wrote `count` bytes of its variable (`record`: the touch record's bytes;
// variable address at 174, Modbus fields at 132-159). Plain panel: the 0x83 frames are queued and
// the result is their total length (an odd count is padded with a 0 byte). Modbus master with the
// record's use flag set: the write of its function code (5, 6, 15 or 16). Else 0.
int SendVarChange(const uint8_t* record, const uint8_t* data, int count);

// The same for the special controls of kinds 1 and 2 (variable address at 176, Modbus write
// fields at 150-159); a plain panel also posts EB_VAR_CHANGED with the address.
void SendVarChangeEx(const uint8_t* record, const uint8_t* data, int count);

// Before a display control (`record`: the display record's bytes) reads its variable: in a Modbus
// master project with the record's use flag set, reads the variable from the slave by the
// record's read function code. widthKind gives the word count of codes 2 and 3 (0: 1, 1: 2,
// 4: 8, others 0).
void ModBusPollVar(const uint8_t* record, int widthKind);
