/*
 * Runs the script's file commands on one global handle, which FOPEN fills and FCLOSE empties;
 * seeking, reading and writing do nothing while it is null. Names pass from the operand's block
 * through conversion and a part-by-part check before they are joined to a folder. Transfers go
 * through a temporary buffer, cut to the room left in the register or variable area. Every command
 * continues with the next node even on failure, and only FOPEN hands the script a result.
 */
#include "emulator/script/ScriptFiles.h"
#include "platform/console/Console.h"

#include "emulator/state/EmuPaths.h"
#include "emulator/script/ScriptOperands.h"
#include "emulator/state/VarMemory.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Operand types as ScriptOperandType reports them: register, variable memory, text block and data
// block.
enum : int { kR = 1, kM = 3, kText = 4, kData = 5 };

// Non-null exactly while a script file is open; it outlives the single command.
FILE* g_file = nullptr;
std::string g_copySource;  // "" = the default

// The closing slash is needed because FCOPY appends the relative name directly.
constexpr char kCopyTarget[] = "tmpEmu/Tarn_Set/Tarn_user/";

// The text of op1: a text or data block's bytes up to the first NUL.
bool NameOf(uint32_t word, std::string* name) {
  const int type = ScriptOperandType(word);
  if (type != kText && type != kData) return false;
  const ScriptDataBlock* b = ScriptBlockAt(ScriptOperandIndex(word));
  if (!b) return false;
  name->assign(b->bytes.begin(), b->bytes.begin() + static_cast<long>(ScriptBlockTextLength(*b)));
  return true;
}

// A relative name whose every part is a plain name.
bool RelativeParts(const std::string& name, std::string* slashed) {
  // Backslashes are turned first, so the leading-slash test and the split below see every
  // separator.
  std::string p = plat::ToSlashes(name);
  if (p.empty() || p[0] == '/') return false;
  size_t start = 0;
  // The <= lets a name ending in a slash hand its empty last part to the check as well.
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    if (!plat::IsPlainName(p.substr(start, end - start))) return false;
    start = end + 1;
  }
  *slashed = p;
  return true;
}

// Pure ASCII passes unchanged; one byte from 0x80 up converts the whole name. The loop variable
// must be unsigned, since such bytes would be negative in a signed char and never match.
std::string ToUtf8Name(const std::string& name) {
  for (unsigned char c : name)
    if (c >= 0x80) return plat::GbkToUtf8(name);
  return name;
}

std::string CopySourceFolder() {
  return g_copySource.empty() ? EmuPath("d/") : plat::EnsureSlash(g_copySource);
}

// An empty return covers both an operand without a name and a refused name; only the latter is
// reported on the console.
std::string PathFromOperand(uint32_t word) {
  std::string name;
  if (!NameOf(word, &name)) return {};
  std::string path = ScriptFilePath(name);
  if (path.empty()) ConsolePrintf("script file name refused: %s\n", name.c_str());
  return path;
}

// The 32-bit result of FOPEN into R[c..c+3] or M[c], M[c+1].
void StoreResult(uint32_t word, uint32_t value) {
  // A target of another type or beyond its area is ignored, and the script then sees no result.
  const int type = ScriptOperandType(word);
  const uint32_t c = word & 0xFFFFFF;
  if (type == kR && c < static_cast<uint32_t>(kScriptRegisterCount)) {
    ScriptRegSet32(static_cast<int>(c), static_cast<int32_t>(value));
  } else if (type == kM && c < kVarWords) {
    WriteVarInt32(static_cast<uint16_t>(c), static_cast<int32_t>(value));
  }
}

// FREAD and FWRITE: the length from op2, the destination or source run from op1.
uint32_t TransferLength(uint32_t word) {
  const int index = ScriptOperandIndex(word);
  switch (ScriptOperandType(word)) {
    case kR: return ScriptRegGet16(index);
    case kM: return ReadVarUInt16(static_cast<uint16_t>(index));
    default: return word & 0xFFFF;
  }
}

// Room of the run that op1 names, in bytes.
size_t RunRoom(uint32_t word) {
  // Registers hold one byte each, variables two, hence the doubled index.
  const int index = ScriptOperandIndex(word);
  switch (ScriptOperandType(word)) {
    case kR: return index < kScriptRegisterCount ? static_cast<size_t>(kScriptRegisterCount - index) : 0;
    case kM: return kVarBytes - 2 * static_cast<size_t>(index);
    // Zero room makes FREAD and FWRITE return early, so their else branches only ever meet
    // variable memory.
    default: return 0;
  }
}

}  // namespace

std::string ScriptFilePath(const std::string& name) {
  // The limit applies to the name's bytes before conversion; 31 two-byte GBK characters pass at 62
  // bytes even if their UTF-8 form is longer.
  if (name.size() > kScriptFileNameMax) return {};
  std::string utf8 = ToUtf8Name(name);
  std::string relative;
  if (!RelativeParts(utf8, &relative)) return {};
  return EmuPath(relative);
}

void ScriptSetCopySource(const std::string& folder) { g_copySource = folder; }
std::string ScriptCopySource() { return CopySourceFolder(); }

