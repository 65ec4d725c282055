// TarnusEmulator: runs the staged project of "tmpEmu" in the current directory in a window.
#include <pthread.h>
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

}  // namespace

int main() {
  EmuWindowRegisterQt();
  if (!EmuOpenWindowAndStart(kEmuStartAll)) {
    std::fputs("the emulator window cannot be made\n", stderr);
    return 1;
  }
  ArmQuitTimer();
  const int code = EmuWindowRun();
  EmuEndProcess(code < 0 ? 0 : code);
}
