#include "emulator/state/PanelRegisters.h"
#include "platform/console/Console.h"

#include <atomic>
#include <cstdio>

#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/RegisterFile.h"

namespace {

int NoKeyboard() { return 0; }
void NoPlayback(int) {}

std::atomic<int (*)()> g_keyboardOpen{NoKeyboard};
std::atomic<int (*)()> g_currentPage{PanelCurrentPage};
std::atomic<void (*)(int)> g_setPlaybackPage{NoPlayback};
void NoCatchUp() {}
std::atomic<void (*)()> g_timersCatchUp{NoCatchUp};

// The count-down registers 0x4A-0x4E: brought up to date before the host writes or reads them.
bool TimerRegister(int reg) { return reg == 0x4A || reg == 0x4B || (reg >= 0x4C && reg <= 0x4E); }
void CatchUpTimers() { g_timersCatchUp.load(std::memory_order_acquire)(); }

std::atomic<int> g_touchEnabled{1};
std::atomic<int> g_configLock{0};

// Registers 0x21-0x2F: a value is stored only below its limit (0: not a setting register).
int SettingLimit(int reg) {
  switch (reg) {
    case 0x21: case 0x28: return 99;
    case 0x22: case 0x29: case 0x2E: case 0x2F: return 13;
    case 0x23: case 0x2A: return 32;
    case 0x24: case 0x2B: return 24;
    case 0x25: case 0x26: case 0x2C: case 0x2D: return 60;
    case 0x27: return 21;
    default: return 0;
  }
}

// Registers 0x13-0x1A that copy their value into a configuration byte; -1 for the others.
int PlainConfigByte(int reg) {
  switch (reg) {
    case 0x13: return kCfgHeader0;
    case 0x15: return kCfgR5;
    case 0x16: return kCfgR6;
    case 0x17: return kCfgR7;
    case 0x18: return kCfgR8;
    case 0x19: return kCfgR9;
    case 0x1A: return kCfgHeader1;
    default: return -1;
  }
}

void SwitchPage(int page) {
  g_setPlaybackPage.load(std::memory_order_acquire)(page);
  if (g_keyboardOpen.load(std::memory_order_acquire)()) return;
  PostEBMessage(nullptr, EB_SHOW_PAGE, g_currentPage.load(std::memory_order_acquire)(), page);
}

// `mask` names one bit of the configuration byte (highest allowed `maxMask`); the bit takes bit 0
// of `bit`. Refused while locked.
void WriteConfigBit(int index, int mask, int bit, int maxMask) {
  if (g_configLock.load(std::memory_order_relaxed)) return;
  if (mask <= 0 || mask > maxMask || (mask & (mask - 1))) return;
  UpdatePanelConfigByte(index, uint8_t(mask), (bit & 1) ? uint8_t(mask) : 0);
}

// The user-file request registers 0x56-0x5F: the pairs 0x58, 0x5A, 0x5C and 0x5E hold 16-bit
// values, high byte first.
bool UserFileRegister(int reg) { return reg >= 0x56 && reg <= 0x5F; }
int UserFileWidth(int reg) { return reg >= 0x58 && (reg & 1) == 0 ? 2 : 1; }

// Stores `count` bytes from reg on, never past the request block.
void StoreUserFileBytes(int reg, const uint8_t* bytes, int count) {
  for (int i = 0; i < count && reg + i <= 0x5F; ++i) RegSet(reg + i, bytes[i]);
}

// The effects both writers share; `value` stands for D0 and is compared whole, so a script value
// above 255 is not taken for its low byte.
void WriteCommon(int reg, int value) {
  const int v = value & 0xFF;
  switch (reg) {
    case 2: BuzzerStart(value); return;
    case 4: SwitchPage(v); return;
    case 5: {
      RegSet(5, v);
      if (value == 0x5A) {
        const int xy = int(uint32_t(RegGet16(7)) | uint32_t(RegGet16(9)) << 16);
        PostEBMessage(nullptr, EB_PRESS, 0, xy);
        PostEBMessage(nullptr, EB_RELEASE, 0, xy);
      }
      return;
    }
    case 0x0B: g_touchEnabled.store(value != 0, std::memory_order_relaxed); return;
    case 0x1D:
      if (value == 0x5A) g_configLock.store(1, std::memory_order_relaxed);
      else if (value == 0xA5) g_configLock.store(0, std::memory_order_relaxed);
      return;
    case 0x4C: case 0x4D: case 0x4E:
      CatchUpTimers();
      RegSet(reg, v);
      return;
    case 0x4F: PostEBMessage(nullptr, EB_KEY_CODE, value, 0); return;
    default: break;
  }
  if (int index = PlainConfigByte(reg); index >= 0) {
    SetPanelConfigByte(index, v);
    return;
  }
  if (int limit = SettingLimit(reg); limit && value >= 0 && value < limit) RegSet(reg, value);
}

// Value bytes a host write of the register takes.
int HostBytes(int reg) {
  return reg == 3 || reg == 0x12 || reg == 0x1C || reg == 0x4A ? 2 : 1;
}

}  // namespace

