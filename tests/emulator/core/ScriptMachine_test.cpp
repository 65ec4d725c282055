#include "emulator/script/ScriptMachine.h"

#include "ScriptTestSupport.h"
#include "emulator/state/EmuPaths.h"
#include "platform/fs/Fs.h"
#include "shared/script/CompiledScript.h"
#include "shared/script/ScriptTable.h"

#include <array>
#include <string>

using namespace script;

class ScriptMachine : public ScriptTest {};

TEST_F(ScriptMachine, ConditionalBlocksRunOneBranch) {
  // Comparison form (R16(0) = R[1] here) and expression form with ELSEIF.
  LoadSource(
      "EXPRESS,a,M0>0\nEXPRESS,b,M1>0\n"
      "IF,R0,1,1\nMOV,M10,1\nELSEIF,R0,5,7\nMOV,M10,2\nELSE\nMOV,M10,3\nENDIF\n"
      "IF,a\nMOV,M20,1\nELSEIF,b\nMOV,M20,2\nELSE\nMOV,M20,3\nENDIF\n"
      "INC,M21\nEND\n");
  struct Case {
    int r1, m0, m1, m10, m20;
  } cases[] = {{1, 1, 1, 1, 1}, {7, 0, 1, 2, 2}, {9, 0, 0, 2, 3}, {0, 1, 0, 3, 1}, {2, 0, 0, 3, 3}};
  for (const Case& c : cases) {
    ScriptRegSet(1, c.r1);
    WriteVarInt16(0, c.m0);
    WriteVarInt16(1, c.m1);
    WriteVarInt16(0x10, 0);
    WriteVarInt16(0x20, 0);
    WriteVarInt16(0x21, 0);
    RunScriptMain();
    EXPECT_EQ(ReadVarUInt16(0x10), c.m10) << c.r1;
    EXPECT_EQ(ReadVarUInt16(0x20), c.m20) << c.m0 << c.m1;
    EXPECT_EQ(ReadVarUInt16(0x21), 1);
  }
}

TEST_F(ScriptMachine, NestedBlocksLinkByNesting) {
  // An inner IF whose ELSE holds a loop: the outer IF still reaches its own ELSE.
  LoadSource(
      "EXPRESS,outer,M0>0\nEXPRESS,inner,M1>0\nEXPRESS,loop,M2<3\n"
      "IF,outer\n"
      "IF,inner\nMOV,M10,1\nELSE\nFOR,M2,loop,1\nINC,M11\nENDFOR\nENDIF\n"
      "ELSE\nMOV,M10,3\nENDIF\nEND\n");
  struct Case {
    int m0, m1, m10, m11;
  } cases[] = {{1, 1, 1, 0}, {1, 0, 0, 3}, {0, 1, 3, 0}, {0, 0, 3, 0}};
  for (const Case& c : cases) {
    ZeroVarMemory();
    WriteVarInt16(0, c.m0);
    WriteVarInt16(1, c.m1);
    RunScriptMain();
    EXPECT_EQ(ReadVarUInt16(0x10), c.m10) << c.m0 << c.m1;
    EXPECT_EQ(ReadVarUInt16(0x11), c.m11) << c.m0 << c.m1;
  }
}

TEST_F(ScriptMachine, LoopsStepAndTestAgain) {
  // FOR does not set its variable; ENDFOR adds the step and returns to the test.
  LoadSource(
      "EXPRESS,f,M0<9\nEXPRESS,w,M5<10\nEXPRESS,v,M6<2\n"
      "FOR,M0,f,2\nINC,M1\nENDFOR\n"
      "FOR,R0,f,1\nNOP\nENDFOR\n"
      "WHILE,0,w\nADD,M5,3\nENDDO\nWHILE,v\nINC,M6\nENDDO\nEND\n");
  WriteVarInt16(0, 3);
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(0), 9);   // 3, 5, 7 ran; 9 ends the loop
  EXPECT_EQ(ReadVarUInt16(1), 3);
  EXPECT_EQ(ScriptRegGet16(0), 0);  // its test reads M0, so the R0 loop never runs
  EXPECT_EQ(ReadVarUInt16(5), 12);
  EXPECT_EQ(ReadVarUInt16(6), 2);  // the expression also counts when written first
}

