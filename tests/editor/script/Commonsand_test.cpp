// The script dialog driven as a user: the command list, the operand fields, the line buttons,
// saving tarnos.asm and assembling tarnos.tmo.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "editor/dialogs/VApplication.h"
#include "editor/script/Commonsand.h"
#include "platform/text/Text.h"
#include "platform/vcl/Sim.h"
#include "shared/project/ProjectFile.h"
#include "shared/script/CompiledScript.h"
#include "shared/script/ScriptTable.h"
#include "shared/script/ScriptWriter.h"
#include "tests/editor/EditorFixture.h"

namespace {

using script::ScriptLine;

// Maps a line kind to its row in ListBox2: command kinds sit at their own value, and the other
// kinds follow from row 53, so kKindExpress gives 53 and the next kind 54. SetUp writes the list
// in that same order, and a command added to or removed from the script language shifts the 53.
int ListPosition(int kind) { return kind >= script::kKindExpress ? kind - script::kKindExpress + 53 : kind; }

// Drives the one global dialog through its controls. The dialog and MainForm outlive each test, so
// SetUp has to put back whatever an earlier test may have left: lines, chosen kind, counter and
// listing column.
class ScriptDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    editortest::DropProject();
    ProjectRootRecord = tarn::NewProjectRoot();
    // Each test gets its own numbered folder, so a tarnos.asm or tarnos.tmo written by one test
    // cannot be read by the next.
    static int serial = 0;
    const std::string dir = editortest::TempRoot() + "/script" + std::to_string(++serial) + "/";
    plat::CreateFolder(dir + "Tarn_Set/Tarn_Res");
    MainForm->SettingsFolderPath = dir + "Tarn_Set/";
    // The command list and help beside the program.
    programFolder_.emplace(dir);
    // Both files must exist before LoadCommandList and LoadHelpTexts run. Command rows are keyed
    // c0, c1 and so on in the list and t0, t1 in the help; the other kinds use k and t with their
    // kind value.
    std::ofstream cmd(dir + "Tarn_Cmd.txt"), tech(dir + "Tech.txt");
    for (int i = 0; i < script::kCommandCount; ++i) {
      cmd << "c" << i << "= " << script::MnemonicText(i, 0) << " \n";
      tech << "t" << i << "=help " << i << "!second line\n";
    }
    for (int k = script::kKindExpress; k <= script::kKindFunc; ++k) {
      cmd << "k" << k << "=" << script::KindListLabel(k) << "\n";
      tech << "t" << k << "=kind " << k << "\n";
    }
    // The streams would otherwise stay open until SetUp returns, and the loads below could read
    // files whose text is still in the buffers.
    cmd.close();
    tech.close();
    d = Commonsand;
    d->LoadCommandList();
    d->LoadHelpTexts();
    d->ClearScript();
    // With -1 no kind is chosen, the state in which the Add button must do nothing.
    d->CurrentKind = -1;
    d->LineCounter = 0;
    // Selects the mnemonic column again, because the last test of this fixture leaves RadioButton3
    // checked and that changes the text of every listing row.
    d->RadioButton4->SetChecked(true);
  }
  void TearDown() override {
    d->ClearScript();
    editortest::DropProject();
    programFolder_.reset();
  }
  // Optional because the folder name is only known inside SetUp, and so that TearDown can end it
  // explicitly after the project is dropped.
  std::optional<editortest::ProgramFolder> programFolder_;
  // Chooses a line kind in the command list as a user.
  void Choose(int kind) {
    // Setting the index from code does not count as a click in the VCL, so the handler is called
    // by hand afterwards; it reads the row just selected.
    d->ListBox2->SetItemIndex(ListPosition(kind));
    d->ListBox2Click(d->ListBox2);
  }
  // Fills the three operand fields. The types go in before the texts because a text is checked
  // against the type selected at that moment: "300" would be kept under type 0 but cut to "256"
  // under type 2. Operands left out become type 0 with an empty text, which also wipes what an
  // earlier line left behind.
  void Fields(const std::string& a, int ta, const std::string& b = "", int tb = 0,
              const std::string& c = "", int tc = 0) {
    d->ComboBox1->SetItemIndex(ta);
    d->ComboBox2->SetItemIndex(tb);
    d->ComboBox3->SetItemIndex(tc);
    d->Edit1->SetText(a);
    d->Edit2->SetText(b);
    d->Edit3->SetText(c);
  }
  std::vector<std::string> Listing() { return d->ListBox1->Items()->ToVector(); }
  TCommonsand* d = nullptr;
};

