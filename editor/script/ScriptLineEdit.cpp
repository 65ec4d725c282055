// Lines of the script built from the dialog's fields, and the buttons that change the list.
#include <algorithm>
#include <cstdlib>

#include "editor/script/Commonsand.h"
#include "editor/dialogs/VApplication.h"
#include "platform/text/Text.h"
#include "shared/script/Expression.h"
#include "shared/script/ScriptTable.h"
#include "shared/script/ScriptWriter.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Value of a run of digits in base 10 or 16, saturating far above every limit used here.
bool DigitsValue(const std::string& s, int base, uint64_t* value) {
  if (s.empty()) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (base == 10 ? !IsDigit(c) : !IsHexDigit(c)) return false;
    const int d = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    // Capping at 2^40 after each digit keeps the next step, at most 2^40 * 16 + 15, well inside 64
    // bits however long the text is.
    v = std::min<uint64_t>(v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d), 1ull << 40);
  }
  *value = v;
  return true;
}

// Value of the leading decimal digits (0 without any).
uint64_t LeadingDecimal(const std::string& s) {
  uint64_t v = 0;
  for (char c : s) {
    if (!IsDigit(c)) break;
    v = std::min<uint64_t>(v * 10 + static_cast<uint64_t>(c - '0'), 1ull << 40);
  }
  return v;
}

