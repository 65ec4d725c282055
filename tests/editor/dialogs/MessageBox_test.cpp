/*
 * Checks the application's message box: which buttons each kind shows, where they stand, their
 * texts from the language table and the result each one returns. The fixture puts its own table in
 * place of the current one, and the tests fill it before calling ShowMsg. ShowMsg blocks until the
 * box closes, so a queued script step reads the box and presses a button from inside the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/lang/LangTable.h"
#include "editor/dialogs/VApplication.h"

namespace {

struct Texts {
  const char* ok;
  const char* yes;
  const char* no;
  const char* cancel;
};
const Texts kChinese = {"确定", "是", "否", "取消"};
const Texts kEnglish = {"OK", "Yes", "No", "Cancel"};

// Keys are inserted again on a second call without removing the old ones; the lookup must find the
// newest entry for the language loop to work.
void Load(TLangTable& t, const Texts& x) {
  t.insert("VApplication-AnsiOK", x.ok);
  t.insert("VApplication-AnsiYes", x.yes);
  t.insert("VApplication-AnsiNo", x.no);
  t.insert("VApplication-AnsiCanc", x.cancel);
  t.insert("VApplication-AnsiAbort", "abort");
  t.insert("VApplication-AnsiRetry", "retry");
  t.insert("VApplication-AnsiClose", "close");
}

struct Shown {
  std::string name, caption;
  int left;
};

// The visible buttons, left to right as placed.
std::vector<Shown> Buttons(TVApplication& box) {
  // Hidden buttons are left out, so a kind without buttons gives an empty list.
  std::vector<Shown> out;
  for (TButton* b : {box.Button1, box.Button2, box.Button3})
    if (b->Visible()) out.push_back({b->Name(), b->Caption(), b->Left()});
  return out;
}

class ShowMsgTest : public ::testing::Test {
 protected:
  void SetUp() override { prev_ = UseLanguageTable(&table_); }
  // The table is a member of the fixture, so the previous one must be back before this one is
  // destroyed.
  void TearDown() override { UseLanguageTable(prev_); }
  TLangTable table_{kLangTableBuckets};
  TLangTable* prev_ = nullptr;
  TVApplication box_{nullptr};
};

struct KindRow {
  unsigned kind;
  // Per visible button: name, which text, left, result.
  struct B {
    const char* name;
    // A member pointer names the text without fixing the language: lang->*(b.text) picks it from
    // kChinese or kEnglish.
    const char* Texts::*text;
    int left;
    int result;
  };
  std::vector<B> buttons;
};

// The same button changes its meaning with the kind: Button2 is cancel with result 2 in kind 1,
// but no with result 7 in kinds 3 and 4. Kinds 2 and 16 show no button and can only be closed by
// the close box.
const std::vector<KindRow> kKinds = {
    {0, {{"Button1", &Texts::ok, 120, 1}}},
    {1, {{"Button1", &Texts::ok, 48, 1}, {"Button2", &Texts::cancel, 192, 2}}},
    {3, {{"Button1", &Texts::yes, 24, 6}, {"Button2", &Texts::no, 128, 7}, {"Button3", &Texts::cancel, 232, 2}}},
    {4, {{"Button1", &Texts::yes, 48, 6}, {"Button2", &Texts::no, 192, 7}}},
    {2, {}},
    {16, {}},
};

TEST_F(ShowMsgTest, EveryKindInBothLanguages) {
  for (const Texts* lang : {&kChinese, &kEnglish}) {
    Load(table_, *lang);  // a later load shadows the earlier texts
    for (const KindRow& row : kKinds) {
      std::vector<Shown> want;
      for (const auto& b : row.buttons) want.push_back({b.name, lang->*(b.text), b.left});
      // Each button gives its result; the close button gives 2.
      for (size_t press = 0; press <= row.buttons.size(); ++press) {
        TModalScript script;
        std::vector<Shown> got;
        std::string text, caption;
        script.Form([&](TForm&) {
          // Read while the box is open, since visibility and captions are set for this showing.
          got = Buttons(box_);
          text = box_.Label1->Caption();
          caption = box_.Caption();
          if (press < row.buttons.size())
            box_.Find<TButton>(row.buttons[press].name)->Click();
          else
            box_.CloseByUser();
        });
        // The index one past the last button stands for the close box: kind 3 runs presses 0 to 3,
        // expecting 6, 7, 2 and 2.
        int expected = press < row.buttons.size() ? row.buttons[press].result : 2;
        EXPECT_EQ(box_.ShowMsg("正文 text", "标题 caption", row.kind), expected)
            << lang->ok << " kind " << row.kind << " press " << press;
        EXPECT_TRUE(script.Done());
        // Must stop the test on a mismatch, because the loop below indexes both lists by want's
        // size.
        ASSERT_EQ(got.size(), want.size()) << "kind " << row.kind;
        for (size_t i = 0; i < want.size(); ++i) {
          EXPECT_EQ(got[i].name, want[i].name);
          EXPECT_EQ(got[i].caption, want[i].caption) << "kind " << row.kind;
          EXPECT_EQ(got[i].left, want[i].left) << "kind " << row.kind;
        }
        EXPECT_EQ(text, "正文 text");
        EXPECT_EQ(caption, "标题 caption");
      }
    }
  }
}

TEST_F(ShowMsgTest, MissingTextKeepsTheDesignedCaptionAndTheResult) {
  // Only the text for no is in the table, so the yes button has to fall back to its designed
  // caption.
  table_.insert("VApplication-AnsiNo", "No");
  TModalScript script;
  std::string yes = "unset";
  script.Form([&](TForm&) {
    yes = box_.Button1->Caption();
    box_.Button1->Click();
  });
  EXPECT_EQ(box_.ShowMsg("确认？", "提示", 4), 6);
  EXPECT_EQ(yes, "是");
  EXPECT_EQ(box_.ButtonText[TVApplication::kNo], "No");
  EXPECT_TRUE(script.Done());
}

TEST_F(ShowMsgTest, LongTextWrapsInsideTheFixedLabel) {
  std::string text;
  // Forty repeats are far too long for one line of the label, yet its size must stay 283 by 57.
  for (int i = 0; i < 40; ++i) text += "很长的提示文字 long words ";
  TModalScript script;
  script.Answer(mrOk);
  box_.ShowMsg(text, "提示", 0);
  EXPECT_EQ(box_.Label1->Width(), 283);
  EXPECT_EQ(box_.Label1->Height(), 57);
  EXPECT_TRUE(box_.Label1->WordWrap());
  EXPECT_EQ(box_.Label1->Caption(), text);
}

}  // namespace