TEST_F(ScriptMachine, SwitchGoesToItsCase) {
  LoadSource(
      "SWITCH,M0\nCASE,1,done\nMOV,M1,10\nCASE,2,done\nMOV,M1,20\nCASE,3,done\nMOV,M1,30\n"
      "ENDSW\ndone:\nINC,M2\nEND\n");
  struct Case {
    int value, m1;
  } cases[] = {{1, 10}, {2, 20}, {3, 30}, {9, 0}};
  for (const Case& c : cases) {
    ZeroVarMemory();
    WriteVarInt16(0, c.value);
    RunScriptMain();
    EXPECT_EQ(ReadVarUInt16(1), c.m1) << c.value;
    EXPECT_EQ(ReadVarUInt16(2), 1) << c.value;
  }
  // Nested SWITCH: each takes the cases of its own level.
  LoadSource(
      "SWITCH,M0\nCASE,1,out\nSWITCH,M1\nCASE,5,in\nMOV,M3,5\nCASE,6,in\nMOV,M3,6\nENDSW\n"
      "in:\nMOV,M4,1\nJMP,out\nCASE,2,out\nMOV,M4,2\nENDSW\nout:\nEND\n");
  for (auto [m0, m1, m3, m4] : {std::array<int, 4>{1, 6, 6, 1}, {2, 5, 0, 2}, {1, 5, 5, 1}}) {
    ZeroVarMemory();
    WriteVarInt16(0, m0);
    WriteVarInt16(1, m1);
    RunScriptMain();
    EXPECT_EQ(ReadVarUInt16(3), m3) << m0 << m1;
    EXPECT_EQ(ReadVarUInt16(4), m4) << m0 << m1;
  }
  // A SWITCH without cases ends the run.
  LoadSource("SWITCH,M0\nENDSW\nINC,M2\nEND\n");
  ZeroVarMemory();
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(2), 0);
}

TEST_F(ScriptMachine, CallsReturnAndStackStartsEmpty) {
  LoadSource(
      "FUNC,main\nJMPEQ,M0,1,top\nCALL,sub\nINC,M1\nCALL,sub\nCALL,stop\nINC,M5\nEND\n"
      "top:\nRET\nINC,M2\nEND\n"
      "FUNC,sub\nINC,M3\nRET\n"
      "FUNC,stop\nEND\n");
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(1), 1);
  EXPECT_EQ(ReadVarUInt16(3), 2);
  EXPECT_EQ(ReadVarUInt16(5), 0);  // "stop" ended the run with its return still pushed
  // The next run starts with an empty stack: RET at the top ends it.
  WriteVarInt16(0, 1);
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(5), 0);
  EXPECT_EQ(ReadVarUInt16(2), 0);
  EXPECT_EQ(ReadVarUInt16(1), 1);
}

TEST_F(ScriptMachine, RunScriptFuncRunsItsFunction) {
  std::string nops;
  for (int i = 0; i < 198; ++i) nops += "NOP\n";
  LoadSource("FUNC,first\nINC,M0\nRET\nFUNC,second\nINC,M1\nCALL,third\nRET\n" + nops +
             "FUNC,third\nINC,M2\nRET\n");
  ASSERT_EQ(ScriptFunctionCount(), 3);
  EXPECT_EQ(ScriptFunctionStart(0), 0);
  EXPECT_EQ(ScriptFunctionStart(2), 203);
  struct Case {
    int function, m0, m1, m2;
  } cases[] = {{0, 1, 0, 0}, {1, 0, 1, 1}, {2, 0, 0, 1}, {7, 1, 0, 0}, {-1, 1, 0, 0}};
  for (const Case& c : cases) {
    ZeroVarMemory();
    RunScriptFunc(c.function);
    EXPECT_EQ(ReadVarUInt16(0), c.m0) << c.function;
    EXPECT_EQ(ReadVarUInt16(1), c.m1) << c.function;
    EXPECT_EQ(ReadVarUInt16(2), c.m2) << c.function;
  }
}

