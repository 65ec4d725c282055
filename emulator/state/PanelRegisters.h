// The register writers with effects: the host's register write (link command 0x80, link thread)
// and the script's (runtime thread), and the state they own: the touch-enabled flag and the lock
// of the bit-wise configuration writes.
//
// Page switches, simulated touches and key codes are posted to the event queue, so their effects
// run on the runtime thread. Writes with no effect, and values outside a register's range, are
// ignored without a message.
#pragma once
#include <cstddef>
#include <cstdint>

// What the page switch of registers 3 and 4 needs of the page display, and the runtime's catch-up
// of the count-down registers 0x4A-0x4E (any thread; it steps them for the time gone since their
// last step, so a write or read by the host finds them where a loop never asleep would have);
// null members restore the defaults (no keyboard open, the current page of PanelCurrentPage, no
// page playback, no catch-up).
struct PanelRegisterHooks {
  int (*keyboardOpen)();              // 1 while an input keyboard or menu is open
  int (*currentPage)();               // the page shown
  void (*setPlaybackPage)(int page);  // page playback page = page; stops when outside its range
  void (*timersCatchUp)() = nullptr;
};
void PanelRegistersSetHooks(const PanelRegisterHooks& hooks);

// Start-up state: touch enabled, configuration writes unlocked. Hooks are kept.
void PanelRegistersReset();

int PanelTouchEnabled();          // register 0x0B; 1 at start-up
void SetPanelTouchEnabled(int on);
int PanelConfigLocked();          // register 0x1D

// The host's write of `reg` with the value bytes of its frame (D0, D1, ...). Registers 3, 0x12,
// 0x1C and 0x4A take two bytes, the others one. The user-file request registers 0x56-0x5F take
// every byte of the frame, in turn, up to 0x5F; a write of 0x56 then posts event 410 (0x56, D0),
// which runs the request. Returns 0 (with a console line) when the frame carried fewer bytes than
// the register takes, else 1.
int HostWriteRegister(int reg, const uint8_t* values, int count);
// The host's read of `count` registers from `reg` (as RegReadBytes), the count-down registers
// caught up first.
size_t HostReadRegisters(uint8_t* destination, int reg, size_t count);

// The script's write: `value` stands for D0 and is compared whole (registers 3 and 4: the page;
// 0x4A: high and low byte; 0x4F: the key code posted); registers 0x12 and 0x1C take their bit
// value from data[0] and are not written without data. The user-file request registers store a
// constant as one byte, or two (high first) for the pairs 0x58, 0x5A, 0x5C, 0x5E; with data, the
// register's own one or two bytes, and a block longer than two bytes fills the registers after it
// up to 0x5F. Matches ScriptRegisterWriter.
void WriteRegister(int reg, int value, const uint8_t* data, int length);
