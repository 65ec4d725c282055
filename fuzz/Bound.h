// The work an input may cost: a fixed floor, and beyond it an amount per MiB of input, so work
// that grows faster than the input (a quadratic read) is a finding, not a slow run.
#pragma once
#include <time.h>

#include <algorithm>
#include <cstddef>

namespace fuzz {

// CPU time of the calling thread: the machine's load does not count against an input.
inline double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// `floorMs`, or `floorMs` x `scale` / 2 for every MiB of the input when that is more: scale 1 for
// plain readers, more for readers that fill a window's lists (a row of a list view costs far more
// than the bytes it comes from, however linear the reading).
inline double InputBoundMs(size_t size, double floorMs, double scale = 1) {
  const double mib = double(size) / double(1 << 20);
  return std::max(floorMs, floorMs * scale / 2 * mib);
}

}  // namespace fuzz
