/*
 * Drives the communication window through its controls and handlers, without starting a link or
 * opening a port. Bytes to send go from Memo2 through Button5Click into the pending slot, where
 * TakeSend picks them up in place of a link; received blocks are handed straight to ReceiveBlock
 * and read back from Memo1. Modal boxes are answered by a script that must be set up before the
 * click that opens them. Tests that change the language flag or table put it back, since both
 * outlive the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/lang/LangTable.h"
#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/MainForm.h"
#include "platform/fs/Fs.h"
#include "tests/editor/comm/CommFixture.h"

namespace {

using commtest::CommWindowTest;
using commtest::Lines;
using Bytes = std::vector<uint8_t>;

// What the window left in its pending send slot; empty optional when the flag is down.
bool TakeSend(TSysSetting& f, Bytes& out) { return f.PendingSend().Take(out); }

// RadioButton6 is emulator mode and RadioButton7 device mode. The port controls follow the choice
// in both directions.
TEST_F(CommWindowTest, StartsInEmulatorModeWithThePortGroupsDisabled) {
  TSysSetting& f = *form_;
  EXPECT_TRUE(f.RadioButton6->Checked());
  EXPECT_EQ(f.ComboBox3->Text(), "115200");
  EXPECT_EQ(f.ComboBox3->Items()->Count(), 15);
  for (TControl* c : {(TControl*)f.GroupBox1, (TControl*)f.ComboBox1, (TControl*)f.GroupBox2,
                      (TControl*)f.ComboBox3})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  f.RadioButton7->SetChecked(true);
  EXPECT_TRUE(f.GroupBox1->Enabled() && f.ComboBox1->Enabled() && f.GroupBox2->Enabled() &&
              f.ComboBox3->Enabled());
  f.RadioButton6->SetChecked(true);
  EXPECT_FALSE(f.GroupBox2->Enabled());
}

TEST_F(CommWindowTest, SendPutsTheBoxBytesInTheSlotAndKeepsOneHistoryEntryPerText) {
  TSysSetting& f = *form_;
  Bytes out;
  f.Memo2->SetText("");
  f.Button5Click(nullptr);
  // An empty box raises no send, yet its text still enters the history as the entry "".
  EXPECT_FALSE(TakeSend(f, out));  // nothing sent
  EXPECT_EQ(f.ComboBox2->Items()->ToVector(), std::vector<std::string>{""});

  f.Memo2->SetText("5A A5 04 83 00 10 01");
  vcl::SimClick(f.Button5);
  ASSERT_TRUE(TakeSend(f, out));
  EXPECT_EQ(out, (Bytes{0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01}));
  // The same text again fills the slot a second time but adds no second history entry.
  f.Button5Click(nullptr);
  ASSERT_TRUE(TakeSend(f, out));
  EXPECT_EQ(f.ComboBox2->Items()->ToVector(),
            (std::vector<std::string>{"", "5A A5 04 83 00 10 01"}));
  EXPECT_EQ(f.ComboBox2->ItemIndex(), 0);

  f.Memo2->SetText("0x5A,0xA5");
  f.Button5Click(nullptr);
  // Index 1 is the first hex text, behind the empty entry. The change handler is called by hand
  // and copies the entry back into the send box.
  f.ComboBox2->SetItemIndex(1);
  f.ComboBox2Change(f.ComboBox2);  // a history entry chosen
  EXPECT_EQ(f.Memo2->Text(), "5A A5 04 83 00 10 01");
}

TEST_F(CommWindowTest, ASendLongerThanTheSlotIsRefusedWithAMessage) {
  TSysSetting& f = *form_;
  f.Memo2->SetText("11 22");
  f.Button5Click(nullptr);  // in the slot, then taken by nobody
  std::string big;
  // Each "7 " is one token and so one byte, which makes 4097 bytes, one more than the slot holds.
  for (int i = 0; i < 4097; ++i) big += "7 ";
  f.Memo2->SetText(big);
  std::string text, caption;
  {
    TModalScript script;
    ExpectMessage(script, &text, &caption);
    f.Button5Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(text, "发送的数据超过4096字节，未发送！");
  EXPECT_EQ(caption, "发送提醒");
  Bytes out;
  // The slot still holds the send from before the refusal: the length is checked before anything
  // is overwritten.
  ASSERT_TRUE(TakeSend(f, out));
  EXPECT_EQ(out, (Bytes{0x11, 0x22}));  // the earlier send is untouched

  std::string exact;
  // Exactly 4096 bytes is the largest send accepted.
  for (int i = 0; i < 4096; ++i) exact += "7 ";
  f.Memo2->SetText(exact);
  f.Button5Click(nullptr);
  ASSERT_TRUE(TakeSend(f, out));
  EXPECT_EQ(out.size(), 4096u);
}

TEST_F(CommWindowTest, RepeatRunsTheTimerAtTheIntervalAndRaisesTheLastSend) {
  TSysSetting& f = *form_;
  Bytes out;
  f.Memo2->SetText("01 02");
  f.Button5Click(nullptr);
  ASSERT_TRUE(TakeSend(f, out));

  f.Edit5->SetText("10");
  f.CheckBox5->SetChecked(true);
  EXPECT_TRUE(f.Timer1->Enabled());
  // The 10 in the field becomes an interval of 1000.
  EXPECT_EQ(f.Timer1->Interval(), 1000);
  // The timer event is called directly, so the test need not wait. The slot was emptied above, yet
  // the tick raises the same bytes again: taking a send does not forget it.
  f.Timer1->OnTimer(f.Timer1);
  ASSERT_TRUE(TakeSend(f, out));
  EXPECT_EQ(out, (Bytes{0x01, 0x02}));

  // Leaves a send pending, so that unticking has a raised flag to lower.
  f.Timer1->OnTimer(f.Timer1);
  f.CheckBox5->SetChecked(false);  // stops and lowers the flag
  EXPECT_FALSE(f.Timer1->Enabled());
  EXPECT_FALSE(TakeSend(f, out));

  f.Edit5->SetText("");
  // Raises the flag once more. Ticking the box with an empty interval must lower it as well as
  // leave the timer off.
  f.Timer1->OnTimer(f.Timer1);
  f.CheckBox5->SetChecked(true);  // no interval: nothing repeats
  EXPECT_FALSE(f.Timer1->Enabled());
  EXPECT_FALSE(TakeSend(f, out));
}

TEST_F(CommWindowTest, IntervalAndLimitFieldsTakeDigitsOnly) {
  TSysSetting& f = *form_;
  f.Edit5->SetText("");
  f.Edit5->SetFocus();
  // The letter and the blank are dropped one by one, and the digits around them stay in order.
  vcl::SimType(f.Edit5, "1a2 3");
  EXPECT_EQ(f.Edit5->Text(), "123");
}

TEST_F(CommWindowTest, ReceivedBlockIsShownAsHexOrAsText) {
  TSysSetting& f = *form_;
  const uint8_t block[] = {0x41, 0x42, 0x00, 0x43};
  // RadioButton2 selects hex, which shows all four bytes. RadioButton1 selects text, which ends at
  // the zero, so 0x43 is not shown. The choice applies to blocks received afterwards; the line
  // already shown keeps its form.
  f.RadioButton2->SetChecked(true);
  f.ReceiveBlock(block, sizeof block);
  f.RadioButton1->SetChecked(true);
  f.ReceiveBlock(block, sizeof block);
  EXPECT_EQ(Lines(f.Memo1), (std::vector<std::string>{"41 42 00 43 ", "AB"}));
  vcl::SimClick(f.Button7);
  EXPECT_TRUE(Lines(f.Memo1).empty());
}

// Closing is allowed with nothing open and goes through the same visible steps.
TEST_F(CommWindowTest, CloseWithoutAnyPortChangesLampStatusAndAddsTheClosingLine) {
  TSysSetting& f = *form_;
  f.Button3Click(nullptr);
  EXPECT_EQ(f.Label6->Caption(), "Stop");
  EXPECT_EQ(f.Shape3->Brush().Color, TColor(clGray));
  EXPECT_EQ(Lines(f.Memo1), std::vector<std::string>{"本次通信已关闭！"});
  EXPECT_FALSE(f.PortOpen());
}

TEST_F(CommWindowTest, PauseTogglesTheFlagAndShowsStop) {
  TSysSetting& f = *form_;
  f.Button2Click(nullptr);
  EXPECT_TRUE(f.Paused());
  EXPECT_EQ(f.Label6->Caption(), "Stop");
  f.Button2Click(nullptr);
  EXPECT_FALSE(f.Paused());
}

TEST_F(CommWindowTest, DeviceModeWithAPortThatCannotOpenShowsFailedOpen) {
  TSysSetting& f = *form_;
  f.RadioButton7->SetChecked(true);
  f.ComboBox1->SetText(std::string(TARN_TEST_OUT) + "/no-such-port");
  f.Button1Click(nullptr);
  EXPECT_EQ(f.Label6->Caption(), "Failed open");
  EXPECT_FALSE(f.PortOpen());
  // An empty port name is handled like one that cannot be opened, without a message box.
  f.ComboBox1->SetText("");
  f.Button1Click(nullptr);
  EXPECT_EQ(f.Label6->Caption(), "Failed open");
}

TEST_F(CommWindowTest, ABaudRateThatIsNoNumberIsRefused) {
  TSysSetting& f = *form_;
  f.RadioButton7->SetChecked(true);
  // These are two letters O, not zeros, so the text starts with digits but is no number as a
  // whole.
  f.ComboBox3->SetText("96OO");
  std::string text, caption;
  TModalScript script;
  ExpectMessage(script, &text, &caption);
  f.Button1Click(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(text, "“96OO”不是有效的波特率");
  // Still empty rather than "Failed open": the rate is refused before an attempt to open the port
  // is reported.
  EXPECT_EQ(f.Label6->Caption(), "");
}

struct LogNameRow {
  const char* name;
  bool opens;
};

TEST_F(CommWindowTest, LogNamesMustEndInTxtAndOpenInTheCurrentDirectory) {
  TSysSetting& f = *form_;
  const std::string dir = EditorPaths().currentDirectory;
  f.CheckBox2->SetChecked(true);
  // The ending is compared with its case, so "log.TXT" is refused, and it must come last, so
  // "log.txt.bak" is refused too.
  const LogNameRow rows[] = {{"", false}, {"log.TXT", false}, {"log", false}, {"log.txt.bak", false},
                             {"log.txt", true}};
  for (const LogNameRow& r : rows) {
    plat::DeleteFile(dir + r.name);
    f.Edit3->SetText(r.name);
    std::string text, caption;
    TModalScript script;
    // The good name must bring up no box. Its script stays empty and therefore counts as done.
    if (!r.opens) ExpectMessage(script, &text, &caption);
    f.SaveFileClick(nullptr);
    EXPECT_TRUE(script.Done()) << r.name;
    EXPECT_EQ(f.LogActive(), r.opens) << r.name;
    if (!r.opens) {
      EXPECT_EQ(text, "请输入自动保存的文件名字") << r.name;
      EXPECT_EQ(caption, "保存提醒");
    }
  }
  // The name was deleted before the click, so a file found here was made by it.
  EXPECT_TRUE(plat::FileExists(dir + "log.txt"));
  EXPECT_EQ(f.SaveFile->Caption(), "保存中");
  // Unticking ends the log and gives the button its first caption back.
  f.CheckBox2->SetChecked(false);
  EXPECT_FALSE(f.LogActive());
  EXPECT_EQ(f.SaveFile->Caption(), "保存");
  // Without the tick the name is accepted but nothing opens.
  f.SaveFileClick(nullptr);
  EXPECT_FALSE(f.LogActive());
  plat::DeleteFile(dir + "log.txt");
}

TEST_F(CommWindowTest, LogMessageIsEnglishWithLanguageOne) {
  TSysSetting& f = *form_;
  MainForm->SetLanguageFlag(1);
  f.Edit3->SetText("x.doc");
  std::string text, caption;
  {
    TModalScript script;
    ExpectMessage(script, &text, &caption);
    f.SaveFileClick(nullptr);
  }
  // MainForm is global, so the flag is set back to 0 for the tests that expect Chinese texts.
  MainForm->SetLanguageFlag(0);
  EXPECT_EQ(text, "Please enter the name of the automatically saved file.");
  EXPECT_EQ(caption, "Tips");
}

TEST_F(CommWindowTest, ClosingLineInBothLanguages) {
  TSysSetting& f = *form_;
  MainForm->SetLanguageFlag(1);
  f.Button3Click(nullptr);
  EXPECT_EQ(commtest::LastLine(f.Memo1), "This communication is closed!");
  MainForm->SetLanguageFlag(0);
  f.Button3Click(nullptr);
  EXPECT_EQ(commtest::LastLine(f.Memo1), "本次通信已关闭！");
}

TEST_F(CommWindowTest, ShowingSetsTheLanguageTextsAndRefillsThePortList) {
  TSysSetting& f = *form_;
  // The keys are the form's name, a dash and the component's name, or Caption for the window
  // title.
  TLangTable table{kLangTableBuckets};
  table.insert("SysSetting-Caption", "Communication test");
  table.insert("SysSetting-Button1", "Start");
  table.insert("SysSetting-RadioButton7", "Device");
  TLangTable* previous = UseLanguageTable(&table);
  // This entry is no port, so it disappears only if the list is emptied before it is filled.
  f.ComboBox1->Items()->Add("stale");
  f.FormShow(&f);
  // The table is local to this test, so the previous one must be back in use before it goes out of
  // scope.
  UseLanguageTable(previous);
  EXPECT_EQ(f.Caption(), "Communication test");
  EXPECT_EQ(f.Button1->Caption(), "Start");
  EXPECT_EQ(f.RadioButton7->Caption(), "Device");
  EXPECT_EQ(f.Button6->Caption(), "字体设置");  // missing key: the designed text stays
  EXPECT_EQ(f.Label6->Caption(), "");        // not a language target
  EXPECT_EQ(f.ComboBox1->Items()->IndexOf("stale"), -1);
}

TEST_F(CommWindowTest, FontSettingGoesToTheReceiveArea) {
  TSysSetting& f = *form_;
  TModalScript script;
  script.Font([](TFontDialog& d) {
    d.Font.SetName("Monospace");
    d.Font.SetSize(14);
    // True accepts the dialog, so the chosen font is applied.
    return true;
  });
  f.Button6Click(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(f.Memo1->Font()->Name(), "Monospace");
  EXPECT_EQ(f.Memo1->Font()->Size(), 14);
}

TEST_F(CommWindowTest, ResizeFollowsTheWindowAndKeepsTheSmallestSize) {
  TSysSetting& f = *form_;
  f.SetBounds(0, 0, 1000, 700);
  // The receive area takes up the change in size, keeping 20 free at the right and 160 below. The
  // send box and its neighbours keep their distance from the bottom edge: Memo2 lands at 700 - 158
  // = 542.
  EXPECT_EQ(f.Memo1->Width(), 1000 - f.Memo1->Left() - 20);
  EXPECT_EQ(f.Memo1->Height(), 700 - f.Memo1->Top() - 160);
  EXPECT_EQ(f.Memo2->Top(), 700 - 158);
  EXPECT_EQ(f.Label8->Top(), 700 - 81);
  // Both sides are below the minimum, so the window goes back to 853 by 500.
  f.SetBounds(0, 0, 400, 300);
  EXPECT_EQ(f.Width(), 853);
  EXPECT_EQ(f.Height(), 500);
}

}  // namespace
