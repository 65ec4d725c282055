/*
 * Turns script records back into text: listing lines for display and source lines for
 * "tarnos.asm". Both split each operand word into type and value, take command words from
 * ScriptTable, and use the record's single name for text operands. SaveScriptSource joins the
 * source lines and writes them in one call. The listing may leave out zero operands, while the
 * source form must keep them wherever a later operand depends on its position.
 */
#include "shared/script/ScriptWriter.h"

#include "platform/fs/Fs.h"
#include "shared/script/Assembler.h"
#include "shared/script/ScriptTable.h"

#include <cstdio>

namespace script {
namespace {

std::string Dec(uint32_t v) { return std::to_string(v); }

// `width` is a minimum, filled with zeros: 0x1A at width 4 gives "001A", while 0x12345 keeps its
// five digits.
std::string Hex(uint32_t v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", width, v);
  return buf;
}

// The content up to its first NUL.
std::string ContentText(const ScriptLine& r) {
  std::string s;
  for (uint8_t b : r.content) {
    if (b == 0) break;
    s += static_cast<char>(b);
  }
  return s;
}

// A register-like operand or an immediate as the listing and the writer show it.
std::string Shown(uint32_t word, bool hex) {
  uint32_t t = OperandTypeOf(word), v = OperandValueOf(word);
  // The digits are already converted here, so the false only says that no "0x" is wanted. Memory
  // value 16 shows as "M0010" with the hex flag and as "M16" without.
  if (t >= kOpRegister && t <= kOpMemory)
    return FormatOperandText(t, hex ? Hex(v, t == kOpSystem ? 2 : 4) : Dec(v), false);
  return hex ? "0x" + Hex(v, 4) : Dec(v);
}

// A record has one name, so the first text operand shows the name and a later one shows the
// content. A zero constant is dropped in the first and third place; in the second it shows as ",0"
// after a typed first operand, except for JMP and CALL.
std::string CommandListing(const ScriptLine& r, int column) {
  std::string s = ColumnText(r.kind, column) + "  ";
  uint32_t t1 = OperandTypeOf(r.op[0]), t2 = OperandTypeOf(r.op[1]), t3 = OperandTypeOf(r.op[2]);
  auto isReg = [](uint32_t t) { return t >= kOpRegister && t <= kOpMemory; };
  if (isReg(t1) || (t1 == kOpConst && OperandValueOf(r.op[0]) != 0)) s += Shown(r.op[0], r.hex[0]);
  else if (t1 == kOpText) s += r.name;

  if (isReg(t2)) s += "," + Shown(r.op[1], r.hex[1]);
  else if (t2 == kOpText) s += "," + (t1 != kOpText ? r.name : ContentText(r));
  else if (t2 == kOpConst && t1 >= 1) {
    if (OperandValueOf(r.op[1]) != 0) s += "," + Shown(r.op[1], r.hex[1]);
    else if (!IsJumpOrCall(r.kind)) s += ",0";
  }

  if (isReg(t3)) s += "," + Shown(r.op[2], r.hex[2]);
  else if (t3 == kOpText) s += "," + (t1 != kOpText && t2 != kOpText ? r.name : ContentText(r));
  else if (t3 == kOpConst && OperandValueOf(r.op[2]) != 0) s += "," + Shown(r.op[2], r.hex[2]);
  return s;
}

// The hex flag matters for constants alone; the other number bases are fixed by type. Value 10
// becomes "R10", "S0A" or "M000A".
std::string SourceOperand(const ScriptLine& r, int k) {
  uint32_t w = r.op[k], t = OperandTypeOf(w), v = OperandValueOf(w);
  switch (t) {
    case kOpRegister: return "R" + Dec(v);
    case kOpSystem: return "S" + Hex(v, 2);
    case kOpMemory: return "M" + Hex(v, 4);
    case kOpText: return r.name;
    case kOpConst: return r.hex[k] ? "0x" + Hex(v, 4) : Dec(v);
    default: return "";
  }
}

}  // namespace

std::string FormatOperandText(uint32_t type, std::string_view number, bool hex) {
  std::string n = number.empty() ? std::string("0") : std::string(number);
  switch (type) {
    case kOpConst: return hex ? "0x" + n : n;
    case kOpRegister: return "R" + n;
    case kOpSystem: return "S" + n;
    case kOpMemory: return "M" + n;
    case kOpText:
    case kOpData: return n;
    default: return "";
  }
}

std::string ListingLine(const ScriptLine& r, int column) {
  if (IsCommandKind(r.kind)) return CommandListing(r, column);
  std::string s = KindName(r.kind, column) + "  " + r.name;
  if (r.kind == kKindData) {
    s += "  ";
    // Each byte is followed by a comma, the last one too: bytes 1 and 255 give "0x01,0xFF,".
    for (uint8_t b : r.content) s += "0x" + Hex(b, 2) + ",";
  } else if (r.kind == kKindText || r.kind == kKindExpress) {
    s += "  " + ContentText(r);
  } else if (r.kind == kKindLabel) {
    s += ":";
  }
  return s;
}

// Shorter than ListingLine: numbers are decimal whatever the hex flags say, two spaces stand
// between operands, and the third operand is not shown. MOV with register 1 and constant 5 gives
// "MOV  R1  5".
std::string RelabelLine(const ScriptLine& r, int column) {
  if (IsCommandKind(r.kind)) {
    std::string s = ColumnText(r.kind, column) + "  ";
    uint32_t t1 = OperandTypeOf(r.op[0]);
    if (t1 >= kOpRegister && t1 <= kOpMemory)
      s += FormatOperandText(t1, Dec(r.op[0] & 0xFFFF), false) + "  ";
    if (t1 <= kOpMemory)
      s += FormatOperandText(OperandTypeOf(r.op[1]), Dec(r.op[1] & 0xFFFF), false);
    return s;
  }
  std::string s = KindName(r.kind, column) + "  " + r.name;
  if (IsBlockKind(r.kind)) s += "  " + ContentText(r);
  return s;
}

std::string SourceLine(const ScriptLine& r) {
  switch (r.kind) {
    case kKindData: {
      std::string s = "DATA  " + r.name + "  ";
      for (uint8_t b : r.content) s += "0x" + Hex(b, 2) + " ";
      return s;
    }
    case kKindText: return "TEXT  " + r.name + "  " + ContentText(r);
    case kKindExpress: return "EXPRESS  " + r.name + "  " + ContentText(r);
    case kKindFunc: return "FUNC  " + r.name;
    case kKindLabel: return r.name + ":";
    default: break;
  }
  std::string s = MnemonicText(r.kind, 0) + "  ";
  // Operands are placed by their order, so every operand before the last one written is
  // written too; the zero second operand of a command with a typed first one is kept as ",0".
  auto present = [&](int k) {
    // Register 0 still counts as present, because its type sits in the word's high byte. The hex
    // flag keeps a constant zero that was given in hexadecimal.
    if (r.op[k] != 0 || r.hex[k]) return true;
    return k == 1 && OperandTypeOf(r.op[0]) >= 1 && !IsJumpOrCall(r.kind);
  };
  // Finds the last operand to write before writing any. Register 1, zero, constant 5 gives last =
  // 2 and "R1,0,5"; with no operand present it stays -1 and the mnemonic stands alone.
  int last = -1;
  for (int k = 0; k < 3; ++k)
    if (present(k)) last = k;
  for (int k = 0; k <= last; ++k) {
    if (k) s += ",";
    s += SourceOperand(r, k);
  }
  return s;
}

std::string SourceText(const ScriptLineList& lines) {
  std::string s;
  for (const ScriptLine& r : lines) s += SourceLine(r) + "\n";
  return s;
}

bool SaveScriptSource(const std::string& settingsPath, const ScriptLineList& lines,
                      ScriptMessage* m) {
  std::string path = ScriptFilePath(settingsPath, kSourceFileName);
  std::string text = SourceText(lines);
  std::string reason;
  bool ok = plat::CreateFolder(plat::FolderOf(path));
  // The folder must exist before the write. CreateFolder passes back no reason here, so the
  // folder's name stands in for one in the message.
  if (!ok) reason = "Tarn_Res";
  else ok = plat::WriteFile(path, text.data(), text.size(), &reason);
  if (!ok && m) {
    *m = ScriptMessage{};
    m->code = kFaultWrite;
    m->text = "无法写入 tarnos.asm: " + reason;
    m->textEn = "Cannot write tarnos.asm: " + reason;
    m->caption = kSourceFileName;
  }
  return ok;
}

}  // namespace script
