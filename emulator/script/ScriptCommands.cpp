/*
 * Carries out script commands, one handler per command: each takes a node, reads its raw operand
 * words, does its work and returns the next node to run. A command whose operands do not fit is
 * passed over in the same way, so the script goes on. Results land in the script registers, the
 * system registers or the variable memory. Only a MOV to system registers or variables and the
 * update command post events, which the runtime loop takes up once the script has returned to it.
 * The installed register writer is the one state kept here between commands.
 */
#include "emulator/script/ScriptCommands.h"
#include "platform/console/Console.h"

#include "emulator/state/EventQueue.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/script/ScriptExpr.h"
#include "emulator/script/ScriptOperands.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "shared/link/Crc16.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Type tags as ScriptOperandType returns them. Tag 0 has no name here and marks a plain constant
// in MOV. MovToVariables tests the range 0 to kM, so the order of the first values matters.
enum : int { kR = 1, kS = 2, kM = 3, kText = 4, kData = 5, kExpr = 7 };

int TypeOf(uint32_t w) { return ScriptOperandType(w); }
int IndexOf(uint32_t w) { return ScriptOperandIndex(w); }
int Value(uint32_t w) { return ScriptOperandValue(w, 2); }
int Byte(uint32_t w) { return ScriptOperandValue(w, 1); }

// The memory functions take a 16-bit index, and a larger one would wrap in the cast and hit
// another variable. Hence the range check first: a read outside gives 0, a write outside is
// dropped.
bool InVar(int index) { return index >= 0 && index < static_cast<int>(kVarWords); }
uint16_t VarGet(int index) { return InVar(index) ? ReadVarUInt16(static_cast<uint16_t>(index)) : 0; }
void VarSet(int index, int value) {
  if (InVar(index)) WriteVarInt16(static_cast<uint16_t>(index), value);
}

void DefaultRegisterWriter(int reg, int value, const uint8_t*, int) { RegSet(reg, value); }
// Never null, since ScriptSetRegisterWriter puts the default back for a null writer; MovToSystem
// calls it without a test.
ScriptRegisterWriter g_registerWriter = DefaultRegisterWriter;

// ---- the arithmetic and logic family ----

enum class Arith { Add, Sub, Mul, Div, Mod, And, Or, Xor };

// l ∘ r; false when a zero divisor leaves the destination as it is.
bool Compute(Arith op, int64_t l, int64_t r, int64_t* out) {
  // All operands come in widened to 64 bits, so even the product of two 32-bit values cannot
  // overflow; narrowing is left to the caller.
  switch (op) {
    case Arith::Add: *out = l + r; return true;
    case Arith::Sub: *out = l - r; return true;
    case Arith::Mul: *out = l * r; return true;
    case Arith::Div: if (r == 0) return false; *out = l / r; return true;
    case Arith::Mod: if (r == 0) return false; *out = l % r; return true;
    case Arith::And: *out = l & r; return true;
    case Arith::Or: *out = l | r; return true;
    case Arith::Xor: *out = l ^ r; return true;
  }
  return false;
}

// The operand types choose the width and also the order of the operands, which matters for Sub,
// Div and Mod. Other destination types than the two handled change nothing.
ScriptNode* Arithmetic(ScriptNode* n, Arith op) {
  const uint32_t w1 = n->op[0], w2 = n->op[1];
  const int a = IndexOf(w1), b = IndexOf(w2);
  const int t2 = TypeOf(w2);
  int64_t r;
  if (TypeOf(w1) == kR) {
    if (t2 == kR) {                                            // A: bytes
      if (Compute(op, ScriptRegGet(a), ScriptRegGet(b), &r)) ScriptRegSet(a, static_cast<int>(r));
    } else if (t2 == kM) {                                     // B: 16-bit with a variable
      if (Compute(op, ScriptRegGet16(a), VarGet(b), &r)) ScriptRegSet16(a, static_cast<int>(r));
    } else {
      // Add keeps 24 bits of the constant, the other operations 16. The size of the constant then
      // picks the width: 200 works on one byte register, 300 on a 16-bit register pair.
      const int64_t k = w2 & (op == Arith::Add ? 0xFFFFFFu : 0xFFFFu);
      if (k <= 255) {                                          // C: byte with a small constant
        if (Compute(op, ScriptRegGet(a), k, &r)) ScriptRegSet(a, static_cast<int>(r));
      } else {                                                 // D: the constant on the left
        // With Sub, a constant of 1000 and a register pair holding 300 this stores 700, not -700.
        if (Compute(op, k, ScriptRegGet16(a), &r)) ScriptRegSet16(a, static_cast<int>(r));
      }
    }
  } else if (TypeOf(w1) == kM) {                               // E: the source on the left
    // The destination is the right operand: with Sub, source 10 and variable 3 the variable
    // becomes 7.
    const int64_t src = Value(w2), dst = Value(w1);
    // The divisor is the old destination. If it is 0, Div stores the source itself, while Mod
    // leaves the variable at 0.
    if (Compute(op, src, dst, &r)) VarSet(a, static_cast<int>(r));
    else if (op == Arith::Div) VarSet(a, static_cast<int>(src));
  }
  return n->next;
}

