// The fuzzing harnesses of the emulator's host-facing inputs and what they share.
//
// Each harness takes one input, resets the emulator state it touches, stages what it needs under
// the process's own folder of the test output and runs the emulator's own code on it. The same
// harnesses run under libFuzzer (fuzz_<name>, clang build) and in the replay program of the tests
// (tarn_fuzz_replay), which runs them over their seeds and the regression inputs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

struct Harness {
  const char* name;
  void (*run)(const uint8_t* data, size_t size);
  // Seeds, written with the project's own writers.
  void (*seeds)(std::vector<Bytes>* out);
  // Once per process before the first input (what every input stands on: windows, staged files);
  // may be null.
  void (*prepare)() = nullptr;
  // Large or costly inputs the replay runs besides the seeds (named), to hold the work bounds:
  // what a quadratic reader or an unbounded draw would take seconds on. May be null.
  std::vector<std::pair<std::string, Bytes>> (*stress)() = nullptr;
  // How much more work a MiB of input may cost than for a plain reader (fuzz/Bound.h).
  double boundScale = 1;
  // The harness brackets each input with BeginInput and FinishInput: the replay checks that an
  // input after another leaves what it leaves as the first input of a fresh process.
  bool resetChecked = false;
};

// The harnesses of the program (Harnesses.cpp).
const std::vector<Harness>& Harnesses();
const Harness* FindHarness(const std::string& name);

// ---- Shared by the harnesses ----
// Once per process: the console silenced, the staging root "<out>/fuzz-<pid>/" made and set as the
// emulator's root (removed at exit), screen images of 480 x 272. The output folder is
// $TARN_FUZZ_OUT when set, else the build's.
void Prepare();
const std::string& Root();
// Writes `bytes` to the staged path "tmpEmu/..." (slashes) below the root; false when it fails.
bool Stage(const std::string& relative, const Bytes& bytes);
// The same at a path of its own (below the root), its folders made.
bool StageFile(const std::string& path, const uint8_t* data, size_t size);
void Unstage(const std::string& relative);

// Back to the state of a fresh start: memories, registers, queue, send FIFO, clocks (a fixed
// time), configuration, curve channels, script, fonts, icon libraries, data files, project.
// The page pictures decoded from their files stay (the picture cache checks each file's size,
// time and inode on every use; a harness that stages a picture itself drops them).
void ResetEmulator();
// The bracket of one input of the harnesses that start the emulator: BeginInput resets what an
// earlier input (or another harness) left, unless FinishInput already did; FinishInput passes the
// state to the observer (when one is set) and resets it, so what the input allocated is freed
// within the input (the leak checker sees no growth) and the next input starts clean.
void BeginInput();
void FinishInput();
// Tests of the reset: called by FinishInput with the state the input left (null: none).
void SetInputObserver(void (*observer)());
// What an input leaves that a later one could see: the render and window images, variable
// memory, the registers, the current page, the link's pending output, the queued events, the
// curve channels and the clock.
Bytes ObservableState();
// Handles at most `limit` queued events as the runtime thread would (the script main hook runs
// a bounded number of steps); the region updates are freed.
void HandleEvents(int limit);
// The start-up sequence without threads, then page 0 shown.
void StartUp();
// Runs the loaded script from `start` for at most `steps` commands.
void RunScriptSteps(int start, int steps);

constexpr int kScreenW = 480;
constexpr int kScreenH = 272;
// 24-bit BMP and JPEG page pictures of the screen size (or another) with a plain pattern.
Bytes PageBmp(int seed, int width = kScreenW, int height = kScreenH);
Bytes PageJpeg(int seed);

// Ops of the varmem harness input: a write of words at a word address (up to 255 words), a link
// frame body (command and data, up to 255 bytes; sent with the header and length, CRC off), a
// drawing pass of the page's controls.
enum VarOp : uint8_t { kOpWrite = 0, kOpFrame = 1, kOpDraw = 2 };
void AddWrite(Bytes* input, uint16_t address, const uint8_t* bigEndianWords, size_t words);
void AddFrame(Bytes* input, const uint8_t* body, size_t size);

}  // namespace fuzz