void PanelRegistersSetHooks(const PanelRegisterHooks& hooks) {
  g_keyboardOpen.store(hooks.keyboardOpen ? hooks.keyboardOpen : NoKeyboard, std::memory_order_release);
  g_currentPage.store(hooks.currentPage ? hooks.currentPage : PanelCurrentPage, std::memory_order_release);
  g_setPlaybackPage.store(hooks.setPlaybackPage ? hooks.setPlaybackPage : NoPlayback,
                          std::memory_order_release);
  g_timersCatchUp.store(hooks.timersCatchUp ? hooks.timersCatchUp : NoCatchUp, std::memory_order_release);
}

void PanelRegistersReset() {
  g_touchEnabled.store(1, std::memory_order_relaxed);
  g_configLock.store(0, std::memory_order_relaxed);
}

int PanelTouchEnabled() { return g_touchEnabled.load(std::memory_order_relaxed); }
void SetPanelTouchEnabled(int on) { g_touchEnabled.store(on != 0, std::memory_order_relaxed); }
int PanelConfigLocked() { return g_configLock.load(std::memory_order_relaxed); }

size_t HostReadRegisters(uint8_t* destination, int reg, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (TimerRegister(reg + int(i))) {
      CatchUpTimers();
      break;
    }
  return RegReadBytes(destination, reg, count);
}

int HostWriteRegister(int reg, const uint8_t* values, int count) {
  if (reg < 0 || reg >= kRegisterCount) return 0;
  const int need = HostBytes(reg);
  if (!values || count < need) {
    ConsolePrintf("register write 0x%02X: %d value bytes, %d needed, dropped\n", reg, count < 0 ? 0 : count,
                need);
    return 0;
  }
  const int d0 = values[0];
  if (UserFileRegister(reg)) {
    // A request may come whole in one frame from 0x56 on; a write of 0x56 starts it.
    StoreUserFileBytes(reg, values, count);
    if (reg == 0x56) PostEBMessage(nullptr, EB_REG_EVENT, 0x56, d0);
    return 1;
  }
  switch (reg) {
    case 3: SwitchPage(d0 << 8 | values[1]); break;
    case 0x12: WriteConfigBit(kCfgSysFlags, d0, values[1], 0x80); break;
    case 0x1C: WriteConfigBit(kCfgRC, d0, values[1], 0x40); break;
    case 0x4A:
      CatchUpTimers();
      RegSet(0x4A, d0);
      RegSet(0x4B, values[1]);
      break;
    default: WriteCommon(reg, d0); break;
  }
  return 1;
}

void WriteRegister(int reg, int value, const uint8_t* data, int length) {
  if (UserFileRegister(reg)) {
    const int width = UserFileWidth(reg);
    if (data == nullptr || length <= 0) {
      const uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
      StoreUserFileBytes(reg, width == 2 ? bytes : bytes + 1, width);
    } else {
      // A register's own bytes; a longer block fills the request registers after it.
      StoreUserFileBytes(reg, data, length > 2 ? length : (length < width ? length : width));
    }
    return;
  }
  switch (reg) {
    case 3: case 4: SwitchPage(value); break;
    case 0x12:
      if (data && length > 0) WriteConfigBit(kCfgSysFlags, value & 0xFF, data[0], 0x80);
      break;
    case 0x1C:
      if (data && length > 0) WriteConfigBit(kCfgRC, value & 0xFF, data[0], 0x40);
      break;
    case 0x4A: RegSet16(0x4A, value); break;
    default: WriteCommon(reg, value); break;
  }
}