// ---- bit commands ----

enum class BitOp { Set, Clear, Invert };

ScriptNode* BitCommand(ScriptNode* n, BitOp op) {
  const int bit = Byte(n->op[1]);
  const int a = IndexOf(n->op[0]);
  const int type = TypeOf(n->op[0]);
  // Other types get -1, which refuses every bit number, so the VarGet and VarSet below are reached
  // for variables only.
  const int limit = type == kR ? 8 : type == kM ? 16 : -1;
  if (bit < 0 || bit > limit) return n->next;
  const uint32_t mask = 1u << (bit % 32);
  uint32_t v = type == kR ? ScriptRegGet(a) : VarGet(a);
  // For example bit 3 on 0x05: set gives 0x0D, clear leaves 0x05, invert gives 0x0D.
  v = op == BitOp::Set ? v | mask : op == BitOp::Clear ? v & ~mask : v ^ mask;
  if (type == kR) ScriptRegSet(a, static_cast<int>(v));
  else VarSet(a, static_cast<int>(v));
  return n->next;
}

ScriptNode* Shift(ScriptNode* n, bool left) {
  // A left shift reads its count operand with width 2, a right shift with width 1.
  const int count = left ? Value(n->op[1]) : Byte(n->op[1]);
  const int a = IndexOf(n->op[0]);
  const int type = TypeOf(n->op[0]);
  const int limit = type == kR ? 8 : type == kM ? 16 : -1;
  // Besides refusing other types, this keeps the count far below 32, from where shifting a 32-bit
  // value is undefined.
  if (count < 0 || count > limit) return n->next;
  uint32_t v = type == kR ? ScriptRegGet(a) : VarGet(a);
  // The value is unsigned, so a right shift fills with zeros: 0x81 >> 1 gives 0x40.
  v = left ? v << count : v >> count;
  if (type == kR) ScriptRegSet(a, static_cast<int>(v));
  else VarSet(a, static_cast<int>(v));
  return n->next;
}

// ---- helpers of MOV, CALCULATE and the check sums ----

void CopyToRegisters(int a, const uint8_t* bytes, size_t count) {
  // Whatever would pass the last register is cut off; the index is added in 64 bits so that a long
  // block cannot overflow it.
  for (size_t i = 0; i < count && a + static_cast<int64_t>(i) < kScriptRegisterCount; ++i)
    ScriptRegSet(a + static_cast<int>(i), bytes[i]);
}

// A block's text with one terminating zero.
std::vector<uint8_t> TextWithZero(const ScriptDataBlock& b) {
  std::vector<uint8_t> t(b.bytes.begin(), b.bytes.begin() + static_cast<long>(ScriptBlockTextLength(b)));
  t.push_back(0);
  return t;
}

