/*
 * Answers lookups between command words, line kinds, display texts and enabled operand fields from
 * two constant tables. Commands are found by position, declarations by searching for their kind.
 * The first lookup that needs a std::string builds one shared Tables object with the GBK
 * conversions; the references handed out point into it or to a shared empty string, so callers
 * never free them. Rows, columns and kinds out of range give an empty text, not an error.
 */
#include "shared/script/ScriptTable.h"

#include "platform/text/Text.h"

#include <array>

namespace script {
namespace {

struct Row {
  const char* mnemonic;
  const char* gloss;  // UTF-8
  signed char fields[3];  // -1: keep
};

// The index is the opcode: MOV stands at 1 and BREAK at 52, so a row inserted in between renumbers
// the commands after it. With too few rows the last mnemonics would be null, which the Tables
// constructor cannot copy into a string.
constexpr Row kRows[kCommandCount] = {
    {"NOP", "空", {0, 0, 0}},          {"MOV", "赋值", {1, 1, 1}},
    {"ADD", "加", {1, 1, 0}},          {"SUB", "减", {1, 1, 0}},
    {"MUL", "乘", {1, 1, 0}},          {"DIV", "除", {1, 1, 0}},
    {"MOD", "求魔", {1, 1, 0}},        {"AND", "与", {1, 1, 0}},
    {"OR", "或", {1, 1, 0}},           {"NOT", "非", {1, 0, 0}},
    {"XOR", "异或", {1, 1, 0}},        {"INC", "自增量", {1, 0, 0}},
    {"DEC", "自减量", {1, 0, 0}},      {"SHL", "左移", {1, 1, 0}},
    {"SHR", "右移", {1, 1, 0}},        {"SETB", "置位", {1, 1, 0}},
    {"CLRB", "清位", {1, 1, 0}},       {"INVB", "取反", {1, 1, 0}},
    {"JMPEQ", "相等跳转", {1, 1, 1}},  {"JMPNE", "不相等跳转", {1, 1, 1}},
    {"JMPBE", "大于等于跳转", {1, 1, 1}}, {"JMPLE", "小于等于跳转", {1, 1, 1}},
    {"JMP", "无条件跳转", {1, 0, 0}},  {"CALL", "函数调用", {1, 0, 0}},
    {"RET", "函数返回", {0, 0, 0}},    {"COMTX", "发送数据", {1, 1, 0}},
    {"COMRX", "接收数据", {1, 1, 0}},  {"END", "函数介绍", {0, 0, 0}},
    {"SQRT", "根号", {1, 1, 1}},       {"CRCA", "校验A", {1, 1, 1}},
    {"CRCC", "校验C", {1, 1, 1}},      {"FOPEN", "打开文件", {1, 1, 1}},
    {"FSEEk", "偏移位置", {1, 1, 0}},  {"FREAD", "读文件", {1, 1, 1}},
    {"FWRITE", "写文件", {1, 1, 1}},   {"FCLOSE", "关闭", {0, 0, 0}},
    {"FDEL", "删除文件", {1, 1, 0}},   {"FCOPY", "复制文件", {1, 1, 0}},
    {"UPDATE", "更新", {-1, -1, -1}},  {"IF", "如果", {1, 1, 1}},
    {"ELSE", "否则", {0, 0, 0}},       {"ELSEIF", "否则如果", {1, 1, 1}},
    {"ENDIF", "结束如果", {0, 0, 0}},  {"FOR", "循环语句", {1, 1, 1}},
    {"ENDFOR", "结束循环", {0, 0, 0}}, {"WHILE", "循环", {-1, -1, -1}},
    {"ENDDO", "结束循环", {0, 0, 0}},  {"SWITCH", "选择", {1, 0, 0}},
    {"CASE", "判断", {1, 0, 0}},       {"ENDSW", "结束选择", {0, 0, 0}},
    {"CALCULATE", "计算", {1, 1, 0}},  {"ADDR", "地址修改", {1, 1, 0}},
    {"BREAK", "终止", {0, 0, 0}},
};

struct Decl {
  int kind;
  const char* english;
  const char* chinese;  // UTF-8
  const char* listLabel;
};

// Rows are found by kind, so their order is free, but the count of five is repeated in
// Tables::decls and in the loops over this table and must change with it.
constexpr Decl kDecls[] = {
    {kKindExpress, "EXPRESS", "表达式", "表达式express"},
    {kKindData, "DATA", "数据", "DATA数据"},
    {kKindText, "TEXT", "文本字符串", "文本TEXT"},
    {kKindLabel, "", "标签", "标签Label"},
    {kKindFunc, "FUNC", "函数申明", "功能函数FUNC"},
};

struct Tables {
  std::array<std::array<std::string, 2>, kMnemonicRows> rows;
  std::array<std::array<std::string, 2>, 5> decls;
  Tables() {
    // Fills rows 0-52; the rest stay default-constructed empty strings, which MnemonicText returns
    // and FindCommand compares against.
    for (int i = 0; i < kCommandCount; ++i) {
      rows[i][0] = kRows[i].mnemonic;
      rows[i][1] = plat::Utf8ToGbk(kRows[i].gloss);
    }
    for (int i = 0; i < 5; ++i) {
      decls[i][0] = kDecls[i].english;
      decls[i][1] = plat::Utf8ToGbk(kDecls[i].chinese);
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

const std::string kEmpty;

int DeclIndex(int kind) {
  for (int i = 0; i < 5; ++i)
    if (kDecls[i].kind == kind) return i;
  return -1;
}

}  // namespace

const std::string& MnemonicText(int row, int column) {
  if (row < 0 || row >= kMnemonicRows || column < 0 || column > 1) return kEmpty;
  return GetTables().rows[row][column];
}

// Bounded by kCommandCount, not by kMnemonicRows as in MnemonicText: kRows has 53 entries, so row
// 60 would read past its end.
const char* GlossUtf8(int row) { return row >= 0 && row < kCommandCount ? kRows[row].gloss : ""; }

int FindCommand(std::string_view word) {
  const Tables& t = GetTables();
  for (int i = 0; i < kMnemonicRows; ++i)
    if (word == t.rows[i][0]) return i;
  if (word == "DATA") return kKindData;
  if (word == "TEXT") return kKindText;
  // The colon is part of the word compared above, so "JMP:" matches no mnemonic and becomes a
  // label, not opcode 22.
  if (!word.empty() && word.back() == ':') return kKindLabel;
  if (word == "FUNC") return kKindFunc;
  if (word == "EXPRESS") return kKindExpress;
  return kKindUnknown;
}

const std::string& KindName(int kind, int column) {
  int i = DeclIndex(kind);
  if (i < 0 || column < 0 || column > 1) return kEmpty;
  return GetTables().decls[i][column];
}

const char* KindListLabel(int kind) {
  int i = DeclIndex(kind);
  return i < 0 ? "" : kDecls[i].listLabel;
}

const std::string& ColumnText(int kind, int column) {
  return IsCommandKind(kind) ? MnemonicText(kind, column) : KindName(kind, column);
}

bool OperandFields(int kind, int fields[3]) {
  const signed char* f = nullptr;
  static constexpr signed char kDeclFields[3] = {1, 1, 0};
  static constexpr signed char kNameOnly[3] = {1, 0, 0};
  if (IsCommandKind(kind)) f = kRows[kind].fields;
  else if (IsBlockKind(kind)) f = kDeclFields;
  else if (kind == kKindLabel || kind == kKindFunc) f = kNameOnly;
  // One test is enough because the keep rows hold -1 in all three places. On false, `fields` has
  // not been written.
  if (!f || f[0] < 0) return false;
  for (int i = 0; i < 3; ++i) fields[i] = f[i];
  return true;
}

}  // namespace script
