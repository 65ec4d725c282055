/*
 * Takes script source through parsing, assembling, encoding and scrambling, checks the resulting
 * bytes, then decodes them again. The image starts with a function count and a table up to offset
 * 2048, where one byte counts the blocks; blocks follow from 2049, then the instruction count and
 * 16-byte instruction records. Counts, block headers and expression items are stored most
 * significant byte first, instruction operands least significant first. Image gives the
 * unscrambled bytes of a source that must assemble, Refusal the message of one that must not.
 * AssembleScript writes numbers into the lines it is given, so it needs a list it may change.
 */
#include "shared/script/Assembler.h"

#include "platform/fs/Fs.h"
#include "shared/script/ScriptTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace script;

namespace {

// The scramble table as shipped; the emulator's reader depends on these exact bytes.
const uint8_t kPinned[256] = {
    0x1D, 0x49, 0x41, 0xBA, 0xC3, 0x8B, 0x74, 0x3C, 0x50, 0x42, 0xE4, 0xF6, 0x69, 0x18, 0x67, 0x2D,
    0xED, 0xE3, 0x66, 0x16, 0xD9, 0xFD, 0xC0, 0xAB, 0x36, 0xA2, 0x6D, 0x72, 0xF7, 0xD8, 0xDB, 0x00,
    0xF2, 0x7A, 0x8F, 0xA3, 0x35, 0xF9, 0x26, 0xAA, 0x97, 0x2A, 0x0F, 0xB7, 0xE7, 0x88, 0x4C, 0xDF,
    0xB6, 0xE5, 0x81, 0xFC, 0x2F, 0xDE, 0xEB, 0x03, 0xBC, 0x4E, 0x4A, 0x28, 0x34, 0x12, 0x52, 0x8A,
    0x11, 0xBD, 0x77, 0x6B, 0x78, 0xCE, 0x92, 0xDA, 0xAF, 0xD7, 0x0B, 0x13, 0x55, 0xAD, 0x0C, 0x64,
    0x47, 0x06, 0x5C, 0xF1, 0x1B, 0x5A, 0x62, 0x90, 0x56, 0xE0, 0xF8, 0x2E, 0x22, 0x57, 0x39, 0x4F,
    0x87, 0x7E, 0xD1, 0xEF, 0xC7, 0xCA, 0x71, 0xBB, 0x68, 0x60, 0x93, 0x45, 0xF0, 0x9B, 0xE2, 0x21,
    0xE1, 0xC4, 0x7D, 0xD6, 0x63, 0x32, 0x2B, 0x85, 0x70, 0xDD, 0x94, 0x23, 0xEC, 0xEA, 0xD4, 0xD0,
    0x99, 0x5E, 0x0A, 0x01, 0x58, 0xB5, 0xA9, 0x0E, 0xB9, 0x17, 0x9D, 0x3A, 0xCD, 0xF5, 0x3D, 0x89,
    0xAC, 0x6F, 0xA8, 0xB1, 0x04, 0x0D, 0x6A, 0xA4, 0xC6, 0x14, 0xB8, 0xA5, 0x9E, 0xCF, 0x75, 0x9F,
    0x5B, 0x9C, 0x38, 0xF3, 0xD5, 0xD3, 0x86, 0xB4, 0x6E, 0x65, 0xA6, 0x8C, 0x98, 0x1C, 0xDC, 0xE6,
    0x24, 0xBF, 0x29, 0x30, 0x02, 0xBE, 0x6C, 0xB2, 0xA7, 0x5F, 0x54, 0x53, 0x51, 0xC5, 0xEE, 0xAE,
    0x44, 0x4D, 0xB3, 0x59, 0xF4, 0xFF, 0x8D, 0xFB, 0x37, 0x20, 0x84, 0xC2, 0xA0, 0x1F, 0xA1, 0x48,
    0x7F, 0xFE, 0x5D, 0x15, 0x4B, 0x46, 0x7C, 0x25, 0x09, 0xFA, 0xE8, 0x2C, 0x82, 0x95, 0xE9, 0x8E,
    0xC1, 0xCB, 0x33, 0x9A, 0x7B, 0x07, 0x10, 0xC9, 0xD2, 0x61, 0xC8, 0x73, 0x31, 0x79, 0xCC, 0x80,
    0x08, 0x27, 0x3B, 0x43, 0x3E, 0x3F, 0x91, 0x19, 0x1A, 0x40, 0x05, 0x96, 0x83, 0x76, 0xB0, 0x1E,
};

ScriptLineList Parse(std::string_view text) {
  ScriptLineList lines;
  std::vector<ScriptMessage> messages;
  ParseScriptSource(text, lines, &messages);
  EXPECT_TRUE(messages.empty()) << messages[0].text;
  return lines;
}

std::vector<uint8_t> Image(std::string_view text) {
  ScriptLineList lines = Parse(text);
  ScriptSymbols symbols;
  CompiledScript compiled;
  ScriptMessage m;
  EXPECT_TRUE(AssembleScript(lines, symbols, &compiled, &m)) << m.text;
  return EncodeCompiledScript(compiled);
}

// By value: assembling renumbers its lines, and the caller's list stays as it was.
ScriptMessage Refusal(ScriptLineList lines) {
  ScriptSymbols symbols;
  CompiledScript compiled;
  ScriptMessage m;
  EXPECT_FALSE(AssembleScript(lines, symbols, &compiled, &m));
  return m;
}

void Put(std::vector<uint8_t>& b, size_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t x : bytes) b[at++] = x;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, size_t at, size_t n) {
  return {b.begin() + at, b.begin() + at + n};
}

