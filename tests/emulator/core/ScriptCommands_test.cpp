/*
 * Checks script commands by running short sources and comparing what they leave in script
 * registers, variables, system registers, queues and files. The tests set up storage, load a
 * source with LoadSource, run it with RunScriptMain and then read the results back. Value commands
 * share one table driven by Store and Load, while register writes, outgoing messages and file
 * access have tests of their own. The file tests use a fixture with its own folder tree, because
 * names are resolved against a root that must be set before the run and reset afterwards.
 */
#include "emulator/script/ScriptCommands.h"

#include "ScriptTestSupport.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuStartup.h"
#include "platform/fs/Fs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// One storage cell: 'R' script register byte, 'W' script registers n, n + 1 as a 16-bit value,
// 'M' variable word, 'S' system register, 'T' a text stored in the script registers from n.
struct Cell {
  // An 'M' or 'S' index is the number in the source read as hex, so M10 is index 0x10 and S0A is
  // index 10, while R10 is index 10. Only 'T' uses text; its null default lets the other kinds be
  // written with three values.
  char kind;
  int index;
  int value;
  const char* text = nullptr;
};

// For 'T' the loop runs up to and including strlen, so the terminating zero is stored too.
void Store(const Cell& c) {
  switch (c.kind) {
    case 'R': ScriptRegSet(c.index, c.value); break;
    case 'W': ScriptRegSet16(c.index, c.value); break;
    case 'M': WriteVarInt16(static_cast<uint16_t>(c.index), c.value); break;
    case 'S': RegSet(c.index, c.value); break;
    case 'T':
      for (size_t i = 0; i <= std::strlen(c.text); ++i) ScriptRegSet(c.index + int(i), c.text[i]);
      break;
  }
}

// Expected values in the table are not negative, so the -1 returned for a kind without a read,
// such as 'T', fails the comparison instead of passing unnoticed.
int Load(const Cell& c) {
  switch (c.kind) {
    case 'R': return ScriptRegGet(c.index);
    case 'W': return ScriptRegGet16(c.index);
    case 'M': return ReadVarUInt16(static_cast<uint16_t>(c.index));
    case 'S': return RegGet(c.index);
  }
  return -1;
}

// Only the cells listed in after are compared, so a row that must prove a neighbour untouched has
// to name it, as ADD,R10,30 does with R11.
struct CommandCase {
  const char* source;
  std::vector<Cell> before;
  std::vector<Cell> after;
};

// The bytes are the ASCII digits '1' to '9', the customary check input for CRCs. The Modbus CRC-16
// of them is 0x4B37, which CRCC appends low byte first: R9 = 0x37, R10 = 0x4B. Their plain sum is
// 477 = 0x1DD, of which CRCA leaves 0xDD in R9.
const char kDigits[] = "DATA,d,49,50,51,52,53,54,55,56,57\n";

}  // namespace

class ScriptCommands : public ScriptTest {};