TEST_F(ScriptMachine, ConditionalJumpsCompareByOperandWidth) {
  // R4 with 300 compares R4 R5 as one value; with 30 the byte R4 alone.
  LoadSource(
      "JMPEQ,R4,300,a\nINC,M0\na:\nJMPEQ,R4,30,b\nINC,M1\nb:\n"
      "JMPBE,M8,M9,c\nINC,M2\nc:\nJMPLE,R6,R7,d\nINC,M3\nd:\nJMPNE,R4,M9,e\nINC,M4\ne:\nEND\n");
  ScriptRegSet16(4, 300);
  WriteVarInt16(8, 5);
  WriteVarInt16(9, 5);
  ScriptRegSet(6, 2);
  ScriptRegSet(7, 1);
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(0), 0);  // 300 == 300
  EXPECT_EQ(ReadVarUInt16(1), 1);  // byte 1 != 30
  EXPECT_EQ(ReadVarUInt16(2), 0);  // 5 >= 5
  EXPECT_EQ(ReadVarUInt16(3), 1);  // 2 > 1: no jump
  EXPECT_EQ(ReadVarUInt16(4), 0);  // 300 != 5
  ZeroVarMemory();
  ScriptRegSet16(4, 30 << 8);
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(0), 1);
  EXPECT_EQ(ReadVarUInt16(1), 0);
}

// A constant up to 255 is compared with the register's byte, from 256 on with the register pair
// (R4 the high byte): both sides of the bound.
TEST_F(ScriptMachine, JumpConstantsOf255AndBelowTakeOneByte) {
  LoadSource("JMPEQ,R4,255,a\nINC,M0\na:\nJMPEQ,R4,256,b\nINC,M1\nb:\nEND\n");
  struct Case {
    int r4, r5, m0, m1;  // M0 / M1 stay 0 when their jump is taken
  } cases[] = {
      {255, 7, 0, 1},  // byte 255 == 255; pair 0xFF07 != 256
      {0, 255, 1, 1},  // byte 0 != 255 though the pair is 255; pair 255 != 256
      {1, 0, 1, 0},    // byte 1 != 255; pair 0x0100 == 256
  };
  for (const Case& c : cases) {
    ZeroVarMemory();
    ScriptRegSet(4, c.r4);
    ScriptRegSet(5, c.r5);
    RunScriptMain();
    EXPECT_EQ(ReadVarUInt16(0), c.m0) << c.r4 << "," << c.r5;
    EXPECT_EQ(ReadVarUInt16(1), c.m1) << c.r4 << "," << c.r5;
  }
}

