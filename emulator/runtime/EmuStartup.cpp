/*
 * Brings the emulator up and down: it picks a window size, opens the window, loads the project and
 * its data, and starts the link and runtime threads. Window callbacks turn mouse input and timer
 * ticks into queued events, which is how the window thread reaches the runtime thread. The start
 * settings carry the screen size from the project file through window creation to the screen
 * images. Tables and hooks are installed before the threads start, since the runtime thread uses
 * them from its first event.
 */
#include "emulator/runtime/EmuStartup.h"
#include "platform/console/Console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emulator/project/DataFiles.h"
#include "emulator/project/DgusImport.h"
#include "emulator/link/EditorLink.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/EmuSettings.h"
#include "emulator/state/EventQueue.h"
#include "emulator/link/ModbusMaster.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelRegisters.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/script/ScriptCommands.h"
#include "emulator/script/ScriptMachine.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/RendererTable.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/touch/HandlerTable.h"
#include "emulator/render/touch/TouchDispatch.h"
#include "platform/fs/Fs.h"
#include "shared/project/Records.h"

int g_SettingsFolderFlag = 0;

namespace {

int g_pressed = 0;     // window thread: the left button is down
int g_tickCounter = 0; // window thread: 8 ms ticks

// Holds a joinable thread only while g_runtimeStarted is true.
pthread_t g_runtimeThread{};
bool g_runtimeStarted = false;

// Packs a point as x | y << 16: (10, 20) becomes 1310730. The mask keeps a negative x from
// spilling its sign bits into y.
int XY(int x, int y) { return int((unsigned(x) & 0xFFFF) | (unsigned(y) << 16)); }

void OnDown(void*, int x, int y, unsigned keys) {
  // With cmdFlag set g_pressed stays 0 as well, so the moves that follow are dropped too.
  if (g_StartSettings.cmdFlag) return;
  g_pressed = 1;
  PostEBMessage(nullptr, EB_PRESS, int(keys), XY(x, y));
}

void OnUp(void*, int x, int y, unsigned keys) {
  if (g_StartSettings.cmdFlag) return;
  g_pressed = 0;
  PostEBMessage(nullptr, EB_RELEASE, int(keys), XY(x, y));
}

void OnMoveTo(void*, int x, int y, unsigned) {
  if (g_pressed) PostEBMessage(nullptr, EB_MOVE, g_pressed, XY(x, y));
}

// No release is posted when the pointer leaves; moves are just ignored until the next press.
void OnLeave(void*) { g_pressed = 0; }
void OnTick(void*) { OnTimerTick(); }

const EmuWindowCallbacks kHandlers = {nullptr, OnDown, OnUp, OnMoveTo, OnLeave, OnTick, nullptr};

void* LinkEntry(void*) { return SocketLinkThread(nullptr); }

}  // namespace

// Leaves the settings as they are when the file cannot be opened or ends before screenHeight. The
// values are signed and unchecked here; EmuOpenWindowAndStart tests them.
void ReadProjectScreenSize(const char* path) {
  FILE* f = plat::OpenFile(EmuPath(path), "rb");
  if (f == nullptr) return;
  uint8_t head[1024];
  const size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  using tarn::ProjectRootRecord;
  if (got < offsetof(ProjectRootRecord, screenHeight) + sizeof(int16_t)) return;
  g_StartSettings.screenWidth = tarn::GetI16(head, offsetof(ProjectRootRecord, screenWidth));
  g_StartSettings.screenHeight = tarn::GetI16(head, offsetof(ProjectRootRecord, screenHeight));
}

void EmuStartup() { EmuStartupWith(kEmuStartAll); }

