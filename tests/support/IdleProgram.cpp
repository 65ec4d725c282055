// A program that waits, doing nothing, until a signal ends it: the stand-in for another program of
// the tool chain in tests that start and stop one.
#include <unistd.h>

int main() {
  for (;;) pause();
}