TEST_F(ScriptCommands, DataCommandsTable) {
  // These strings need names because the table keeps only their c_str() pointers, which must stay
  // valid until the loop has finished.
  const std::string crcc = std::string(kDigits) + "CRCC,R0,d\n";
  const std::string crca = std::string(kDigits) + "CRCA,R0,d\n";
  // The constant decides the width: ADD,R10,300 works on the pair R10 R11 (0x0102 + 0x012C =
  // 0x022E), while ADD,R10,30 changes R10 alone (0xF0 + 0x1E wraps to 0x0E). The destination is
  // not always the left operand: SUB,R0,300 with 100 gives 300 - 100 = 200 and DIV,M2,M3 gives 20
  // / 4 = 5, but SUB,R0,5 gives 7 - 5 = 2. With a zero divisor DIV,M2,M3 yields the dividend 20,
  // but DIV,R0,1000 yields 0. An odd last DATA byte fills only the high half of a word, so 0x00FF
  // becomes 0x03FF.
  const CommandCase cases[] = {
      // Arithmetic forms: A bytes, B with a variable, C small constant, D constant on the left,
      // E variable destination with the source on the left.
      {"ADD,R10,300", {{'W', 10, 0x0102}}, {{'W', 10, 0x022E}}},
      {"ADD,R10,30", {{'R', 10, 0xF0}, {'R', 11, 5}}, {{'R', 10, 0x0E}, {'R', 11, 5}}},
      {"ADD,R10,R20", {{'R', 10, 200}, {'R', 20, 100}}, {{'R', 10, 44}}},
      {"ADD,R10,M5", {{'W', 10, 0x00FF}, {'M', 5, 1}}, {{'W', 10, 0x0100}}},
      {"ADD,M5,-1", {{'M', 5, 3}}, {{'M', 5, 2}}},
      {"SUB,R0,5", {{'R', 0, 7}}, {{'R', 0, 2}}},
      {"SUB,R0,300", {{'W', 0, 100}}, {{'W', 0, 200}}},
      {"SUB,M10,M11", {{'M', 0x10, 5}, {'M', 0x11, 12}}, {{'M', 0x10, 7}}},
      {"MUL,R0,3", {{'R', 0, 100}}, {{'R', 0, 44}}},
      {"MUL,M0,M1", {{'M', 0, 300}, {'M', 1, 300}}, {{'M', 0, 90000 & 0xFFFF}}},
      {"AND,R0,0x0F", {{'R', 0, 0xAB}}, {{'R', 0, 0x0B}}},
      {"OR,R0,R1", {{'R', 0, 0xA0}, {'R', 1, 0x05}}, {{'R', 0, 0xA5}}},
      {"XOR,M1,0x00FF", {{'M', 1, 0x0F0F}}, {{'M', 1, 0x0FF0}}},
      {"DIV,R0,2", {{'R', 0, 9}}, {{'R', 0, 4}}},
      {"DIV,R0,0", {{'R', 0, 9}}, {{'R', 0, 9}}},
      {"MOD,R0,0", {{'R', 0, 9}}, {{'R', 0, 9}}},
      {"MOD,R0,R1", {{'R', 0, 9}, {'R', 1, 4}}, {{'R', 0, 1}}},
      {"DIV,R0,M1", {{'W', 0, 9}, {'M', 1, 0}}, {{'W', 0, 9}}},
      {"DIV,R0,1000", {{'W', 0, 10}}, {{'W', 0, 100}}},
      {"DIV,R0,1000", {{'W', 0, 0}}, {{'W', 0, 0}}},
      {"MOD,R0,1000", {{'W', 0, 300}}, {{'W', 0, 100}}},
      {"DIV,M2,M3", {{'M', 2, 4}, {'M', 3, 20}}, {{'M', 2, 5}}},
      {"DIV,M2,M3", {{'M', 2, 0}, {'M', 3, 20}}, {{'M', 2, 20}}},
      {"MOD,M2,M3", {{'M', 2, 0}, {'M', 3, 20}}, {{'M', 2, 0}}},
      // MOV variants.
      {"MOV,M100,5,3", {}, {{'M', 0x100, 5}, {'M', 0x101, 6}, {'M', 0x102, 7}, {'M', 0x103, 0}}},
      {"MOV,R0,M10,2", {{'M', 0x10, 0x1234}, {'M', 0x11, 0x5678}},
       {{'W', 0, 0x1234}, {'W', 2, 0x5678}}},
      {"MOV,R0,R8,3", {{'R', 8, 1}, {'R', 9, 2}, {'R', 10, 3}},
       {{'R', 0, 1}, {'R', 1, 2}, {'R', 2, 3}, {'R', 3, 0}}},
      {"MOV,R0,7,4", {}, {{'R', 0, 7}, {'R', 3, 7}, {'R', 4, 0}}},
      {"MOV,R0,S0A,2", {{'S', 10, 0x11}, {'S', 11, 0x22}}, {{'R', 0, 0x11}, {'R', 1, 0x22}}},
      {"MOV,M0,R4,2", {{'R', 4, 0xAB}, {'R', 5, 0xCD}}, {{'M', 0, 0xAB}, {'M', 1, 0xCD}}},
      {"MOV,M0,M20,2", {{'M', 0x20, 9}, {'M', 0x21, 8}}, {{'M', 0, 9}, {'M', 1, 8}}},
      {"MOV,S4,2", {}, {{'S', 4, 2}}},
      {"TEXT,t,hi\nMOV,R0,t", {{'R', 2, 9}}, {{'R', 0, 'h'}, {'R', 1, 'i'}, {'R', 2, 0}}},
      {"DATA,d,1,2,3\nMOV,M0,d", {{'M', 1, 0x00FF}}, {{'M', 0, 0x0102}, {'M', 1, 0x03FF}}},
      {"DATA,d,1,2,3\nMOV,R5,d", {}, {{'R', 5, 1}, {'R', 7, 3}}},
      // Single-operand and bit commands.
      {"INC,M5", {{'M', 5, 0xFFFF}}, {{'M', 5, 0}}},
      {"INC,R5", {{'R', 5, 255}}, {{'R', 5, 0}}},
      {"DEC,R5", {{'R', 5, 0}}, {{'R', 5, 255}}},
      {"SHL,R1,9\nINC,R2", {{'R', 1, 3}}, {{'R', 1, 3}, {'R', 2, 1}}},
      {"SHL,R1,2", {{'R', 1, 0x43}}, {{'R', 1, 0x0C}}},
      {"SHR,M1,4", {{'M', 1, 0x1230}}, {{'M', 1, 0x0123}}},
      {"SHL,M1,17", {{'M', 1, 0x1230}}, {{'M', 1, 0x1230}}},
      {"SETB,R0,3", {}, {{'R', 0, 8}}},
      {"SETB,R0,8", {}, {{'R', 0, 0}}},
      {"CLRB,M0,15", {{'M', 0, 0xFFFF}}, {{'M', 0, 0x7FFF}}},
      {"INVB,M0,16", {{'M', 0, 1}}, {{'M', 0, 1}}},
      {"INVB,R0,0", {{'R', 0, 1}}, {{'R', 0, 0}}},
      {"NOT,R0,R0", {}, {{'R', 0, 1}}},
      {"NOT,R0,M3", {{'M', 3, 0x0100}}, {{'R', 0, 0}, {'R', 1, 1}}},
      // CALCULATE, ADDR, SQRT, the check sums.
      {"CALCULATE,M20,R0", {{'T', 0, 0, "R100+1"}, {'W', 100, 0x0102}},
       {{'M', 0x20, 0}, {'M', 0x21, 0x0103}}},
      {"EXPRESS,e,M0*1000\nCALCULATE,R4,e", {{'M', 0, 100}}, {{'W', 4, 0x0001}, {'W', 6, 0x86A0}}},
      {"CALCULATE,M20,M30", {{'M', 0x30, '7' << 8 | '*'}, {'M', 0x31, '6' << 8}},
       {{'M', 0x21, 42}}},
      {"ADDR,2,0,7\nMOV,M0,1", {}, {{'M', 0, 7}}},
      {"EXPRESS,e,M5+1\nADDR,1,e\nMOV,M0,9", {{'M', 5, 0x40}}, {{'M', 0x41, 9}, {'M', 0, 0}}},
      {"ADDR,4,0,7\nMOV,M0,1", {}, {{'M', 0, 1}}},
      {"SQRT,R0,0,M1", {{'M', 1, 65535}}, {{'R', 0, 255}}},
      {"SQRT,M2,0,50", {{'M', 2, 0x0011}}, {{'M', 2, 0x0711}}},
      {"SQRT,S9,0,16", {}, {{'S', 9, 4}}},
      {crcc.c_str(), {}, {{'R', 0, '1'}, {'R', 8, '9'}, {'R', 9, 0x37}, {'R', 10, 0x4B}}},
      {crca.c_str(), {}, {{'R', 8, '9'}, {'R', 9, 477 & 0xFF}, {'R', 10, 0}}},
      // Accesses past the storage are cut, never wrapped.
      {"MOV,R1020,M0,4", {{'M', 0, 0x0102}, {'M', 1, 0x0304}}, {{'R', 1020, 1}, {'R', 1023, 4}}},
      {"ADD,R1023,300", {{'R', 1023, 1}}, {{'R', 1023, 0x02}}},  // 0x0100 + 300
      {"MOV,MFFFE,5,10", {}, {{'M', 0xFFFE, 5}, {'M', 0xFFFF, 6}, {'M', 0, 0}}},
      {"INC,R2000\nMOV,R0,R1023,4", {{'R', 1023, 8}}, {{'R', 0, 8}, {'R', 1, 0}}},
  };
  for (const CommandCase& c : cases) {
    // Rows count on unnamed cells being zero: SETB,R0,3 expects exactly 8 although earlier rows
    // leave other values in R0. The fixture is therefore set up again for each row.
    SetUp();
    for (const Cell& cell : c.before) Store(cell);
    // The cells are already stored here, so the rows also depend on loading a source leaving
    // registers and variables alone.
    LoadSource(std::string(c.source) + "\nEND\n");
    RunScriptMain();
    for (const Cell& cell : c.after)
      EXPECT_EQ(Load(cell), cell.value) << c.source << " at " << cell.kind << cell.index;
  }
}

