// Folders the editor works from: the proposed folder of a new project and the current directory
// (recent list, emulator staging). Tests point both at temporary folders.
#pragma once
#include <string>

struct TEditorPaths {
  std::string defaultProjectFolder;  // no trailing '/'
  std::string currentDirectory;      // ends with '/'
  std::string programDirectory;      // folder of the editor's program file, ends with '/'
};

// Starts as ~/tarnwork, the process's current directory and the program's folder.
TEditorPaths& EditorPaths();
// The program folder of EditorPaths() with its '/'; the running program's folder when it is empty.
std::string EditorProgramFolder();
