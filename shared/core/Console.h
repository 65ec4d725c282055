// The console lines of the emulator and the link code go through one sink, so a program that
// embeds them (the fuzzing harnesses, the replay) can silence them.
#pragma once
#include <cstdarg>

// Writes `text` (or the formatted line) to standard output unless the console is silenced.
void ConsoleWrite(const char* text);
[[gnu::format(printf, 1, 2)]] int ConsolePrintf(const char* format, ...);

// Silenced: nothing is written. Set before the threads start.
void ConsoleSetSilent(bool silent);
bool ConsoleSilent();