// A register source reaches the writer as its index plus the bytes it holds, a constant as the
// value with length 0. MOV,S5,S1 skips the writer but still posts its event, which is why two
// writes stand against three register events.
TEST_F(ScriptCommands, EventsAndRegisterWriter) {
  struct Write {
    int reg, value, length;
    uint8_t data[2];
  };
  // The lambda captures nothing, so it can reach this list only because it is static. A static
  // also survives a repeated run of the test, hence the clear.
  static std::vector<Write> writes;
  writes.clear();
  ScriptSetRegisterWriter([](int reg, int value, const uint8_t* data, int length) {
    Write w{reg, value, length, {0, 0}};
    // The copy stops at the two bytes data can hold, while w.length keeps the length that was
    // passed.
    for (int i = 0; i < length && i < 2; ++i) w.data[i] = data[i];
    writes.push_back(w);
  });
  ScriptRegSet16(10, 0xBEEF);
  LoadSource("MOV,S3,R10\nMOV,S4,2\nMOV,S5,S1\nMOV,M7,1\nUPDATE\nEND\n");
  RunScriptMain();
  ASSERT_EQ(writes.size(), 2u);  // an S source writes nothing
  EXPECT_EQ(writes[0].reg, 3);
  EXPECT_EQ(writes[0].value, 10);
  EXPECT_EQ(writes[0].data[0], 0xBE);
  EXPECT_EQ(writes[0].data[1], 0xEF);
  EXPECT_EQ(writes[1].reg, 4);
  EXPECT_EQ(writes[1].value, 2);
  EXPECT_EQ(writes[1].length, 0);
  EXPECT_EQ(RegGet(4), 0);  // the installed writer took it

  std::vector<std::array<int, 3>> events;
  EBMessage m;
  while (GetEBMessage(&m) == 1) events.push_back({m.code, m.param1, m.param2});
  // The order matters as well as the content: events must come out in the order the commands ran.
  EXPECT_EQ(events, (std::vector<std::array<int, 3>>{{EB_REG_EVENT, 3, 10},
                                                      {EB_REG_EVENT, 4, 2},
                                                      {EB_REG_EVENT, 5, 1},
                                                      {EB_VAR_CHANGED, 0, 7},
                                                      {EB_UPDATA, 0, 0}}));
}

