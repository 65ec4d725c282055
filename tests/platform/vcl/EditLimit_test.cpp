// An edit's length limit: it refuses what the user types or pastes past the limit and never cuts
// a text that code puts in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "platform/vcl/Sim.h"
#include "platform/vcl/Vcl.h"

namespace {

struct LimitFixture : ::testing::Test {
  void SetUp() override {
    vcl::EnsureApplication();
    form = new TForm(nullptr, "Form1");
    form->Show();
    edit = new TEdit(form, "Edit1");
    edit->SetMaxLength(4);
    edit->OnChange = [this](TObject*) { stored.push_back(edit->Text()); };
  }
  void TearDown() override { delete form; }
  void TypeAtEnd(const std::string& text) {
    edit->SetFocus();
    edit->SetSelStart(static_cast<int>(edit->Text().size()));
    vcl::SimType(edit, text);
  }
  TForm* form = nullptr;
  TEdit* edit = nullptr;
  std::vector<std::string> stored;  // the text each change handler saw
};

TEST_F(LimitFixture, CodeSetTextStaysWholeAndTypingPastTheLimitIsRefused) {
  EXPECT_EQ(edit->MaxLength(), 4);
  edit->SetText("12345");
  EXPECT_EQ(edit->Text(), "12345");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.back(), "12345");  // the handler sees the whole text, never a cut one

  TypeAtEnd("6");
  EXPECT_EQ(edit->Text(), "12345");  // longer than the limit and than before: refused
  vcl::SimType(edit, "\b");
  EXPECT_EQ(edit->Text(), "1234");  // shortening is always allowed
  vcl::SimType(edit, "7");
  EXPECT_EQ(edit->Text(), "1234");

  edit->SetText("");
  TypeAtEnd("abcdef");
  EXPECT_EQ(edit->Text(), "abcd");
  for (const std::string& s : stored) EXPECT_LE(s.size(), 5u);
}

TEST_F(LimitFixture, PastePastTheLimitIsRefusedAndNoLimitTakesAnything) {
  edit->SetText("12");
  edit->SetFocus();
  edit->SetSelStart(2);
  QApplication::clipboard()->setText("345");
  auto* line = static_cast<QLineEdit*>(edit->Widget());
  line->paste();
  if (QApplication::clipboard()->text() == "345") EXPECT_EQ(edit->Text(), "12");
  QApplication::clipboard()->setText("3");
  line->paste();
  if (QApplication::clipboard()->text() == "3") EXPECT_EQ(edit->Text(), "123");

  edit->SetMaxLength(0);
  EXPECT_EQ(edit->MaxLength(), 0);
  edit->SetText("");
  TypeAtEnd("abcdefgh");
  EXPECT_EQ(edit->Text(), "abcdefgh");
}

}  // namespace
