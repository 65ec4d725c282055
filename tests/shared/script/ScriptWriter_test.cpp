/*
 * Checks the ways a ScriptLine is turned back into text. SourceLine writes the form that the
 * parser must read back to an equal record, and SaveScriptSource stores such lines in a file.
 * ListingLine and RelabelLine produce display text that may leave operands out, so their output
 * cannot stand in for source. Most tests obtain their records by parsing a line first, so a parser
 * change can show up here too.
 */
#include "shared/script/ScriptWriter.h"

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/script/ScriptTable.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

// A failed parse is reported without ending the test, so a blank record is returned in place of
// reading from an empty list.
ScriptLine ParseOne(const std::string& line) {
  ScriptLineList lines;
  ScriptMessage m;
  EXPECT_EQ(ParseAsmLine(line, lines, &m), ParseResult::Appended) << line << " " << m.text;
  return lines.empty() ? ScriptLine{} : lines[0];
}

std::string Gbk(const char* utf8) { return plat::Utf8ToGbk(utf8); }

}  // namespace

// Constants flagged as hex and memory addresses are padded to four digits, though M12345 keeps all
// five. A second operand of plain zero is written ("INC  R2,0") unless the first is a name, and a
// third is left out. R0 in third place stays, because its type makes it differ from a plain zero.
// A negative constant comes out as its stored value: -5 becomes 65531.
TEST(ScriptWriter, SourceLines) {
  struct Case {
    const char* source;
    const char* written;
  } cases[] = {
      {"MOV,R1,0x1F", "MOV  R1,0x001F"},   {"MOV,M100,5", "MOV  M0100,5"},
      {"SETB,S10,3", "SETB  S10,3"},       {"INC,R2", "INC  R2,0"},
      {"JMP,loop", "JMP  loop"},           {"CALL,f", "CALL  f"},
      {"DATA,t,1,255", "DATA  t  0x01 0xFF "}, {"DATA,t", "DATA  t  "},
      {"loop:", "loop:"},                  {"FUNC,main", "FUNC  main"},
      {"TEXT,msg,hello", "TEXT  msg  hello"}, {"TEXT,msg,hi there", "TEXT  msg  hi"},
      {"EXPRESS,e,(R1+5)*2", "EXPRESS  e  (R1+5)*2"},
      {"RET", "RET  "},                    {"MOV,R1,-5", "MOV  R1,65531"},
      {"MOV,MB000,R0", "MOV  MB000,R0"},   {"MOV,R1,R2,R0", "MOV  R1,R2,R0"},
      {"MOV,0,5", "MOV  0,5"},             {"MOV,0,0,7", "MOV  0,0,7"},
      {"JMP,loop,0,5", "JMP  loop,0,5"},   {"MOV,R1,0x0", "MOV  R1,0x0000"},
      {"MOV,x,x", "MOV  x,x"},             {"IF,R1,1,5", "IF  R1,1,5"},
      {"MOV,M12345,1", "MOV  M12345,1"},
  };
  for (const Case& c : cases) EXPECT_EQ(SourceLine(ParseOne(c.source)), c.written) << c.source;
}

// The listing drops what the source form keeps: "MOV,5,3" shows only the 5, and a name used twice
// appears once. DATA bytes are followed by commas here, not by spaces. Column 1 returns GBK, so
// the UTF-8 expectation is converted before comparing.
TEST(ScriptWriter, ListingLines) {
  struct Case {
    const char* source;
    const char* english;
    const char* chinese;  // UTF-8
  } cases[] = {
      {"MOV,R1,0x1F", "MOV  R1,0x001F", "赋值  R1,0x001F"},
      {"MOV,M100,5", "MOV  M0100,5", "赋值  M0100,5"},
      {"SETB,S10,3", "SETB  S10,3", "置位  S10,3"},
      {"INC,R2", "INC  R2,0", "自增量  R2,0"},
      {"JMP,loop", "JMP  loop", "无条件跳转  loop"},
      {"MOV,5,3", "MOV  5", "赋值  5"},
      {"MOV,x,5", "MOV  x,5", "赋值  x,5"},
      {"MOV,x,x", "MOV  x,", "赋值  x,"},
      {"MOV,R1,R2,R0", "MOV  R1,R2,R0", "赋值  R1,R2,R0"},
      {"DATA,t,1,255", "DATA  t  0x01,0xFF,", "数据  t  0x01,0xFF,"},
      {"TEXT,msg,hello", "TEXT  msg  hello", "文本字符串  msg  hello"},
      {"EXPRESS,e,R1+5", "EXPRESS  e  R1+5", "表达式  e  R1+5"},
      {"loop:", "  loop:", "标签  loop:"},
      {"FUNC,main", "FUNC  main", "函数申明  main"},
  };
  for (const Case& c : cases) {
    ScriptLine r = ParseOne(c.source);
    EXPECT_EQ(ListingLine(r, 0), c.english) << c.source;
    EXPECT_EQ(ListingLine(r, 1), Gbk(c.chinese)) << c.source;
  }
}

// Numbers appear in decimal whatever their source form, so M100 becomes M256 (0x100). Names of
// jump targets are left out, and so is a constant first operand when a register follows. DATA
// content is shown as characters up to the first zero byte: 65,0,66 gives "A".
TEST(ScriptWriter, RelabelLines) {
  struct Case {
    const char* source;
    int column;
    const char* line;  // UTF-8
  } cases[] = {
      {"MOV,R1,0x1F", 1, "赋值  R1  31"}, {"MOV,M100,5", 0, "MOV  M256  5"},
      {"NOP", 0, "NOP  0"},               {"JMP,loop", 0, "JMP  "},
      {"MOV,5,R3", 0, "MOV  R3"},         {"TEXT,msg,hi there", 0, "TEXT  msg  hi"},
      {"DATA,t,65,0,66", 1, "数据  t  A"}, {"loop:", 1, "标签  loop"},
      {"loop:", 0, "  loop"},             {"FUNC,main", 0, "FUNC  main"},
  };
  // Converting column 0 as well does no harm, since ASCII text is the same in GBK.
  for (const Case& c : cases)
    EXPECT_EQ(RelabelLine(ParseOne(c.source), c.column), Gbk(c.line)) << c.source;
}

