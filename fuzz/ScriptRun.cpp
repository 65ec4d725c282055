// The compiled script the editor stages: loaded from its image, then its main run for a bounded
// number of commands, and each of its first two functions.
//
// Input: the scrambled image as the editor writes it.
#include <string_view>

#include "emulator/script/ScriptMachine.h"
#include "fuzz/Fuzz.h"
#include "shared/script/Assembler.h"
#include "shared/script/ScriptSource.h"

namespace fuzz {
namespace {

// One command may move the whole variable memory (tens of microseconds, a millisecond under ASan),
// so a run is a few hundred commands: enough for any script that does not loop.
constexpr int kSteps = 500;

void Run(const uint8_t* data, size_t size) {
  Prepare();
  ResetEmulator();
  if (!LoadOsScriptImage(data, size)) return;
  RunScriptSteps(0, kSteps);
  for (int f = 0; f < ScriptFunctionCount() && f < 2; ++f) RunScriptSteps(ScriptFunctionStart(f), kSteps);
  HandleEvents(256);
}

bool Compile(std::string_view text, Bytes* image) {
  script::ScriptLineList lines;
  std::vector<script::ScriptMessage> messages;
  script::ParseScriptSource(text, lines, &messages);
  script::ScriptSymbols symbols;
  script::CompiledScript compiled;
  script::ScriptMessage m;
  if (!messages.empty() || !script::AssembleScript(lines, symbols, &compiled, &m)) return false;
  *image = script::ScrambledImage(compiled);
  return true;
}

void Seeds(std::vector<Bytes>* out) {
  const char* sources[] = {
      ("EXPRESS,a,M0>0\nEXPRESS,b,M1>0\n"
       "IF,R0,1,1\nMOV,M10,1\nELSEIF,R0,5,7\nMOV,M10,2\nELSE\nMOV,M10,3\nENDIF\n"
       "IF,a\nMOV,M20,1\nELSEIF,b\nMOV,M20,2\nELSE\nMOV,M20,3\nENDIF\nINC,M21\nEND\n"),
      ("EXPRESS,f,M0<9\nEXPRESS,w,M5<10\nFOR,M0,f,2\nINC,M1\nENDFOR\nWHILE,0,w\nADD,M5,3\nENDDO\nEND\n"),
      "SWITCH,M0\nENDSW\nINC,M2\nEND\n",
      ("FUNC,first\nINC,M0\nRET\nFUNC,second\nINC,M1\nCALL,first\nRET\n"
       "ADD,R10,300\nSUB,M10,M11\nMUL,M0,M1\nDIV,R0,M1\nMOD,R0,R1\nXOR,M1,0x00FF\nEND\n"),
  };
  for (const char* s : sources) {
    Bytes image;
    if (Compile(s, &image)) out->push_back(image);
  }
}

}  // namespace

extern const Harness kScriptHarness = {"script", Run, Seeds};

}  // namespace fuzz
