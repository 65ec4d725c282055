/*
 * Formats text and passes it to one sink, or to standard output while no sink is set. Both writers
 * test the silent flag without the lock, then hand finished text to Emit, which calls the sink
 * with g_lock held. A sink must therefore neither write to the console nor change the sink, as the
 * mutex is not recursive.
 */
#include "platform/console/Console.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

std::atomic<bool> g_silent{false};
std::mutex g_lock;  // the sink and every call of it
ConsoleSink g_sink = nullptr;
void* g_context = nullptr;

void Emit(const char* text) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_sink) g_sink(text, g_context);
  else {
    std::fputs(text, stdout);
    std::fflush(stdout);  // lines show as they happen, also when standard output is a pipe
  }
}

}  // namespace

void ConsoleWrite(const char* text) {
  if (g_silent.load(std::memory_order_relaxed) || text == nullptr) return;
  Emit(text);
}

int ConsolePrintf(const char* format, ...) {
  if (g_silent.load(std::memory_order_relaxed)) return 0;
  char small[512];
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so a long line needs this copy for its second pass.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return n;
  }
  if (size_t(n) < sizeof small) {
    va_end(again);
    Emit(small);
    return n;
  }
  // n leaves out the terminator: 511 characters still fit in small, 512 take a string of 513.
  std::string big(size_t(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  Emit(big.c_str());
  return n;
}

void ConsoleSetSink(ConsoleSink sink, void* context) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_sink = sink;
  g_context = context;
}

void ConsoleSetSilent(bool silent) { g_silent.store(silent, std::memory_order_relaxed); }
bool ConsoleSilent() { return g_silent.load(std::memory_order_relaxed); }