// The number arrives as finished text, so the hex flag converts nothing: it only adds 0x, and only
// for type 0. Empty text counts as "0", and types 6 and 7 give no text at all.
TEST(ScriptWriter, FormatOperandText) {
  struct Case {
    uint32_t type;
    const char* number;
    bool hex;
    const char* text;
  } cases[] = {
      {0, "12", false, "12"}, {0, "1F", true, "0x1F"}, {0, "", false, "0"}, {1, "", true, "R0"},
      {2, "10", false, "S10"}, {3, "0100", false, "M0100"}, {4, "7", false, "7"},
      {5, "3", true, "3"}, {6, "1", false, ""}, {7, "1", false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatOperandText(c.type, c.number, c.hex), c.text) << c.type << c.number;
}

// Records are compared, not texts, because the spelling may change on the way. The hex flags
// belong to the comparison, so a hex zero has to be written as 0x0000: a plain 0 would come back
// with the flag cleared.
TEST(ScriptWriter, WrittenLinesReadBackToTheSameRecords) {
  const char* sources[] = {
      "NOP", "MOV,R1,10", "MOV,M100,1Fh", "MOV,S10,0x1F", "MOV,S0,M0", "MOV,R0,0",
      "MOV,R1,-5", "MOV,R1,-0x10", "MOV,MFFFF,RED", "MOV,R1,16777215", "MOV,0,0,R0",
      "MOV,0x0,0,0x0", "JMP,loop", "JMP,loop,0,5", "CALL,f", "INC,R2", "IF,R1,2,300",
      "IF,e", "FOR,R1,e,1", "MOV,x,x,x", "SWITCH,R3", "CASE,1", "DATA,tbl,1,0x10,255,256",
      "DATA,empty", "TEXT,msg,hello", "TEXT,msg", "EXPRESS,e,(R1+5)*M1F", "loop:", "FUNC,main",
      "FUNC,abcdefghijklmno", "FSEEk,R1,R2",
  };
  for (const char* source : sources) {
    ScriptLine r = ParseOne(source);
    EXPECT_EQ(ParseOne(SourceLine(r)), r) << source << " -> " << SourceLine(r);
  }
  // Records as the line editor builds them.
  ScriptLine built;
  // The first two operands stay plain zeros. They must still be written, or R0 would move up from
  // the third place when read back.
  built.kind = kOpMov;
  built.op[2] = MakeOperand(kOpRegister, 0);
  EXPECT_EQ(ParseOne(SourceLine(built)), built);
  built.op[0] = MakeOperand(kOpMemory, 0x12345);
  // The parser sets this flag for each memory operand, so a record built by hand needs it to
  // compare equal.
  built.hex[0] = 1;
  EXPECT_EQ(ParseOne(SourceLine(built)), built);
  // A text operand is written from the name field, so the two have to be set together.
  built.op[1] = MakeOperand(kOpText, 0);
  built.name = "target";
  EXPECT_EQ(ParseOne(SourceLine(built)), built);
}

TEST(ScriptWriter, SaveAndLoadFile) {
  // The closing slash matters because the file's relative path is appended directly. Only this
  // folder is created here, so saving has to create Tarn_Res itself.
  std::string settings = std::string(TARN_TEST_OUT) + "/writer_save/";
  plat::DeleteTree(settings);
  plat::CreateFolder(settings);
  ScriptLineList lines;
  ParseScriptSource("FUNC,main\nDATA,t,1,2\nMOV,R1,t\nloop:\nJMP,loop\nRET\n", lines, nullptr);
  ScriptMessage m;
  ASSERT_TRUE(SaveScriptSource(settings, lines, &m)) << m.text;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadFile(settings + "Tarn_Res/tarnos.asm", bytes));
  // The exact bytes are pinned, including the spaces after the last DATA byte and after RET, and
  // bare newlines as line ends.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "FUNC  main\nDATA  t  0x01 0x02 \nMOV  R1,t\nloop:\nJMP  loop\nRET  \n");
  ScriptLineList back;
  ASSERT_TRUE(LoadScriptSource(settings + "Tarn_Res/tarnos.asm", back, nullptr));
  EXPECT_EQ(back, lines);

  // Saving an empty list must replace the earlier file with an empty one, not leave the old script
  // in place.
  ASSERT_TRUE(SaveScriptSource(settings, ScriptLineList{}, &m));
  ASSERT_TRUE(plat::ReadFile(settings + "Tarn_Res/tarnos.asm", bytes));
  EXPECT_TRUE(bytes.empty());

  std::string blocked = std::string(TARN_TEST_OUT) + "/writer_blocked/";
  plat::DeleteTree(blocked);
  // A folder takes the place of the target file, which makes writing fail without relying on
  // access rights.
  plat::CreateFolder(blocked + "Tarn_Res/tarnos.asm");
  EXPECT_FALSE(SaveScriptSource(blocked, lines, &m));
  EXPECT_EQ(m.code, kFaultWrite);
  // Only the start of the message is fixed; what follows the colon is left open.
  EXPECT_EQ(m.text.rfind("无法写入 tarnos.asm: ", 0), 0u);
}
