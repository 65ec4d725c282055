/*
 * Turns script source text into the list of script lines. LoadScriptSource reads the file and
 * hands its bytes to ParseScriptSource, which cuts them at '\n' and gives each piece to
 * ParseAsmLine. That one splits the piece into tokens, lets the first word decide the kind and
 * fills one ScriptLine, with ParseOperand reading the operands of commands. Names stay unresolved
 * here. A refused line is reported and left out, and parsing goes on with the next one.
 */
#include "shared/script/ScriptSource.h"

#include "platform/fs/Fs.h"
#include "shared/script/HexText.h"
#include "shared/script/ScriptTable.h"

namespace script {
namespace {

// Intermediate values beyond this cannot come back into the operand range.
constexpr int64_t kAccumulatorLimit = int64_t(1) << 32;
constexpr int64_t kNegativeMax = 32768;  // "-32768" is the lowest 16-bit constant

// Control characters count as separators, so the '\r' of a CRLF line end vanishes. Quotes separate
// just as blanks do and do not hold a text together.
bool IsSeparator(char c) {
  auto u = static_cast<unsigned char>(c);
  return c == ',' || c == '"' || u <= 0x20 || u >= 0x80;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Replaces the whole message, so the line number has to be set afterwards, as ParseScriptSource
// does.
void Report(ScriptMessage* m, int code, std::string text) {
  if (!m) return;
  *m = ScriptMessage{};
  m->code = code;
  m->textEn = text;
  m->text = std::move(text);
  m->caption = kSourceErrorCaption;
  m->boxKind = 0;
}

bool NameFits(std::string_view name, ScriptMessage* m) {
  if (name.size() <= kNameMax) return true;
  Report(m, kFaultNameTooLong, "名称超过15个字符 " + std::string(name));
  return false;
}

bool ValueFault(std::string_view token, ScriptMessage* m) {
  Report(m, kFaultValueRange, "数值超出范围 " + std::string(token));
  return false;
}

// Accumulates digits value * base + HexDigitValue; false once the value cannot come back.
bool Accumulate(std::string_view digits, int base, int64_t* value) {
  int64_t v = 0;
  for (char c : digits) {
    v = v * base + HexDigitValue(c);
    // Testing after each digit keeps long runs from overflowing 64 bits. The lower bound is needed
    // because HexDigitValue is negative for characters below '0'.
    if (v > kAccumulatorLimit || v < -kAccumulatorLimit) return false;
  }
  *value = v;
  return true;
}

// A constant: optional "-" sign, then "...h" hexadecimal, "0x..." hexadecimal (hex flag on) or
// decimal (hex flag off). A negative constant is stored as its 16-bit two's complement.
bool ParseConstant(std::string_view token, ScriptLine& r, int index, uint32_t* word,
                   ScriptMessage* m) {
  // The token must not be empty; ParseOperand has handled that case before it calls.
  bool negative = token[0] == '-';
  std::string_view body = negative ? token.substr(1) : token;
  int64_t v = 0;
  bool ok;
  // The suffix is tested before the "0x" prefix, and this branch leaves the hex flag as it was.
  if (!body.empty() && (body.back() == 'h' || body.back() == 'H')) {
    ok = Accumulate(body.substr(0, body.size() - 1), 16, &v);
  } else if (body.size() >= 2 && (body[1] == 'x' || body[1] == 'X')) {
    ok = Accumulate(body.substr(2), 16, &v);
    r.hex[index] = 1;
  } else {
    ok = Accumulate(body, 10, &v);
    r.hex[index] = 0;
  }
  if (!ok || v < 0) return ValueFault(token, m);
  if (negative) {
    // "-1" is stored as 0xFFFF and "-32768" as 0x8000. The mask turns "-0" into 0 instead of
    // 0x10000.
    if (v > kNegativeMax) return ValueFault(token, m);
    v = (0x10000 - v) & 0xFFFF;
  } else if (v > kOperandValueMax) {
    return ValueFault(token, m);
  }
  *word = MakeOperand(kOpConst, static_cast<uint32_t>(v));
  return true;
}

}  // namespace

uint32_t TagOperandType(std::string_view token, uint32_t value) {
  uint32_t type = kOpConst;
  if (!token.empty()) {
    switch (token[0]) {
      case 'R': type = kOpRegister; break;
      case 'S': type = kOpSystem; break;
      case 'M': type = kOpMemory; break;
      case 'D': type = kOpData; break;
      case 'T': type = kOpText; break;
      default: break;
    }
  }
  return MakeOperand(type, value);
}

// R, M or S followed only by hex digits is a numbered operand, anything else with such a letter a
// name: "M1F" gives 0x0300001F, "START" a name because of its 'T'. A name like "SAFE" is therefore
// read as system register 0xAFE. An empty token gives the word 0.
bool ParseOperand(std::string_view token, ScriptLine& r, int index, uint32_t* word,
                  ScriptMessage* m) {
  if (token.empty()) {
    *word = 0;
    return true;
  }
  char c0 = token[0];
  if (c0 == 'R' || c0 == 'M' || c0 == 'S') {
    std::string_view rest = token.substr(1);
    bool allHex = true;
    for (char c : rest) allHex = allHex && IsHexDigit(c);
    if (allHex) {
      int64_t v = 0;
      if (c0 == 'R') {
        size_t n = 0;
        while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
        rest = rest.substr(0, n);
        if (!Accumulate(rest, 10, &v)) return ValueFault(token, m);
      } else {
        r.hex[index] = 1;
        if (!Accumulate(rest, 16, &v)) return ValueFault(token, m);
      }
      if (v > kOperandValueMax) return ValueFault(token, m);
      *word = TagOperandType(token, static_cast<uint32_t>(v));
      return true;
    }
  } else if ((c0 >= '0' && c0 <= '9') || c0 == '-') {
    return ParseConstant(token, r, index, word, m);
  }
  if (!NameFits(token, m)) return false;
  // The name goes into the line's single name field, and the type-4 word with value 0 is a
  // placeholder that the assembler resolves through it.
  r.name = std::string(token);
  *word = MakeOperand(kOpText, 0);
  return true;
}

// Digits are decimal until an 'x' is met and hexadecimal after it, so "0x1F" gives 31. The result
// is not limited to a byte; ParseAsmLine keeps the low eight bits, so "300" is stored as 44.
int32_t ParseDataByte(std::string_view token) {
  uint32_t v = 0;
  bool hex = false;
  for (char c : token) {
    if (c == '\0') break;
    if (c == 'x' || c == 'X') {
      hex = true;
      continue;
    }
    uint32_t d = static_cast<uint32_t>(HexDigitValue(c));
    v = hex ? (v << 4) | d : v * 10u + d;
  }
  return static_cast<int32_t>(v);
}

// The line is appended only at the very end, so a refusal at any step leaves the list unchanged.
ParseResult ParseAsmLine(std::string_view line, ScriptLineList& lines, ScriptMessage* m) {
  // Tokens are views into this copy, so it must not change once the separators are replaced; what
  // the line keeps is copied out.
  TokenBuffer buf(line);
  for (char& c : buf)
    if (IsSeparator(c)) c = '\0';
  const size_t end = buf.size();
  auto byteAt = [&](size_t i) -> uint8_t { return i < end ? static_cast<uint8_t>(buf[i]) : 0; };

  std::string_view word = TokenAt(buf, 0);
  ScriptLine r;
  r.kind = FindCommand(word);
  if (r.kind == kKindUnknown) {
    Report(m, kFaultUnknownCommand, "语法错误指令为 " + std::string(word));
    return ParseResult::Refused;
  }
  size_t pos = 0;
  auto next = [&]() -> std::string_view {
    pos = NextToken(buf, pos);
    return pos == std::string::npos ? std::string_view() : TokenAt(buf, pos);
  };

  if (IsCommandKind(r.kind)) {
    // Missing operands keep their default word, and tokens after the third are not read.
    for (int i = 0; i < 3; ++i) {
      std::string_view tok = next();
      if (tok.empty()) break;
      if (!ParseOperand(tok, r, i, &r.op[i], m)) return ParseResult::Refused;
    }
  } else if (r.kind == kKindText || r.kind == kKindExpress) {
    r.op[0] = r.op[1] = MakeOperand(kOpText, 0);
    std::string_view name = next();
    if (!NameFits(name, m)) return ParseResult::Refused;
    r.name = std::string(name);
    if (!name.empty()) {
      std::string_view content = next();
      if (!content.empty()) {
        // The token, its NUL and the two bytes behind that NUL.
        size_t at = pos + content.size();
        // With "ab,cd" as content the token is "ab" and the comma is already NUL, so the bytes
        // stored are 'a', 'b', 0, 'c', 'd'. Past the end of the line byteAt supplies zeros.
        r.content.assign(content.begin(), content.end());
        r.content.push_back(0);
        r.content.push_back(byteAt(at + 1));
        r.content.push_back(byteAt(at + 2));
      }
    }
  } else if (r.kind == kKindLabel) {
    r.op[0] = MakeOperand(kOpText, 0);
    // The name is the first word without its last character; the rest of the line is not read.
    std::string_view name = word.substr(0, word.size() - 1);
    if (!NameFits(name, m)) return ParseResult::Refused;
    r.name = std::string(name);
  } else if (r.kind == kKindFunc) {
    r.op[0] = MakeOperand(kOpText, 0);
    std::string_view name = next();
    if (!NameFits(name, m)) return ParseResult::Refused;
    r.name = std::string(name);
  } else if (r.kind == kKindData) {
    r.op[0] = r.op[1] = MakeOperand(kOpText, 0);
    std::string_view name = next();
    if (!NameFits(name, m)) return ParseResult::Refused;
    r.name = std::string(name);
    if (!name.empty())
      for (std::string_view tok = next(); !tok.empty(); tok = next())
        r.content.push_back(static_cast<uint8_t>(ParseDataByte(tok) & 0xFF));
  } else {
    return ParseResult::Ignored;  // empty first token: the line starts with a separator
  }
  lines.push_back(std::move(r));
  return ParseResult::Appended;
}

void ParseScriptSource(std::string_view text, ScriptLineList& lines,
                       std::vector<ScriptMessage>* messages) {
  lines.clear();
  size_t start = 0;
  int lineNumber = 1;
  // `<=` lets an empty text, or the empty piece after a final '\n', go through once; the loop ends
  // at the break when no '\n' is left.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    size_t stop = nl == std::string_view::npos ? text.size() : nl;
    ScriptMessage m;
    // Numbers start at 1 and count every source line, refused and ignored ones too, so they match
    // the text and not the list positions.
    if (ParseAsmLine(text.substr(start, stop - start), lines, &m) == ParseResult::Refused) {
      m.line = lineNumber;
      if (messages) messages->push_back(std::move(m));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
    ++lineNumber;
  }
}

// True means the file was read, even if lines were refused. On a failed read the list is left
// empty.
bool LoadScriptSource(const std::string& path, ScriptLineList& lines,
                      std::vector<ScriptMessage>* messages) {
  lines.clear();
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) return false;
  ParseScriptSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    lines, messages);
  return true;
}

}  // namespace script
