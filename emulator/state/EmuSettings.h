// The emulator's settings files: dwin_set.txt (start settings) and config.txt (panel configuration).
#pragma once
#include <cstddef>

#include "emulator/state/PanelConfig.h"

// Start settings, written at start-up before the threads exist and only read afterwards.
struct EmuStartSettings {
  int runFlag;       // RUN=1: size from dwin_set.txt, pictures opened by their 8-bit names
  int cmdFlag;       // CMD=1: the host alone drives the panel (no first page, no mouse)
  int screenWidth;   // 320 until a file sets it
  int screenHeight;  // 240 until a file sets it
};
extern EmuStartSettings g_StartSettings;

constexpr int kMaxScreenSide = 4096;   // sizes outside 1..4096 are refused
constexpr int kConfigWorkSize = 1024;  // working text of the configuration parser

void ResetStartSettings();

// Reads "tmpEmu\dwin_set.txt" of the staging root into g_StartSettings.
void ReadDwinSetTxt();

// Zeroes the panel configuration record and reads the file into it (byte 1 without bits 6 and 7).
// 1 when the file was read, 0 when it could not be opened.
int EmuReadConfigTxt(const char* path);

// The keys of a configuration text; spaces are dropped and at most kConfigWorkSize - 1 other
// characters are scanned.
PanelConfigRecord EmuParseConfigTxt(const char* text, size_t length);

// 'A'-'F' and 'a'-'f' 10-15, '-' 0, any other character its code minus '0'.
int HexCharToVal(char c);