// A number above the limit of its type is replaced by that limit in the notation it was typed in.
// The decimal limits lie one above the hexadecimal ones: under type 2, "300" becomes "256" while
// "0x1FF" becomes "0xFF". Type 4 takes free text, so "R1+a" stays.
TEST_F(ScriptDialogTest, OperandFieldsAreKeptInRange) {
  Choose(script::kOpMov);
  const struct {
    int type;
    const char* typed;
    const char* shown;
  } cases[] = {
      {1, "2000", "1024"},       {1, "1024", "1024"},     {2, "300", "256"},   {2, "0x1FF", "0xFF"},
      {2, "0xFF", "0xFF"},       {3, "0x1FFFF", "0xFFFF"}, {3, "12a", "12"},    {0, "70000", "65536"},
      {0, "0x1G", "0x1"},        {3, "12x", ""},       {3, "1x2", "1x2"},           {4, "R1+a", "R1+a"}, {0, "65536", "65536"},
  };
  for (const auto& c : cases) {
    // Every case runs in all three fields, since each edit box has to apply the same rule with its
    // own combo box.
    for (int f = 0; f < 3; ++f) {
      d->FieldCombo(f)->SetItemIndex(c.type);
      d->FieldEdit(f)->SetText(c.typed);
      EXPECT_EQ(d->FieldEdit(f)->Text(), c.shown) << c.typed << " type " << c.type << " field " << f;
    }
  }
  // A change of type clears the field.
  d->Edit2->SetText("12");
  // A simulated user selection is needed here; assigning the index from code, as the loop does,
  // would not raise the change event that clears the text.
  vcl::SimSelect(d->ComboBox2, 3);
  EXPECT_EQ(d->Edit2->Text(), "");
}

// The cases are ordered so that fields have to switch both ways: going from FUNC to MOV turns the
// second and third on, and going from MOV to TEXT turns the third off again.
TEST_F(ScriptDialogTest, CommandChoiceEnablesItsFields) {
  const struct {
    int kind;
    bool on[3];
  } cases[] = {{script::kKindFunc, {true, false, false}},
               {script::kOpMov, {true, true, true}},
               {script::kKindText, {true, true, false}}};
  for (const auto& c : cases) {
    // Seeds a text so that the empty check after the choice proves it was cleared, not merely
    // empty from the start.
    d->Edit1->SetText("5");
    Choose(c.kind);
    EXPECT_EQ(d->CurrentKind, c.kind);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(d->FieldEdit(f)->Enabled(), c.on[f]) << c.kind << " " << f;
    EXPECT_EQ(d->Edit1->Text(), "");
    // A command's help holds "help k!second line": two rows; a kind's one.
    ASSERT_EQ(d->ListBox3->Items()->Count(), script::IsCommandKind(c.kind) ? 2 : 1);
    EXPECT_EQ(d->ListBox3->Items()->Strings(0),
              script::IsCommandKind(c.kind) ? "help " + std::to_string(c.kind) : "kind " + std::to_string(c.kind));
  }
  // UPDATE leaves the fields as they were.
  Choose(script::kKindFunc);
  d->ComboBox1->SetItemIndex(4);
  d->Edit1->SetText("f1");
  Choose(script::kOpUpdate);
  EXPECT_EQ(d->CurrentKind, script::kOpUpdate);
  EXPECT_TRUE(d->Edit1->Enabled());
  EXPECT_FALSE(d->Edit2->Enabled());
  EXPECT_EQ(d->Edit1->Text(), "f1");
  EXPECT_EQ(d->ListBox3->Items()->ToVector(),
            (std::vector<std::string>{"help " + std::to_string(script::kOpUpdate), "second line"}));
}

