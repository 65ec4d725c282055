/*
 * Checks how script source becomes ScriptLine records, from a single line up to a whole file.
 * ParseAsmLine appends one record, ignores the line or refuses it with a message.
 * ParseScriptSource gives the same kinds of outcome over many lines and adds line numbers to its
 * messages, and LoadScriptSource takes the text from a file. The helpers below build the expected
 * records, which are compared as a whole.
 */
#include "shared/script/ScriptSource.h"

#include "shared/script/ScriptTable.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace script;

namespace {

constexpr uint32_t K(uint32_t v) { return MakeOperand(kOpConst, v); }
constexpr uint32_t R(uint32_t v) { return MakeOperand(kOpRegister, v); }
constexpr uint32_t S(uint32_t v) { return MakeOperand(kOpSystem, v); }
constexpr uint32_t M(uint32_t v) { return MakeOperand(kOpMemory, v); }
// A text operand carries no value of its own; the word itself is in the record's name field.
constexpr uint32_t T = MakeOperand(kOpText, 0);

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Builds an expected record. Slots without an entry in ops or hex keep the defaults of ScriptLine,
// so a row names only what the parser should set. The lists must not be longer than the record's
// arrays, as the copy has no bound of its own.
ScriptLine Line(int kind, std::vector<uint32_t> ops, std::vector<uint8_t> hex = {},
                std::string name = "", std::vector<uint8_t> content = {}) {
  ScriptLine r;
  r.kind = kind;
  for (size_t i = 0; i < ops.size(); ++i) r.op[i] = ops[i];
  for (size_t i = 0; i < hex.size(); ++i) r.hex[i] = hex[i];
  r.name = std::move(name);
  r.content = std::move(content);
  return r;
}

}  // namespace

// Commas, spaces and non-ASCII bytes separate words, quotes and a final carriage return are
// dropped, and operands after the third are lost. An R, M or S word is an operand if only hex
// digits follow, so "R1A" is register 1 and "RED" register 0, while "R1G" is a name. A closing
// colon wins over a keyword, which makes "FUNC:" a label.
TEST(ScriptParser, LineRecords) {
  // The hex flag is set for M and S operands and for 0x constants, but not for the form "1Fh".
  // Negative constants wrap at 16 bits: -5 is 65536 - 5 = 0xFFFB. DATA values keep their low byte,
  // so 256 is stored as 0. TEXT and EXPRESS content is the first word plus three bytes: "hi there"
  // gives 2 + 3 = 5, with a NUL where the space was.
  struct Case {
    std::string line;
    ScriptLine record;
  } cases[] = {
      {"MOV R1 10", Line(1, {R(1), K(10)})},
      {"MOV,R1,10", Line(1, {R(1), K(10)})},
      {"MOV,R1,10\r", Line(1, {R(1), K(10)})},
      {"MOV,M100,1Fh", Line(1, {M(0x100), K(0x1F)}, {1, 0})},
      {"MOV,S10,0x1F", Line(1, {S(0x10), K(0x1F)}, {1, 1})},
      {"MOV,R1A,5", Line(1, {R(1), K(5)})},
      {"MOV,\"R1\",\"5\"", Line(1, {R(1), K(5)})},
      {"MOV,R1,2,3,4", Line(1, {R(1), K(2), K(3)})},
      {"MOV,R1G,5", Line(1, {T, K(5)}, {}, "R1G")},
      {"JMP,loop", Line(22, {T}, {}, "loop")},
      {"CALL\xB5\xF7" "f", Line(23, {T}, {}, "f")},
      {"RET", Line(24, {})},
      {"INC,R2", Line(11, {R(2)})},
      // R, M and S with hex letters are operands, not names.
      {"MOV,MFF00,Sb", Line(1, {M(0xFF00), S(0xB)}, {1, 1})},
      {"MOV,MB000,RED", Line(1, {M(0xB000), R(0)}, {1, 0})},
      {"MOV,R,M", Line(1, {R(0), M(0)}, {0, 1})},
      // Negative constants as 16-bit two's complement.
      {"MOV,R1,-5", Line(1, {R(1), K(0xFFFB)})},
      {"MOV,R1,-32768", Line(1, {R(1), K(0x8000)})},
      {"MOV,R1,-0x10", Line(1, {R(1), K(0xFFF0)}, {0, 1})},
      {"MOV,R1,16777215", Line(1, {R(1), K(0xFFFFFF)})},
      {"MOV,R1023,0xFFFF", Line(1, {R(1023), K(0xFFFF)}, {0, 1})},
      {"DATA,tbl,1,0x10,255,256", Line(252, {T, T}, {}, "tbl", {1, 0x10, 0xFF, 0})},
      {"DATA,t", Line(252, {T, T}, {}, "t")},
      {"TEXT,msg,hello", Line(253, {T, T}, {}, "msg", Bytes(std::string("hello\0\0\0", 8)))},
      {"TEXT,msg,hi there", Line(253, {T, T}, {}, "msg", Bytes(std::string("hi\0th", 5)))},
      {"TEXT,msg", Line(253, {T, T}, {}, "msg")},
      {"EXPRESS,e,R1+5", Line(251, {T, T}, {}, "e", Bytes(std::string("R1+5\0\0\0", 7)))},
      {"loop:", Line(254, {T}, {}, "loop")},
      {"FUNC:", Line(254, {T}, {}, "FUNC")},
      {"FUNC,main", Line(255, {T}, {}, "main")},
      {"FUNC,abcdefghijklmno", Line(255, {T}, {}, "abcdefghijklmno")},  // 15 characters fit
  };
  for (const Case& c : cases) {
    ScriptLineList lines;
    ScriptMessage m;
    // Fatal checks come first because lines[0] does not exist if nothing was appended.
    ASSERT_EQ(ParseAsmLine(c.line, lines, &m), ParseResult::Appended) << c.line << m.text;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.record) << c.line;
  }
}

