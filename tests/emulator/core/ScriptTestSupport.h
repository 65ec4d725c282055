// Helpers of the script machine tests: real compiled scripts from source text.
#pragma once
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/script/ScriptCommands.h"
#include "emulator/script/ScriptFiles.h"
#include "emulator/script/ScriptMachine.h"
#include "emulator/script/ScriptOperands.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "shared/script/Assembler.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

// Parses the text into lines and assembles them. The checks are EXPECT ones because an ASSERT
// cannot leave a function that returns a value, so a faulty source fails the test yet still hands
// back whatever `compiled` holds.
inline script::CompiledScript CompileSource(std::string_view text) {
  script::ScriptLineList lines;
  std::vector<script::ScriptMessage> messages;
  script::ParseScriptSource(text, lines, &messages);
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0].text);
  script::ScriptSymbols symbols;
  script::CompiledScript compiled;
  script::ScriptMessage m;
  EXPECT_TRUE(script::AssembleScript(lines, symbols, &compiled, &m)) << m.text << "\n" << text;
  return compiled;
}

inline bool LoadCompiled(const script::CompiledScript& compiled) {
  std::vector<uint8_t> image = script::ScrambledImage(compiled);
  return LoadOsScriptImage(image.data(), image.size());
}

// A failed load returns from this helper only; the calling test is marked failed but runs on.
inline void LoadSource(std::string_view text) { ASSERT_TRUE(LoadCompiled(CompileSource(text))); }

// Zeroed storage, empty queue and send FIFO, no open file, the default register writer.
class ScriptTest : public ::testing::Test {
 protected:
  // Script tests share process-wide state, so it is reset here and again in TearDown, which keeps
  // one test's leftovers out of the next.
  void SetUp() override {
    EmuResetState();
  }
  void TearDown() override {
    EmuResetState();
  }
};