TEST_F(ScriptDialogTest, AddedLinesTakeTheFields) {
  d->Button5->Click();  // no command chosen yet
  EXPECT_TRUE(d->Lines.empty());

  Choose(script::kOpMov);
  // Covers three operand types in one line: "0x10" as type 0 is stored as plain 16, "5" as type 1
  // becomes register 5, and "0x20" as type 3 becomes memory 0x20. The hex flags record how each
  // was typed, giving 1, 0, 1.
  Fields("0x10", 0, "5", 1, "0x20", 3);
  d->Button5->Click();
  Choose(script::kKindText);
  Fields("msg", 4, "abc", 4);
  d->Button5->Click();
  Choose(script::kKindData);
  Fields("tbl", 4, "1,0x10 255", 4);
  d->Button5->Click();
  Choose(script::kKindFunc);
  Fields("f1", 4);
  d->Button5->Click();
  Choose(script::kKindLabel);
  Fields("top", 4);
  d->Button5->Click();

  ASSERT_EQ(d->Lines.size(), 5u);
  const ScriptLine& mov = d->Lines[0];
  EXPECT_EQ(mov.kind, script::kOpMov);
  EXPECT_EQ(mov.op[0], 16u);
  EXPECT_EQ(mov.op[1], script::MakeOperand(script::kOpRegister, 5));
  EXPECT_EQ(mov.op[2], script::MakeOperand(script::kOpMemory, 0x20));
  EXPECT_EQ((std::vector<int>{mov.hex[0], mov.hex[1], mov.hex[2]}), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(d->Lines[1].name, "msg");
  // The text's three characters are followed by six zero bytes, so the stored content is nine
  // bytes long.
  EXPECT_EQ(d->Lines[1].content, (std::vector<uint8_t>{'a', 'b', 'c', 0, 0, 0, 0, 0, 0}));
  // Data values may be separated by a comma or a space and may mix notations: "1,0x10 255" gives
  // the bytes 01, 10 and FF.
  EXPECT_EQ(d->Lines[2].content, (std::vector<uint8_t>{0x01, 0x10, 0xFF}));
  EXPECT_EQ(d->Lines[3].name, "f1");
  EXPECT_EQ(d->Lines[3].kind, script::kKindFunc);
  EXPECT_EQ(d->LineCounter, 5);
  const std::vector<std::string> listing = Listing();
  ASSERT_EQ(listing.size(), 5u);
  // The listing keeps the typed notation but pads hexadecimal to four digits, and the type shows
  // as a prefix: none for a plain value, R for a register, M for memory.
  EXPECT_EQ(listing[0], "MOV  0x0010,R5,M0020");
  EXPECT_EQ(listing[4].back(), ':');

  // A number the field cannot convert leaves the script as it was.
  TModalScript msg;
  // The answer has to be queued before the click, because the message box opens and waits inside
  // Click(). Done() then confirms that it was asked for.
  msg.Message([](const TMessageRequest& m) {
    EXPECT_NE(m.text.find("not a valid integer"), std::string::npos);
    return 1;
  });
  Choose(script::kOpMov);
  Fields("5", 0);
  TNotifyEvent check = d->Edit1->OnChange;
  d->Edit1->OnChange = nullptr;  // as if the check had let a stray text through
  d->Edit1->SetText("5y");
  d->Button5->Click();
  EXPECT_TRUE(msg.Done());
  // The handler goes back because later tests use the same dialog and rely on its range check.
  d->Edit1->OnChange = check;
  EXPECT_EQ(d->Lines.size(), 5u);
}

TEST_F(ScriptDialogTest, FailedExpressionShowsItsMessageAndAddsNothing) {
  Choose(script::kKindExpress);
  Fields("e1", 4, "5+R1", 4);
  TModalScript ui;
  // Queued ahead of the click for the same reason as a message answer. The two texts say "first
  // letter wrong" and "syntax error in the entered expression": "5+R1" starts with a number, while
  // the reordered "R1+5" below is accepted.
  ui.Form([](TForm& f) {
    EXPECT_EQ(&f, VApplication);
    EXPECT_EQ(VApplication->Label1->Caption(), "首字母错误");
    EXPECT_EQ(f.Caption(), "输入表达式语法错误");
    f.SetModalResult(mrOk);
  });
  d->Button5->Click();
  EXPECT_TRUE(ui.Done());
  EXPECT_TRUE(d->Lines.empty());
  EXPECT_TRUE(Listing().empty());

  d->Edit2->SetText("R1+5");
  d->Button5->Click();
  ASSERT_EQ(d->Lines.size(), 1u);
  EXPECT_EQ(d->Lines[0].kind, script::kKindExpress);
  // Reads the content as a C string, so it relies on a zero byte following the expression in the
  // stored bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d->Lines[0].content.data())), "R1+5");
}

// The script is held twice, as records in Lines and as rows in ListBox1. Each edit has to change
// both at the same index and renumber the records, which inStep checks after the edits.
TEST_F(ScriptDialogTest, InsertDeleteMoveAndChangeKeepListingInStep) {
  for (int i = 0; i < 4; ++i) {
    Choose(script::kOpMov);
    Fields(std::to_string(i + 1), 1, "0", 0);
    d->Button5->Click();
  }
  // Each line is identified by the register number of its first operand, with the operand type
  // stripped, so a whole order can be compared as a short list.
  auto firstOps = [this] {
    std::vector<uint32_t> v;
    for (const ScriptLine& r : d->Lines) v.push_back(script::OperandValueOf(r.op[0]));
    return v;
  };
  auto inStep = [this] {
    ASSERT_EQ(Listing().size(), d->Lines.size());
    for (size_t i = 0; i < d->Lines.size(); ++i) {
      EXPECT_EQ(Listing()[i].substr(0, 5), "MOV  ");
      // Takes two characters after the five of "MOV  ", so this works only for registers below 10.
      // The R12 row at the end therefore has its own check.
      EXPECT_EQ(Listing()[i].substr(5, 2), "R" + std::to_string(script::OperandValueOf(d->Lines[i].op[0])));
      EXPECT_EQ(d->Lines[i].number, static_cast<int>(i));
    }
  };
  // Insert after line 0, then after line 3.
  const struct {
    int selected;
    const char* value;
    std::vector<uint32_t> after;
  } inserts[] = {{0, "7", {1, 7, 2, 3, 4}}, {3, "8", {1, 7, 2, 3, 8, 4}}};
  for (const auto& c : inserts) {
    d->ListBox1->SetItemIndex(c.selected);
    Choose(script::kOpMov);
    Fields(c.value, 1, "0", 0);
    d->Button7->Click();
    EXPECT_EQ(firstOps(), c.after);
    inStep();
  }
  // The first line cannot move up, the last cannot move down.
  d->ListBox1->SetItemIndex(0);
  d->Button8->Click();
  d->ListBox1->SetItemIndex(5);
  d->Button9->Click();
  EXPECT_EQ(firstOps(), (std::vector<uint32_t>{1, 7, 2, 3, 8, 4}));
  d->ListBox1->SetItemIndex(1);
  d->Button9->Click();
  EXPECT_EQ(d->ListBox1->ItemIndex(), 2);
  d->Button8->Click();
  d->Button8->Click();
  EXPECT_EQ(d->ListBox1->ItemIndex(), 0);
  EXPECT_EQ(firstOps(), (std::vector<uint32_t>{7, 1, 2, 3, 8, 4}));
  inStep();
  // Delete line 4.
  d->ListBox1->SetItemIndex(4);
  d->Button6->Click();
  EXPECT_EQ(firstOps(), (std::vector<uint32_t>{7, 1, 2, 3, 4}));
  inStep();

  // Changing a line with Edit2 left empty keeps its op2.
  d->Lines[2].op[1] = script::MakeOperand(script::kOpRegister, 9);
  d->ListBox1->SetItemIndex(2);
  d->ListBox1Click(d->ListBox1);
  EXPECT_EQ(d->Edit1->Text(), "2");
  EXPECT_EQ(d->Edit2->Text(), "9");
  EXPECT_EQ(d->ComboBox2->ItemIndex(), 1);
  d->Edit1->SetText("12");
  d->Edit2->SetText("");
  d->Button4->Click();
  EXPECT_EQ(d->Lines[2].op[0], script::MakeOperand(script::kOpRegister, 12));
  EXPECT_EQ(d->Lines[2].op[1], script::MakeOperand(script::kOpRegister, 9));
  // The row is expected to end after R12 even though the record still holds R9 as its second
  // operand.
  EXPECT_EQ(Listing()[2], "MOV  R12");
}

TEST_F(ScriptDialogTest, SavedSourceAndCompiledScriptReadBack) {
  TModalScript ui;
  // ToolButton102Click shows the dialog modally and returns only once it closes, so the whole
  // session is queued here beforehand.
  ui.Form([this](TForm& f) {
    EXPECT_EQ(&f, d);
    // The legend reads "R register, range 0--1024", the same limit that the fields apply to type
    // 1.
    EXPECT_EQ(d->ListBox4->Items()->Strings(1), "R寄存器,范围0--1024");
    const struct {
      int kind;
      const char* e1;
      int t1;
      const char* e2;
      int t2;
    } lines[] = {{script::kKindFunc, "go", 4, "", 0},         {script::kOpMov, "1", 1, "0x22", 0},
                 {script::kKindText, "hello", 4, "hi", 4},     {script::kOpRet, "", 0, "", 0},
                 {script::kKindFunc, "stop", 4, "", 0},        {script::kOpRet, "", 0, "", 0}};
    for (const auto& l : lines) {
      vcl::SimSelect(d->ListBox2, ListPosition(l.kind));
      ASSERT_EQ(d->CurrentKind, l.kind);
      Fields(l.e1, l.t1, l.e2, l.t2);
      vcl::SimClick(d->Button5);
    }
    // These clicks must follow the last added line, because both files read below are expected to
    // hold all six.
    vcl::SimClick(d->Button10);
    vcl::SimClick(d->Button1);
    vcl::SimClick(d->Button3);
  });
  MainForm->ToolButton102Click(nullptr);
  ASSERT_TRUE(ui.Done()) << (ui.Errors().empty() ? "" : ui.Errors()[0]);

  // The source reads back to the same lines.
  script::ScriptLineList back;
  ASSERT_TRUE(script::LoadScriptSource(MainForm->SettingsFolderPath + "Tarn_Res/tarnos.asm", back, nullptr));
  ASSERT_EQ(back.size(), d->Lines.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].kind, d->Lines[i].kind) << i;
    EXPECT_EQ(back[i].name, d->Lines[i].name) << i;
    // Operands are compared for commands only; for the other kinds the kind and name are enough
    // here.
    if (script::IsCommandKind(back[i].kind))
      EXPECT_EQ(std::vector<uint32_t>(back[i].op, back[i].op + 3),
              std::vector<uint32_t>(d->Lines[i].op, d->Lines[i].op + 3)) << i;
  }
  // The compiled script: two functions, the instructions in order.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadFile(MainForm->SettingsFolderPath + "Tarn_Res/tarnos.tmo", bytes));
  // The .tmo file is scrambled on disk, so its bytes have to be unscrambled in place before they
  // can be decoded.
  script::UnscrambleScript(bytes.data(), bytes.size());
  script::CompiledScript compiled;
  ASSERT_TRUE(script::DecodeCompiledScript(bytes.data(), bytes.size(), &compiled));
  // Function entries are indexes into the instruction list. FUNC and text lines produce no
  // instruction, so the six lines give MOV, RET, RET: "go" starts at 0 and "stop" at 2.
  EXPECT_EQ(compiled.functions, (std::vector<uint32_t>{0, 2}));
  ASSERT_EQ(compiled.instructions.size(), 3u);
  EXPECT_EQ(compiled.instructions[0].opcode, script::kOpMov);
  EXPECT_EQ(compiled.instructions[0].op[0], script::MakeOperand(script::kOpRegister, 1));  // R1
  EXPECT_EQ(compiled.instructions[0].op[1], 0x22);
  EXPECT_EQ(compiled.instructions[1].opcode, script::kOpRet);
  ASSERT_EQ(compiled.blocks.size(), 1u);
  // Only a lower bound is checked, since a text may be stored with bytes after its characters.
  ASSERT_GE(compiled.blocks[0].bytes.size(), 2u);
  EXPECT_EQ(compiled.blocks[0].bytes[0], 'h');
  EXPECT_EQ(compiled.blocks[0].bytes[1], 'i');
  // Saving and assembling left the function names in the touch sheets' combo boxes.
  if (TComboBox* box = MainForm->Find<TComboBox>("ComboBox81"))
    EXPECT_EQ(box->Items()->ToVector(), (std::vector<std::string>{"go", "stop"}));
}