// Each of R0 to R3 holds 0x10 plus its own index, so the popped bytes show which register the
// message started from.
TEST_F(ScriptCommands, ComTxQueuesRegisterBytes) {
  for (int i = 0; i < 4; ++i) ScriptRegSet(i, 0x10 + i);
  ScriptRegSet(1022, 0xAA);
  ScriptRegSet(1023, 0xBB);
  LoadSource("COMTX,R1,3\nCOMTX,R0,300\nCOMTX,R0,0\nCOMTX,R1022,4\nEND\n");
  RunScriptMain();
  uint8_t out[kSendMessageBytes];
  ASSERT_EQ(EmuSendPop(out), 3);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{0x11, 0x12, 0x13}));
  ASSERT_EQ(EmuSendPop(out), 4);  // the longer and the empty message were not sent
  // Only R1022 and R1023 exist here; the message keeps its requested length of 4 and the missing
  // two bytes are sent as 0.
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0xAA, 0xBB, 0, 0}));
  EXPECT_EQ(EmuSendPop(out), 0);
}

// The working folder is work/ inside base_, so a name that climbs out of it lands in base_, where
// the tests can look for it without leaving the test output.
class ScriptFileCommands : public ScriptTest {
 protected:
  // The tree is deleted first so that files from an earlier run cannot satisfy an existence check.
  // CreateFolder must then make the whole chain of parents, since base_ itself is gone.
  void SetUp() override {
    ScriptTest::SetUp();
    base_ = std::string(TARN_TEST_OUT) + "/script_files/";
    plat::DeleteTree(base_);
    root_ = base_ + "work/";
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_User"));
    EmuSetRoot(root_);
    ScriptSetCopySource("");
  }
  // The root and the copy source are held outside the fixture object, so they are reset here to
  // keep later tests from seeing this folder.
  void TearDown() override {
    ScriptTest::TearDown();
    EmuSetRoot("");
    ScriptSetCopySource("");
  }
  // Joins four registers from r on; the unsigned type lets a failed FOPEN, which stores -1, be
  // compared with 0xFFFFFFFF.
  static uint32_t Result(int r) { return static_cast<uint32_t>(ScriptRegGet32(r)); }
  std::string base_, root_;
};