// Empties the folder first, so checks on its content do not see files of an earlier run.
std::string Folder(const char* name) {
  std::string f = std::string(TARN_TEST_OUT) + "/" + name + "/";
  plat::DeleteTree(f);
  plat::CreateFolder(f);
  return f;
}

}  // namespace

TEST(CompiledScript, ScrambleTableIsPinnedPermutation) {
  EXPECT_EQ(std::memcmp(kScriptScrambleTable, kPinned, 256), 0);
  std::vector<int> sorted(kScriptScrambleTable, kScriptScrambleTable + 256);
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> all(256);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(sorted, all);

  // Scrambling XORs with the table, so zero bytes turn into the table itself, and the index starts
  // over after 256 bytes: 512 + 7 takes entry 7. Unscrambling must restore the input.
  std::vector<uint8_t> zeros(600, 0);
  ScrambleScript(zeros.data(), zeros.size());
  EXPECT_EQ(zeros[256], zeros[0]);
  EXPECT_EQ(zeros[512 + 7], kPinned[7]);
  UnscrambleScript(zeros.data(), zeros.size());
  EXPECT_EQ(zeros, std::vector<uint8_t>(600, 0));
}

TEST(CompiledScript, ExampleByteExact) {
  // 2085 = 2049 + 4 + 2 * 16: no blocks and two instructions, as FUNC makes none. MOV is 1; R1 has
  // kind 1 in the top byte and number 1 below, stored 1, 0, 0, 1; the plain 5 has top byte 0. main
  // starts at instruction 0, so its table entry is zero and needs no Put.
  std::vector<uint8_t> expected(2085, 0);
  Put(expected, 0, {0, 0, 0, 1});
  Put(expected, 2049, {0, 0, 0, 2});
  Put(expected, 2053, {1, 0, 0, 0, 1, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0});
  Put(expected, 2069, {0x18, 0, 0, 0});

  ScriptLineList lines = Parse("FUNC,main\nMOV,R1,5\nRET\n");
  ScriptSymbols symbols;
  CompiledScript compiled;
  ASSERT_TRUE(AssembleScript(lines, symbols, &compiled, nullptr));
  EXPECT_EQ(EncodeCompiledScript(compiled), expected);
  EXPECT_EQ(CompiledSize(compiled), 2085u);

  std::vector<uint8_t> scrambled = expected;
  for (size_t j = 0; j < scrambled.size(); ++j) scrambled[j] ^= kPinned[j % 256];
  EXPECT_EQ(ScrambledImage(compiled), scrambled);
  EXPECT_EQ(symbols.functions, (std::vector<FunctionEntry>{{0, "main"}}));
}