TEST_F(ScriptMachine, DamagedScriptsLoadWithoutHangOrFault) {
  struct Case {
    const char* source;
    int m1;  // INC,M1 marks what ran
  } cases[] = {
      {"IF,M0\nINC,M1\n", 0},                       // IF without ENDIF, false: the run ends
      {"MOV,M0,1\nIF,M0\nINC,M1\n", 1},
      {"INC,M1\nENDFOR\nINC,M1\n", 1},              // ENDFOR without FOR ends the run
      {"ELSE\nINC,M1\nENDIF\nINC,M1\n", 0},
      {"ENDDO\nINC,M1\nWHILE,M0\n", 0},
      {"INC,M1\nSWITCH,M0\nCASE,0\nINC,M1\n", 2},   // SWITCH without ENDSW
      {"IF,M0\nFOR,M0,M0,1\nENDIF\nENDFOR\nINC,M1\n", 0},
      {"ELSEIF,M0\nELSEIF,M0\nINC,M1\n", 0},
      {"IF,M0\nELSE\nELSE\nINC,M1\nENDIF\nINC,M1\n", 1},
  };
  for (const Case& c : cases) {
    ZeroVarMemory();
    LoadSource(c.source);
    RunScriptMain();
    EXPECT_EQ(ReadVarUInt16(1), c.m1) << c.source;
  }

  // Instruction records the assembler never writes: commands outside the table, jumps past the
  // end, an expression block that does not exist, blocks nested deeper than any real script.
  CompiledScript raw;
  auto ins = [&](int op, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
    raw.instructions.push_back({op, {int32_t(a), int32_t(b), int32_t(c)}});
  };
  ins(11, 0x03000001);                 // INC M1
  ins(kOpIf, 0x07000009);              // IF on a missing expression block: false
  ins(11, 0x03000002);
  ins(kOpEndIf);
  ins(kOpJmp, 0x06000000 | 60000);     // no such instruction: continues nowhere
  ins(11, 0x03000002);
  ASSERT_TRUE(LoadCompiled(raw));
  ZeroVarMemory();
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(1), 1);
  EXPECT_EQ(ReadVarUInt16(2), 0);

  for (int bad : {53, 99, -1, 0x7FFFFFFF}) {
    raw = {};
    ins(11, 0x03000001);
    ins(bad, 0x03000001);
    ins(11, 0x03000001);
    ASSERT_TRUE(LoadCompiled(raw));
    EXPECT_EQ(ScriptNodeAt(1)->command, kOpEnd);
    ZeroVarMemory();
    RunScriptMain();
    EXPECT_EQ(ReadVarUInt16(1), 1) << bad;
  }

  raw = {};
  constexpr int kDepth = 20000;
  for (int i = 0; i < kDepth; ++i) ins(kOpIf, 0x03000000);  // IF M0
  ins(11, 0x03000001);
  for (int i = 0; i < kDepth; ++i) ins(kOpEndIf);
  ins(11, 0x03000002);
  ASSERT_TRUE(LoadCompiled(raw));
  for (int m0 : {0, 1}) {
    ZeroVarMemory();
    WriteVarInt16(0, m0);
    RunScriptMain();
    EXPECT_EQ(ReadVarUInt16(1), m0);
    EXPECT_EQ(ReadVarUInt16(2), 1);
  }

  // Recursion without a return ends at the stack's limit.
  LoadSource("loop:\nINC,M1\nCALL,loop\n");
  ZeroVarMemory();
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(1), kScriptCallDepthMax + 1);
}

TEST_F(ScriptMachine, LoadsFilesAndRefusesDamagedImages) {
  std::string folder = std::string(TARN_TEST_OUT) + "/script_load/";
  plat::DeleteTree(folder);
  ASSERT_TRUE(plat::CreateFolder(folder));
  ScriptLineList lines;
  std::vector<ScriptMessage> messages;
  ParseScriptSource("FUNC,main\nINC,M1\nRET\n", lines, &messages);
  ScriptSymbols symbols;
  ASSERT_EQ(WriteCompiledScript(folder, lines, symbols, nullptr), AssembleResult::Written);
  LoadOsScript(folder + "tarn_res/TARNOS.TMO");  // opened case-insensitively
  ASSERT_EQ(ScriptNodeCount(), 2);
  RunScriptMain();
  EXPECT_EQ(ReadVarUInt16(1), 1);

  LoadOsScript(folder + "missing.tmo");
  EXPECT_EQ(ScriptNodeCount(), 0);
  RunScriptMain();
  RunScriptFunc(0);

  // A file without instructions loads; runs end at once.
  ASSERT_TRUE(LoadCompiled(CompiledScript{}));
  EXPECT_EQ(ScriptNodeCount(), 0);
  RunScriptMain();

  std::vector<uint8_t> image = ScrambledImage(CompileSource("DATA,d,1,2,3\nINC,M1\nINC,M1\n"));
  for (size_t cut : {size_t(0), size_t(100), size_t(2050), image.size() - 1}) {
    EXPECT_FALSE(LoadOsScriptImage(image.data(), cut)) << cut;
    EXPECT_EQ(ScriptNodeCount(), 0);
    RunScriptMain();
  }
  ASSERT_TRUE(LoadOsScriptImage(image.data(), image.size()));
  EXPECT_EQ(ScriptNodeCount(), 2);
  EXPECT_EQ(ScriptBlockCount(), 1);
}
