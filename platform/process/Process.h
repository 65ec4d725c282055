// Starting another program of the tool chain.
#pragma once
#include <string>

namespace plat {

// Starts `program` with no arguments and no shell, not waiting for it. A name without a
// separator is looked up in the current folder first, then beside the running program.
// Returns the process id, or -1 when it could not be started.
int StartProgram(const std::string& program);

// Starts the program file at `path` with no arguments and no shell in `workingFolder` (empty: the
// current folder), not waiting for it. Returns the process id, or -1.
int StartProgramIn(const std::string& path, const std::string& workingFolder);

// True while `pid` is a running program this process started.
bool ChildRunning(int pid);

// Asks a program this process started to end (SIGTERM), waits up to `graceMs` for it, then ends
// it (SIGKILL). True when it is gone.
bool StopChild(int pid, int graceMs);

// True while `pid` runs the program file `programPath` with `workingFolder` (ends with '/') as its
// current folder: a process id read back from a file names that program only while both match.
bool ProgramRunningAs(int pid, const std::string& programPath, const std::string& workingFolder);

// Ends a program that ProgramRunningAs names (one left by an earlier run of this program, not a
// child of this one): SIGTERM, up to `graceMs`, then SIGKILL. True when it is gone.
bool StopProgramRunningAs(int pid, const std::string& programPath, const std::string& workingFolder,
                          int graceMs);

// Path by which StartProgram finds `program`, or "" when it finds it nowhere.
std::string FindProgram(const std::string& program);

}  // namespace plat
