/*
 * Samples variable memory into text lines and writes the collected text to a file when a trigger
 * fires. SaveDataSetup fills the single state g_save and puts in the header line; until it
 * succeeds, the step does nothing. Each SaveDataStep first decides whether a line is due and then
 * whether to write the file, so a line sampled in a tick is part of the file written in that tick.
 * A successful write empties the buffer and starts it again with the header, while a failed one
 * keeps the text.
 */
#include "emulator/project/DataSave.h"
#include "platform/console/Console.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "emulator/state/EmuClock.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/VarMemory.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

using tarn::MySaveData;
using tarn::SaveSettings;

namespace {

// lineCounter counts seconds since the last timed line and lastSecond is the second counted last.
// minuteFlag is 1 once the minute trigger has fired, until the clock leaves second 0.
struct SaveState {
  bool active = false;
  SaveSettings settings{};
  std::vector<MySaveData> entries;
  std::string name;       // UTF-8 file name and type
  std::string type;
  size_t capacity = 0;    // bytes of the buffer, one kept for the terminator
  std::string text;
  int lineCounter = 0;
  int64_t lastSecond = INT64_MIN;
  int minuteFlag = 0;
};

SaveState g_save;

// strnlen bounds the read, so a field filled to its last byte needs no terminator.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Decimal text of a value reduced to `intDigits` integer digits with `decDigits` decimals.
std::string FixedText(bool negative, uint64_t magnitude, int intDigits, int decDigits) {
  if (decDigits > 9) decDigits = 9;
  int total = intDigits + decDigits;
  // Keeps the low digits: 12345 with 2 integer digits and 1 decimal is taken modulo 1000, giving
  // 345 and the text "34.5". Up to 19 digits the modulus fits uint64_t; with 0 integer digits
  // nothing is cut.
  if (intDigits != 0 && total <= 19) {
    uint64_t mod = 1;
    for (int i = 0; i < total; ++i) mod *= 10;
    magnitude %= mod;
  }
  char buf[48];
  // The sign is tested after the reduction, so -1000 cut to three digits gives "0", not "-0".
  if (decDigits == 0) {
    snprintf(buf, sizeof buf, "%s%" PRIu64, negative && magnitude ? "-" : "", magnitude);
  } else {
    uint64_t p = 1;
    for (int i = 0; i < decDigits; ++i) p *= 10;
    snprintf(buf, sizeof buf, "%s%" PRIu64 ".%0*" PRIu64, negative && magnitude ? "-" : "", magnitude / p,
             decDigits, magnitude % p);
  }
  return buf;
}

std::string SignedFixed(int64_t v, int i, int d) {
  // Callers pass widened 16-bit or 32-bit values, so negating even the lowest one fits int64_t.
  return FixedText(v < 0, v < 0 ? uint64_t(-v) : uint64_t(v), i, d);
}

void AppendEntryText(const MySaveData& e, std::string& line) {
  if (e.address < 0 || e.address >= int32_t(kVarWords)) return;
  uint32_t address = uint32_t(e.address);
  if (e.format == tarn::kSaveString) {
    // `count` is in words of two bytes; without a positive count the limit is 1024 bytes. The text
    // is then cut to what is left of the memory.
    size_t limit = e.count > 0 ? size_t(e.count) * 2 : 1024;
    size_t room = kVarBytes - size_t(address) * 2;
    if (limit > room) limit = room;
    std::vector<char> buf(limit + 1);
    ReadVarString(buf.data(), buf.size(), uint16_t(address));
    line += buf.data();
    line += ',';
    return;
  }
  if (e.format != tarn::kSaveDec && e.format != tarn::kSaveHex) return;
  uint32_t step = e.int32Flag ? 2 : 1;
  char buf[24];
  for (int32_t k = 0; k < e.count; ++k) {
    uint32_t at = address + uint32_t(k) * step;
    // A 32-bit value takes two words, so from address 100 the values lie at 100, 102 and 104. One
    // that would cross the end of the memory ends the entry.
    if (at + step > kVarWords) break;
    uint16_t a = uint16_t(at);
    if (e.format == tarn::kSaveHex) {
      if (step == 2) snprintf(buf, sizeof buf, "0x%08" PRIX32, ReadVarUInt32(a));
      else snprintf(buf, sizeof buf, "0x%04X", unsigned(ReadVarUInt16(a)));
      line += buf;
    } else if (e.signedFlag) {
      int64_t v = step == 2 ? int64_t(ReadVarInt32(a)) : int64_t(ReadVarInt16(a));
      line += SignedFixed(v, e.intDigits, e.decDigits);
    } else {
      uint64_t v = step == 2 ? uint64_t(ReadVarUInt32(a)) : uint64_t(ReadVarUInt16(a));
      line += FixedText(false, v, e.intDigits, e.decDigits);
    }
    line += ',';
  }
}

std::string ResFolder() {
  std::string folder = EmuPath("tmpemu\\Tarn_Set\\Tarn_Res\\");
  std::string real = plat::ResolvePath(folder);
  return real.empty() ? folder : plat::EnsureSlash(real);
}

// The strict comparison keeps the terminator's byte free: a capacity of 1024 holds 1023 bytes of
// text.
bool Fits(size_t extra) { return g_save.text.size() + extra < g_save.capacity; }

void AppendLine(const std::string& line) {
  if (Fits(line.size())) {
    g_save.text += line;
    return;
  }
  EmuLocalTime lt;
  EmuGetLocalTime(&lt);
  ConsolePrintf("data save buffer full: writing the file early\n");
  // The write leaves only the header in the buffer, but a line longer than the rest still cannot
  // go in, hence the second Fits. If the write fails, this line is lost and the older text stays.
  if (WriteSaveFile(ResFolder() + SaveFileName(lt.month, lt.day, lt.hour, lt.minute)) && Fits(line.size())) {
    g_save.text += line;
    return;
  }
  ConsolePrintf("data save line of %zu bytes dropped: it does not fit the buffer\n", line.size());
}

}  // namespace

