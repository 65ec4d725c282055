/*
 * Shows the about box modally under different language flags and compares the texts read while it
 * is open. A scripted step takes the place of the user: it is queued before ShowModal, runs inside
 * it and closes the box. The language flag is global state, so the test that changes it sets it
 * back.
 */
#include "editor/dialogs/AboutBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/context/MainState.h"
#include "platform/vcl/Sim.h"

namespace {

// The order counts: the language test picks out index 0 (caption), 4 (Label2, the version text)
// and 6 (Comments).
std::vector<std::string> Texts(TAboutBox& b) {
  return {b.Caption(),         b.ProductName->Caption(), b.Label1->Caption(),
          b.Version->Caption(), b.Label2->Caption(),      b.Copyright->Caption(),
          b.Comments->Caption(), b.Label3->Caption()};
}

std::vector<std::string> ShowWithFlag(TAboutBox& box, int flag) {
  MainState().languageFlag = flag;
  TModalScript script;
  std::vector<std::string> seen;
  script.Form([&](TForm&) {
    seen = Texts(box);
    box.OKButton->Click();
  });
  EXPECT_NE(box.ShowModal(), mrNone);
  EXPECT_TRUE(script.Done());
  return seen;
}

TEST(AboutBox, LanguageSwitchChangesAllTextsButTheVersion) {
  TAboutBox box(nullptr);
  std::vector<std::string> designed = Texts(box);
  std::vector<std::string> zh = ShowWithFlag(box, 0);
  std::vector<std::string> en = ShowWithFlag(box, 1);
  std::vector<std::string> other = ShowWithFlag(box, 7);
  MainState().languageFlag = 0;
  // The designed texts are read before any showing, so this proves flag 0 matches the form's own
  // design.
  EXPECT_EQ(designed, zh);
  EXPECT_EQ(other, en);  // other flags keep the last texts
  ASSERT_EQ(zh.size(), en.size());
  for (size_t i = 0; i < zh.size(); ++i) {
    if (i == 4) {
      EXPECT_EQ(zh[i], "V 9. 1. 2");
      EXPECT_EQ(en[i], zh[i]);
    } else {
      EXPECT_NE(zh[i], en[i]) << i;
    }
  }
  EXPECT_EQ(zh[0], "关于");
  EXPECT_EQ(en[0], "about");
  EXPECT_EQ(en[6], "Explain：");
}

TEST(AboutBox, EnterClosesTheBox) {
  TAboutBox box(nullptr);
  TModalScript script;
  script.Form([&](TForm& f) { vcl::SimKey(&f, VK_RETURN, 0, '\r'); });
  EXPECT_NE(box.ShowModal(), mrNone);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(box.Visible());
}

}  // namespace
