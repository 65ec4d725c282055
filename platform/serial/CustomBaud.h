// Line rates outside the termios constants (termios2 with BOTHER). Kept apart from ComPort.cpp
// because the kernel's termbits header cannot be included beside <termios.h>.
#pragma once

namespace plat::detail {

// Sets input and output rate of the open terminal `fd` to `baud`; false when refused.
bool SetCustomBaud(int fd, int baud);
// The output rate of `fd` as the kernel keeps it, or -1.
int ReadBaud(int fd);

}  // namespace plat::detail