TEST_F(ScriptDialogTest, OpeningLoadsTheScriptAndFillsTheFunctionCombos) {
  const char* names[] = {"ComboBox81", "ComboBox84", "ComboBox85", "ComboBox86", "ComboBox87",
                         "ComboBox88", "ComboBox89", "ComboBox90", "ComboBox91", "ComboBox92",
                         "ComboBox93", "ComboBox94", "ComboBox145", "ComboBox149"};  // 149: floating control
  // Boxes the main form does not already have are created with it as owner, so that Find can reach
  // them by name.
  for (const char* n : names)
    if (!MainForm->Find<TComboBox>(n)) new TComboBox(MainForm, n);
  const struct {
    const char* source;
    std::vector<std::string> functions;
  } cases[] = {
      {"FUNC  beta\nMOV  R1,5\nRET\nFUNC  alpha\nRET\n", {"beta", "alpha"}},
      {"MOV  R1,5\nEND\n", {}},
      {nullptr, {}},  // no source file
  };
  // The order matters: the first case fills the boxes, so the later ones prove that a script
  // without functions, or no script at all, empties them again. Names keep source order, "beta"
  // before "alpha".
  for (const auto& c : cases) {
    const std::string path = MainForm->SettingsFolderPath + "Tarn_Res/tarnos.asm";
    plat::DeleteTree(path);
    if (c.source) {
      // The temporary stream closes at the end of this statement, so the text is on disk before
      // LoadAsmFile reads it.
      std::ofstream(path, std::ios::binary) << c.source;
    }
    d->LoadAsmFile();
    for (const char* n : names)
      EXPECT_EQ(MainForm->Find<TComboBox>(n)->Items()->ToVector(), c.functions) << n;
    ASSERT_EQ(Listing().size(), d->Lines.size());
    for (size_t i = 0; i < d->Lines.size(); ++i)
      EXPECT_EQ(Listing()[i], plat::GbkToUtf8(script::ListingLine(d->Lines[i], 0)));
  }
  // The Chinese column rebuilds the listing with the glosses; closing the project empties it.
  std::ofstream(MainForm->SettingsFolderPath + "Tarn_Res/tarnos.asm", std::ios::binary) << "MOV  R1,5\n";
  d->LoadAsmFile();
  d->RadioButton3->SetChecked(true);
  ASSERT_EQ(Listing().size(), 1u);
  // The script functions return GBK text while the list box holds UTF-8, hence the conversion. The
  // second argument selects the column: 0 for mnemonics, 1 for glosses.
  EXPECT_EQ(Listing()[0], plat::GbkToUtf8(script::RelabelLine(d->Lines[0], 1)));
  EXPECT_EQ(Listing()[0].rfind(script::GlossUtf8(script::kOpMov), 0), 0u);
  d->ClearScript();
  EXPECT_TRUE(d->Lines.empty());
  EXPECT_TRUE(Listing().empty());
}

}  // namespace

