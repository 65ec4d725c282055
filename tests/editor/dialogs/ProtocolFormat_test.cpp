// The protocol and the image-format dialogs.
#include <gtest/gtest.h>

#include "editor/dialogs/FmtJpgConver.h"
#include "editor/dialogs/ProtocolSW.h"
#include "tests/editor/EditorFixture.h"

namespace {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    // The project is a global, so one left by an earlier test is dropped before the new root is
    // set.
    editortest::DropProject();
    ProjectRootRecord = tarn::NewProjectRoot();
  }
  void TearDown() override { editortest::DropProject(); }
  // The reference is valid only until DropProject, so tests fetch it anew instead of keeping it.
  tarn::ProjectRootRecord& Root() { return ProjectRootRecord->record; }
};

TEST_F(DialogTest, ProtocolDialogFollowsTheProjectAndStoresTheChoice) {
  Root().protocol = 3;
  Root().modbusSlaveStation = 12;
  TModalScript script;
  script.Form([](TForm&) {
    EXPECT_TRUE(ProtocolSW->RadioButton3->Checked());
    EXPECT_TRUE(ProtocolSW->Edit4->Visible());
    EXPECT_EQ(ProtocolSW->Edit4->Text(), "12");
    EXPECT_EQ(ProtocolSW->ChosenProtocol, 3);
    ProtocolSW->RadioButton1->SetChecked(true);
    // Ticking another protocol hides the station edit at once, before the choice is stored.
    EXPECT_FALSE(ProtocolSW->Edit4->Visible());
    ProtocolSW->Button1->Click();
  });
  MainForm->ToolButton108Click(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Root().protocol, 0u);
  // The station number survives a switch to a protocol that does not show it.
  EXPECT_EQ(Root().modbusSlaveStation, 12);

  // Every protocol shows its button; the station edit only for the Modbus slave.
  const struct {
    uint32_t protocol;
    // Button numbers do not follow protocol numbers: protocol 2 belongs to RadioButton4 and
    // protocol 3 to RadioButton3.
    TRadioButton* TProtocolSW::*button;
    bool edit;
  } cases[] = {{0, &TProtocolSW::RadioButton1, false}, {1, &TProtocolSW::RadioButton2, false},
               {2, &TProtocolSW::RadioButton4, false}, {3, &TProtocolSW::RadioButton3, true}};
  for (const auto& c : cases) {
    Root().protocol = c.protocol;
    script.Form([&](TForm&) {
      EXPECT_TRUE((ProtocolSW->*c.button)->Checked()) << c.protocol;
      EXPECT_EQ(ProtocolSW->Edit4->Visible(), c.edit) << c.protocol;
      EXPECT_EQ(ProtocolSW->ChosenProtocol, static_cast<int>(c.protocol));
      // An empty station is stored as 0, even while the edit is hidden: the first case has
      // protocol 0 and still turns the earlier 12 into 0.
      ProtocolSW->Edit4->SetText("");
      ProtocolSW->Button1->Click();
    });
    ProtocolSW->ShowModal();
    EXPECT_EQ(Root().protocol, c.protocol);
    EXPECT_EQ(Root().modbusSlaveStation, 0);
  }
  // Only digits stay in the station edit.
  ProtocolSW->Edit4->SetText("4x2");
  EXPECT_EQ(ProtocolSW->Edit4->Text(), "42");
}

TEST_F(DialogTest, ProtocolDialogWithoutProjectStaysOpen) {
  // SetUp made a project, so it has to be dropped to reach this case.
  editortest::DropProject();
  TModalScript script;
  script.Form([](TForm& f) {
    ProtocolSW->Button1->Click();
    // The button leaves the modal result unset, so the dialog would keep running; the close box is
    // what ends it.
    EXPECT_EQ(f.ModalResult(), mrNone);
    f.CloseByUser();
  });
  ProtocolSW->ShowModal();
  EXPECT_TRUE(script.Done());
}

TEST_F(DialogTest, FormatDialogStoresFormatAndProtocol) {
  struct Case {
    TRadioButton* TFmtJpgConver::*format;  // null: none ticked
    int item;                              // -1: no item chosen
    uint32_t formatBefore, protocolBefore;
    uint32_t formatAfter, protocolAfter;
  };
  // RadioButton1 stores format 1, RadioButton2 format 0 and RadioButton3 format 2, while the item
  // index is itself the protocol. In the third row format 1 becomes 2 and protocol 3 stays; in the
  // last row nothing is chosen and both values stay 2.
  const Case cases[] = {
      {&TFmtJpgConver::RadioButton1, 1, 0, 0, 1, 1},
      {&TFmtJpgConver::RadioButton2, 0, 1, 1, 0, 0},
      {&TFmtJpgConver::RadioButton3, -1, 1, 3, 2, 3},  // no item: the protocol stays
      {nullptr, -1, 2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    Root().imageFormat = c.formatBefore;
    Root().protocol = c.protocolBefore;
    TModalScript script;
    script.Form([&](TForm&) {
      // The form is shared and keeps its ticks between showings, so they are cleared first;
      // otherwise the row without a format would store the one from the row before.
      for (TRadioButton* b : {FmtJpgConver->RadioButton1, FmtJpgConver->RadioButton2,
                              FmtJpgConver->RadioButton3})
        b->SetChecked(false);
      if (c.format) (FmtJpgConver->*c.format)->SetChecked(true);
      FmtJpgConver->RadioGroup1->SetItemIndex(c.item);
      FmtJpgConver->Button1->Click();
    });
    MainForm->N69Click(nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Root().imageFormat, c.formatAfter) << c.item;
    EXPECT_EQ(Root().protocol, c.protocolAfter) << c.item;
  }
  // The ticks of the last use stay; the texts follow the language.
  MainForm->SetLanguageFlag(1);
  TModalScript script;
  script.Form([](TForm& f) {
    // The last row above left all three buttons unticked, and opening the dialog again must not
    // tick one from the project.
    EXPECT_TRUE(FmtJpgConver->RadioButton3->Checked() == false);
    EXPECT_EQ(f.Caption(), "format conversion");
    EXPECT_EQ(FmtJpgConver->RadioGroup1->Item(1), " ModBus protocol");
    f.CloseByUser();
  });
  FmtJpgConver->ShowModal();
  // The main form outlives this test, so its language is set back for the tests that follow.
  MainForm->SetLanguageFlag(0);
  // Without a project nothing is written and the dialog closes.
  editortest::DropProject();
  script.Form([](TForm&) { FmtJpgConver->Button1->Click(); });
  FmtJpgConver->ShowModal();
  EXPECT_TRUE(script.Done());
}

}  // namespace
