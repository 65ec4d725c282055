// TarnusEmulator: runs the staged project of "tmpEmu" in the current directory in a window.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "emulator/runtime/EmuStartup.h"
#include "platform/window/EmuWindow.h"
#include "platform/window/EmuWindowQt.h"

namespace {

// TARN_EMU_EXIT_MS=n closes the window after n ms (unattended runs of the program).
void* QuitLater(void* ms) {
  usleep(static_cast<useconds_t>(reinterpret_cast<long>(ms)) * 1000u);
  EmuWindowQuit(0);
  return nullptr;
}

void ArmQuitTimer() {
  const char* text = std::getenv("TARN_EMU_EXIT_MS");
  if (text == nullptr || *text == '\0') return;
  const long ms = std::strtol(text, nullptr, 10);
  if (ms <= 0) return;
  pthread_t t;
  if (pthread_create(&t, nullptr, QuitLater, reinterpret_cast<void*>(ms)) == 0) pthread_detach(t);
}

// A stop request (the editor starting the emulator again, or the session ending) closes the
// window as the user would, so the streams are flushed before the process ends. The handler only
// writes to a pipe; a thread of its own turns that into the quit.
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_stopPipe[1], &byte, 1);
}

void* WaitForStop(void*) {
  char byte = 0;
  while (read(g_stopPipe[0], &byte, 1) < 0) {
  }
  EmuWindowQuit(0);
  return nullptr;
}

void HandleStopSignals() {
  if (pipe(g_stopPipe) != 0) return;
  pthread_t t;
  if (pthread_create(&t, nullptr, WaitForStop, nullptr) != 0) return;
  pthread_detach(t);
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

}  // namespace

int main() {
  HandleStopSignals();
  EmuWindowRegisterQt();
  if (!EmuOpenWindowAndStart(kEmuStartAll)) {
    std::fputs("the emulator window cannot be made\n", stderr);
    return 1;
  }
  ArmQuitTimer();
  const int code = EmuWindowRun();
  EmuEndProcess(code < 0 ? 0 : code);
}
