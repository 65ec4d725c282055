// The screen configuration dialog: CONFIG.txt as written, as the emulator parses it, and read back.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/Setcompation.h"
#include "emulator/state/EmuSettings.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/ProjectFile.h"
#include "tests/editor/EditorFixture.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Gives each test its own settings folder and points the global project and the main form at it
// before the dialog is made. The tests then set widgets, press the button through Generate, and
// look at CONFIG.txt in two ways: as text and through the emulator's parser.
class ScreenConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    // The test's name goes into the folder name, so a CONFIG.txt written by one test is not picked
    // up by another.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    settings_ = editortest::TempRoot() + "/cfg-" + name + "/Tarn_Set/";
    plat::CreateFolder(editortest::TempRoot() + "/cfg-" + name);
    plat::CreateFolder(settings_);
    ProjectRootRecord = &root_;
    MainForm->SettingsFolderPath = settings_;
    form_ = std::make_unique<TSetcompation>(nullptr);
    form_->FormShow(form_.get());
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it must be cleared before the fixture is
    // destroyed.
    ProjectRootRecord = nullptr;
    MainForm->SettingsFolderPath.clear();
  }
  // Presses "生成配置文件" and returns the message shown.
  std::string Generate() {
    std::string text;
    TModalScript script;
    script.Form([&](TForm& box) {
      text = dynamic_cast<TVApplication&>(box).Label1->Caption();
      box.SetModalResult(mrOk);
    });
    form_->Button1Click(nullptr);
    // Fails when no box came up. Generate therefore fits only where a message is expected, whether
    // of success or of failure.
    EXPECT_TRUE(script.Done());
    return text;
  }
  std::string FileText() {
    std::vector<uint8_t> bytes;
    if (!plat::ReadFile(settings_ + "CONFIG.txt", bytes)) return "<none>";
    return plat::GbkToUtf8(std::string(bytes.begin(), bytes.end()));
  }
  // Hands the raw bytes to the emulator's own parser, so the tests notice when editor and emulator
  // disagree about the format.
  PanelConfigRecord EmuParsed() {
    std::vector<uint8_t> bytes;
    plat::ReadFile(settings_ + "CONFIG.txt", bytes);
    return EmuParseConfigTxt(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  tarn::ProjectRoot root_;
  std::string settings_;
  std::unique_ptr<TSetcompation> form_;
};

TEST_F(ScreenConfigTest, FirstGenerationOfANewProjectWritesTheDefaults) {
  TSetcompation& f = *form_;
  EXPECT_EQ(f.Edit1->Text(), "5A");
  EXPECT_EQ(f.Edit2->Text(), "A5");
  EXPECT_EQ(f.Caption(), "兼容性配置");
  EXPECT_EQ(f.RadioButton3->Caption(), "  旋转270°显示");
  EXPECT_EQ(f.ComboBox2->Items()->Strings(2), "30分钟");
  EXPECT_EQ(Generate(), "生成配置文件成功");
  // The whole file is compared, so the order of the lines, the two tabs and the absence of R5, R9,
  // S1 and S2 in a default file are all fixed.
  EXPECT_EQ(FileText(),
            "R1=07\t\t;波特率,07=115200\nR2=00\t\t;Sys_CFG\nR3=5A\t\t;\nR6=00\t\t;\nR7=00\t\t;\nR8=00\t\t;\n"
            "RA=A5\t\t;\nRC=00\t\t;\nRD=00\t\t;\n");
  // SetUp does not make this folder; it comes from generating.
  EXPECT_TRUE(plat::FolderExists(settings_ + "Tarn_Res"));
  const PanelConfigRecord emu = EmuParsed();
  EXPECT_EQ(emu.bytes[kCfgR1], 7);
  EXPECT_EQ(emu.bytes[kCfgHeader0], 0x5A);
  EXPECT_EQ(emu.bytes[kCfgHeader1], 0xA5);
  // The index is written as two hex digits, in the key and again in the remark: 13 gives 0D.
  EXPECT_EQ(TSetcompation::BaudRateLine(13), "R1=0D\t\t;波特率,0D=230400");
}

TEST_F(ScreenConfigTest, ChosenSettingsReachTheEmulatorAndComeBackOnShow) {
  // One row of the round trip: choose sets the widgets, line and absent check the file's text, emu
  // checks what the emulator reads, and shown checks a new dialog that has loaded the file.
  struct Case {
    const char* what;
    std::function<void(TSetcompation&)> choose;
    const char* line;  // a line the file must hold ("" none)
    const char* absent;
    std::function<void(const PanelConfigRecord&)> emu;
    std::function<void(TSetcompation&)> shown;
  };
  // Some rows show a value being changed on the way. Edit5 is capped at hex 40, so "50" comes back
  // as "40"; "3A" keeps only its 3 and comes back as "03". S1 packs two decimal boxes into one hex
  // number, 30 in the high half and 2 in the low half: 001E0002. With the page box empty S1 is
  // left out, and the check box comes back cleared.
  const Case cases[] = {
      {"custom baud", [](TSetcompation& f) { f.ComboBox1->SetItemIndex(11); f.Edit3->SetText("12"); f.Edit4->SetText("3c"); },
       "R5=12\t\t;\nR9=3C\t\t;\n", "",
       [](const PanelConfigRecord& e) { EXPECT_EQ(e.bytes[kCfgR5], 0x12); EXPECT_EQ(e.bytes[kCfgR9], 0x3C); },
       [](TSetcompation& f) { EXPECT_EQ(f.ComboBox1->ItemIndex(), 11); EXPECT_EQ(f.Edit3->Text(), "12"); EXPECT_EQ(f.Edit4->Text(), "3C"); }},
      {"table baud", [](TSetcompation& f) { f.ComboBox1->SetItemIndex(10); f.Edit3->SetText("12"); },
       "R1=0A\t\t;波特率,0A=62500\n", "R5=",
       [](const PanelConfigRecord& e) { EXPECT_EQ(e.bytes[kCfgR5], 0); },
       [](TSetcompation& f) { EXPECT_EQ(f.Edit3->Text(), ""); EXPECT_EQ(f.Edit4->Text(), ""); EXPECT_EQ(f.Config().r5, 0); }},
      {"270 degrees", [](TSetcompation& f) { f.RadioButton2->SetChecked(true); f.RadioButton3->SetChecked(true); },
       "RC=80\t\t;\n", "",
       [](const PanelConfigRecord& e) { EXPECT_EQ(e.bytes[kCfgSysFlags] & 0xC0, 0); EXPECT_EQ(e.bytes[kCfgRC], 0x80); },
       [](TSetcompation& f) { EXPECT_TRUE(f.RadioButton3->Checked()); EXPECT_EQ(ProjectRootRecord->record.rotation, 3); }},
      {"flags", [](TSetcompation& f) {
         // The expected text for this row runs from R2 to RC in one piece, so it also fixes the
         // order of those lines and shows that nothing comes between them.
         f.RadioButton2->SetChecked(true); f.RadioButton6->SetChecked(true); f.RadioButton8->SetChecked(true);
         f.RadioButton9->SetChecked(true); f.RadioButton12->SetChecked(true); f.RadioButton14->SetChecked(true);
         f.CheckBox1->SetChecked(true); },
       "R2=B6\t\t;Sys_CFG\nR3=5A\t\t;\nR6=00\t\t;\nR7=00\t\t;\nR8=00\t\t;\nRA=A5\t\t;\nRC=40\t\t;\n", "",
       [](const PanelConfigRecord& e) { EXPECT_EQ(e.bytes[kCfgRC], 0x40); },
       [](TSetcompation& f) {
         EXPECT_TRUE(f.RadioButton2->Checked()); EXPECT_TRUE(f.RadioButton6->Checked()); EXPECT_TRUE(f.RadioButton8->Checked());
         EXPECT_TRUE(f.RadioButton9->Checked()); EXPECT_TRUE(f.RadioButton12->Checked()); EXPECT_TRUE(f.RadioButton14->Checked());
         // The rotation reaches the project record as well as the file: RC=40 goes with rotation 1
         // here, and RC=80 with rotation 3 in the row for 270 degrees.
         EXPECT_TRUE(f.CheckBox1->Checked()); EXPECT_EQ(ProjectRootRecord->record.rotation, 1); EXPECT_EQ(f.Config().r2, 0xB6); }},
      {"backlight", [](TSetcompation& f) { f.Edit5->SetText("50"); f.Edit6->SetText("3A"); f.Edit7->SetText("fF"); },
       "R6=40\t\t;\nR7=03\t\t;\nR8=FF\t\t;\n", "",
       [](const PanelConfigRecord& e) { EXPECT_EQ(e.bytes[kCfgR6], 0x40); EXPECT_EQ(e.bytes[kCfgR8], 0xFF); },
       [](TSetcompation& f) { EXPECT_EQ(f.Edit5->Text(), "40"); EXPECT_EQ(f.Edit6->Text(), "03"); EXPECT_EQ(f.Edit7->Text(), "FF"); }},
      {"timed save", [](TSetcompation& f) { f.CheckBox3->SetChecked(true); f.ComboBox2->SetItemIndex(2); },
       "RD=0C\t\t;\n", "",
       [](const PanelConfigRecord&) {},
       [](TSetcompation& f) { EXPECT_TRUE(f.CheckBox3->Checked()); EXPECT_EQ(f.ComboBox2->ItemIndex(), 2); EXPECT_EQ(f.Config().rd, 12); }},
      {"idle jump and usb", [](TSetcompation& f) { f.CheckBox4->SetChecked(true); f.Edit8->SetText("30"); f.Edit9->SetText("2"); f.CheckBox5->SetChecked(true); },
       "S1=001E0002\t\t;\nS2=1\n", "",
       [](const PanelConfigRecord& e) { EXPECT_EQ(e.idleReturn, 0x001E0002u); },
       [](TSetcompation& f) { EXPECT_TRUE(f.CheckBox4->Checked()); EXPECT_EQ(f.Edit8->Text(), "30"); EXPECT_EQ(f.Edit9->Text(), "2");
                              EXPECT_TRUE(f.CheckBox5->Checked()); EXPECT_EQ(f.Config().s2, 1u); }},
      {"idle jump without page", [](TSetcompation& f) { f.CheckBox4->SetChecked(true); f.Edit8->SetText("30"); f.Edit9->SetText(""); },
       "", "S1=",
       [](const PanelConfigRecord& e) { EXPECT_EQ(e.idleReturn, 0u); },
       [](TSetcompation& f) { EXPECT_FALSE(f.CheckBox4->Checked()); EXPECT_EQ(f.Edit8->Text(), "0"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new dialog and no file, so that each row starts from the defaults and not from the choices
    // of the row before.
    form_ = std::make_unique<TSetcompation>(nullptr);
    plat::DeleteFile(settings_ + "CONFIG.txt");
    form_->FormShow(form_.get());
    c.choose(*form_);
    // An ASSERT leaves the whole test, so the rows after a failed one do not run; the trace tells
    // which row it was.
    ASSERT_EQ(Generate(), "生成配置文件成功");
    const std::string text = FileText();
    // An empty line is found at position 0, so a row without an expected line passes here.
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    // The empty string must be skipped for the same reason: find would give 0 and never npos.
    if (*c.absent) EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
    c.emu(EmuParsed());
    // Cleared so that a rotation of 1 or 3 seen below can only have been set by the new dialog as
    // it read the file.
    root_.record.rotation = 0;
    form_ = std::make_unique<TSetcompation>(nullptr);
    form_->FormShow(form_.get());
    c.shown(*form_);
  }
}

TEST_F(ScreenConfigTest, EditsDropWhatTheyDoNotAccept) {
  TSetcompation& f = *form_;
  const struct {
    TEdit* edit;
    const char* typed;
    const char* shown;
    // Points into the dialog's own record, so it shows the stored value after each change of text.
    const uint8_t* field;
    int stored;
  } cases[] = {
      {f.Edit1, "G5", "5", &f.Config().r3, 0x05}, {f.Edit1, "", "", &f.Config().r3, 0},
      {f.Edit2, "zz", "", &f.Config().ra, 0},     {f.Edit5, "50", "40", &f.Config().r6, 0x40},
      {f.Edit6, "3A", "3", &f.Config().r7, 0x03}, {f.Edit7, "c8", "c8", &f.Config().r8, 0xC8},
  };
  // The rows run in order on one dialog. Edit1 first stores 5, so the empty text after it shows
  // that clearing a box stores 0. "c8" keeps its small letter in the box and is stored as 0xC8.
  for (const auto& c : cases) {
    c.edit->SetText(c.typed);
    EXPECT_EQ(c.edit->Text(), c.shown) << c.typed;
    EXPECT_EQ(*c.field, c.stored) << c.typed;
  }
  // This box takes decimal digits only, and the x is dropped from the middle.
  f.Edit8->SetText("3x0");
  EXPECT_EQ(f.Edit8->Text(), "30");
}

TEST_F(ScreenConfigTest, ParserReadsKeysAnywhereAndRuChangesNoWidget) {
  // Keys count wherever they stand: after other letters, after a semicolon, or right behind a
  // value as in "C1RU". The lone R at the end is a key cut short and must be ignored.
  const ScreenConfigRecord r = ParseConfigText("xxR3=12 ;R2=C1RU\nRD=11\nS1=0001000A\nS2=5\nR3=7F\nR");
  EXPECT_EQ(r.r3, 0x7F);  // the later key wins
  EXPECT_EQ(r.r2, 0xC1);
  EXPECT_EQ(r.ru, 1);
  EXPECT_EQ(r.rd, 11);
  EXPECT_EQ(r.s1, 0x0001000Au);
  EXPECT_EQ(r.s2, 5u);
  // A key that is not in the text leaves its field at 0.
  EXPECT_EQ(r.r1, 0);

  TSetcompation& f = *form_;
  f.Edit7->SetText("33");
  const std::string file = "R8=33\t\t;\nRU=01\t\t;\n";
  // The file holds only R8 and RU. RU must reach the record although the box keeps its 33.
  plat::WriteFile(settings_ + "CONFIG.txt", file.data(), file.size());
  f.FormShow(&f);
  EXPECT_EQ(f.Config().ru, 1);
  EXPECT_EQ(f.Edit7->Text(), "33");
  EXPECT_EQ(f.Config().r8, 0x33);
}

TEST_F(ScreenConfigTest, NothingIsWrittenWithoutAProjectAndAFailedWriteIsReported) {
  ProjectRootRecord = nullptr;
  // The handler is called directly, because Generate would fail when no box appears.
  form_->Button1Click(nullptr);  // no message expected
  EXPECT_FALSE(plat::FileExists(settings_ + "CONFIG.txt"));

  ProjectRootRecord = &root_;
  // A folder of that name makes the write fail with EISDIR, whatever rights the user running the
  // tests has.
  plat::CreateFolder(settings_ + "CONFIG.txt");  // a folder where the file goes
  EXPECT_EQ(Generate(), "生成配置文件失败\n" + settings_ + "CONFIG.txt: " + std::strerror(EISDIR));
}

}  // namespace
