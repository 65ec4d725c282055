// tarnFontTake: the font extraction tool's one window.
#include <QCoreApplication>
#include <exception>

#include "platform/vcl/Vcl.h"
#include "tools/fonttake/FontTake.h"

int main(int argc, char** argv) {
  try {
    Application->Initialize(argc, argv);
    QCoreApplication::setApplicationName("tarnFontTake");
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  } catch (...) {
    // Exceptions of other types offer no what() text to show.
    ShowMessage("");
  }
  // Caught exceptions also end here, so the exit code is 0 even then.
  return 0;
}