// MOV,R200,0,4 clears R200 to R203 and MOV,R203,4 sets the lowest byte, so FSEEk finds the 32-bit
// offset 4. The two bytes read from there are 'e' and 'f', which brings the file to its end.
TEST_F(ScriptFileCommands, WriteReadSeekDeleteCopy) {
  for (int i = 0; i < 6; ++i) ScriptRegSet(i, 'a' + i);
  LoadSource(
      "TEXT,n,data.bin\nFOPEN,n,1,R100\nFWRITE,R0,6\nFCLOSE\n"
      "FOPEN,n,0,M10\nFOPEN,n,0,R104\nFREAD,R10,3\nMOV,R200,0,4\nMOV,R203,4\n"
      "FSEEk,R200,0\nFREAD,M20,2\nFREAD,R20,9\nFCLOSE\nEND\n");
  // A nonzero start value makes the 0 expected in R104 proof that the second FOPEN really wrote
  // its result.
  ScriptRegSet32(104, -7);
  RunScriptMain();
  EXPECT_EQ(Result(100), 0u);
  EXPECT_EQ(ReadVarUInt32(0x10), 6u);  // opened for reading: its size
  EXPECT_EQ(Result(104), 0u);          // a second FOPEN only reports 0
  EXPECT_EQ(ScriptRegGet(10), 'a');
  EXPECT_EQ(ScriptRegGet(12), 'c');
  EXPECT_EQ(ReadVarUInt16(0x20), 'e' << 8 | 'f');  // after seeking to offset 4
  EXPECT_EQ(ScriptRegGet(20), 0);                  // at the end: nothing left
  std::vector<uint8_t> data;
  ASSERT_TRUE(plat::ReadFile(root_ + "data.bin", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "abcdef");

  // A name inside a subfolder of the working folder is fine.
  LoadSource("TEXT,n,tmpemu\\Tarn_Set\\x.txt\nFOPEN,n,1,R100\nFWRITE,R0,2\nFCLOSE\nEND\n");
  RunScriptMain();
  EXPECT_EQ(Result(100), 0u);
  // The script spelled the folder tmpemu, with backslashes; the file must still land in the
  // existing tmpEmu.
  EXPECT_TRUE(plat::FileExists(root_ + "tmpEmu/Tarn_Set/x.txt"));

  // A folder is not a file to read.
  LoadSource("TEXT,n,tmpEmu\nFOPEN,n,0,R100\nEND\n");
  RunScriptMain();
  EXPECT_EQ(Result(100), 0xFFFFFFFFu);

  // The second FDEL meets a file that is already gone, and opening a missing file for reading
  // reports failure instead of creating it.
  LoadSource("TEXT,n,data.bin\nFDEL,n\nFDEL,n\nFOPEN,n,0,R100\nEND\n");
  RunScriptMain();
  EXPECT_FALSE(plat::FileExists(root_ + "data.bin"));
  EXPECT_EQ(Result(100), 0xFFFFFFFFu);

  // FCOPY reads from its source folder (a setting) into the user folder.
  ASSERT_TRUE(plat::CreateFolder(root_ + "d"));
  ASSERT_TRUE(plat::WriteFile(root_ + "d/c.dat", "xyz", 3));
  ASSERT_TRUE(plat::CreateFolder(base_ + "stick"));
  ASSERT_TRUE(plat::WriteFile(base_ + "stick/e.dat", "uv", 2));
  LoadSource("TEXT,n,c.dat\nFCOPY,n\nEND\n");
  RunScriptMain();
  ASSERT_TRUE(plat::ReadFile(root_ + "tmpEmu/Tarn_Set/Tarn_User/c.dat", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "xyz");
  ScriptSetCopySource(base_ + "stick");
  // A source file that does not exist must leave no destination file behind, not even an empty
  // one.
  LoadSource("TEXT,n,e.dat\nFCOPY,n\nTEXT,m,none.dat\nFCOPY,m\nEND\n");
  RunScriptMain();
  ASSERT_TRUE(plat::ReadFile(root_ + "tmpEmu/Tarn_Set/Tarn_User/e.dat", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "uv");
  EXPECT_FALSE(plat::FileExists(root_ + "tmpEmu/Tarn_Set/Tarn_User/none.dat"));
}

TEST_F(ScriptFileCommands, AFileLeftOpenKeepsItsBytesWhenTheProcessEnds) {
  for (int i = 0; i < 4; ++i) ScriptRegSet(i, 'w' + i);
  LoadSource("TEXT,n,open.bin\nFOPEN,n,1,R100\nFWRITE,R0,4\nEND\n");
  // The fork comes after loading, so the child inherits the script and the bytes 'w' to 'z' in R0
  // to R3.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunScriptMain();  // the bytes are still in the stream's buffer
    // The script has no FCLOSE, so ending the process this way must get the buffered bytes to
    // disk. Status 7 shows the child ended here and not through a crash.
    EmuEndProcess(7);
  }
  int status = 0;
  // The file may be read only after the child has ended, since its bytes are written at the very
  // end.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  std::vector<uint8_t> data;
  ASSERT_TRUE(plat::ReadFile(root_ + "open.bin", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "wxyz");
}

TEST_F(ScriptFileCommands, NamesOutsideTheWorkingFolderAreRefused) {
  ASSERT_TRUE(plat::WriteFile(base_ + "victim", "keep", 4));
  ASSERT_TRUE(plat::CreateFolder(root_ + "d"));
  const std::string outside = base_ + "escape";
  // The list covers climbing with either slash, absolute and drive names, an empty path part, and
  // a name of 64 characters, one above the 63 accepted below.
  const std::string refused[] = {
      "../escape", "..\\escape", "sub/../../escape", "/tmp/escape", "\\escape", "C:\\escape",
      "./../escape", "a//b", std::string(64, 'a'),
  };
  for (const std::string& name : refused) {
    EXPECT_EQ(ScriptFilePath(name), "") << name;
    // The same name also goes through a real FOPEN for writing, so the command itself is shown to
    // refuse it, and FCLOSE then runs with no file open.
    LoadSource("TEXT,n," + name + "\nFOPEN,n,1,R100\nFCLOSE\nEND\n");
    RunScriptMain();
    EXPECT_EQ(Result(100), 0xFFFFFFFFu) << name;
    EXPECT_FALSE(plat::FileExists(outside)) << name;
  }
  for (const char* name : {"../victim", "..\\victim"}) {
    LoadSource(std::string("TEXT,n,") + name + "\nFDEL,n\nFCOPY,n\nEND\n");
    RunScriptMain();
    EXPECT_TRUE(plat::FileExists(base_ + "victim")) << name;
  }
  EXPECT_FALSE(plat::FileExists(base_ + "work/tmpEmu/Tarn_Set/victim"));
  EXPECT_NE(ScriptFilePath(std::string(63, 'a')), "");
  EXPECT_EQ(ScriptFilePath("tmpEmu\\Tarn_Set\\a.bin"), root_ + "tmpEmu/Tarn_Set/a.bin");
}
