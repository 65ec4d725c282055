/*
 * Both writers test one relaxed atomic flag before handing their text to stdio. The flag orders no
 * other memory, so a switch made while threads run may be noticed late.
 */
#include "shared/core/Console.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<bool> g_silent{false};
}

void ConsoleWrite(const char* text) {
  if (g_silent.load(std::memory_order_relaxed) || text == nullptr) return;
  std::fputs(text, stdout);
}

int ConsolePrintf(const char* format, ...) {
  if (g_silent.load(std::memory_order_relaxed)) return 0;
  va_list args;
  va_start(args, format);
  const int n = std::vprintf(format, args);
  va_end(args);
  return n;
}

void ConsoleSetSilent(bool silent) { g_silent.store(silent, std::memory_order_relaxed); }
bool ConsoleSilent() { return g_silent.load(std::memory_order_relaxed); }
