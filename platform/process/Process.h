// Starting another program of the tool chain.
#pragma once
#include <string>

namespace plat {

// Starts `program` with no arguments and no shell, not waiting for it. A name without a
// separator is looked up in the current folder first, then beside the running program.
// Returns the process id, or -1 when it could not be started.
int StartProgram(const std::string& program);

// Path by which StartProgram finds `program`, or "" when it finds it nowhere.
std::string FindProgram(const std::string& program);

}  // namespace plat
