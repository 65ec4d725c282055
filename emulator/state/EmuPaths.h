// The folder the emulator's staged files are found in ("tmpEmu" lies inside it).
// It is the current directory unless set; it is set before the threads start.
#pragma once
#include <string>

void EmuSetRoot(const std::string& folder);  // "" = the current directory
const std::string& EmuRoot();                // "" or a folder ending in '/'
// A staged path as the emulator spells it ("tmpemu\Tarn_Set\config.txt") joined to the root, with
// '/' separators; an absolute path stays as it is. Open it through plat::OpenFile, which matches
// each component case-insensitively.
std::string EmuPath(const std::string& relative);