// The order matters: memories are cleared before project and data files load, and the data files
// need the project root, which may be null when no project was loaded.
void EmuStartupWith(const EmuStartupOptions& options) {
  InitEBMessageQueue();
  ZeroVarMemory();
  ZeroRegisterFile();
  PanelRegistersReset();
  ResetRuntimeState();

  if (!CreateScreenImages(g_StartSettings.screenWidth, g_StartSettings.screenHeight)) {
    ConsoleWrite("screen images cannot be made\n");
  } else {
    // The size is read back so that the settings match the images really made. If making them
    // failed, startup still goes on.
    g_StartSettings.screenWidth = ScreenWidth();
    g_StartSettings.screenHeight = ScreenHeight();
  }

  g_SettingsFolderFlag = plat::FolderExists(EmuPath("tmpemu\\Tarn_Set")) ? 1 : 0;
  EmuReadConfigTxt(g_SettingsFolderFlag ? "tmpemu\\Tarn_Set\\config.txt" : "tmpemu\\config.txt");

  // A result of 0 means the import took the place of the normal project load.
  if (ImportDwinSet() != 0) EmuLoadProject(kEmuProjectPath);

  LoadDataFilesAtStart(g_ProjectRoot != nullptr ? &g_ProjectRoot->record : nullptr);
  LoadOsScript(EmuPath(kOsScriptFile));
  ScriptSetRegisterWriter(WriteRegister);
  ModbusMasterStart();
  if (g_EmuFontStartup != nullptr) g_EmuFontStartup();

  g_CurrentPage.store(0);
  InstallDisplayRenderers();
  InstallTouchHandlers();
  RuntimeInstallHooks();

  // The link thread is detached, so nothing can join it later; if it cannot be created, startup
  // continues without it.
  if (options.startLinkThread) {
    pthread_t link;
    if (pthread_create(&link, nullptr, LinkEntry, nullptr) == 0) pthread_detach(link);
  }
  // The flag prevents a second runtime thread when startup runs again without a stop between.
  if (options.startRuntimeThread && !g_runtimeStarted)
    g_runtimeStarted = pthread_create(&g_runtimeThread, nullptr, RuntimeThread, nullptr) == 0;

  // Page 0 is shown by the runtime thread, the only thread that draws.
  if (!g_StartSettings.cmdFlag) PostEBMessage(nullptr, EB_SHOW_PAGE, 0, 0);
}

const EmuWindowCallbacks* EmuWindowHandlers() { return &kHandlers; }

void OnTimerTick() {
  // Periods the window left out were idle ones: only the counter moves for them.
  g_tickCounter += EmuWindowTickPeriods() - 1;
  PagePlayTick();
  // The first of each five ticks posts, so at 8 ms a tick the event comes every 40 ms. From
  // counter 5 it posts, the counter becomes 6 and 4 ticks can be skipped; the next call adds those
  // 4 and posts at 10.
  if (g_tickCounter % 5 == 0) PostEBMessage(nullptr, EB_TICK, 0, 10);
  ++g_tickCounter;
  BuzzerStep();
  // Without page playback or the buzzer counting window ticks, only every fifth tick does
  // anything: the window may sleep until then (their start resumes the ticks).
  if (!g_PagePlay.active.load() && !BuzzerOn()) EmuWindowSkipTicks((5 - g_tickCounter % 5) % 5);
}

void EmuWindowStateReset() {
  g_pressed = 0;
  g_tickCounter = 0;
}

// The fallback size is used at two points: for a size that is not usable, and again when the
// window cannot be made. If the second attempt fails too, 0 is returned and nothing has been
// started.
int EmuOpenWindowAndStart(const EmuStartupOptions& options) {
  ReadDwinSetTxt();
  if (!g_StartSettings.runFlag) ReadProjectScreenSize(kEmuProjectPath);
  int w = g_StartSettings.screenWidth, h = g_StartSettings.screenHeight;
  if (!ScreenSizeUsable(w, h)) {
    ConsolePrintf("screen size %d x %d cannot be used, using %d x %d\n", w, h, kFallbackScreenWidth,
                kFallbackScreenHeight);
    w = kFallbackScreenWidth;
    h = kFallbackScreenHeight;
  }
  EmuWindowStateReset();
  if (!EmuWindowCreate(w, h, kEmuWindowTitle, &kHandlers)) {
    ConsolePrintf("window of %d x %d cannot be made, using %d x %d\n", w, h, kFallbackScreenWidth,
                kFallbackScreenHeight);
    w = kFallbackScreenWidth;
    h = kFallbackScreenHeight;
    if (!EmuWindowCreate(w, h, kEmuWindowTitle, &kHandlers)) return 0;
  }
  // Stored before EmuStartupWith, which sizes the screen images from these settings.
  g_StartSettings.screenWidth = w;
  g_StartSettings.screenHeight = h;
  EmuStartupWith(options);
  return 1;
}

void EmuEndProcess(int code) {
  // fflush(nullptr) takes each stream's own lock, so a script writing its file on the runtime
  // thread at this moment is not raced.
  std::fflush(nullptr);
  // _Exit runs no static destructors or exit handlers, so threads still running do not lose their
  // objects; it need not flush streams either, hence the flush before it.
  std::_Exit(code);
}

// Blocks until the runtime thread has handled the quit event and returned, then gives its result
// as a number. Without a running thread it returns 0 at once, and clearing the flag allows a later
// start.
long EmuStopRuntimeThread() {
  if (!g_runtimeStarted) return 0;
  PostEBMessage(nullptr, EB_QUIT, 0, 0);
  void* result = nullptr;
  pthread_join(g_runtimeThread, &result);
  g_runtimeStarted = false;
  return reinterpret_cast<long>(result);
}