void MovToRegisters(const ScriptNode* n) {
  const int a = IndexOf(n->op[0]), b = IndexOf(n->op[1]);
  // The count is itself an operand and is read through its type; zero or less means one item. Text
  // and data blocks ignore it and are copied whole.
  int count = Value(n->op[2]);
  if (count <= 0) count = 1;
  const int room = kScriptRegisterCount - a;
  switch (TypeOf(n->op[1])) {
    case kR:
      for (int i = 0; i < count && i < room; ++i) ScriptRegSet(a + i, ScriptRegGet(b + i));
      break;
    case kS:
      for (int i = 0; i < count && i < room; ++i) ScriptRegSet(a + i, RegGet(b + i));
      break;
    case kM:
      // Each variable fills two registers, so item i lands at a + 2 * i.
      for (int i = 0; i < count && 2 * i < room; ++i) ScriptRegSet16(a + 2 * i, VarGet(b + i));
      break;
    case kText:
      if (const ScriptDataBlock* blk = ScriptBlockAt(b)) {
        std::vector<uint8_t> t = TextWithZero(*blk);
        CopyToRegisters(a, t.data(), t.size());
      }
      break;
    case kData:
      if (const ScriptDataBlock* blk = ScriptBlockAt(b)) CopyToRegisters(a, blk->bytes.data(), blk->bytes.size());
      break;
    default:
      // A constant is repeated, not counted up: value 5 with count 4 puts 5 into four registers.
      for (int i = 0; i < count && i < room; ++i) ScriptRegSet(a + i, static_cast<int>(n->op[1] & 0xFF));
      break;
  }
}

void MovToSystem(const ScriptNode* n) {
  const int a = IndexOf(n->op[0]), b = IndexOf(n->op[1]);
  const int value = static_cast<int>(n->op[1] & 0xFFFFFF);
  const int type = TypeOf(n->op[1]);
  uint8_t local[2];
  switch (type) {
    case 0:
      g_registerWriter(a, value, nullptr, 0);
      break;
    case kR:
      local[0] = ScriptRegGet(b);
      local[1] = ScriptRegGet(b + 1);
      g_registerWriter(a, value, local, 2);
      break;
    case kM:
      // High byte first: a variable of 0x1234 is handed over as 0x12, 0x34.
      local[0] = static_cast<uint8_t>(VarGet(b) >> 8);
      local[1] = static_cast<uint8_t>(VarGet(b));
      g_registerWriter(a, value, local, 2);
      break;
    case kText:
    case kData:
      if (const ScriptDataBlock* blk = ScriptBlockAt(b))
        g_registerWriter(a, value, blk->bytes.data(), static_cast<int>(blk->bytes.size()));
      break;
    default:
      break;
  }
  // Posted after the write because the handler reads the register again: for register 3 it
  // compares the page number there with the current page. It is also posted when no writer was
  // called.
  PostEBMessage(nullptr, EB_REG_EVENT, a, value);
}

void MovToVariables(const ScriptNode* n) {
  const int a = IndexOf(n->op[0]), b = IndexOf(n->op[1]);
  const int type = TypeOf(n->op[1]);
  // Unlike in MovToRegisters, the count is the raw operand word, not a value read through its
  // type.
  const uint32_t count = n->op[2] != 0 ? n->op[2] : 1;
  const uint32_t room = static_cast<uint32_t>(kVarWords) - static_cast<uint32_t>(a);
  if (type >= 0 && type <= kM) {
    const int width = type == kR || type == kS ? 1 : 2;
    for (uint32_t i = 0; i < count && i < room; ++i) {
      // A constant counts up from item to item, within 16 bits: 100 with count 3 writes 100, 101,
      // 102.
      const int v = type == 0 ? static_cast<int>((n->op[1] + i) & 0xFFFF)
                              : ScriptOperandRead(type, b + static_cast<int>(i), width);
      VarSet(a + static_cast<int>(i), v);
    }
  } else if (type == kText || type == kData) {
    if (const ScriptDataBlock* blk = ScriptBlockAt(b)) {
      if (type == kText) {
        std::vector<uint8_t> t = TextWithZero(*blk);
        WriteVarBytes(static_cast<uint16_t>(a), t.data(), t.size());
      } else {
        WriteVarBytes(static_cast<uint16_t>(a), blk->bytes.data(), blk->bytes.size());
      }
    }
  }
  // Lets the runtime loop refresh the display controls, even when the block was not found and
  // nothing was written.
  PostEBMessage(nullptr, EB_VAR_CHANGED, 0, a);
}

// Rounds down by counting up: for 10 it stops at 3, as 4 * 4 is over 10. Zero and negative values
// give 0.
int IntegerRoot(int v) {
  if (v <= 0) return 0;
  int r = 0;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// Copies the data block of op2 into R from op1's index with its check bytes behind it.
template <typename Check>
ScriptNode* CheckSum(ScriptNode* n, Check check) {
  const ScriptDataBlock* blk = ScriptBlockAt(IndexOf(n->op[1]));
  if (!blk || TypeOf(n->op[0]) != kR) return n->next;
  const int a = IndexOf(n->op[0]);
  // The check appends to this copy while it reads the untouched block, so its own bytes never
  // enter the sum.
  std::vector<uint8_t> out = blk->bytes;
  check(blk->bytes, out);
  CopyToRegisters(a, out.data(), out.size());
  return n->next;
}

}  // namespace

