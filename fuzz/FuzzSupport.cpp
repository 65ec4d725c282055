#include "fuzz/Fuzz.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emulator/project/DataFiles.h"
#include "emulator/project/DgusImport.h"
#include "emulator/link/EditorLink.h"
#include "emulator/state/EmuClock.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EmuSettings.h"
#include "emulator/runtime/EmuStartup.h"
#include "emulator/state/EventQueue.h"
#include "emulator/link/ModbusMaster.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/PanelRegisters.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/project/Rules.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/script/ScriptFiles.h"
#include "emulator/script/ScriptMachine.h"
#include "emulator/script/ScriptOperands.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/RendererTable.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/touch/HandlerTable.h"
#include "emulator/render/touch/TouchDispatch.h"
#include "platform/console/Console.h"
#include "platform/fs/Fs.h"
#include "shared/image/ImageRecord.h"
#include "shared/image/PageExport.h"

namespace fuzz {
namespace {

std::string g_root;
bool g_clean = false;  // the state is as ResetEmulator leaves it, untouched since (FinishInput)
void (*g_observer)() = nullptr;
constexpr int kScriptStepsPerRun = 500;  // as the script harness: one command may move all memory

// At exit, before the globals' destructors: the emulator's state freed (what a run holds is not
// taken for a leak) and the staging folder removed.
void AtExit() {
  ResetEmulator();
  if (!g_root.empty()) plat::DeleteTree(g_root);
}

void BoundedScriptMain() { RunScriptSteps(0, kScriptStepsPerRun); }

void Pattern(int seed, int x, int y, uint8_t* rgb) {
  rgb[0] = uint8_t(seed * 90 + x + y);
  rgb[1] = uint8_t(seed * 40 + y * 5);
  rgb[2] = uint8_t(seed * 70 + x * 3);
}

}  // namespace

void Prepare() {
  if (!g_root.empty()) return;
  // TARN_FUZZ_CONSOLE=1 keeps the emulator's console lines, to look at one input.
  const char* console = std::getenv("TARN_FUZZ_CONSOLE");
  ConsoleSetSilent(!(console && std::string(console) == "1"));
  SetImageMessageSink([](const ImageMessage&, void*) {}, nullptr);
  // Staged files are rewritten for every input: in memory (/dev/shm) where the machine has it.
  const char* out = std::getenv("TARN_FUZZ_OUT");
  std::string base = out && *out ? out : TARN_FUZZ_OUT;
  if (plat::FolderExists("/dev/shm") && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
  g_root = base + "/tarn-fuzz-" + std::to_string(getpid()) + "/";
  plat::DeleteTree(g_root);
  plat::CreateFolder(g_root + "tmpEmu/Tarn_Set/Tarn_Pic");
  plat::CreateFolder(g_root + "tmpEmu/Tarn_Set/Tarn_Res");
  std::atexit(AtExit);
  EmuSetRoot(g_root);
  // The page pictures decoded once stay for every later input: the staged pictures do not change
  // between inputs (a harness that stages one drops them), and the cache reads a picture whose
  // file changed again.
  g_ClearProjectPictures = nullptr;
  g_EmuFontStartup = EmuFontStartup;
  CreateScreenImages(kScreenW, kScreenH);
  InstallDisplayRenderers();
  InstallTouchHandlers();
  RuntimeInstallHooks();
}

const std::string& Root() { return g_root; }

bool StageFile(const std::string& path, const uint8_t* data, size_t size) {
  // A plain write: staged inputs are thrown away after the input, so they need no sync to the disk.
  plat::CreateFolder(plat::FolderOf(path));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && written;
}

bool Stage(const std::string& relative, const Bytes& bytes) {
  return StageFile(g_root + relative, bytes.data(), bytes.size());
}

void Unstage(const std::string& relative) { plat::DeleteFile(g_root + relative); }

void ResetEmulator() {
  HandleEvents(1 << 20);  // frees what an earlier input left queued
  EmuResetState();
  EmuSetRoot(g_root);
  EmuLocalTime t{};
  t.year = 2024;
  t.month = 3;
  t.day = 9;
  t.hour = 12;
  EmuManualClockStart(t, 0);
  g_StartSettings.screenWidth = kScreenW;
  g_StartSettings.screenHeight = kScreenH;
  if (ScreenWidth() != kScreenW || ScreenHeight() != kScreenH) CreateScreenImages(kScreenW, kScreenH);
  InstallDisplayRenderers();
  InstallTouchHandlers();
  RuntimeInstallHooks();
  RuntimeHooks hooks{};
  hooks.runScriptMain = BoundedScriptMain;
  RuntimeSetHooks(hooks);
  g_clean = false;  // the caller goes on from here
}

void BeginInput() {
  Prepare();
  if (!g_clean) ResetEmulator();
  g_clean = false;
}

void FinishInput() {
  if (g_observer != nullptr) g_observer();
  ResetEmulator();
  g_clean = true;
}

void SetInputObserver(void (*observer)()) { g_observer = observer; }

Bytes ObservableState() {
  Bytes out;
  auto put = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  auto putInt = [&](int64_t v) { put(&v, sizeof v); };
  for (const ImageRecord* image : {static_cast<const ImageRecord*>(g_ScreenImage), g_PageBackImage,
                                   static_cast<const ImageRecord*>(g_WindowImage)}) {
    putInt(image ? image->width : -1);
    putInt(image ? image->height : -1);
    if (image) put(image->cptr, size_t(image->size));
  }
  std::vector<uint8_t> memory(kVarBytes);
  ReadVarBytes(memory.data(), 0, kVarBytes);
  put(memory.data(), memory.size());
  uint8_t registers[256];
  RegReadBytes(registers, 0, sizeof registers);
  put(registers, sizeof registers);
  putInt(g_CurrentPage.load());
  putInt(EmuPageCount());
  std::vector<uint8_t> sent(kSendFifoBytes);
  putInt(int64_t(EmuSendPopAll(sent.data(), sent.size())));
  put(sent.data(), sent.size());
  EBMessage e{};
  while (GetEBMessage(&e) == 1) {
    putInt(e.code);
    putInt(e.target != nullptr);
    if (e.code == EB_REGION) {
      FreeRegionList(e.regions);  // its param1 stands for the list
      continue;
    }
    putInt(e.param1);
    putInt(e.param2);
  }
  for (int c = 0; c < kCurveChannels; ++c) {
    putInt(CurveWriteCount(c));
    for (int i = 0; i < kCurveSamples; ++i) putInt(CurveSample(c, i));
  }
  uint8_t clock[kClockBytes];
  ClockBytesGet(clock);
  put(clock, sizeof clock);
  putInt(int64_t(EmuTickMs()));
  putInt(g_StartSettings.screenWidth);
  putInt(g_StartSettings.screenHeight);
  return out;
}

void HandleEvents(int limit) {
  EBMessage e{};
  for (int i = 0; i < limit && GetEBMessage(&e) == 1; ++i) {
    if (e.code == EB_REGION) {
      FreeRegionList(e.regions);
      continue;
    }
    HandleEvent(e);
  }
}

void StartUp() {
  EmuStartupWith({0, 0});
  // The start-up installs the default hooks; the script main keeps its bound.
  RuntimeHooks hooks{};
  hooks.runScriptMain = BoundedScriptMain;
  RuntimeSetHooks(hooks);
  HandleEvents(64);
}

void RunScriptSteps(int start, int steps) {
  ScriptNode* n = ScriptNodeAt(start);
  for (int i = 0; n != nullptr && i < steps; ++i) n = n->handler(n);
}

Bytes PageBmp(int seed, int width, int height) {
  Bitmap bmp = MakeBitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Pattern(seed, x, y, bmp.Row(y) + x * 3);
  return EncodeBmp24(bmp);
}

Bytes PageJpeg(int seed) {
  Bytes file;
  EncodeJpegRows(kScreenW, kScreenH, 80, false,
                 [&](int y, uint8_t* row) {
                   for (int x = 0; x < kScreenW; ++x) Pattern(seed, x, y, row + x * 3);
                 },
                 &file);
  return file;
}

void AddWrite(Bytes* input, uint16_t address, const uint8_t* words, size_t count) {
  while (count > 0) {
    const size_t n = std::min<size_t>(count, 255);
    input->insert(input->end(), {kOpWrite, uint8_t(address >> 8), uint8_t(address), uint8_t(n)});
    input->insert(input->end(), words, words + 2 * n);
    words += 2 * n;
    address = uint16_t(address + n);
    count -= n;
  }
}

void AddFrame(Bytes* input, const uint8_t* body, size_t size) {
  input->insert(input->end(), {kOpFrame, uint8_t(size)});
  input->insert(input->end(), body, body + size);
}

}  // namespace fuzz