namespace {

// Runs without the fixture, so it prepares the forms and drops the project itself. What closing
// does to the listing depends on the answer to the save question, and both answers are tried on
// the same project.
TEST(ScriptDialogProject, OpeningAProjectLoadsItsScriptAndOnlyASavedCloseClearsIt) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string set = editortest::TempRoot() + "/scriptproject/Tarn_Set/";
  plat::CreateFolder(set + "Tarn_Res");
  tarn::ProjectRoot* root = tarn::NewProjectRoot();
  tarn::SaveProjectFile(set + "tarnuart.prj", root);
  // The root served only to write the file; it is freed so that the project in use afterwards
  // comes from OpenProjectFile.
  tarn::DeleteProjectRoot(root);
  std::ofstream(set + "Tarn_Res/tarnos.asm", std::ios::binary) << "FUNC  first\nMOV  R1,5\nRET\n";
  // Removes lines left by earlier tests, so the three counted below can only come from opening the
  // project.
  Commonsand->ClearScript();
  TModalScript ui;
  MainForm->OpenProjectFile(set + "tarnuart.prj");
  ASSERT_NE(ProjectRootRecord, nullptr);
  ASSERT_EQ(Commonsand->Lines.size(), 3u);
  EXPECT_EQ(Commonsand->Lines[0].name, "first");
  ASSERT_EQ(Commonsand->Symbols.functions.size(), 1u);
  EXPECT_EQ(Commonsand->Symbols.functions[0].name, "first");
  EXPECT_EQ(Commonsand->ListBox1->Items()->Count(), 3);

