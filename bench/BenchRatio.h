// A benchmark's cost as a ratio to a baseline measured in the same run: both are timed as the
// fastest of many calls, so a busy machine slows neither more than the other.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace benchratio {

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds of the fastest call of fn, over `calls` calls after one warm-up call.
template <class F>
double FastestCall(F&& fn, int calls = 30) {
  fn();
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < calls; ++i) {
    const double start = Now();
    fn();
    benchmark::ClobberMemory();
    best = std::min(best, Now() - start);
  }
  return best;
}

// The fastest iteration of a benchmark loop: Start() and Stop() around the work of each one.
class Fastest {
 public:
  void Start() { start_ = Now(); }
  void Stop() { best_ = std::min(best_, Now() - start_); }
  double Seconds() const { return best_; }

 private:
  double start_ = 0;
  double best_ = std::numeric_limits<double>::max();
};

// Counters "us" (the fastest call), "baseline_us" and "ratio" (us / baseline_us).
inline void Report(benchmark::State& state, double seconds, double baselineSeconds) {
  if (seconds == std::numeric_limits<double>::max()) return;
  state.counters["us"] = seconds * 1e6;
  state.counters["baseline_us"] = baselineSeconds * 1e6;
  state.counters["ratio"] = baselineSeconds > 0 ? seconds / baselineSeconds : 0;
}

}  // namespace benchratio
