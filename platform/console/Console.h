// Every console line of the programs (the emulator, the link code, the image records, the serial
// port and the sockets below them, the editor's link server) goes through one sink: standard
// output (flushed at each write) unless a program that embeds them (the fuzzing harnesses, the
// replay, a test) puts a sink of its own in place or silences them. It sits at the bottom layer so
// that the platform's own code reports through it as well.
#pragma once
#include <cstdarg>

// Writes `text` (or the formatted line) to the sink unless the console is silenced.
void ConsoleWrite(const char* text);
[[gnu::format(printf, 1, 2)]] int ConsolePrintf(const char* format, ...);

// Receives every text written, from any thread; calls are serialised, so a sink needs no lock of
// its own. nullptr puts standard output back.
using ConsoleSink = void (*)(const char* text, void* context);
void ConsoleSetSink(ConsoleSink sink, void* context);

// Silenced: nothing is written. Set before the threads start.
void ConsoleSetSilent(bool silent);
bool ConsoleSilent();