  ui.Form([](TForm& f) { f.SetModalResult(mrNo); });  // close without saving: the listing stays
  MainForm->ToolButton90Click(nullptr);
  EXPECT_EQ(ProjectRootRecord, nullptr);
  EXPECT_EQ(Commonsand->Lines.size(), 3u);
  EXPECT_EQ(Commonsand->ListBox1->Items()->Count(), 3);
  EXPECT_TRUE(ui.Done());

  // Saved and closed, the listing goes.
  MainForm->OpenProjectFile(set + "tarnuart.prj");
  ASSERT_NE(ProjectRootRecord, nullptr);
  // The previous close left three lines behind; a count of 3 and not 6 shows that opening replaces
  // the script instead of appending to it.
  ASSERT_EQ(Commonsand->ListBox1->Items()->Count(), 3);
  // Answering yes leads to two dialogs, so two replies are queued in the order they appear.
  ui.Form([](TForm& f) { f.SetModalResult(mrYes); });
  ui.CloseBox();  // the save's success message
  MainForm->ToolButton90Click(nullptr);
  EXPECT_EQ(ProjectRootRecord, nullptr);
  EXPECT_TRUE(Commonsand->Lines.empty());
  EXPECT_EQ(Commonsand->ListBox1->Items()->Count(), 0);
  EXPECT_TRUE(ui.Done());
  editortest::DropProject();
}

}  // namespace