TEST(CompiledScript, Blocks) {
  std::vector<uint8_t> b = Image("DATA,t,1,2\nTEXT,s,ab\nEXPRESS,e,R1+5\nMOV,R1,t\nMOV,R2,s\nIF,e\n");
  EXPECT_EQ(b[2048], 3);
  // A block is a type byte, its index in three bytes, the content length in four, then the
  // content. Text length 5 is ab plus three zero bytes. The expression has three 4-byte items: R1,
  // the operator with depth 0, 0x12 = 18 and '+' = 0x2B, and the 5.
  EXPECT_EQ(Slice(b, 2049, 10), (std::vector<uint8_t>{5, 0, 0, 0, 0, 0, 0, 2, 1, 2}));
  EXPECT_EQ(Slice(b, 2059, 13),
            (std::vector<uint8_t>{4, 0, 0, 1, 0, 0, 0, 5, 0x61, 0x62, 0, 0, 0}));
  EXPECT_EQ(Slice(b, 2072, 20), (std::vector<uint8_t>{7, 0, 0, 2, 0, 0, 0, 12, 1, 0, 0, 1, 8, 0,
                                                      0x12, 0x2B, 0, 0, 0, 5}));
  EXPECT_EQ(Slice(b, 2092, 4), (std::vector<uint8_t>{0, 0, 0, 3}));
  // MOV R1,t: op2 is data block 0; MOV R2,s: text block 1; IF e: expression block 2.
  EXPECT_EQ(Slice(b, 2096 + 8, 4), (std::vector<uint8_t>{0, 0, 0, 5}));
  // The word is 0x04000001, kind 4 and index 1, like the start of the text block, but in an
  // instruction it is stored low byte first. MOV has its source at offset 8 of the record, IF its
  // name at offset 4.
  EXPECT_EQ(Slice(b, 2112 + 8, 4), (std::vector<uint8_t>{1, 0, 0, 4}));
  EXPECT_EQ(Slice(b, 2128 + 4, 4), (std::vector<uint8_t>{2, 0, 0, 7}));
  EXPECT_EQ(b.size(), 2144u);
}

TEST(CompiledScript, BlockContentStopsAtTerminator) {
  std::vector<uint8_t> b = Image("TEXT,s,hi there\nEXPRESS,e,R1+5,R2\n");
  // Text ends at the first space and an expression at the first comma: hi is kept, and the 12
  // bytes are the three items of R1+5 without R2.
  EXPECT_EQ(Slice(b, 2049, 13),
            (std::vector<uint8_t>{4, 0, 0, 0, 0, 0, 0, 5, 'h', 'i', 0, 0, 0}));
  EXPECT_EQ(Slice(b, 2062, 8), (std::vector<uint8_t>{7, 0, 0, 1, 0, 0, 0, 12}));
  EXPECT_EQ(b.size(), 2062u + 8 + 12 + 4);
}

