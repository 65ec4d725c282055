// tarncomm: the communication test window as a program of its own.
#include <cstdlib>
#include <exception>

#include "platform/vcl/Vcl.h"
#include "tools/comm/Form1.h"

int main(int argc, char** argv) {
  try {
    Application->Initialize(argc, argv);
    CommLangTable();
    Application->CreateForm(Form1);
    // Test runs end the loop after the given milliseconds.
    if (const char* ms = std::getenv("TARN_QUIT_AFTER_MS")) {
      auto* quit = new TTimer(Form1, "QuitTimer");
      quit->SetInterval(std::atoi(ms));
      quit->OnTimer = [](TObject*) { Application->Terminate(); };
      quit->SetEnabled(true);
    }
    Application->Run();
  } catch (const std::exception& e) {
    MessageBox(e.what(), "tarncomm", mbOK);
    return 1;
  }
  return 0;
}
