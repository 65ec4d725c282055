// TarnusEmulator: runs the staged project of "tmpEmu" in the current directory in a window.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "emulator/core/EmuStartup.h"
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
// window as the user would, so the streams are flushed before the process ends.
void* WaitForStop(void* set) {
  int signal = 0;
  if (sigwait(static_cast<sigset_t*>(set), &signal) == 0) EmuWindowQuit(0);
  return nullptr;
}

void HandleStopSignals() {
  static sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  // Blocked before any other thread exists, so only the waiting thread takes them.
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  pthread_t t;
  if (pthread_create(&t, nullptr, WaitForStop, &set) == 0) pthread_detach(t);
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