// A line counts only if it starts with a word in its first column. Indented text, a leading
// separator and a leading non-ASCII byte are passed over without a message, so a null message
// pointer will do here.
TEST(ScriptParser, IgnoredLines) {
  for (const char* line : {"  MOV,R1,10", "", "   ", ",MOV", "\tFUNC,main", "\xB0\xA1MOV"}) {
    ScriptLineList lines;
    EXPECT_EQ(ParseAsmLine(line, lines, nullptr), ParseResult::Ignored) << line;
    EXPECT_TRUE(lines.empty());
  }
}

// A refused line appends nothing and reports the offending word in full, even at 300 characters.
// Names end at 15 characters, values at 16777215 and negative values at -32768. The very long
// digit runs make sure that an overflowing number cannot wrap back into the range. FSEEK is
// unknown because the command table spells it "FSEEk", and case matters.
TEST(ScriptParser, RefusedLines) {
  struct Case {
    std::string line;
    int code;
    std::string text;
  } cases[] = {
      {"FSEEK,R1", kFaultUnknownCommand, "语法错误指令为 FSEEK"},
      {"mov,R1,5", kFaultUnknownCommand, "语法错误指令为 mov"},
      {"FUNC,abcdefghijklmnop", kFaultNameTooLong, "名称超过15个字符 abcdefghijklmnop"},
      {"JMP,abcdefghijklmnop", kFaultNameTooLong, "名称超过15个字符 abcdefghijklmnop"},
      {"abcdefghijklmnop:", kFaultNameTooLong, "名称超过15个字符 abcdefghijklmnop"},
      {"DATA,abcdefghijklmnop,1", kFaultNameTooLong, "名称超过15个字符 abcdefghijklmnop"},
      {"TEXT," + std::string(300, 'n') + ",x", kFaultNameTooLong,
       "名称超过15个字符 " + std::string(300, 'n')},
      {"MOV,R1,16777216", kFaultValueRange, "数值超出范围 16777216"},
      {"MOV,R1,0x1000000", kFaultValueRange, "数值超出范围 0x1000000"},
      {"MOV,R1," + std::string(40, '9'), kFaultValueRange, "数值超出范围 " + std::string(40, '9')},
      {"MOV,R1,-32769", kFaultValueRange, "数值超出范围 -32769"},
      {"MOV,M1000000,1", kFaultValueRange, "数值超出范围 M1000000"},
      {"MOV,S" + std::string(30, 'F') + ",1", kFaultValueRange,
       "数值超出范围 S" + std::string(30, 'F')},
      {"MOV,R16777216,1", kFaultValueRange, "数值超出范围 R16777216"},
  };
  for (const Case& c : cases) {
    ScriptLineList lines;
    ScriptMessage m;
    EXPECT_EQ(ParseAsmLine(c.line, lines, &m), ParseResult::Refused) << c.line;
    EXPECT_TRUE(lines.empty()) << c.line;
    EXPECT_EQ(m.code, c.code) << c.line;
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(m.Text(1), c.text);  // the parser has one text for both languages
    EXPECT_EQ(m.caption, "tarnos.asm语法有误,");
    EXPECT_EQ(m.boxKind, 0);
  }
}

