// A tool bar narrower than its buttons: the extension button lists the buttons without room, and
// choosing one acts as a click on it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <string>
#include <vector>

#include "platform/vcl/Sim.h"
#include "platform/vcl/Vcl.h"

namespace {

struct Bar {
  Bar() {
    form = new TForm(nullptr, "Form1");
    form->SetClientWidth(200);
    form->SetClientHeight(60);
    bar = new TToolBar(form, "ToolBar1");
    bar->SetAlign(alClient);
    for (int i = 0; i < 12; ++i) {
      auto* b = new TToolButton(bar, "B" + std::to_string(i));
      b->SetCaption("Button " + std::to_string(i));
      b->OnClick = [this, i](TObject*) { clicked.push_back(i); };
      buttons.push_back(b);
    }
    buttons[11]->SetStyle(tbsCheck);
    buttons[10]->SetVisible(false);  // hidden by the code: never listed
    buttons[9]->SetEnabled(false);
    form->Show();
    vcl::SimProcessEvents();
  }
  ~Bar() { delete form; }

  QToolButton* Extension() const {
    return static_cast<QToolBar*>(bar->Widget())->findChild<QToolButton*>("qt_toolbar_ext_button");
  }
  // A user's press on the extension button; a menu of the widget system's own is closed at once
  // so that it cannot hold the test.
  void PressExtension() {
    QTimer::singleShot(0, [] {
      if (QWidget* w = QApplication::activePopupWidget(); w && w->objectName() != "toolBarOverflow") w->close();
    });
    QToolButton* ext = Extension();
    const QPointF at(ext->width() / 2.0, ext->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, ext->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(ext, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, ext->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(ext, &release);
    vcl::SimProcessEvents();
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    if (QMenu* m = bar->OverflowMenu())
      for (QAction* a : m->actions()) out.push_back(a->text().toStdString());
    return out;
  }
  QAction* Item(const std::string& text) const {
    if (QMenu* m = bar->OverflowMenu())
      for (QAction* a : m->actions())
        if (a->text().toStdString() == text) return a;
    return nullptr;
  }

  TForm* form;
  TToolBar* bar;
  std::vector<TToolButton*> buttons;
  std::vector<int> clicked;
};

TEST(ToolBarOverflow, ExtensionListsTheButtonsWithoutRoomAndRunsTheChosenOne) {
  Bar f;
  ASSERT_NE(f.Extension(), nullptr);
  ASSERT_TRUE(f.Extension()->isVisible());  // twelve captioned buttons do not fit in 200 px
  std::vector<std::string> expected;
  for (TToolButton* b : f.buttons)
    if (b != f.buttons[10] && !b->Visible()) expected.push_back(b->Caption());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.back(), "Button 11");
  EXPECT_TRUE(f.buttons[0]->Visible());

  f.PressExtension();
  ASSERT_NE(f.bar->OverflowMenu(), nullptr);
  EXPECT_TRUE(f.bar->OverflowMenu()->isVisible());
  EXPECT_EQ(f.Listed(), expected);
  EXPECT_EQ(f.Item("Button 10"), nullptr);
  ASSERT_NE(f.Item("Button 9"), nullptr);
  EXPECT_FALSE(f.Item("Button 9")->isEnabled());
  ASSERT_NE(f.Item("Button 11"), nullptr);
  EXPECT_TRUE(f.Item("Button 11")->isCheckable());
  EXPECT_FALSE(f.Item("Button 11")->isChecked());

  // Choosing an item clicks its button: a check button toggles.
  f.Item("Button 11")->trigger();
  f.bar->OverflowMenu()->close();
  vcl::SimProcessEvents();
  EXPECT_EQ(f.clicked, std::vector<int>{11});
  EXPECT_TRUE(f.buttons[11]->Down());

  // The list is made anew at each opening: a wider bar lists fewer buttons, a toggled one checked.
  f.form->SetClientWidth(700);
  vcl::SimProcessEvents();
  f.PressExtension();
  std::vector<std::string> now;
  for (TToolButton* b : f.bar->OverflowButtons()) now.push_back(b->Caption());
  EXPECT_EQ(f.Listed(), now);
  EXPECT_LT(now.size(), expected.size());
  if (QAction* a = f.Item("Button 11")) EXPECT_TRUE(a->isChecked());
  f.bar->OverflowMenu()->close();
}

TEST(ToolBarOverflow, KeyboardOpensTheListToo) {
  Bar f;
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activePopupWidget(); w && w->objectName() != "toolBarOverflow") w->close();
  });
  QApplication::sendEvent(f.Extension(), &space);
  vcl::SimProcessEvents();
  ASSERT_NE(f.bar->OverflowMenu(), nullptr);
  EXPECT_TRUE(f.bar->OverflowMenu()->isVisible());
  EXPECT_FALSE(f.Listed().empty());
  f.bar->OverflowMenu()->close();
}

}  // namespace
