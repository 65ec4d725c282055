/*
 * Reads two text files into settings: start options go to a global, while panel configuration is
 * parsed into a local record and then copied through the panel setters. The configuration parser
 * is separate from file access and works on plain text. Values missing from the start file keep
 * what they had; those missing from the configuration become zero.
 */
#include "emulator/state/EmuSettings.h"
#include "platform/console/Console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "emulator/state/EmuPaths.h"
#include "platform/fs/Fs.h"

EmuStartSettings g_StartSettings = {0, 0, 320, 240};

namespace {

// A screen side from the text after "width=" / "height="; false when it is no usable size.
bool ParseSide(const char* text, int* out) {
  // strtol reports overflow through errno without ever clearing it, so a stale error would
  // otherwise reject a good number. Text without digits gives 0 and fails the lower bound.
  errno = 0;
  long v = std::strtol(text, nullptr, 10);
  if (errno != 0 || v < 1 || v > kMaxScreenSide) return false;
  *out = int(v);
  return true;
}

// Byte of the record that key R<k> fills, or -1.
int KeyByte(char k) {
  switch (k) {
    case '1': return kCfgR1;
    case '2': return kCfgSysFlags;
    case '3': return kCfgHeader0;
    case '5': return kCfgR5;
    case '6': return kCfgR6;
    case '7': return kCfgR7;
    case '8': return kCfgR8;
    case '9': return kCfgR9;
    case 'A': return kCfgHeader1;
    case 'C': return kCfgRC;
    default: return -1;
  }
}

}  // namespace

void ResetStartSettings() { g_StartSettings = EmuStartSettings{0, 0, 320, 240}; }

// Does not reject other characters: the result may be negative or above 15, and callers cut it to
// their own width.
int HexCharToVal(char c) {
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c == '-') return 0;
  return int(static_cast<signed char>(c)) - '0';
}

void ReadDwinSetTxt() {
  FILE* f = plat::OpenFile(EmuPath("tmpEmu\\dwin_set.txt"), "r");
  if (!f) {
    g_StartSettings.runFlag = 0;
    return;
  }
  char line[128];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "RUN=", 4) == 0) {
      if (line[4] == '1') {
        g_StartSettings.runFlag = 1;
      } else {
        g_StartSettings.runFlag = 0;
        // Ends the reading, so lines after a RUN other than 1 have no effect, while those before
        // it stay applied.
        break;
      }
    } else if (std::strncmp(line, "CMD=", 4) == 0) {
      g_StartSettings.cmdFlag = line[4] == '1' ? 1 : 0;
    } else if (std::strncmp(line, "width=", 6) == 0) {
      if (!ParseSide(line + 6, &g_StartSettings.screenWidth))
        ConsolePrintf("dwin_set.txt: width out of range, %d kept\n", g_StartSettings.screenWidth);
    } else if (std::strncmp(line, "height=", 7) == 0) {
      if (!ParseSide(line + 7, &g_StartSettings.screenHeight))
        ConsolePrintf("dwin_set.txt: height out of range, %d kept\n", g_StartSettings.screenHeight);
    }
  }
  std::fclose(f);
}

PanelConfigRecord EmuParseConfigTxt(const char* text, size_t length) {
  char work[kConfigWorkSize];
  size_t n = 0;
  bool cut = false;
  for (size_t i = 0; text && i < length; ++i) {
    if (text[i] == ' ') continue;
    // Compares n + 1, so at most 1023 characters are stored.
    if (n + 1 >= sizeof work) {
      cut = true;
      break;
    }
    work[n++] = text[i];
  }
  if (cut) ConsolePrintf("config.txt: text beyond %d characters ignored\n", kConfigWorkSize - 1);

  PanelConfigRecord r = {};
  // Looks at every position without skipping matched values, so keys need no line breaks or fixed
  // order between them.
  for (size_t i = 0; i + 1 < n; ++i) {
    if (work[i] == 'R') {
      if (work[i + 1] == 'U') {
        // This key is a bare flag: its presence sets the byte and no digits are read.
        r.bytes[kCfgRU] = 1;
        continue;
      }
      int b = KeyByte(work[i + 1]);
      if (b < 0 || i + 4 >= n) continue;  // unknown key, or its digits run past the end
      // The character after the key is skipped unchecked. In R1=5A the digits are at offsets 3 and
      // 4, giving 5 * 16 + 10 = 90.
      r.bytes[b] = uint8_t(HexCharToVal(work[i + 3]) * 16 + HexCharToVal(work[i + 4]));
    } else if (work[i] == 'S' && work[i + 1] == '1') {
      // Eight digits must fit, at offsets 3 to 10: S1=0000003C gives 60. A shorter tail leaves the
      // value unchanged.
      if (i + 10 >= n) continue;
      uint32_t v = 0;
      for (size_t j = 3; j <= 10; ++j) v = v * 16 + uint32_t(HexCharToVal(work[i + j]));
      r.idleReturn = v;
    }
  }
  return r;
}

int EmuReadConfigTxt(const char* path) {
  // Reset comes first, so a null path or missing file leaves a zeroed configuration and not the
  // previous one.
  PanelConfigReset();
  if (!path) return 0;
  FILE* f = plat::OpenFile(EmuPath(path), "rb");
  if (!f) return 0;
  SetPanelConfigFileRead(1);
  // The parser drops spaces and scans kConfigWorkSize - 1 other characters: keep no more than
  // one past them, whatever the file's size.
  std::string text;
  char chunk[4096];
  size_t got;
  while (text.size() < size_t(kConfigWorkSize) && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    for (size_t i = 0; i < got && text.size() < size_t(kConfigWorkSize); ++i)
      if (chunk[i] != ' ') text += chunk[i];
  }
  std::fclose(f);
  PanelConfigRecord r = EmuParseConfigTxt(text.data(), text.size());
  // Masks the top two bits of the flags byte: 0xC5 is stored as 0x05.
  for (int i = 0; i < kPanelConfigBytes; ++i)
    SetPanelConfigByte(i, i == kCfgSysFlags ? (r.bytes[i] & 0x3F) : r.bytes[i]);
  SetPanelConfigIdleReturn(r.idleReturn);
  return 1;
}
