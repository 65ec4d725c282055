// ruleboard: the panel's rule list editor as a program of its own.
#include <cstdlib>
#include <exception>

#include "platform/vcl/Vcl.h"
#include "tools/ruleboard/RuleBoard.h"

int main(int argc, char** argv) {
  try {
    Application->Initialize(argc, argv);
    Application->CreateForm(RuleBoard);
    // Test runs end the loop after the given milliseconds.
    if (const char* ms = std::getenv("TARN_QUIT_AFTER_MS")) {
      auto* quit = new TTimer(RuleBoard, "QuitTimer");
      quit->SetInterval(std::atoi(ms));
      quit->OnTimer = [](TObject*) { Application->Terminate(); };
      quit->SetEnabled(true);
    }
    Application->Run();
  } catch (const std::exception& e) {
    MessageBox(e.what(), "ruleboard", mbOK);
    return 1;
  }
  return 0;
}
