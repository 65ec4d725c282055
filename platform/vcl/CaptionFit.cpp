#include "platform/vcl/CaptionFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/vcl/Vcl.h"

namespace vcl {
namespace {

constexpr int kGap = 4;        // between a caption and the field after it
constexpr int kRowHeight = 32;  // a field taller than this is no part of a caption's row

// The designed left and width of every control this module moved or widened, by its widget.
struct Designed {
  QPointer<QWidget> widget;
  int left = -1, width = -1;  // -1: not changed here
};
std::map<const TControl*, Designed>& DesignedPlaces() {
  static std::map<const TControl*, Designed> places;
  return places;
}

QRect BoundsOf(const TControl* c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); }

Designed& Entry(TControl* c) {
  Designed& d = DesignedPlaces()[c];
  if (d.widget != c->Widget()) d = {c->Widget(), -1, -1};
  return d;
}

void MoveTo(TControl* c, int left) {
  Designed& d = Entry(c);
  if (d.left < 0) d.left = c->Left();
  c->SetLeft(left);
}

void WidenTo(TControl* c, int width) {
  Designed& d = Entry(c);
  if (d.width < 0) d.width = c->Width();
  c->SetWidth(width);
}

void Restore(TControl* c) {
  auto& places = DesignedPlaces();
  auto it = places.find(c);
  if (it == places.end()) return;
  // A control made later at the address of a deleted one has a widget of its own.
  if (it->second.widget == c->Widget()) {
    if (it->second.left >= 0) c->SetLeft(it->second.left);
    if (it->second.width >= 0) c->SetWidth(it->second.width);
  }
  places.erase(it);
}

// The width a caption needs on one line; for a check box or radio button with its indicator.
int CaptionNeed(TControl* c) {
  QWidget* w = c->Widget();
  const QFontMetrics fm(w->font());
  int text = 0;
  for (const QString& line : QString::fromStdString(c->Caption()).split('\n'))
    text = std::max(text, fm.horizontalAdvance(line));
  if (dynamic_cast<TLabel*>(c)) return text;
  QStyleOptionButton opt;
  opt.initFrom(w);
  const QStyle::PixelMetric indicator =
      dynamic_cast<TRadioButton*>(c) ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth;
  const QStyle::PixelMetric spacing =
      dynamic_cast<TRadioButton*>(c) ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing;
  return text + w->style()->pixelMetric(indicator, &opt, w) + w->style()->pixelMetric(spacing, &opt, w) + 2;
}

bool IsCaption(const TControl* o) {
  return dynamic_cast<const TLabel*>(o) || dynamic_cast<const TCheckBox*>(o) || dynamic_cast<const TRadioButton*>(o);
}

bool SameRow(const QRect& a, const QRect& b) {
  return b.height() <= kRowHeight && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Pushes the fields of a row (nearest first) right until the first begins after `end`; when
// the row would then run past its parent's width `room`, its widest entry field gives up to a
// third of its width. A row that cannot make the room stays as it is.
void PushRow(const std::vector<TControl*>& row, int end, int room) {
  if (row.empty() || row.front()->Left() >= end + kGap) return;
  const int shift = end + kGap - row.front()->Left();
  int right = 0;
  TControl* widest = nullptr;  // an entry field: a caption never gets narrower than its text
  for (TControl* o : row) {
    right = std::max(right, o->Left() + o->Width());
    if (!IsCaption(o) && (!widest || o->Width() > widest->Width())) widest = o;
  }
  const int excess = std::max(0, right + shift - room);
  if (excess > 0 && (!widest || excess > widest->Width() / 3)) return;
  bool pastWidest = false;
  for (TControl* o : row) {
    if (o == widest) {
      WidenTo(o, o->Width() - excess);
      MoveTo(o, o->Left() + shift);
      pastWidest = true;
    } else {
      MoveTo(o, o->Left() + shift - (pastWidest ? excess : 0));
    }
  }
}

// A box at its parent's edge `shortBy` pixels short of its caption: the widest entry field before
// it in its row gives up that much width (at most a third of its own) and the fields after that
// one, the box with them, move left by it. False when the row has no such field.
bool TakeRoomBefore(TControl* box, const std::vector<TControl*>& kids, int shortBy) {
  const QRect self = BoundsOf(box);
  TControl* widest = nullptr;
  for (TControl* o : kids)
    if (o != box && !IsCaption(o) && o->Left() + o->Width() <= self.left() && SameRow(self, BoundsOf(o)) &&
        (!widest || o->Width() > widest->Width()))
      widest = o;
  if (!widest || shortBy > widest->Width() / 3) return false;
  const int from = widest->Left() + widest->Width();
  for (TControl* o : kids)
    if (o != widest && o->Left() >= from && o->Left() <= self.left() && SameRow(self, BoundsOf(o)))
      MoveTo(o, o->Left() - shortBy);
  WidenTo(widest, widest->Width() - shortBy);
  return true;
}

void FitChildren(TWinControl* parent) {
  std::vector<TControl*> kids;
  for (int i = 0; i < parent->ControlCount(); ++i) kids.push_back(parent->Controls(i));
  for (TControl* c : kids) Restore(c);
  // A page of a page control not shown yet has no size of its own: its client area is 4 px
  // narrower than the page control.
  auto* sheet = dynamic_cast<TTabSheet*>(parent);
  const int room = sheet && sheet->PageControl() ? sheet->PageControl()->Width() - 4 : parent->ClientWidth();
  for (TControl* c : kids) {
    const bool label = dynamic_cast<TLabel*>(c) != nullptr;
    const bool box = dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c);
    if (!(label || box) || c->Caption().empty()) continue;
    if (auto* l = dynamic_cast<TLabel*>(c); l && (l->WordWrap() || !l->AutoSize() || l->Alignment() != taLeftJustify))
      continue;
    const QRect self = BoundsOf(c);
    const int end = self.left() + CaptionNeed(c);
    // The fields of the row that begin under the caption, nearest first.
    std::vector<TControl*> row;
    for (TControl* o : kids)
      if (o != c && o->Left() > self.left() && SameRow(self, BoundsOf(o))) row.push_back(o);
    std::sort(row.begin(), row.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
    PushRow(row, end, room);
    if (!box) continue;
    // A box grows to its caption up to the next field of its row or its parent's edge; the last
    // box of a row short at the edge takes the room from a field before it.
    int limit = room;
    for (TControl* o : row) limit = std::min(limit, o->Left() - kGap);
    int reach = end;
    if (row.empty() && end > room && TakeRoomBefore(c, kids, end - room)) reach = end - (self.left() - c->Left());
    const int width = std::min(reach, limit) - c->Left();
    if (width > self.width()) WidenTo(c, width);
  }
  for (TControl* c : kids)
    if (auto* w = dynamic_cast<TWinControl*>(c)) FitChildren(w);
}

}  // namespace

void FitCaptionRows(TWinControl* root) {
  if (root) FitChildren(root);
}

}  // namespace vcl