TEST(CompiledScript, SymbolNumbers) {
  // Stale numbers left by editing do not matter.
  ScriptLineList lines = Parse("FUNC,a\nFUNC,b\nNOP\nNOP\nloop:\nJMP,loop\nJMP,later\nlater:\nCALL,b\n");
  for (ScriptLine& l : lines) l.number = 99;
  ScriptSymbols symbols;
  CompiledScript c;
  ASSERT_TRUE(AssembleScript(lines, symbols, &c, nullptr));
  // Declarations and labels make no instruction, so both functions start at 0. Before loop come
  // two NOPs, which gives 2; before later come those and two JMPs, which gives 4.
  EXPECT_EQ(c.functions, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(lines[4].number, 2);
  ASSERT_EQ(c.instructions.size(), 5u);
  EXPECT_EQ(c.instructions[2].op[0], int32_t(MakeOperand(kOpLabel, 2)));
  EXPECT_EQ(c.instructions[3].op[0], int32_t(MakeOperand(kOpLabel, 4)));  // forward label
  EXPECT_EQ(c.instructions[4].op[0], int32_t(MakeOperand(kOpLabel, 0)));
  // These are indexes into lines, not instruction numbers.
  EXPECT_EQ(symbols.symbols, (std::vector<size_t>{0, 1, 4, 7}));

  uint32_t w = 0;
  EXPECT_TRUE(FindSymbol(lines, symbols, "later", &w));
  EXPECT_EQ(w, MakeOperand(kOpLabel, 4));
  EXPECT_FALSE(FindSymbol(lines, symbols, "nowhere", &w));
}

TEST(CompiledScript, DeclarationsOnlyAndForwardData) {
  std::vector<uint8_t> b = Image("DATA,t,1\n");
  EXPECT_EQ(Slice(b, b.size() - 4, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
  // A declaration after its use resolves.
  b = Image("MOV,R1,t\nDATA,t,1\n");
  // The last 16 bytes are the instruction, and 8 from the end is its second operand. It can name
  // data block 0 although the DATA line comes later, so a name must not be refused before the
  // whole list has been seen.
  EXPECT_EQ(Slice(b, b.size() - 8, 4), (std::vector<uint8_t>{0, 0, 0, 5}));
}

TEST(CompiledScript, Refusals) {
  // The line counts source lines from 1. R1)+1 closes a parenthesis that was not opened, which
  // takes the depth to -1; 99999999 is above 16777215, the largest 24-bit value.
  struct Case {
    std::string source;
    int code;
    int line;
    std::string zh, en;
  } cases[] = {
      {"FUNC,main\nMOV,R1,nothing\nRET\n", kFaultUndeclaredName, 2,
       "未声明的名称 nothing (第2行)", "Undeclared name nothing (line 2)"},
      // A command line naming the same word declares nothing.
      {"JMP,x\nJMP,x\n", kFaultUndeclaredName, 1, "未声明的名称 x (第1行)",
       "Undeclared name x (line 1)"},
      {"NOP\nEXPRESS,e,R1)+1\n", kFaultExpression, 2,
       "表达式 e 括号层数超出0-255 (第2行)",
       "Expression e: parenthesis depth outside 0-255 (line 2)"},
      {"EXPRESS,e,R99999999\n", kFaultExpression, 1, "表达式 e 数值超出24位 (第1行)",
       "Expression e: value beyond 24 bits (line 1)"},
  };
  for (const Case& c : cases) {
    ScriptMessage m = Refusal(Parse(c.source));
    EXPECT_EQ(m.code, c.code) << c.source;
    EXPECT_EQ(m.line, c.line) << c.source;
    EXPECT_EQ(m.Text(0), c.zh);
    EXPECT_EQ(m.Text(1), c.en);
  }
}

TEST(CompiledScript, Limits) {
  std::string funcs;
  for (int i = 0; i < 511; ++i) funcs += "FUNC,f" + std::to_string(i) + "\n";
  std::vector<uint8_t> b = Image(funcs + "RET\n");
  // 511 is 0x01FF, and 511 entries of four bytes fill the table from offset 4 to 2048. The block
  // limit of 255 below is the most that the one-byte block count can hold.
  EXPECT_EQ(Slice(b, 0, 4), (std::vector<uint8_t>{0, 0, 0x01, 0xFF}));
  ScriptMessage m = Refusal(Parse(funcs + "FUNC,last\n"));
  EXPECT_EQ(m.code, kFaultTooManyFunctions);
  EXPECT_EQ(m.text, "FUNC函数超过511个");
  EXPECT_EQ(m.textEn, "More than 511 FUNC functions");

  std::string blocks;
  for (int i = 0; i < 255; ++i) blocks += "DATA,d" + std::to_string(i) + ",1\n";
  b = Image(blocks);
  EXPECT_EQ(b[2048], 255);
  m = Refusal(Parse(blocks + "TEXT,t,x\n"));
  EXPECT_EQ(m.code, kFaultTooManyBlocks);
  EXPECT_EQ(m.text, "DATA、TEXT和EXPRESS超过255个");
  EXPECT_EQ(m.textEn, "More than 255 DATA, TEXT and EXPRESS lines");

  // Built by hand to hit the size exactly: 8 bytes of block header, 4 of instruction count and no
  // instructions, the rest is content. One more byte must then be refused.
  ScriptLineList lines(1);
  lines[0].kind = kKindData;
  lines[0].name = "big";
  lines[0].content.assign(kMaxCompiledSize - kBlocksOffset - 8 - 4, 1);  // exactly 10 MiB
  ScriptSymbols symbols;
  CompiledScript c;
  EXPECT_TRUE(AssembleScript(lines, symbols, &c, nullptr));
  EXPECT_EQ(CompiledSize(c), kMaxCompiledSize);
  lines[0].content.push_back(1);
  m = Refusal(lines);
  EXPECT_EQ(m.code, kFaultTooLarge);
  EXPECT_EQ(m.text, "编译文件超过10485760字节(10MB)");
}

TEST(CompiledScript, DecodeReadsWhatEncodeWrites) {
  ScriptLineList lines =
      Parse("FUNC,main\nDATA,t,1,2,3\nTEXT,s,ab\nEXPRESS,e,(R1+5)*M10\nloop:\nMOV,R1,t\n"
            "IF,e\nJMP,loop\nENDIF\nFUNC,second\nMOV,M10,-5\nRET\n");
  ScriptSymbols symbols;
  CompiledScript c;
  ASSERT_TRUE(AssembleScript(lines, symbols, &c, nullptr));
  std::vector<uint8_t> image = ScrambledImage(c);
  UnscrambleScript(image.data(), image.size());
  CompiledScript back;
  ASSERT_TRUE(DecodeCompiledScript(image.data(), image.size(), &back));
  EXPECT_EQ(back, c);
  EXPECT_EQ(back.functions, (std::vector<uint32_t>{0, 4}));
  // Parentheses are not stored as items; the + inside them carries depth 1 and the * depth 0. The
  // digits of M10 are hexadecimal, 0x10.
  EXPECT_EQ(ExpressionItems(back.blocks[2]),
            (std::vector<uint32_t>{MakeOperand(kOpRegister, 1), MakeOperatorItem(1, 18, '+'),
                                   5, MakeOperatorItem(0, 19, '*'), MakeOperand(kOpMemory, 0x10)}));
  // -5 is kept in 16 bits: 65536 - 5 = 65531 = 0xFFFB.
  EXPECT_EQ(back.instructions[4].op[1], 0xFFFB);

  // Every cut short of the last record is refused, and so is a function count past 511.
  for (size_t cut : {size_t(0), size_t(2048), size_t(2049), size_t(2052), size_t(2060),
                     image.size() - 1}) {
    // After the empty file, the cuts fall before the block count, right after it, inside the first
    // block's header, behind that block, which ends at 2049 + 8 + 3 = 2060, and one byte short of
    // the last instruction.
    EXPECT_FALSE(DecodeCompiledScript(image.data(), cut, &back)) << cut;
  }
  std::vector<uint8_t> bad = image;
  Put(bad, 0, {0, 0, 2, 0});
  EXPECT_FALSE(DecodeCompiledScript(bad.data(), bad.size(), &back));
  bad = image;
  // Added to the offset in signed 32 bits, this length would overflow, so it has to be compared
  // with the bytes left.
  Put(bad, 2049 + 4, {0x7F, 0xFF, 0xFF, 0xFF});  // first block's length beyond the file
  EXPECT_FALSE(DecodeCompiledScript(bad.data(), bad.size(), &back));
}

TEST(CompiledScript, WriteFile) {
  std::string settings = Folder("assemble_write");
  std::string path = settings + "Tarn_Res/tarnos.tmo";
  ScriptLineList lines = Parse("FUNC,main\nMOV,R1,5\nRET\n");
  ScriptSymbols symbols;
  ScriptMessage m;
  // The settings folder starts empty, so the writer has to make Tarn_Res itself.
  ASSERT_EQ(WriteCompiledScript(settings, lines, symbols, &m), AssembleResult::Written);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadFile(path, bytes));
  CompiledScript c;
  ASSERT_TRUE(AssembleScript(lines, symbols, &c, nullptr));
  EXPECT_EQ(bytes, ScrambledImage(c));

  // A refused assembly leaves the old file as it was.
  ScriptLineList bad = Parse("JMP,nowhere\n");
  EXPECT_EQ(WriteCompiledScript(settings, bad, symbols, &m), AssembleResult::Refused);
  EXPECT_EQ(m.code, kFaultUndeclaredName);
  std::vector<uint8_t> after;
  ASSERT_TRUE(plat::ReadFile(path, after));
  EXPECT_EQ(after, bytes);

  ScriptLineList none;
  EXPECT_EQ(WriteCompiledScript(settings, none, symbols, &m), AssembleResult::NoLines);
  ASSERT_TRUE(plat::ReadFile(path, after));
  EXPECT_EQ(after, bytes);
  // No temporary file may stay beside the target after a write, a refusal or a call without lines.
  EXPECT_EQ(plat::ListFolder(settings + "Tarn_Res", "*"), (std::vector<std::string>{"tarnos.tmo"}));
}

TEST(CompiledScript, FailedWriteIsReported) {
  // The target is a folder: the new file cannot take its place.
  std::string settings = Folder("assemble_fail");
  plat::CreateFolder(settings + "Tarn_Res/tarnos.tmo");
  ScriptLineList lines = Parse("RET\n");
  ScriptSymbols symbols;
  ScriptMessage m;
  EXPECT_EQ(WriteCompiledScript(settings, lines, symbols, &m), AssembleResult::Refused);
  EXPECT_EQ(m.code, kFaultWrite);
  EXPECT_EQ(m.text.rfind("无法写入 tarnos.tmo: ", 0), 0u) << m.text;
  EXPECT_EQ(m.textEn.rfind("Cannot write tarnos.tmo: ", 0), 0u) << m.textEn;
  // The folder tarnos.tmo is still there although the list is empty: ListFolder does not report
  // folders.
  EXPECT_TRUE(plat::ListFolder(settings + "Tarn_Res", "*").empty());  // no temporary file left

  // Tarn_Res is a file: the folder cannot be made.
  std::string other = Folder("assemble_fail_folder");
  plat::WriteFile(other + "Tarn_Res", std::vector<uint8_t>{1});
  EXPECT_EQ(WriteCompiledScript(other, lines, symbols, &m), AssembleResult::Refused);
  EXPECT_EQ(m.code, kFaultWrite);
}
