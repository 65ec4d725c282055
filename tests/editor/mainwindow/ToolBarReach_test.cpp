// Every button of the system tool bar can be reached at the default window width: the ones the
// bar has no room for are chosen from its extension button's list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <string>

#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MainFormTexts.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/EditorFixture.h"

namespace {

struct Language {
  explicit Language(const char* tag) {
    LoadLangXml(tag, plat::ProgramDir() + "Lang.xml");
    ApplyLanguageTexts(MainForm);
  }
  ~Language() {
    UseLanguageTable(&cn);
    LoadLangXml("Lang_cn", plat::ProgramDir() + "Lang.xml");
    ApplyLanguageTexts(MainForm);
    UseLanguageTable(prev);
  }
  TLangTable table{kLangTableBuckets}, cn{kLangTableBuckets};
  TLangTable* prev = UseLanguageTable(&table);
};

void PressExtension(TToolBar* bar) {
  auto* ext = static_cast<QToolBar*>(bar->Widget())->findChild<QToolButton*>("qt_toolbar_ext_button");
  ASSERT_NE(ext, nullptr);
  // A menu of the widget system's own would hold the test: it is closed at once.
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activePopupWidget(); w && w->objectName() != "toolBarOverflow") w->close();
  });
  const QPointF at(ext->width() / 2.0, ext->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, ext->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(ext, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, ext->mapToGlobal(at), Qt::LeftButton, {}, {});
  QApplication::sendEvent(ext, &release);
  vcl::SimProcessEvents();
}

TEST(ToolBarReach, DownloadIsStartedFromTheSystemBarAt1280PixelsInEnglish) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  Language english("Lang_English");
  // The window of its first size, 1280 x 760.
  editortest::WindowSize size(1280, 760);
  MainForm->Show();
  vcl::SimTab(MainForm->PageControl2, 0);
  vcl::SimProcessEvents();
  TToolBar* bar = MainForm->ToolBar5;
  auto* download = bar->Find<TToolButton>("ToolButton111");
  ASSERT_NE(download, nullptr);
  ASSERT_EQ(download->Caption(), "Download");
  if (download->Visible()) {
    // Room for it on the bar: a plain click.
    TModalScript script;
    script.CloseBox();
    vcl::SimClick(download);
    EXPECT_TRUE(script.Done());
    ASSERT_FALSE(script.Log().empty());
    EXPECT_EQ(script.Log()[0].rfind("form SendDecData ", 0), 0u) << script.Log()[0];
  } else {
    PressExtension(bar);
    QMenu* list = bar->OverflowMenu();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    QAction* item = nullptr;
    for (QAction* a : list->actions())
      if (a->text() == "Download") item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    TModalScript script;
    script.CloseBox();
    item->trigger();
    list->close();
    vcl::SimProcessEvents();  // the click runs once the list has closed
    EXPECT_TRUE(script.Done());
    ASSERT_FALSE(script.Log().empty());
    EXPECT_EQ(script.Log()[0].rfind("form SendDecData ", 0), 0u) << script.Log()[0];
  }
  // Every shown button of the bar is on it or in the list.
  for (int i = 0; i < bar->ControlCount(); ++i) {
    auto* b = dynamic_cast<TToolButton*>(bar->Controls(i));
    if (!b || !b->Shown() || b->Style() == tbsSeparator) continue;
    bool listed = false;
    for (TToolButton* o : bar->OverflowButtons()) listed |= o == b;
    EXPECT_TRUE(b->Visible() || listed) << b->Name();
  }
  MainForm->Hide();
}

}  // namespace
