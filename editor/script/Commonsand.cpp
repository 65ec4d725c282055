/*
 * Edits a script as a list of lines: the form shows them in a listing, breaks a clicked line into
 * three operand fields with type combos, and saves the script as source or compiled. Lines holds
 * the script and Symbols is collected from it, so whatever replaces Lines has to redraw the
 * listing, collect the symbols again and then refill the main window's function combos, in that
 * order. Listing rows and Lines share one index. Script text is GBK and is converted to UTF-8 on
 * its way to the controls.
 */
#include "editor/script/Commonsand.h"

#include <fstream>

#include "editor/lang/DialogTexts.h"
#include "editor/context/EditorPaths.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/VApplication.h"
#include "platform/text/Text.h"
#include "shared/script/ScriptTable.h"
#include "shared/script/ScriptWriter.h"

TCommonsand* Commonsand = nullptr;

namespace {

constexpr size_t kFileLineMax = 1023;

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Only the first '=' splits, so "5=a=b" gives "a=b"; a line without one is returned whole,
// trimmed.
std::string AfterEquals(const std::string& s) {
  const size_t eq = s.find('=');
  return Trim(eq == std::string::npos ? s : s.substr(eq + 1));
}

// Reads at most `maxLines` lines, each cut to 1023 characters; false when the file is missing.
bool ReadTextLines(const std::string& path, size_t maxLines, std::vector<std::string>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  // The size is tested before getline, and it counts lines already in the vector, so the limit is
  // on the total.
  while (out->size() < maxLines && std::getline(in, line)) {
    // Binary mode keeps the carriage return of a CRLF file, so it is dropped here, before the
    // length cut.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kFileLineMax) line.resize(kFileLineMax);
    out->push_back(line);
  }
  return true;
}

// Without a host the flag is 0, which FormShow treats as Chinese.
int LanguageFlag() { return EditorHost() ? EditorHost()->LanguageFlag() : 0; }

// The order is the operand type number: SelectLineControls uses the type as the combo index, and
// index 1, the register, switches on digits-only typing.
const char* const kTypeItems[5] = {"立即数", "寄存器", "系统寄存器", "内部储存器", "文本内容"};
const char* const kFunctionCombos[14] = {
    "ComboBox81", "ComboBox84", "ComboBox85", "ComboBox86", "ComboBox87", "ComboBox88", "ComboBox89",
    "ComboBox90", "ComboBox91", "ComboBox92", "ComboBox93", "ComboBox94", "ComboBox145",
    "ComboBox149"};  // the floating control's

// Command list position of a line kind: the commands by opcode, the declarations after them.
int CommandListPosition(int kind) {
  // Declarations start at row 53: kKindExpress gives 53, the kind after it 54, and so on up to
  // kKindFunc. Any other kind is returned unchanged, so callers check the range themselves.
  return kind >= script::kKindExpress && kind <= script::kKindFunc ? kind - script::kKindExpress + 53
                                                                    : kind;
}

// Fills from the right, padding with zeros and dropping digits that don't fit: Hex(0x1A, 4) is
// "001A", Hex(0x12345, 4) is "2345".
std::string Hex(uint32_t v, int digits) {
  static const char* d = "0123456789ABCDEF";
  std::string s(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = d[v & 15];
  return s;
}

}  // namespace

TCommonsand::TCommonsand(TComponent* owner) : TForm(owner, "Commonsand") {
  SetCaption("指令定义");
  SetClientWidth(658);
  SetClientHeight(494);
  SetBorderStyle(bsDialog);
  ListBox1 = new TListBox(this, "ListBox1");
  ListBox1->SetBounds(8, 8, 330, 440);
  ListBox2 = new TListBox(this, "ListBox2");
  ListBox2->SetBounds(346, 8, 150, 200);
  ListBox2->Font()->SetColor(clFuchsia);
  ListBox2->Font()->SetSize(12);
  ListBox3 = new TListBox(this, "ListBox3");
  ListBox3->SetBounds(504, 8, 146, 200);
  ListBox4 = new TListBox(this, "ListBox4");
  ListBox4->SetBounds(346, 372, 304, 84);
  const char* opLabels[3] = {"参数1", "参数2", "参数3"};
  TLabel** labels[6] = {&Label6, &Label7, &Label8, &Label2, &Label3, &Label9};
  const char* labelNames[6] = {"Label6", "Label7", "Label8", "Label2", "Label3", "Label9"};
  for (int i = 0; i < 6; ++i) *labels[i] = new TLabel(this, labelNames[i]);
  TEdit** edits[3] = {&Edit1, &Edit2, &Edit3};
  TComboBox** combos[3] = {&ComboBox1, &ComboBox2, &ComboBox3};
  for (int i = 0; i < 3; ++i) {
    // The operand rows sit 30 pixels apart, at 216, 246 and 276.
    const int y = 216 + i * 30;
    (*labels[i])->SetCaption(opLabels[i]);
    (*labels[i])->SetBounds(346, y + 4, 40, 18);
    *edits[i] = new TEdit(this, "Edit" + std::to_string(i + 1));
    (*edits[i])->SetBounds(390, y, 140, 22);
    *combos[i] = new TComboBox(this, "ComboBox" + std::to_string(i + 1));
    (*combos[i])->SetStyle(csDropDownList);
    (*combos[i])->SetBounds(540, y, 110, 22);
    for (const char* t : kTypeItems) (*combos[i])->Items()->Add(t);
    (*combos[i])->SetItemIndex(0);
    (*edits[i])->OnChange = [this, i](TObject*) { EditChange(i); };
    (*edits[i])->OnKeyPress = [this, i](TObject*, char& key) {
      // Setting the key to 0 swallows it. Codes below 32 pass, so backspace still works in a
      // digits-only field.
      if (digitsOnly_[i] && key >= 32 && (key < '0' || key > '9')) key = 0;
    };
    (*combos[i])->OnChange = [this, i](TObject*) { ComboChange(i); };
  }
  Label2->SetCaption("类型");
  Label2->SetBounds(540, 200, 60, 16);
  Label3->SetCaption("指令");
  Label3->SetBounds(346, 200, 60, 16);
  Label9->SetCaption("格式");
  Label9->SetBounds(346, 354, 60, 16);
  struct B {
    TButton** button;
    const char* name;
    const char* caption;
    int x, y;
  };
  const B buttons[] = {{&Button5, "Button5", "添加", 346, 306},  {&Button4, "Button4", "修改", 422, 306},
                       {&Button7, "Button7", "插入", 498, 306},  {&Button6, "Button6", "删除", 574, 306},
                       {&Button8, "Button8", "上移", 346, 334},  {&Button9, "Button9", "下移", 422, 334},
                       {&Button10, "Button10", "保存", 346, 462}, {&Button1, "Button1", "保存bin", 422, 462},
                       {&Button2, "Button2", "应用", 498, 462},  {&Button3, "Button3", "关闭", 574, 462}};
  for (const B& b : buttons) {
    *b.button = new TButton(this, b.name);
    (*b.button)->SetCaption(b.caption);
    (*b.button)->SetBounds(b.x, b.y, 72, 24);
  }
  RadioButton3 = new TRadioButton(this, "RadioButton3");
  RadioButton3->SetCaption("中文指令");
  RadioButton3->SetBounds(8, 462, 100, 22);
  RadioButton4 = new TRadioButton(this, "RadioButton4");
  RadioButton4->SetCaption("英文指令");
  RadioButton4->SetBounds(116, 462, 100, 22);
  // Checked before its OnClick is attached, so no relabelling runs during construction.
  RadioButton4->SetChecked(true);

  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  ListBox2->OnClick = [this](TObject* s) { ListBox2Click(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  Button6->OnClick = [this](TObject* s) { Button6Click(s); };
  Button7->OnClick = [this](TObject* s) { Button7Click(s); };
  Button8->OnClick = [this](TObject* s) { Button8Click(s); };
  Button9->OnClick = [this](TObject* s) { Button9Click(s); };
  Button10->OnClick = [this](TObject* s) { Button10Click(s); };
  RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
  RadioButton4->OnClick = [this](TObject* s) { RadioButton4Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  // Called last because it fills ListBox2, which must exist by then.
  FormCreate(this);
}

void TCommonsand::FormCreate(TObject*) {
  // -1 means no command has been chosen yet.
  CurrentKind = -1;
  LoadCommandList();
}

void TCommonsand::LoadCommandList() {
  std::vector<std::string> lines;
  // A missing file returns before the Clear, so the present list stays.
  if (!ReadTextLines(EditorPaths().programDirectory + "Tarn_Cmd.txt", 1024, &lines)) return;
  ListBox2->Clear();
  // Row order is file order, and ListBox2Click takes the row number as the opcode, so the file's
  // lines must stay in opcode order.
  for (const std::string& l : lines) ListBox2->Items()->Add(AfterEquals(l));
}

void TCommonsand::LoadHelpTexts() {
  std::vector<std::string> lines;
  // The line limit keeps the index below kHelpSlots. Slots beyond a shorter file's end keep their
  // old text.
  if (!ReadTextLines(EditorPaths().programDirectory + "Tech.txt", kHelpSlots, &lines)) return;
  for (size_t i = 0; i < lines.size(); ++i) HelpTexts[i] = lines[i];
}

// Shows a command's help split at each '!': "a!b!!c" becomes four rows, the third empty. The box
// is cleared first, so a kind without help leaves it blank.
void TCommonsand::ShowCommandHelp(int k) {
  ListBox3->Clear();
  const int slot = CommandListPosition(k);
  if (slot < 0 || slot >= kHelpSlots) return;
  const std::string text = AfterEquals(HelpTexts[slot]);
  if (text.empty()) return;
  size_t from = 0;
  for (;;) {
    const size_t bang = text.find('!', from);
    ListBox3->Items()->Add(text.substr(from, bang == std::string::npos ? std::string::npos : bang - from));
    if (bang == std::string::npos) break;
    from = bang + 1;
  }
}

void TCommonsand::FormShow(TObject*) {
  ApplyCommonsandTexts(this);
  static const char* const zh[6] = {"格式：命令,参数1,参数2,参数3", "R寄存器,范围0--1024",
                                    "S系统寄存器,范围0--255",       "M存储器数据(0x),范围0--65535",
                                    "K立即数,范围0--65535",         "D为数组,T为文本,E为表达式"};
  static const char* const en[6] = {"Format：Cmd,Opt1,Opt2,Opt3",    "R_Register,Range0--1024",
                                    "S_SysR_Register,Range--255",    "M_SaveRegister(0x),Range--65535",
                                    "K_ImmedNum,Range--65535",       "D_Array,T_Text,E_Express"};
  const int flag = LanguageFlag();
  // For any other language flag the notes stay as they are.
  if (flag != 0 && flag != 1) return;
  ListBox4->Clear();
  // Both arrays need the same length, or the conditional would yield a plain pointer that the loop
  // can't range over.
  for (const char* t : flag == 1 ? en : zh) ListBox4->Items()->Add(t);
}

std::string TCommonsand::ListingText(const script::ScriptLine& r) const {
  return plat::GbkToUtf8(script::ListingLine(r, ListingColumn));
}

// Appends one row per line without clearing, so the caller empties ListBox1 first; otherwise rows
// and Lines indices drift apart.
void TCommonsand::RenderListing() {
  for (const script::ScriptLine& r : Lines) ListBox1->Items()->Add(ListingText(r));
}

void TCommonsand::RelabelListing() {
  for (const script::ScriptLine& r : Lines)
    ListBox1->Items()->Add(plat::GbkToUtf8(script::RelabelLine(r, ListingColumn)));
}

// Without VApplication the message is dropped silently.
void TCommonsand::ShowScriptMessage(const script::ScriptMessage& m) {
  if (VApplication) VApplication->ShowMsg(m.Text(LanguageFlag()), m.caption, static_cast<unsigned>(m.boxKind));
}

void TCommonsand::LoadAsmFile() {
  Lines.clear();
  Symbols = {};
  ListBox1->Clear();
  // With no host or no settings folder the script stays empty, and the steps below then clear the
  // listing and the function combos to match.
  if (EditorHost() && !EditorHost()->SettingsFolderPath.empty()) {
    std::vector<script::ScriptMessage> messages;
    script::LoadScriptSource(script::ScriptFilePath(EditorHost()->SettingsFolderPath, script::kSourceFileName),
                             Lines, &messages);
    for (const script::ScriptMessage& m : messages) ShowScriptMessage(m);
  }
  RenderListing();
  script::CollectSymbols(Lines, Symbols);
  FillFunctionCombos();
}

void TCommonsand::ClearScript() {
  ListBox1->Clear();
  Lines.clear();
  Symbols = {};
  Edit1->Clear();
  Edit2->Clear();
  Edit3->Clear();
}

// Reads Symbols.functions, so CollectSymbols must have run since the last change to Lines. A combo
// the window doesn't have is skipped.
void TCommonsand::FillFunctionCombos() {
  if (!EditorHost()) return;
  for (const char* name : kFunctionCombos) {
    TComboBox* box = EditorHost()->Window()->Find<TComboBox>(name);
    if (!box) continue;
    box->Items()->Clear();
    for (const script::FunctionEntry& f : Symbols.functions) box->Items()->Add(plat::GbkToUtf8(f.name));
  }
}

void TCommonsand::ResetOperandEdits() {
  for (int i = 0; i < 3; ++i) {
    FieldEdit(i)->Clear();
    FieldCombo(i)->SetItemIndex(0);
    // Reset together with the combo, so the key filter agrees with type 0.
    digitsOnly_[i] = false;
  }
}

void TCommonsand::EnableOperandEdits(int kind) {
  int fields[3];
  // A kind without a field layout returns here, leaving the fields enabled and filled as before.
  if (!script::OperandFields(kind, fields)) return;
  for (int i = 0; i < 3; ++i) {
    FieldEdit(i)->SetEnabled(fields[i] != 0);
    FieldCombo(i)->SetEnabled(fields[i] != 0);
  }
  ResetOperandEdits();
}

void TCommonsand::ListBox2Click(TObject*) {
  const int p = ListBox2->ItemIndex();
  if (p < 0) return;
  ShowCommandHelp(p);
  // Up to the highest opcode the row is the kind itself. Later rows are matched by their exact
  // text, so these strings must equal the entries of Tarn_Cmd.txt; a row matching none leaves
  // CurrentKind unchanged.
  if (p <= script::kHighestOpcode) {
    CurrentKind = p;
  } else {
    const std::string item = ListBox2->Items()->Strings(p);
    static const struct {
      const char* text;
      int kind;
    } kinds[] = {{"DATA数据", script::kKindData},   {"文本TEXT", script::kKindText},
                 {"标签Label", script::kKindLabel}, {"功能函数FUNC", script::kKindFunc},
                 {"表达式express", script::kKindExpress}};
    for (const auto& k : kinds)
      if (item == k.text) CurrentKind = k.kind;
  }
  EnableOperandEdits(CurrentKind);
}

void TCommonsand::ComboChange(int i) {
  digitsOnly_[i] = FieldCombo(i)->ItemIndex() == 1;
  // Text typed for the old type may not suit the new one, so it is discarded.
  FieldEdit(i)->Clear();
}

void TCommonsand::EditChange(int i) {
  const std::string text = FieldEdit(i)->Text();
  if (text.empty()) return;
  const std::string checked = CheckOperandText(text, FieldCombo(i)->ItemIndex());
  // Written back only when the check changed it, since SetText raises OnChange and would call this
  // again.
  if (checked != text) FieldEdit(i)->SetText(checked);
}

void TCommonsand::SelectLineControls(const script::ScriptLine& r) {
  ComboBox1->SetItemIndex(0);
  ComboBox2->SetItemIndex(0);
  for (int i = 0; i < 3; ++i) FieldEdit(i)->Clear();
  // A position past the end of the loaded command list selects nothing.
  ListBox2->SetItemIndex(CommandListPosition(r.kind) < ListBox2->Items()->Count() ? CommandListPosition(r.kind) : -1);
  uint32_t types[3];
  const uint32_t t3 = script::OperandTypeOf(r.op[2]);
  if (script::IsCommandKind(r.kind)) {
    for (int i = 0; i < 3; ++i) types[i] = script::OperandTypeOf(r.op[i]);
  } else if (script::IsBlockKind(r.kind)) {
    // Kinds that aren't commands get fixed types for the first two operands: text and text for
    // block kinds, text and immediate for the rest. The third comes from the line in every case.
    types[0] = 4, types[1] = 4, types[2] = t3;
  } else {
    types[0] = 4, types[1] = 0, types[2] = t3;
  }
  for (int i = 0; i < 3; ++i) {
    // A type above 4 has no combo entry, so the combo keeps its selection.
    if (types[i] <= 4) FieldCombo(i)->SetItemIndex(static_cast<int>(types[i]));
    digitsOnly_[i] = FieldCombo(i)->ItemIndex() == 1;
  }
}

void TCommonsand::ListBox1Click(TObject*) {
  const int s = ListBox1->ItemIndex();
  if (s < 0 || static_cast<size_t>(s) >= Lines.size()) return;
  // The order below matters: enabling the fields also resets them, then the types are selected,
  // which clears the edits again, and the texts go in last.
  const script::ScriptLine r = Lines[static_cast<size_t>(s)];
  ShowCommandHelp(r.kind);
  EnableOperandEdits(r.kind);
  SelectLineControls(r);
  const std::string name = plat::GbkToUtf8(r.name);
  // The fields are filled without their checks, which would rewrite the shown values.
  auto put = [](TEdit* e, const std::string& t) {
    TNotifyEvent keep = e->OnChange;
    e->OnChange = nullptr;
    e->SetText(t);
    e->OnChange = keep;
  };
  if (r.kind == script::kKindText || r.kind == script::kKindExpress) {
    std::string content(r.content.begin(), r.content.end());
    // The content is cut at its first NUL; without one it is kept whole.
    content = content.substr(0, content.find('\0'));
    put(Edit1, name);
    put(Edit2, plat::GbkToUtf8(content));
    return;
  }
  if (r.kind == script::kKindData) {
    std::string bytes;
    // Bytes 1 and 255 show as "0x01 0xFF ", with a space after each.
    for (uint8_t b : r.content) bytes += "0x" + Hex(b, 2) + " ";
    put(Edit1, name);
    put(Edit2, bytes);
    return;
  }
  if (r.kind == script::kKindLabel || r.kind == script::kKindFunc) {
    put(Edit1, name);
    put(Edit2, "0");
    return;
  }
  const uint32_t t1 = script::OperandTypeOf(r.op[0]), v1 = script::OperandValueOf(r.op[0]);
  const uint32_t t2 = script::OperandTypeOf(r.op[1]), v2 = script::OperandValueOf(r.op[1]);
  const uint32_t t3 = script::OperandTypeOf(r.op[2]), v3 = script::OperandValueOf(r.op[2]);
  // Type 4 shows the line's name. A value flagged hex gets four digits for types 0 and 3, so 32
  // shows as "0x0020"; type 2 takes two digits whatever the flag, so 16 shows as "0x10"; the rest
  // is decimal.
  if (t1 == 4) put(Edit1, name);
  else if ((t1 == 3 || t1 == 0) && r.hex[0]) put(Edit1, "0x" + Hex(v1, 4));
  else if (t1 == 2) put(Edit1, "0x" + Hex(v1, 2));
  else put(Edit1, std::to_string(v1));
  if (t2 == 4) {
    // A line has one name, so when the first operand already shows it the second field stays
    // empty.
    if (t1 != 4) put(Edit2, name);
  } else if (r.hex[1]) {
    // The hex flag is tested before the type here, so a flagged type 2 value gets four digits,
    // unlike in the first field.
    put(Edit2, "0x" + Hex(v2, 4));
  } else if (t2 == 2) {
    put(Edit2, "0x" + Hex(v2, 2));
  } else {
    put(Edit2, std::to_string(v2));
  }
  // A third operand word of 0 counts as absent and shows blank, not "0".
  if (t3 == 4) put(Edit3, name);
  else if (r.op[2] == 0) put(Edit3, "");
  else if (r.hex[2]) put(Edit3, "0x" + Hex(v3, 4));
  else put(Edit3, std::to_string(v3));
}

void TCommonsand::RadioButton3Click(TObject*) {
  // Column 1 is the Chinese command names, column 0 the English ones. It is set before
  // relabelling, which reads it.
  ListingColumn = 1;
  ListBox1->Clear();
  RelabelListing();
}

void TCommonsand::RadioButton4Click(TObject*) {
  ListingColumn = 0;
  ListBox1->Clear();
  RelabelListing();
}

void TCommonsand::Button10Click(TObject*) {
  if (!ProjectRootRecord || !EditorHost()) return;
  script::ScriptMessage m;
  if (!script::SaveScriptSource(EditorHost()->SettingsFolderPath, Lines, &m)) ShowScriptMessage(m);
  // Runs whether or not the save succeeded, so the symbols and combos follow the lines in memory.
  script::CollectSymbols(Lines, Symbols);
  FillFunctionCombos();
}

void TCommonsand::Button1Click(TObject*) {
  if (!ProjectRootRecord || !EditorHost()) return;
  script::ScriptMessage m;
  // Only a Refused result shows the message; the combos are refilled either way.
  if (script::WriteCompiledScript(EditorHost()->SettingsFolderPath, Lines, Symbols, &m) ==
      script::AssembleResult::Refused)
    ShowScriptMessage(m);
  FillFunctionCombos();
}

// Setting a modal result ends the modal showing of the form; nothing is saved here.
void TCommonsand::Button3Click(TObject*) { SetModalResult(mrCancel); }