void ScriptCloseFile() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

ScriptNode* ScriptFOpen(ScriptNode* n) {
  // A second FOPEN leaves the open file and its position alone and stores 0.
  if (g_file) {
    StoreResult(n->op[2], 0);
    return n->next;
  }
  // Mode 0 reads; any other value writes, and "wb" empties an existing file.
  const bool reading = ScriptOperandValue(n->op[1], 2) == 0;
  const std::string path = PathFromOperand(n->op[0]);
  if (!path.empty() && (!reading || plat::FileExists(path)))
    g_file = plat::OpenFile(path, reading ? "rb" : "wb");
  // All ones means failure. Success gives 0 for writing and the file size for reading.
  uint32_t result = 0xFFFFFFFFu;
  if (g_file) {
    result = 0;
    if (reading) {
      long size = -1;
      if (std::fseek(g_file, 0, SEEK_END) == 0) size = std::ftell(g_file);
      // Measuring left the position at the end; the first FREAD must start at the beginning.
      std::fseek(g_file, 0, SEEK_SET);
      // A size that would reach the failure value is stored as 0xFFFFFFFE, and one that cannot be
      // measured as 0.
      result = size < 0 ? 0 : size >= 0xFFFFFFFFL ? 0xFFFFFFFEu : static_cast<uint32_t>(size);
    }
  }
  StoreResult(n->op[2], result);
  return n->next;
}

ScriptNode* ScriptFSeek(ScriptNode* n) {
  if (!g_file) return n->next;
  const int index = ScriptOperandIndex(n->op[0]);
  // The offset is signed, so a script can seek backwards; an operand that is neither register nor
  // variable counts as 0.
  int32_t offset = 0;
  if (ScriptOperandType(n->op[0]) == kR) offset = ScriptRegGet32(index);
  else if (ScriptOperandType(n->op[0]) == kM) offset = ReadVarInt32(static_cast<uint16_t>(index));
  const int origin = ScriptOperandValue(n->op[1], 2);
  static const int kOrigins[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // An origin outside 0-2 leaves the position unchanged and also guards the table index.
  if (origin >= 0 && origin <= 2) std::fseek(g_file, offset, kOrigins[origin]);
  return n->next;
}

ScriptNode* ScriptFRead(ScriptNode* n) {
  if (!g_file) return n->next;
  const size_t room = RunRoom(n->op[0]);
  const size_t want = std::min<size_t>(TransferLength(n->op[1]), room);
  if (want == 0) return n->next;
  std::vector<uint8_t> buf(want);
  // Near the end of the file got can be below want: with 4 bytes left and 10 requested, 4 are
  // stored and the rest of the run keeps its old contents.
  const size_t got = std::fread(buf.data(), 1, want, g_file);
  const int index = ScriptOperandIndex(n->op[0]);
  if (ScriptOperandType(n->op[0]) == kR) {
    for (size_t i = 0; i < got; ++i) ScriptRegSet(index + static_cast<int>(i), buf[i]);
  } else {
    WriteVarBytes(static_cast<uint16_t>(index), buf.data(), got);
  }
  return n->next;
}

ScriptNode* ScriptFWrite(ScriptNode* n) {
  if (!g_file) return n->next;
  const size_t room = RunRoom(n->op[0]);
  const size_t count = std::min<size_t>(TransferLength(n->op[1]), room);
  if (count == 0) return n->next;
  std::vector<uint8_t> buf(count);
  const int index = ScriptOperandIndex(n->op[0]);
  if (ScriptOperandType(n->op[0]) == kR) {
    for (size_t i = 0; i < count; ++i) buf[i] = ScriptRegGet(index + static_cast<int>(i));
  } else {
    ReadVarBytes(buf.data(), static_cast<uint16_t>(index), count);
  }
  // The data may stay in the stream's buffer until FCLOSE.
  std::fwrite(buf.data(), 1, count, g_file);
  return n->next;
}

ScriptNode* ScriptFClose(ScriptNode* n) {
  ScriptCloseFile();
  return n->next;
}

ScriptNode* ScriptFDel(ScriptNode* n) {
  const std::string path = PathFromOperand(n->op[0]);
  if (!path.empty()) plat::DeleteFile(path);
  return n->next;
}

ScriptNode* ScriptFCopy(ScriptNode* n) {
  std::string name;
  if (!NameOf(n->op[0], &name)) return n->next;
  std::string relative;
  // Same checks as ScriptFilePath, made here because the relative name is needed twice, under the
  // source folder and under the target.
  if (name.size() > kScriptFileNameMax || !RelativeParts(ToUtf8Name(name), &relative)) {
    ConsolePrintf("script file name refused: %s\n", name.c_str());
    return n->next;
  }
  std::vector<uint8_t> data;
  // A source that cannot be read ends the command silently; only a failed write is reported.
  if (!plat::ReadFile(CopySourceFolder() + relative, data)) return n->next;
  std::string error;
  if (!plat::WriteFile(EmuPath(kCopyTarget + relative), data, &error))
    ConsolePrintf("script file copy failed: %s\n", error.c_str());
  return n->next;
}