void SaveDataReset() { g_save = SaveState(); }

// Resets first, so a refused name leaves data saving off rather than running with earlier
// settings. An empty type is accepted.
int SaveDataSetup(const SaveSettings& settings, const std::vector<MySaveData>& entries) {
  SaveDataReset();
  std::string name = plat::GbkToUtf8(FieldText(settings.fileName, sizeof settings.fileName));
  std::string type = plat::GbkToUtf8(FieldText(settings.fileType, sizeof settings.fileType));
  if (!plat::IsPlainName(name) || (!type.empty() && !plat::IsPlainName(type)) ||
      name.find('\\') != std::string::npos || type.find('\\') != std::string::npos) {
    ConsolePrintf("data save file name refused: not a plain file name\n");
    return 0;
  }
  g_save.settings = settings;
  g_save.entries = entries;
  g_save.name = name;
  g_save.type = type;
  // Leaves 5 KiB above the size trigger: value 10 fires beyond 10240 bytes in a buffer of 15360,
  // so the last line has room before the write.
  g_save.capacity = settings.fileTrigger == tarn::kSaveFileBySize
                        ? (size_t(settings.fileTriggerValue) + 5) * 1024
                        : kSaveBufferBytes;
  g_save.text.reserve(g_save.capacity);
  // Must precede SaveHeaderLine, which does nothing while inactive.
  g_save.active = true;
  SaveHeaderLine();
  return 1;
}

int SaveDataActive() { return g_save.active ? 1 : 0; }
size_t SaveDataBufferSize() { return g_save.active ? g_save.capacity : 0; }
const std::string& SaveDataText() { return g_save.text; }

// Naming 0 gives a fixed name such as "log.csv". Otherwise March 7 at 9:05 gives
// "log0307_9:5.csv", with hour and minute unpadded. The buffer cuts names beyond 95 bytes.
std::string SaveFileName(int month, int day, int hour, int minute) {
  char buf[96];
  if (g_save.settings.naming == 0)
    snprintf(buf, sizeof buf, "%s.%s", g_save.name.c_str(), g_save.type.c_str());
  else
    snprintf(buf, sizeof buf, "%s%02d%02d_%d:%d.%s", g_save.name.c_str(), month % 100, day % 100, hour, minute,
             g_save.type.c_str());
  return buf;
}

void SaveHeaderLine() {
  if (!g_save.active) return;
  std::string header;
  char buf[16];
  for (const MySaveData& e : g_save.entries) {
    snprintf(buf, sizeof buf, "[0x%04X]:,", unsigned(uint32_t(e.address) & 0xFFFF));
    header += buf;
  }
  header += '\n';
  if (Fits(header.size())) g_save.text += header;
  else ConsolePrintf("data save header line dropped: it does not fit the buffer\n");
}

int WriteSaveFile(const std::string& path) {
  if (!g_save.active) return 0;
  std::string error;
  if (!plat::WriteFile(path, g_save.text.data(), g_save.text.size(), &error)) {
    // The collected lines stay for the next attempt.
    ConsolePrintf("data save file not written: %s\n", error.c_str());
    return 0;
  }
  g_save.text.clear();
  SaveHeaderLine();
  return 1;
}

void SaveDataStep() {
  if (!g_save.active) return;
  const SaveSettings& s = g_save.settings;

  bool due = false;
  if (s.sampleTrigger == tarn::kSampleByVariable) {
    // With clearFlag one setting of the variable gives one line; without it a line is added at
    // each step while the variable is not 0.
    if (ReadVarInt16(s.sampleTriggerValue) != 0) {
      due = true;
      if (s.clearFlag) WriteVarInt16(s.sampleTriggerValue, 0);
    }
  } else if (s.sampleTrigger == tarn::kSampleEverySeconds && s.sampleTriggerValue != 0) {
    int64_t now = EmuCalendarTime();
    // Several ticks in one second count once. Testing for a difference rather than a later time
    // keeps the count going when the clock is set back.
    if (now != g_save.lastSecond) {
      g_save.lastSecond = now;
      if (++g_save.lineCounter >= int(s.sampleTriggerValue)) {
        g_save.lineCounter = 0;
        due = true;
      }
    }
  }
  if (due) {
    std::string line;
    for (const MySaveData& e : g_save.entries) AppendEntryText(e, line);
    line += '\n';
    AppendLine(line);
  }

  EmuLocalTime lt;
  EmuGetLocalTime(&lt);
  bool write = false;
  switch (s.fileTrigger) {
    case tarn::kSaveFileByVariable: {
      int16_t v = ReadVarInt16(s.fileTriggerValue);
      // Cleared on each step, after the value was read, so one request causes one write attempt.
      WriteVarInt16(s.fileTriggerValue, 0);
      write = v != 0;
      break;
    }
    case tarn::kSaveFileBySize:
      write = g_save.text.size() > size_t(s.fileTriggerValue) * 1024;
      break;
    case tarn::kSaveFileByMinutes: {
      int m = lt.hour * 60 + lt.minute;
      if (lt.second != 0) {
        g_save.minuteFlag = 0;
      } else if (!g_save.minuteFlag && s.fileTriggerValue != 0 && m % s.fileTriggerValue == 0) {
        g_save.minuteFlag = 1;
        write = true;
      }
      break;
    }
    default:
      break;
  }
  if (write) WriteSaveFile(ResFolder() + SaveFileName(lt.month, lt.day, lt.hour, lt.minute));
}
