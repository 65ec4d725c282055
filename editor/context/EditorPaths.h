// Folders the editor works from: the proposed folder of a new project, the current directory, the
// program's folder (shipped data: language files, the emulator, help pages), and the user's own
// folders for what the editor writes (settings, the emulator's staging). Tests point them at
// temporary folders.
#pragma once
#include <string>

struct TEditorPaths {
  std::string defaultProjectFolder;  // no trailing '/'
  std::string currentDirectory;      // ends with '/'
  std::string programDirectory;      // folder of the editor's program file, ends with '/'
  // Per-user settings: the chosen language (Language.ini) and the recent list (recentfile.txt).
  // $XDG_CONFIG_HOME/tarnus/, else ~/.config/tarnus/; ends with '/'; made when first written.
  std::string configDirectory;
  // The emulator's staging folder tmpEmu/ and the file naming the emulator that runs on it.
  // $XDG_RUNTIME_DIR/tarnus/ when that is set, else $XDG_CACHE_HOME/tarnus/ or ~/.cache/tarnus/;
  // ends with '/'; made when first written.
  std::string stagingDirectory;
};

// Starts as ~/tarnwork, the process's current directory, the program's folder and the user's
// folders above.
TEditorPaths& EditorPaths();

// The per-user file `name` to read: the one in the settings folder, or where the editor kept it
// before (`oldFolder`, ends with '/') while the settings folder has none yet, so an older file is
// the starting value once.
std::string UserFileToRead(const std::string& name, const std::string& oldFolder);
// The per-user file `name` to write (in the settings folder, which is made).
std::string UserFileToWrite(const std::string& name);
// The program folder of EditorPaths() with its '/'; the running program's folder when it is empty.
std::string EditorProgramFolder();