// The DATA line is over 800 characters long and must still give one record with 400 bytes. The
// TEXT content is 500 characters plus the three extra bytes, hence 503.
TEST(ScriptParser, LongLinesAreOneLine) {
  std::string line = "DATA,big";
  for (int i = 0; i < 400; ++i) line += ",7";
  std::string text = "TEXT,t," + std::string(500, 'a');
  ScriptLineList lines;
  ParseScriptSource(line + "\n" + text + "\nRET", lines, nullptr);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].content, std::vector<uint8_t>(400, 7));
  EXPECT_EQ(lines[1].content.size(), 503u);
  EXPECT_EQ(lines[2].kind, kOpRet);
}

TEST(ScriptParser, SourceTextReportsEachBadLineAndGoesOn) {
  ScriptLineList lines;
  std::vector<ScriptMessage> messages;
  ParseScriptSource("FUNC,main\r\nFSEEK,R1\r\n  indented\r\n\r\nMOV,R1,99999999\r\nRET\r\n",
                    lines, &messages);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, kKindFunc);
  EXPECT_EQ(lines[1].kind, kOpRet);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "语法错误指令为 FSEEK");
  EXPECT_EQ(messages[0].line, 2);
  EXPECT_EQ(messages[1].code, kFaultValueRange);
  EXPECT_EQ(messages[1].line, 5);
}

TEST(ScriptParser, LoadFile) {
  std::string path = std::string(TARN_TEST_OUT) + "/parser_load.asm";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. Its last line has no newline and must still be read.
  std::ofstream(path, std::ios::binary) << "FUNC,main\nMOV,R1,5\nRET";
  // The list starts with one record to show that loading replaces the content: appending would
  // give four. A failed load leaves the list empty as well.
  ScriptLineList lines = {ScriptLine{}};
  EXPECT_TRUE(LoadScriptSource(path, lines, nullptr));
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_FALSE(LoadScriptSource(path + ".missing", lines, nullptr));
  EXPECT_TRUE(lines.empty());
}

// Without an x the base is 10 even for hex letters, so "1F" is 1 * 10 + 15 = 25. The result is not
// cut to a byte, as "256" shows.
TEST(ScriptParser, DataBytesAndTypes) {
  struct Case {
    const char* token;
    int32_t value;
  } cases[] = {{"12", 12}, {"0x1F", 31}, {"1F", 25}, {"256", 256}, {"x10", 16}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseDataByte(c.token), c.value) << c.token;
  // A long run wraps without harm: 10^50 - 1 is 255 modulo 256.
  EXPECT_EQ(ParseDataByte(std::string(50, '9')) & 0xFF, 255);

  // Only the first character of the text picks the type, and the value comes from the second
  // argument: "-1" with 5 is the constant 5.
  EXPECT_EQ(TagOperandType("R1", 1), R(1));
  EXPECT_EQ(TagOperandType("S1", 1), S(1));
  EXPECT_EQ(TagOperandType("M1", 1), M(1));
  EXPECT_EQ(TagOperandType("-1", 5), K(5));
  EXPECT_EQ(TagOperandType("D1", 2), MakeOperand(kOpData, 2));
  EXPECT_EQ(TagOperandType("T1", 2), MakeOperand(kOpText, 2));
}