void ScriptSetRegisterWriter(ScriptRegisterWriter writer) {
  // The pointer has no lock, so it must not be changed while another thread may run a MOV.
  g_registerWriter = writer ? writer : DefaultRegisterWriter;
}

ScriptNode* ScriptMov(ScriptNode* n) {
  switch (TypeOf(n->op[0])) {
    case kR: MovToRegisters(n); break;
    case kS: MovToSystem(n); break;
    case kM: MovToVariables(n); break;
    default: break;
  }
  return n->next;
}

ScriptNode* ScriptAdd(ScriptNode* n) { return Arithmetic(n, Arith::Add); }
ScriptNode* ScriptSub(ScriptNode* n) { return Arithmetic(n, Arith::Sub); }
ScriptNode* ScriptMul(ScriptNode* n) { return Arithmetic(n, Arith::Mul); }
ScriptNode* ScriptDiv(ScriptNode* n) { return Arithmetic(n, Arith::Div); }
ScriptNode* ScriptMod(ScriptNode* n) { return Arithmetic(n, Arith::Mod); }
ScriptNode* ScriptAnd(ScriptNode* n) { return Arithmetic(n, Arith::And); }
ScriptNode* ScriptOr(ScriptNode* n) { return Arithmetic(n, Arith::Or); }
ScriptNode* ScriptXor(ScriptNode* n) { return Arithmetic(n, Arith::Xor); }

ScriptNode* ScriptNot(ScriptNode* n) {
  if (TypeOf(n->op[0]) != kR) return n->next;
  const int a = IndexOf(n->op[0]);
  if (TypeOf(n->op[1]) == kR) {
    // A logical NOT, not a bitwise one: 0 becomes 1, anything else 0.
    ScriptRegSet(a, ScriptRegGet(a) == 0);
  } else if (TypeOf(n->op[1]) == kM) {
    const uint16_t v = VarGet(IndexOf(n->op[1]));
    // The variable's two bytes are tested apart, high byte first: 0x0005 gives 1 in a and 0 in a +
    // 1.
    ScriptRegSet(a, (v >> 8) == 0);
    ScriptRegSet(a + 1, (v & 0xFF) == 0);
  }
  return n->next;
}

ScriptNode* ScriptInc(ScriptNode* n) {
  const int a = IndexOf(n->op[0]);
  if (TypeOf(n->op[0]) == kR) ScriptRegSet(a, ScriptRegGet(a) + 1);
  else if (TypeOf(n->op[0]) == kM) VarSet(a, VarGet(a) + 1);
  return n->next;
}

ScriptNode* ScriptDec(ScriptNode* n) {
  const int a = IndexOf(n->op[0]);
  if (TypeOf(n->op[0]) == kR) ScriptRegSet(a, ScriptRegGet(a) - 1);
  else if (TypeOf(n->op[0]) == kM) VarSet(a, VarGet(a) - 1);
  return n->next;
}

ScriptNode* ScriptShl(ScriptNode* n) { return Shift(n, true); }
ScriptNode* ScriptShr(ScriptNode* n) { return Shift(n, false); }
ScriptNode* ScriptSetB(ScriptNode* n) { return BitCommand(n, BitOp::Set); }
ScriptNode* ScriptClrB(ScriptNode* n) { return BitCommand(n, BitOp::Clear); }
ScriptNode* ScriptInvB(ScriptNode* n) { return BitCommand(n, BitOp::Invert); }

ScriptNode* ScriptComTx(ScriptNode* n) {
  const int a = IndexOf(n->op[0]);
  // The length is the constant in the operand's low 24 bits, not a register or variable to look
  // up.
  const uint32_t length = n->op[1] & 0xFFFFFF;
  if (length == 0) return n->next;
  // A message that is too long is dropped whole, not shortened; the fixed buffer below relies on
  // this test.
  if (length > static_cast<uint32_t>(kSendMessageBytes)) {
    ConsolePrintf("script COMTX of %u bytes refused: at most %d\n", length, kSendMessageBytes);
    return n->next;
  }
  uint8_t bytes[kSendMessageBytes];
  for (uint32_t i = 0; i < length; ++i) bytes[i] = ScriptRegGet(a + static_cast<int>(i));
  EmuSendPush(bytes, static_cast<int>(length));
  return n->next;
}