// Writes the lowest `digits` hex digits, padded with zeros: 0x12C gives "012C" for four digits and
// "2C" for two.
std::string HexDigits(uint32_t v, int digits) {
  static const char* d = "0123456789ABCDEF";
  std::string s(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = d[v & 15];
  return s;
}

size_t CodePoints(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

void ConversionError(const std::string& text) {
  MessageBox("'" + text + "' is not a valid integer value.", "Error", mbOK);
}

}  // namespace

// Works on a field that may be half typed, so empty text passes. One call removes a single bad
// character, clears the field or clamps the value: "12a3" becomes "123", but "1a2b" becomes "12b".
std::string CheckOperandText(const std::string& text, int typeIndex) {
  if (text.empty() || typeIndex == 4 || typeIndex < 0 || typeIndex > 4) return text;
  if (typeIndex == 1) return LeadingDecimal(text) > 1024 ? "1024" : text;
  const uint64_t decLimit = typeIndex == 2 ? 256 : 65536;
  const uint64_t hexLimit = typeIndex == 2 ? 256 : 0x10000;
  const char* hexMax = typeIndex == 2 ? "0xFF" : "0xFFFF";
  // Only a lower-case x marks hex; an upper-case X goes to the decimal branch and counts as a
  // non-digit.
  const size_t x = text.find('x');
  if (x == std::string::npos) {
    const auto bad = std::find_if(text.begin(), text.end(), [](char c) { return !IsDigit(c); });
    if (bad != text.end()) return std::string(text.begin(), bad) + std::string(bad + 1, text.end());
    return LeadingDecimal(text) > decLimit ? std::to_string(decLimit) : text;
  }
  // With an x present, the text must start with 0 or have the x second; "12x3" meets neither and
  // clears the field.
  if (text[0] != '0' && !(text.size() > 1 && text[1] == 'x')) return "";
  std::string part = text.substr(x + 1);
  const auto bad = std::find_if(part.begin(), part.end(), [](char c) { return !IsHexDigit(c); });
  if (!part.empty() && bad != part.end()) {
    part.erase(bad);
    return "0x" + part;
  }
  uint64_t v = 0;
  // A bare "0x" does not convert, so it stays and the user can go on typing; "0x12345" becomes
  // "0xFFFF" for index 0 or 3.
  if (DigitsValue(part, 16, &v) && v > hexLimit) return hexMax;
  return text;
}

// A failure has already shown its message box when this returns, so callers need only stop; *value
// is then 0.
bool ParseEditValue(const std::string& text, int typeIndex, uint32_t* value) {
  *value = 0;
  if (text == "0" || typeIndex == 4) return true;
  uint64_t v = 0;
  bool ok = false;
  if (typeIndex == 0 || typeIndex == 3) {
    const size_t x = text.find('x');
    ok = x == std::string::npos ? DigitsValue(text, 10, &v) : DigitsValue(text.substr(x + 1), 16, &v);
  } else {
    // The prefix must be exactly 0x or 0X here. The size test leaves a bare "0x" to the decimal
    // parse, which rejects its x.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    ok = hex ? DigitsValue(text.substr(2), 16, &v) : DigitsValue(text, 10, &v);
  }
  // An operand word keeps 24 bits of value under its type byte.
  if (!ok || v > script::kOperandValueMax) {
    ConversionError(text);
    return false;
  }
  *value = static_cast<uint32_t>(v);
  return true;
}

uint32_t MakeOperandWord(int typeIndex, uint32_t value) {
  // Index 0, or -1 for a combo box with no choice, gives the bare value; index 2 with value 0x10
  // gives 0x02000010.
  if (typeIndex < 1 || typeIndex > 5) return value;
  return (static_cast<uint32_t>(typeIndex) << 24) | (value & script::kOperandValueMask);
}

void SetHexFlag(script::ScriptLine& record, int operand, bool on) {
  if (operand >= 0 && operand < 3) record.hex[operand] = on ? 1 : 0;
}

// Builds the line in a copy and assigns it to `r` only after the fields in use have converted. The
// enabled state of the combo boxes decides which fields count, so it must suit `kind` before the
// call. The copy starts from `r`, so whatever the fields do not set keeps its old value.
bool TCommonsand::BuildRecordFromEdits(script::ScriptLine& r, int kind, std::string* listing) {
  using namespace script;
  const std::string e[3] = {plat::Utf8ToGbk(Edit1->Text()), plat::Utf8ToGbk(Edit2->Text()),
                            plat::Utf8ToGbk(Edit3->Text())};
  const int type[3] = {ComboBox1->ItemIndex(), ComboBox2->ItemIndex(), ComboBox3->ItemIndex()};
  const bool on[3] = {ComboBox1->Enabled(), ComboBox2->Enabled(), ComboBox3->Enabled()};
  const bool command = IsCommandKind(kind);
  ScriptLine out = r;
  out.kind = kind;
  std::string shown[3];  // listing text of each operand taken from a field
  bool taken[3] = {false, false, false};
  // One numeric operand from field i.
  auto number = [&](int i) -> bool {
    uint32_t v = 0;
    if (!ParseEditValue(FieldEdit(i)->Text(), type[i], &v))
      return false;
    out.op[i] = MakeOperandWord(type[i], v);
    const bool hex = e[i].find('x') != std::string::npos;
    SetHexFlag(out, i, hex);
    shown[i] = FormatOperandText(static_cast<uint32_t>(type[i]),
                                 hex ? HexDigits(v, type[i] == 2 ? 2 : 4) : std::to_string(v), hex);
    taken[i] = true;
    return true;
  };
  // The record has one name for all its text operands, so the last non-empty one is kept.
  auto name = [&](const std::string& t) { out.name = plat::CutGbk(t, kNameMax); };

  if (on[0]) {
    if (!command) {
      name(e[0]);
      if (kind == kKindLabel || kind == kKindFunc) out.number = LineCounter;
    } else if (type[0] == 4) {
      // The operand word only marks the type; the text goes to the name, and an empty field keeps
      // the old name.
      out.op[0] = MakeOperand(kOpText, 0);
      if (!e[0].empty()) name(e[0]);
      shown[0] = e[0];
      taken[0] = true;
    } else if (!number(0)) {
      return false;
    }
  }
  if (on[1] && !e[1].empty()) {
    if (kind == kKindText || kind == kKindExpress) {
      // GBK needs at most two bytes a character, so this holds the text and at least three zero
      // bytes: four characters give 11 bytes.
      out.content.assign(2 * CodePoints(Edit2->Text()) + 3, 0);
      std::copy(e[1].begin(), e[1].begin() + static_cast<long>(std::min(e[1].size(), out.content.size())),
                out.content.begin());
    } else if (kind == kKindData) {
      const std::string t = e[1].substr(0, 4095);
      out.content.clear();
      size_t i = 0;
      bool first = true;
      // Commas and spaces both separate, and empty pieces are skipped, so "1, 2" gives two bytes.
      // The first piece gets its byte even when empty: ",5" also gives two.
      while (i <= t.size()) {
        const size_t end = t.find_first_of(", ", i);
        const std::string piece = t.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (!piece.empty() || first) out.content.push_back(static_cast<uint8_t>(ParseDataByte(piece) & 0xFF));
        first = false;
        if (end == std::string::npos) break;
        i = end + 1;
      }
    } else if (command && type[1] == 4) {
      out.op[1] = MakeOperand(kOpText, 0);
      SetHexFlag(out, 1, false);
      name(e[1]);
      shown[1] = e[1];
      taken[1] = true;
    } else if (command && !number(1)) {
      return false;
    }
  }
  if (on[2]) {
    if (type[2] == 4) {
      out.op[2] = MakeOperand(kOpText, 0);
      if (!e[2].empty()) {
        name(e[2]);
        shown[2] = e[2];
        taken[2] = true;
      }
    } else if (e[2].empty()) {
      // A blank field sets the operand to 0; number() would reject it with a message box.
      out.op[2] = 0;
    } else if (!number(2)) {
      return false;
    }
  }
  if (listing) {
    std::string s;
    if (command) {
      s = ColumnText(kind, ListingColumn);
      if (on[0]) {
        s += "  " + shown[0];
        for (int i = 1; i < 3; ++i)
          if (taken[i]) s += "," + shown[i];
      }
    } else if (kind == kKindLabel) {
      s = KindName(kind, ListingColumn) + out.name + "  ";
    } else {
      s = KindName(kind, ListingColumn) + "  " + out.name + "  ";
      if (IsBlockKind(kind) && on[1]) s += e[1];
    }
    *listing = plat::GbkToUtf8(s);
  }
  r = out;
  return true;
}

bool TCommonsand::PassesExpressionCheck() {
  std::string message;
  // Zero and negative results pass. A positive one stops the edit even when there is no message to
  // show.
  if (script::CheckExpression(plat::Utf8ToGbk(Edit2->Text()), &message) <= 0) return true;
  if (!message.empty() && VApplication)
    VApplication->ShowMsg(message, script::kExpressionErrorCaption, script::kExpressionErrorBoxKind);
  return false;
}

// Makes each number equal its index again; the handlers that insert, delete or swap lines call it
// after changing the list.
void TCommonsand::RenumberLines() {
  for (size_t i = 0; i < Lines.size(); ++i) Lines[i].number = static_cast<int32_t>(i);
}

void TCommonsand::Button5Click(TObject*) {
  if (CurrentKind == -1) return;
  script::ScriptLine r;
  r.number = LineCounter;
  if (CurrentKind == script::kKindExpress && !PassesExpressionCheck()) return;
  std::string text;
  if (!BuildRecordFromEdits(r, CurrentKind, &text)) return;
  // Advanced only once the line is built, so refused input uses up no number.
  ++LineCounter;
  if (r.kind == script::kKindLabel) text += ":";
  Lines.push_back(r);
  ListBox1->Items()->Add(text);
  ListBox1->SetTopIndex(ListBox1->Items()->Count() - 1);
}

// Rewrites the selected line under its own kind, not the one chosen in the command list. The
// record can be passed directly because a failed build leaves it unchanged.
void TCommonsand::Button4Click(TObject*) {
  const int s = ListBox1->ItemIndex();
  if (s < 0 || static_cast<size_t>(s) >= Lines.size()) return;
  script::ScriptLine& r = Lines[static_cast<size_t>(s)];
  if (r.kind == script::kKindExpress && !PassesExpressionCheck()) return;
  std::string text;
  if (!BuildRecordFromEdits(r, r.kind, &text)) return;
  if (r.kind == script::kKindLabel) text += ":";
  ListBox1->Items()->SetStrings(s, text);
}

// Inserts below the selection: with row 2 selected, the new line becomes row 3 in both Lines and
// ListBox1, which must stay aligned row for row.
void TCommonsand::Button7Click(TObject*) {
  const int s = ListBox1->ItemIndex();
  if (s < 0 || Lines.empty() || static_cast<size_t>(s) >= Lines.size() || CurrentKind == -1) return;
  if (CurrentKind == script::kKindExpress && !PassesExpressionCheck()) return;
  script::ScriptLine r;
  std::string text;
  if (!BuildRecordFromEdits(r, CurrentKind, &text)) return;
  if (script::IsCommandKind(r.kind)) r.number = s;
  else r.number = LineCounter++;
  Lines.insert(Lines.begin() + s + 1, r);
  ListBox1->Items()->Insert(s + 1, text);
  RenumberLines();
}

void TCommonsand::Button6Click(TObject*) {
  if (Lines.empty()) {
    ListBox1->Clear();
    return;
  }
  const int s = ListBox1->ItemIndex();
  if (s < 0 || static_cast<size_t>(s) >= Lines.size()) return;
  Lines.erase(Lines.begin() + s);
  ListBox1->Items()->Delete(s);
  RenumberLines();
  --LineCounter;
}

void TCommonsand::Button8Click(TObject*) {
  const int s = ListBox1->ItemIndex();
  if (s <= 0 || static_cast<size_t>(s) >= Lines.size()) return;
  std::swap(Lines[static_cast<size_t>(s) - 1], Lines[static_cast<size_t>(s)]);
  TStrings* items = ListBox1->Items();
  const std::string a = items->Strings(s - 1);
  items->SetStrings(s - 1, items->Strings(s));
  items->SetStrings(s, a);
  // The selection follows the moved line, so repeated clicks keep moving the same one.
  ListBox1->SetItemIndex(s - 1);
  RenumberLines();
}

void TCommonsand::Button9Click(TObject*) {
  const int s = ListBox1->ItemIndex();
  // The last row has nothing below it: with five lines, row 4 gives 4 + 1 >= 5 and returns.
  if (s < 0 || static_cast<size_t>(s) + 1 >= Lines.size()) return;
  std::swap(Lines[static_cast<size_t>(s)], Lines[static_cast<size_t>(s) + 1]);
  TStrings* items = ListBox1->Items();
  const std::string a = items->Strings(s + 1);
  items->SetStrings(s + 1, items->Strings(s));
  items->SetStrings(s, a);
  ListBox1->SetItemIndex(s + 1);
  RenumberLines();
}
