#include "platform/serial/CustomBaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace plat::detail {

bool SetCustomBaud(int fd, int baud) {
  if (baud <= 0) return false;
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return false;
  tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = static_cast<speed_t>(baud);
  tio.c_ospeed = static_cast<speed_t>(baud);
  if (ioctl(fd, TCSETS2, &tio) != 0) return false;
  struct termios2 back {};
  if (ioctl(fd, TCGETS2, &back) != 0) return false;
  // A UART driver keeps the rate it reached; refuse it when it is off by more than 3 %.
  const long got = static_cast<long>(back.c_ospeed);
  const long want = baud;
  return got > 0 && (got > want ? got - want : want - got) * 100 <= want * 3;
}

int ReadBaud(int fd) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return -1;
  return static_cast<int>(tio.c_ospeed);
}

}  // namespace plat::detail