ScriptNode* ScriptComRx(ScriptNode* n) { return n->next; }

ScriptNode* ScriptSqrt(ScriptNode* n) {
  // The input is the third operand; the second is not looked at.
  const int root = IntegerRoot(Value(n->op[2]));
  const int a = IndexOf(n->op[0]);
  switch (TypeOf(n->op[0])) {
    case kR: ScriptRegSet(a, root); break;
    case kS: RegSet(a, root); break;
    // The root goes into the high byte only. For inputs up to 65535 it is at most 255 and fits.
    case kM: WriteVarHighByte(static_cast<uint16_t>(a), root); break;
    default: break;
  }
  return n->next;
}

// An 8-bit additive check: the low byte of the sum of the block's bytes.
ScriptNode* ScriptCrcA(ScriptNode* n) {
  return CheckSum(n, [](const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    unsigned sum = 0;
    for (uint8_t x : in) sum += x;
    // Bytes 0xF0 and 0x20 add up to 0x110, so the check byte is 0x10.
    out.push_back(static_cast<uint8_t>(sum));
  });
}

// CRC-16/MODBUS, low byte first as in a Modbus RTU frame.
ScriptNode* ScriptCrcC(ScriptNode* n) {
  return CheckSum(n, [](const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    uint8_t crc[2];
    CalcFrameCrc16(in.data(), in.size(), crc);
    out.push_back(crc[0]);
    out.push_back(crc[1]);
  });
}

ScriptNode* ScriptUpdate(ScriptNode* n) {
  // Nothing is drawn here; the refresh happens when the runtime loop takes the event.
  PostEBMessage(nullptr, EB_UPDATA, 0, 0);
  return n->next;
}

ScriptNode* ScriptCalculate(ScriptNode* n) {
  int32_t r = 0;
  const int b = IndexOf(n->op[1]);
  const int t2 = TypeOf(n->op[1]);
  // Only when the operand gives no expression value directly is it taken as the place of a
  // formula's text, which is then read and worked out at run time.
  if (!ScriptExpressionValue(n->op[1], &r) && (t2 == kR || t2 == kM)) {
    char text[kExprMaxText + 1];
    size_t len = 0;
    if (t2 == kR) {
      // The text ends at the first zero or at kExprMaxText characters; the buffer has one byte
      // more for the terminator.
      for (; len < kExprMaxText; ++len) {
        const uint8_t c = ScriptRegGet(b + static_cast<int>(len));
        if (c == 0) break;
        text[len] = static_cast<char>(c);
      }
      text[len] = 0;
    } else {
      ReadVarString(text, sizeof text, static_cast<uint16_t>(b));
    }
    uint32_t words[kExprMaxWords];
    const int count = ExprTokenize(words, text, kExprMaxWords);
    r = ExprEvaluate(words, count);
  }
  const int a = IndexOf(n->op[0]);
  if (TypeOf(n->op[0]) == kR) ScriptRegSet32(a, r);
  else if (TypeOf(n->op[0]) == kM) WriteVarInt32(static_cast<uint16_t>(a), r);
  return n->next;
}

// Computes an operand index at run time and writes it into the following command, which must
// therefore come directly after this one.
ScriptNode* ScriptAddr(ScriptNode* n) {
  int32_t v;
  if (!ScriptExpressionValue(n->op[1], &v)) v = Value(n->op[2]);
  const uint32_t which = n->op[0];
  // The first operand names the operand to patch, counted from 1. Any other number, or no
  // following node, changes nothing.
  if (n->next && which >= 1 && which <= 3) {
    uint32_t& w = n->next->op[which - 1];
    // The top byte stays and the low 24 bits are replaced: 0x01000005 with v = 0x10 becomes
    // 0x01000010. The node itself is changed, so the new index holds until that operand is written
    // again.
    w = (w & 0xFF000000u) | (static_cast<uint32_t>(v) & 0xFFFFFFu);
  }
  return n->next;
}
