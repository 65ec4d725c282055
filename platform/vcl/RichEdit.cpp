/*
 * Wraps a QTextEdit and translates between its document and a plain model of paragraphs made of
 * styled spans. SetContent turns spans into character formats, and Content reads them back,
 * filling open properties from the control's defaults and joining neighbours of equal style. The
 * selection getters use the same completion step, while the setters merge a format holding a
 * single property, leaving the rest of the style alone. Qt's signals are passed on as OnChange and
 * OnSelectionChange.
 */
#include "platform/vcl/RichEdit.h"

#include <QFontDatabase>
#include <QPalette>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

namespace {

QTextEdit* Edit(const TRichEdit* r) { return static_cast<QTextEdit*>(r->Widget()); }

QTextEdit* MakeEdit() {
  vcl::EnsureApplication();
  auto* e = new QTextEdit();
  e->setAcceptRichText(false);  // pasted text takes the caret's style, as typed text does
  return e;
}

// Takes the first entry of the family list, or the family of the resolved font when the format has
// no list.
std::string FamilyOf(const QTextCharFormat& f) {
  const QStringList families = f.fontFamilies().toStringList();
  return families.isEmpty() ? S(f.font().family()) : S(families.first());
}

QTextCharFormat FormatOf(const TRichSpan& s) {
  QTextCharFormat f;
  // An empty name or a size of zero or less is left unset, so merging this format keeps the base
  // font's value.
  if (!s.fontName.empty()) f.setFontFamilies({Q(s.fontName)});
  if (s.points > 0) f.setFontPointSize(s.points);
  f.setForeground(vcl::ToQColor(s.color));
  f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.italic);
  f.setFontUnderline(s.underline);
  return f;
}

TRichSpan SpanOf(const QTextCharFormat& f, const QString& text) {
  TRichSpan s;
  s.text = S(text);
  s.fontName = FamilyOf(f);
  s.points = f.fontPointSize();
  s.color = vcl::FromQColor(f.foreground().color());
  // Weights above Bold also count as bold, lighter ones such as DemiBold do not, so a round trip
  // through a span reduces weight to two values.
  s.bold = f.fontWeight() >= QFont::Bold;
  s.italic = f.fontItalic();
  s.underline = f.fontUnderline();
  return s;
}

bool SameStyle(const TRichSpan& a, const TRichSpan& b) {
  return a.fontName == b.fontName && a.points == b.points && a.color == b.color && a.bold == b.bold &&
         a.italic == b.italic && a.underline == b.underline;
}

// Soft line breaks and the object character are no text of a span.
QString Clean(QString t) {
  // A space takes the place of the soft break so that the words around it stay apart.
  t.replace(QChar::LineSeparator, QChar(' '));
  t.remove(QChar::ObjectReplacementCharacter);
  return t;
}

// The format with what it leaves open taken from the control's font and text colour.
QTextCharFormat Completed(const TRichEdit* r, const QTextCharFormat& f) {
  const QTextEdit* e = Edit(r);
  QTextCharFormat out;
  out.setFont(e->document()->defaultFont());
  out.setForeground(e->palette().color(QPalette::Text));
  // merge overwrites just the properties that f sets, so the defaults have to be in place before
  // it.
  out.merge(f);
  if (out.fontPointSize() <= 0) out.setFontPointSize(e->document()->defaultFont().pointSizeF());
  return out;
}

}  // namespace

TRichEdit::TRichEdit(TWinControl* parent, const std::string& name) : TWinControl(parent, parent, MakeEdit(), name) {
  QTextEdit* e = Edit(this);
  e->resize(185, 89);
  AddEventWidget(e->viewport());
  QObject::connect(e, &QTextEdit::textChanged, e, [this] {
    if (OnChange) OnChange(this);
  });
  QObject::connect(e, &QTextEdit::selectionChanged, e, [this] {
    if (OnSelectionChange) OnSelectionChange(this);
  });
  // A caret move without a selection may leave selectionChanged silent, so it is caught here. The
  // hasSelection test avoids a second report while a selection is being extended.
  QObject::connect(e, &QTextEdit::cursorPositionChanged, e, [this] {
    if (OnSelectionChange && !Edit(this)->textCursor().hasSelection()) OnSelectionChange(this);
  });
}

std::string TRichEdit::Caption() const { return S(Edit(this)->toPlainText()); }

// The change is reported through textChanged, unlike in SetContent, which calls OnChange itself.
void TRichEdit::SetCaption(const std::string& s) { Edit(this)->setPlainText(Q(s)); }

void TRichEdit::Clear() { Edit(this)->clear(); }

// Gives one paragraph per text block, and an empty block gives an empty paragraph. A document has
// at least one block, so a cleared control returns one empty paragraph, not an empty list.
std::vector<TRichParagraph> TRichEdit::Content() const {
  std::vector<TRichParagraph> out;
  const QTextDocument* doc = Edit(this)->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    TRichParagraph p;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QString text = Clean(frag.text());
      if (text.isEmpty()) continue;
      TRichSpan s = SpanOf(Completed(this, frag.charFormat()), text);
      // Qt may split text of equal look into several fragments: "ab" and "cd" in one style come
      // back as a single span "abcd".
      if (!p.empty() && SameStyle(p.back(), s)) {
        p.back().text += s.text;
        continue;
      }
      p.push_back(std::move(s));
    }
    out.push_back(std::move(p));
  }
  return out;
}

