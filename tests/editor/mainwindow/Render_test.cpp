// Pictures of the about box and a message box for a visual check of the Chinese texts.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QWidget>
#include <string>

#include "editor/lang/LangTable.h"
#include "editor/dialogs/AboutBox.h"
#include "editor/context/MainState.h"
#include "editor/dialogs/VApplication.h"
#include "platform/vcl/Grab.h"

namespace {

// Distinct colours in a region: rendered text has many, an empty or boxed area few.
int Colours(const QImage& img, QRect r) {
  std::vector<QRgb> seen;
  for (int y = r.top(); y <= r.bottom() && y < img.height(); ++y)
    for (int x = r.left(); x <= r.right() && x < img.width(); ++x) {
      QRgb c = img.pixel(x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  return static_cast<int>(seen.size());
}

TEST(Render, AboutBoxAndMessageBoxShowChineseTexts) {
  MainState().languageFlag = 0;
  TAboutBox about(nullptr);
  TModalScript script;
  QImage aboutImg;
  script.Form([&](TForm& f) {
    aboutImg = vcl::GrabImage(f);
    ASSERT_TRUE(vcl::GrabToPng(f, std::string(TARN_TEST_OUT) + "/about_zh.png"));
    f.SetModalResult(mrOk);
  });
  about.ShowModal();
  // The designed font is not installed: the layer's CJK family stands in.
  EXPECT_EQ(QFontInfo(about.Label1->Widget()->font()).family().toStdString(), vcl::DefaultFontFamily());
  ASSERT_FALSE(aboutImg.isNull());
  EXPECT_GT(Colours(aboutImg, QRect(about.Label3->Left() + 7, aboutImg.height() - 273 + 157, 200, 20)), 4);

  TLangTable table(kLangTableBuckets);
  table.insert("VApplication-AnsiYes", "是");
  table.insert("VApplication-AnsiNo", "否");
  table.insert("VApplication-AnsiCanc", "取消");
  TLangTable* prev = UseLanguageTable(&table);
  TVApplication box(nullptr);
  QImage msgImg;
  script.Form([&](TForm& f) {
    msgImg = vcl::GrabImage(f);
    ASSERT_TRUE(vcl::GrabToPng(f, std::string(TARN_TEST_OUT) + "/message_zh.png"));
    f.SetModalResult(mrYes);
  });
  EXPECT_EQ(box.ShowMsg("请确认是否保存已打开文件？", "文件保存提醒", 3), mrYes);
  UseLanguageTable(prev);
  EXPECT_EQ(msgImg.width(), 331);
  EXPECT_TRUE(script.Done());
}

}  // namespace
