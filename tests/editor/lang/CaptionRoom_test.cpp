// In either language every label of the main window and of each property sheet has the room of
// its caption: it is as wide as its text, no control in front of it covers the text, and its
// parent does not cut it off; every check box and radio button is as wide as its box and text,
// inside its parent and over no other field.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MainFormTexts.h"
#include "editor/panels/SheetRegistry.h"
#include "platform/fs/Fs.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace {

std::string Shipped() { return plat::ProgramDir() + "Lang.xml"; }

std::string PathOf(const TControl* c, const TControl* root) {
  std::string p = c->Name();
  for (const TControl* up = c->Parent(); up && up != root; up = up->Parent()) p = up->Name() + "/" + p;
  return p;
}

// The text's width on one line, as the label draws it.
int TextWidth(const TLabel* l) {
  const QWidget* w = l->Widget();
  const QString text = w->property("text").toString();
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, QFontMetrics(w->font()).horizontalAdvance(line));
  return widest;
}

void CollectBoxes(TControl* c, std::vector<TControl*>& out) {
  if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) out.push_back(c);
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) CollectBoxes(w->Controls(i), out);
}

void Collect(TControl* c, std::vector<TLabel*>& out) {
  if (auto* l = dynamic_cast<TLabel*>(c)) out.push_back(l);
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) Collect(w->Controls(i), out);
}

// What cuts a label's caption, or empty.
std::string Cut(TLabel* l) {
  if (l->Caption().empty() || l->WordWrap()) return {};
  QWidget* w = l->Widget();
  const int need = TextWidth(l);
  if (w->width() < need) return "is " + std::to_string(w->width()) + " px wide for a text of " + std::to_string(need);
  QWidget* parent = w->parentWidget();
  if (!parent || !w->isVisibleTo(parent)) return {};
  QRect text(w->pos(), QSize(need, w->height()));
  const Qt::Alignment align = static_cast<QLabel*>(w)->alignment();
  if (align & Qt::AlignRight) text.moveRight(w->geometry().right());
  if (align & Qt::AlignHCenter) text.moveCenter(w->geometry().center());
  if (text.right() >= parent->width()) return "runs past its parent's right edge";
  // Children later in the list are drawn in front.
  bool after = false;
  for (QObject* o : parent->children()) {
    if (o == w) {
      after = true;
      continue;
    }
    auto* s = qobject_cast<QWidget*>(o);
    if (!after || !s || !s->isVisibleTo(parent) || qobject_cast<QLabel*>(s)) continue;
    if (s->geometry().intersects(text.adjusted(0, 1, -1, -1)))
      return "is covered by " + s->objectName().toStdString();
  }
  return {};
}

// Whether a check box or radio button is narrower than its indicator and caption.
std::string BoxCut(TControl* b) {
  if (b->Caption().empty()) return {};
  QWidget* w = b->Widget();
  QStyleOptionButton opt;
  opt.initFrom(w);
  const bool radio = dynamic_cast<TRadioButton*>(b) != nullptr;
  const int indicator = w->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, w);
  const int need = QFontMetrics(w->font()).horizontalAdvance(QString::fromStdString(b->Caption())) + indicator;
  if (w->width() < need) return "is " + std::to_string(w->width()) + " px wide for " + std::to_string(need);
  // Its indicator and caption lie inside its parent and over no other field.
  QWidget* parent = w->parentWidget();
  if (!parent || !w->isVisibleTo(parent)) return {};
  const QRect shown(w->pos(), QSize(need, w->height()));
  if (shown.right() >= parent->width()) return "runs past its parent's right edge";
  for (QObject* o : parent->children()) {
    auto* s = qobject_cast<QWidget*>(o);
    if (!s || s == w || !s->isVisibleTo(parent) || s->height() > 2 * w->height()) continue;
    if (s->geometry().intersects(shown.adjusted(0, 1, -1, -1))) return "overlaps " + s->objectName().toStdString();
  }
  return {};
}

class CaptionRoom : public canvastest::CanvasTest {
 protected:
  void TearDown() override {
    {
      TLangTable table{kLangTableBuckets};
      TLangTable* prev = UseLanguageTable(&table);
      LoadLangXml("Lang_cn", Shipped());
      ApplyLanguageTexts(MainForm);
      UseLanguageTable(prev);
    }
    MainForm->SetLanguageFlag(0);
    CanvasTest::TearDown();
  }
};

TEST_F(CaptionRoom, NoCaptionOfTheWindowOrASheetIsCutInEitherLanguage) {
  int n = 0;
  const dsheet::SheetRow* rows = dsheet::SheetRows(&n);
  for (const char* tag : {"Lang_English", "Lang_cn"}) {
    SCOPED_TRACE(tag);
    TLangTable table{kLangTableBuckets};
    TLangTable* prev = UseLanguageTable(&table);
    LoadLangXml(tag, Shipped());
    MainForm->SetLanguageFlag(std::string(tag) == "Lang_cn" ? 0 : 1);
    ApplyLanguageTexts(MainForm);
    std::set<std::string> reported;
    auto check = [&](TControl* root, const std::string& when) {
      std::vector<TLabel*> labels;
      Collect(root, labels);
      for (TLabel* l : labels)
        if (std::string why = Cut(l); !why.empty() && reported.insert(PathOf(l, MainForm)).second)
          ADD_FAILURE() << when << ": " << PathOf(l, MainForm) << " \"" << l->Caption() << "\" " << why;
    };
    check(MainForm, "window");
    std::vector<TControl*> boxes;
    CollectBoxes(MainForm, boxes);
    for (TControl* b : boxes)
      if (std::string why = BoxCut(b); !why.empty())
        ADD_FAILURE() << PathOf(b, MainForm) << " \"" << b->Caption() << "\" " << why;
    for (int i = 0; i < n; ++i) {
      TMyImage* c = Place(rows[i].kind, 10, 10, 60, 40);
      ASSERT_NE(c, nullptr);
      MainForm->SelectedControl = c;
      MainForm->ShowPropertyList(c->TypeCode);
      char kind[16];
      std::snprintf(kind, sizeof kind, "kind %04x", rows[i].kind);
      check(MainForm->PropertySheet(rows[i].kind), kind);
    }
    UseLanguageTable(prev);
  }
}

}  // namespace
