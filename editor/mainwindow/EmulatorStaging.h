// The emulator's staging folder tmpEmu/Tarn_Set of the editor's current directory.
#pragma once
#include <string>

// Deletes the files of the folder's Tarn_Pic and Tarn_Res and removes them, then deletes every
// file below the folder and removes it; folders that still hold sub-folders stay. Nothing when
// the folder does not exist.
void ClearEmulatorFolder(const std::string& folder);

// The emulator's program file: beside the editor's program first, then in the current directory;
// "" when neither holds it.
std::string EmulatorProgramPath();