void TRichEdit::SetContent(const std::vector<TRichParagraph>& paragraphs) {
  QTextEdit* e = Edit(this);
  {
    // Each insertion would emit textChanged; blocking the editor's signals leaves the one OnChange
    // call after this scope.
    QSignalBlocker block(e);
    e->clear();
    QTextCursor c(e->document());
    const QTextCharFormat base = e->currentCharFormat();
    for (size_t k = 0; k < paragraphs.size(); ++k) {
      // The cleared document already has its first block, so three paragraphs need two new ones.
      if (k > 0) c.insertBlock();
      for (const TRichSpan& s : paragraphs[k]) {
        QTextCharFormat f = base;
        f.merge(FormatOf(s));
        c.insertText(Q(s.text), f);
      }
    }
    e->moveCursor(QTextCursor::Start);
  }
  if (OnChange) OnChange(this);
}

// The default font and the palette colour reach text whose format leaves these open; text with its
// own font or colour keeps it. A size of zero or less keeps the present size.
void TRichEdit::SetFont(const std::string& name, double points, TColor color) {
  QTextEdit* e = Edit(this);
  QFont font = e->document()->defaultFont();
  font.setFamilies({Q(name)});
  if (points > 0) font.setPointSizeF(points);
  e->document()->setDefaultFont(font);
  QPalette pal = e->palette();
  pal.setColor(QPalette::Text, vcl::ToQColor(color));
  e->setPalette(pal);
  QTextCharFormat f;
  f.setFontFamilies({Q(name)});
  if (points > 0) f.setFontPointSize(points);
  f.setForeground(vcl::ToQColor(color));
  // In an empty document the caret's format decides how typed text looks, so it is set as well.
  // With text present the caret's style is left alone.
  if (e->document()->isEmpty()) e->setCurrentCharFormat(f);
}

int TRichEdit::SelStart() const { return Edit(this)->textCursor().selectionStart(); }
int TRichEdit::SelLength() const {
  const QTextCursor c = Edit(this)->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TRichEdit::SetSel(int start, int length) {
  QTextEdit* e = Edit(this);
  QTextCursor c(e->document());
  // characterCount includes the closing paragraph mark, so "abc" counts 4 and the last caret
  // position is 3. SetSel(2, 10) is then cut to 2 to 3 and selects "c". A negative length counts
  // as 0.
  const int end = e->document()->characterCount() - 1;
  start = std::clamp(start, 0, end);
  c.setPosition(start);
  // The first setPosition moves anchor and caret together; KeepAnchor then moves the caret alone,
  // which spans the selection.
  c.setPosition(std::clamp(start + std::max(length, 0), 0, end), QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

namespace {
// The format of the selection's first character, or the caret's.
QTextCharFormat SelFormat(const TRichEdit* r) {
  const QTextEdit* e = Edit(r);
  const QTextCursor c = e->textCursor();
  if (!c.hasSelection()) return Completed(r, e->currentCharFormat());
  QTextCursor first(e->document());
  // charFormat describes the character before the cursor, hence the step of one: for a selection
  // starting at 4 the cursor stands at 5 and reads character 4. selectionStart gives the same
  // result whichever way the user dragged.
  first.setPosition(c.selectionStart() + 1);
  return Completed(r, first.charFormat());
}

// Restyles the selected text, if there is any, and also the format for text typed next. Properties
// absent from f stay as they are, so changing the colour of a mixed selection keeps its different
// sizes.
void MergeSel(QTextEdit* e, const QTextCharFormat& f) {
  QTextCursor c = e->textCursor();
  if (c.hasSelection()) c.mergeCharFormat(f);
  e->mergeCurrentCharFormat(f);
}
}  // namespace

std::string TRichEdit::SelFontName() const { return FamilyOf(SelFormat(this)); }
double TRichEdit::SelSize() const { return SelFormat(this).fontPointSize(); }
TColor TRichEdit::SelColor() const { return vcl::FromQColor(SelFormat(this).foreground().color()); }

void TRichEdit::SetSelFontName(const std::string& name) {
  QTextCharFormat f;
  f.setFontFamilies({Q(name)});
  MergeSel(Edit(this), f);
}

void TRichEdit::SetSelSize(double points) {
  // Qt needs a point size above zero, so other values change nothing.
  if (points <= 0) return;
  QTextCharFormat f;
  f.setFontPointSize(points);
  MergeSel(Edit(this), f);
}

void TRichEdit::SetSelColor(TColor color) {
  QTextCharFormat f;
  f.setForeground(vcl::ToQColor(color));
  MergeSel(Edit(this), f);
}

void TRichEdit::SetHideSelection(bool v) {
  hideSelection_ = v;
  // Qt draws the selection of an unfocused editor with the inactive highlight: make it the active one.
  QTextEdit* e = Edit(this);
  QPalette pal = e->palette();
  const QPalette::ColorGroup from = QPalette::Active;
  // Hiding takes the colours from the application's palette, because the editor's own inactive
  // group may have been overwritten by an earlier call with false.
  pal.setColor(QPalette::Inactive, QPalette::Highlight,
               v ? QPalette().color(QPalette::Inactive, QPalette::Highlight) : pal.color(from, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               v ? QPalette().color(QPalette::Inactive, QPalette::HighlightedText)
                 : pal.color(from, QPalette::HighlightedText));
  e->setPalette(pal);
}

std::vector<std::string> ScreenFontNames() {
  // The font database needs a running GUI application, so one is ensured before the query.
  vcl::EnsureApplication();
  std::vector<std::string> out;
  for (const QString& f : QFontDatabase::families()) out.push_back(S(f));
  return out;
}
