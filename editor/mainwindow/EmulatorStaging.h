// The emulator's staging folder tmpEmu/Tarn_Set below the user's staging folder, and the emulator
// that runs on it.
#pragma once
#include <string>

// Deletes the files of the folder's Tarn_Pic and Tarn_Res and removes them, then deletes every
// file below the folder and removes it; folders that still hold sub-folders stay. Nothing when
// the folder does not exist.
void ClearEmulatorFolder(const std::string& folder);

// The emulator's program file: beside the editor's program first, then in the current directory;
// "" when neither holds it.
std::string EmulatorProgramPath();

// The staging folder the emulator is started in (it reads tmpEmu/ below it), ends with '/'.
std::string EmulatorWorkFolder();
// The file in the staging folder naming the process id of the emulator started there last.
std::string EmulatorPidFile();
// Stops an emulator that an earlier editor started on the staging folder and left running: the
// process the pid file names, while it is still that emulator in that folder. The pid file goes.
void StopLeftEmulator();
// Stops the emulator `pid` this editor started (when it still runs) and removes the pid file.
void StopStartedEmulator(int pid);
