/*
 * Puts the standard controls on Qt widgets: a constructor creates the widget, hands it to the base
 * class and, where the control has events, connects Qt's signals to its handlers. Text, check
 * state and selection live in the widget and are read back from it, so no second copy has to be
 * kept in step. The string lists are thin views that edit the widget directly and check their
 * indexes first. Which handlers run follows from the signal chosen, since some fire for user input
 * only; the list box also counts changes made by code, to tell them from the user's.
 */
#include "platform/vcl/StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <stdexcept>

#include "platform/vcl/Forms.h"
#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

namespace {

// Qt needs its application object before the first widget is made, so every control creates its
// widget through here.
template <class W>
W* Make() {
  vcl::EnsureApplication();
  return new W();
}

// The bound n is exclusive. Insert passes Count() + 1, so that an index equal to Count() appends.
void CheckIndex(int i, int n) {
  if (i < 0 || i >= n) throw std::out_of_range("list index out of bounds");
}

// A radio button that a click checks but never unchecks.
class RadioWidget : public QRadioButton {
 public:
  // TRadioButton::TurnSiblingsOff does the excluding. With Qt's own exclusion on, the checked
  // button of a group refuses setChecked(false), and turning siblings off would fail.
  RadioWidget() { setAutoExclusive(false); }

 protected:
  // Without auto-exclusion Qt would toggle the button, and a click on a checked one would leave
  // the group with none checked.
  void nextCheckState() override {
    if (!isChecked()) setChecked(true);
  }
};

class ComboWidget : public QComboBox {
 public:
  std::function<void()> onDropDown;
  void showPopup() override {
    // Runs before the list opens, so a handler can still fill or change the items that are about
    // to be shown.
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
  }
};

}  // namespace

// ---- TButton

TButton::TButton(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<QPushButton>(), name) {
  SetClickFromWidget(true);
  auto* b = static_cast<QPushButton*>(Widget());
  // In a dialog Qt would otherwise let a focused push button take over the default role; here only
  // SetDefault gives it.
  b->setAutoDefault(false);
  b->resize(75, 25);
  QObject::connect(b, &QPushButton::clicked, b, [this] { Click(); });
}

std::string TButton::Caption() const { return S(static_cast<QPushButton*>(Widget())->text()); }
void TButton::SetCaption(const std::string& s) { static_cast<QPushButton*>(Widget())->setText(Q(s)); }

void TButton::SetDefault(bool v) {
  default_ = v;
  static_cast<QPushButton*>(Widget())->setDefault(v);
}

void TButton::Click() {
  // Setting the form's modal result may run code that destroys this button. The weak pointer is a
  // local copy, so it can be tested afterwards without touching the object, and the click handler
  // is skipped if the button is gone.
  std::weak_ptr<bool> alive = alive_;
  if (TForm* f = ParentForm(); f && modalResult_ != mrNone) f->SetModalResult(modalResult_);
  if (auto p = alive.lock(); p && *p) TControl::Click();
}

// ---- TLabel

TLabel::TLabel(TWinControl* parent, const std::string& name)
    : TControl(parent, parent, Make<QLabel>(), name) {
  auto* l = static_cast<QLabel*>(Widget());
  // Text is shown literally; with Qt's automatic detection a caption such as "<b>x</b>" would be
  // rendered as markup.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setFocusPolicy(Qt::NoFocus);
  l->resize(65, 13);
}

std::string TLabel::Caption() const { return S(static_cast<QLabel*>(Widget())->text()); }

void TLabel::SetCaption(const std::string& s) {
  static_cast<QLabel*>(Widget())->setText(Q(s));
  Fit();
}

void TLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  Fit();
}

void TLabel::SetWordWrap(bool v) {
  wordWrap_ = v;
  static_cast<QLabel*>(Widget())->setWordWrap(v);
  Fit();
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Qt::Alignment h = a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  static_cast<QLabel*>(Widget())->setAlignment(h | Qt::AlignTop);
}

void TLabel::SetTransparent(bool v) {
  transparent_ = v;
  // The background is painted only when the label is opaque and has a colour of its own; otherwise
  // the parent shows through.
  Widget()->setAutoFillBackground(!v && Color() != clDefault);
}

void TLabel::SetWidth(int v) {
  TControl::SetWidth(v);
  // Only wrapped text has a height that depends on the width. Without wrapping, Fit would replace
  // the width just set by that of the text.
  if (wordWrap_) Fit();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  Fit();
}

// Sizes the label to its text, and is called after each change of text, font or wrapping. With
// word wrap the width is kept and only the height follows; without it both follow.
void TLabel::Fit() {
  if (!autoSize_) return;
  auto* l = static_cast<QLabel*>(Widget());
  if (wordWrap_) {
    int h = l->heightForWidth(l->width());
    // Qt returns -1 when the height does not depend on the width; the size hint serves then.
    SetHeight(h > 0 ? h : l->sizeHint().height());
  } else {
    QSize s = l->sizeHint();
    SetBounds(Left(), Top(), s.width(), s.height());
  }
}

// ---- TEdit

namespace {

// An edit's length limit as the user meets it: an edit by hand may not make the text longer than
// the limit, or than the text already there when code put a longer one in. Qt's own limit would
// cut a text set by code, and the change handler would then store the cut value.
class LengthLimit : public QValidator {
 public:
  // Starts with the length of the present text, so a limit put on a longer text does not make that
  // text invalid.
  LengthLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit), allowed_(edit->text().size()) {
    QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { allowed_ = t.size(); });
  }
  // Qt drops an edit by hand whose result is Invalid. With limit 5 and 8 characters set by code, a
  // ninth is refused (9 > 5 and 9 > 8). Deleting one lowers allowed_ to 7, after which going back
  // to 8 is refused too.
  State validate(QString& input, int&) const override {
    const qsizetype n = input.size();
    return n <= limit_ || n <= allowed_ ? Acceptable : Invalid;
  }
  // The length a text set by code may have; called before it is set.
  void Allow(qsizetype n) { allowed_ = n; }

 private:
  int limit_;
  qsizetype allowed_;
};

// Null when no limit is set. The cast removes the const that Qt puts on the validator, because
// Allow changes it.
LengthLimit* LimitOf(QLineEdit* e) { return dynamic_cast<LengthLimit*>(const_cast<QValidator*>(e->validator())); }

}  // namespace

TEdit::TEdit(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<QLineEdit>(), name) {
  auto* e = static_cast<QLineEdit*>(Widget());
  e->resize(121, 21);
  // This is the widget's own cap and stays the same; the limit given to SetMaxLength works through
  // the validator instead.
  e->setMaxLength(32767);
  QObject::connect(e, &QLineEdit::textChanged, e, [this] {
    if (OnChange) OnChange(this);
  });
}

std::string TEdit::Caption() const { return S(static_cast<QLineEdit*>(Widget())->text()); }

void TEdit::SetCaption(const std::string& s) {
  auto* e = static_cast<QLineEdit*>(Widget());
  QString q = Q(s);
  // An equal text is left alone, since setText would move the cursor to the end and drop the
  // selection.
  if (q == e->text()) return;
  // Raised before setText, so that the validator accepts the new text even when it is longer than
  // the limit.
  if (LengthLimit* limit = LimitOf(e)) limit->Allow(q.size());
  e->setText(q);
}

void TEdit::SetMaxLength(int n) {
  auto* e = static_cast<QLineEdit*>(Widget());
  maxLength_ = n > 0 ? n : 0;
  const QValidator* old = e->validator();
  e->setValidator(maxLength_ ? new LengthLimit(e, maxLength_) : nullptr);
  // Deleted only after the edit has its new validator, so it does not point to a dead one. This
  // also ends the old validator's connection to textChanged; deleting null does nothing.
  delete old;
}
bool TEdit::ReadOnly() const { return static_cast<QLineEdit*>(Widget())->isReadOnly(); }
void TEdit::SetReadOnly(bool v) { static_cast<QLineEdit*>(Widget())->setReadOnly(v); }

// Only whether the character is zero affects the display. The character itself is just stored, and
// the mask drawn is Qt's.
void TEdit::SetPasswordChar(char c) {
  passwordChar_ = c;
  static_cast<QLineEdit*>(Widget())->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

int TEdit::SelStart() const {
  auto* e = static_cast<QLineEdit*>(Widget());
  // The cursor may stand at either end of a selection, so the selection's own start is used while
  // there is one.
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TEdit::SetSelStart(int v) { static_cast<QLineEdit*>(Widget())->setCursorPosition(v); }
int TEdit::SelLength() const { return static_cast<int>(static_cast<QLineEdit*>(Widget())->selectedText().size()); }

// The selection is measured from the cursor, so SetSelStart has to come first: start 2 and then
// length 3 selects characters 2 to 4.
void TEdit::SetSelLength(int v) {
  auto* e = static_cast<QLineEdit*>(Widget());
  e->setSelection(e->cursorPosition(), v);
}

void TEdit::SelectAll() { static_cast<QLineEdit*>(Widget())->selectAll(); }

// ---- TMemo

// The memo's lines: the text split at line feeds, a last empty line not counted. Adding a line
// ends it with a line feed.
class MemoLines : public TStrings {
 public:
  explicit MemoLines(QPlainTextEdit* e) : e_(e) {}
  int Count() const override {
    QTextDocument* d = e_->document();
    int n = d->blockCount();
    // A document has at least one block. "a\nb" and "a\nb\n" both count 2, the latter from three
    // blocks, and an empty text counts 0.
    if (d->lastBlock().text().isEmpty()) --n;
    return n;
  }
  std::string Strings(int i) const override {
    CheckIndex(i, Count());
    return S(e_->document()->findBlockByNumber(i).text());
  }
  void SetStrings(int i, const std::string& s) override {
    CheckIndex(i, Count());
    QTextBlock b = e_->document()->findBlockByNumber(i);
    QTextCursor c(b);
    // The selection ends before the paragraph break, so the insert replaces the text of this line
    // and leaves the next line separate.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(Q(s));
  }
  void Insert(int i, const std::string& s) override {
    CheckIndex(i, Count() + 1);
    QTextDocument* d = e_->document();
    // Block i exists for a line in the middle, and also for an append when the text ends in a line
    // feed: the new line goes in front of that block and pushes it down.
    if (i < d->blockCount()) {
      QTextCursor c(d->findBlockByNumber(i));
      c.insertText(Q(s) + '\n');
    } else {
      QTextCursor c(d);
      c.movePosition(QTextCursor::End);
      // Here the last line has no line feed yet, so one is put first: adding "b" to "a" gives
      // "a\nb\n".
      c.insertText('\n' + Q(s) + '\n');
    }
  }
  void Delete(int i) override {
    CheckIndex(i, Count());
    QTextDocument* d = e_->document();
    QTextBlock b = d->findBlockByNumber(i);
    QTextCursor c(b);
    QTextBlock next = b.next();
    if (next.isValid()) {
      // Selecting up to the next block's start takes the paragraph break along, so no empty line
      // remains.
      c.setPosition(next.position(), QTextCursor::KeepAnchor);
    } else {
      c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
  }
  void Clear() override { e_->clear(); }

 private:
  QPlainTextEdit* e_;
};

TMemo::TMemo(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<QPlainTextEdit>(), name) {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  e->resize(185, 89);
  // In a scrolling widget Qt delivers mouse events to the viewport, not to the widget itself, so
  // the viewport is registered too.
  AddEventWidget(e->viewport());
  lines_ = std::make_unique<MemoLines>(e);
  QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
    if (OnChange) OnChange(this);
  });
}

TMemo::~TMemo() = default;

std::string TMemo::Caption() const { return S(static_cast<QPlainTextEdit*>(Widget())->toPlainText()); }

void TMemo::SetCaption(const std::string& s) {
  auto* e = static_cast<QPlainTextEdit*>(Widget());
  QString q = Q(s);
  if (q == e->toPlainText()) return;
  {
    // The widget's signal is held back while the text is replaced, and OnChange is called once
    // below. The block ends before that call, so edits made by the handler are signalled again.
    QSignalBlocker block(e);
    e->setPlainText(q);
  }
  if (OnChange) OnChange(this);
}

bool TMemo::ReadOnly() const { return static_cast<QPlainTextEdit*>(Widget())->isReadOnly(); }
void TMemo::SetReadOnly(bool v) { static_cast<QPlainTextEdit*>(Widget())->setReadOnly(v); }

bool TMemo::WordWrap() const {
  return static_cast<QPlainTextEdit*>(Widget())->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::SetWordWrap(bool v) {
  static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth
                                                            : QPlainTextEdit::NoWrap);
}

// ---- TComboBox

class ComboItems : public TStrings {
 public:
  explicit ComboItems(QComboBox* c) : c_(c) {}
  int Count() const override { return c_->count(); }
  std::string Strings(int i) const override {
    CheckIndex(i, Count());
    return S(c_->itemText(i));
  }
  void SetStrings(int i, const std::string& s) override {
    CheckIndex(i, Count());
    c_->setItemText(i, Q(s));
  }
  void Insert(int i, const std::string& s) override {
    CheckIndex(i, Count() + 1);
    // The first item of an empty box is not selected, as the class library keeps it.
    int before = c_->currentIndex();
    // Qt selects the first item added to an empty box. That and its undoing both overwrite the
    // edit field, so text already there is saved and put back.
    QString edit = c_->isEditable() ? c_->currentText() : QString();
    c_->insertItem(i, Q(s));
    if (before < 0 && c_->currentIndex() >= 0) {
      c_->setCurrentIndex(-1);
      if (c_->isEditable()) c_->setEditText(edit);
    }
  }
  void Delete(int i) override {
    CheckIndex(i, Count());
    c_->removeItem(i);
  }
  void Clear() override { c_->clear(); }
  // The pointer is kept as a number in the item's user data and is not owned by the list. An item
  // that never had one gives null.
  void* Objects(int i) const override {
    CheckIndex(i, Count());
    return reinterpret_cast<void*>(c_->itemData(i).value<quintptr>());
  }
  void SetObjects(int i, void* obj) override {
    CheckIndex(i, Count());
    c_->setItemData(i, QVariant::fromValue(reinterpret_cast<quintptr>(obj)));
  }

 private:
  QComboBox* c_;
};

TComboBox::TComboBox(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<ComboWidget>(), name) {
  SetClickFromWidget(true);
  auto* c = static_cast<ComboWidget*>(Widget());
  c->resize(145, 21);
  // Without this Qt would add the typed text to the list when the user presses Enter.
  c->setInsertPolicy(QComboBox::NoInsert);
  items_ = std::make_unique<ComboItems>(c);
  c->onDropDown = [this] {
    if (OnDropDown) OnDropDown(this);
  };
  QObject::connect(c, &QComboBox::activated, c, [this](int) {
    // The click handler may destroy the combo box, so its life is checked before another handler
    // is read. OnChange runs only when there is no OnSelect. The signal comes from user picks, so
    // setting ItemIndex by code does not get here.
    std::weak_ptr<bool> alive = alive_;
    TControl::Click();
    if (auto p = alive.lock(); !p || !*p) return;
    if (OnSelect)
      OnSelect(this);
    else if (OnChange)
      OnChange(this);
  });
  // The new widget is not editable yet, although style_ already says drop-down; this call creates
  // the edit field and connects it.
  SetStyle(csDropDown);
}

TComboBox::~TComboBox() = default;

int TComboBox::ItemIndex() const { return static_cast<QComboBox*>(Widget())->currentIndex(); }

void TComboBox::SetItemIndex(int i) {
  auto* c = static_cast<QComboBox*>(Widget());
  // An index out of range clears the selection instead of throwing, unlike access through Items().
  c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

void TComboBox::SetItemEnabled(int i, bool enabled) {
  auto* model = qobject_cast<QStandardItemModel*>(static_cast<QComboBox*>(Widget())->model());
  // The model gives null for an index out of range, and the call then does nothing; ItemEnabled
  // answers false for such an index.
  if (QStandardItem* item = model ? model->item(i) : nullptr) item->setEnabled(enabled);
}

bool TComboBox::ItemEnabled(int i) const {
  auto* model = qobject_cast<QStandardItemModel*>(static_cast<QComboBox*>(Widget())->model());
  const QStandardItem* item = model ? model->item(i) : nullptr;
  return item && item->isEnabled();
}

std::string TComboBox::Caption() const {
  auto* c = static_cast<QComboBox*>(Widget());
  if (c->isEditable()) return S(c->currentText());
  return c->currentIndex() >= 0 ? S(c->itemText(c->currentIndex())) : std::string();
}

void TComboBox::SetCaption(const std::string& s) {
  auto* c = static_cast<QComboBox*>(Widget());
  if (c->isEditable()) {
    c->setEditText(Q(s));
  } else {
    // The search is case-sensitive and gives -1 when nothing matches, which clears the selection.
    c->setCurrentIndex(c->findText(Q(s), Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

void TComboBox::SetStyle(TComboBoxStyle s) {
  style_ = s;
  auto* c = static_cast<QComboBox*>(Widget());
  int index = c->currentIndex();
  bool editable = s != csDropDownList;
  // Going between csDropDown and csSimple changes only style_, as both are editable. Returning
  // here also keeps the same edit field from being connected twice.
  if (c->isEditable() == editable && c->lineEdit()) return;
  c->setEditable(editable);
  // Switching the edit field on or off can disturb the current item, so the index taken before is
  // set again.
  c->setCurrentIndex(index);
  if (QLineEdit* e = c->lineEdit()) {
    AddEventWidget(e);
    // textEdited fires for edits by the user only, so a caption set by code does not run OnChange.
    // Each switch to an editable style creates a new edit field, which has to be connected anew.
    QObject::connect(e, &QLineEdit::textEdited, c, [this] {
      if (OnChange) OnChange(this);
    });
  }
}

int TComboBox::DropDownCount() const { return static_cast<QComboBox*>(Widget())->maxVisibleItems(); }
void TComboBox::SetDropDownCount(int n) { static_cast<QComboBox*>(Widget())->setMaxVisibleItems(n); }

// ---- TListBox

class ListItems : public TStrings {
 public:
  ListItems(TListBox* box, QListWidget* l) : box_(box), l_(l) {}
  int Count() const override { return l_->count(); }
  std::string Strings(int i) const override {
    CheckIndex(i, Count());
    return S(l_->item(i)->text());
  }
  void SetStrings(int i, const std::string& s) override {
    CheckIndex(i, Count());
    l_->item(i)->setText(Q(s));
  }
  void Insert(int i, const std::string& s) override {
    CheckIndex(i, Count() + 1);
    // Adding a row can change the current row number, which would look like a user's move and
    // click. A counter, unlike a flag, stays correct when such changes nest.
    ++box_->codeChange_;
    l_->insertItem(i, Q(s));
    --box_->codeChange_;
  }
  void Delete(int i) override {
    CheckIndex(i, Count());
    ++box_->codeChange_;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete l_->takeItem(i);
    --box_->codeChange_;
  }
  void Clear() override {
    ++box_->codeChange_;
    l_->clear();
    --box_->codeChange_;
  }
  void* Objects(int i) const override {
    CheckIndex(i, Count());
    return reinterpret_cast<void*>(l_->item(i)->data(Qt::UserRole).value<quintptr>());
  }
  void SetObjects(int i, void* obj) override {
    CheckIndex(i, Count());
    l_->item(i)->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(obj)));
  }

 private:
  TListBox* box_;
  QListWidget* l_;
};

namespace {
// Qt makes the first row current when the focus arrives by the keyboard; a list box whose
// ItemIndex is -1 keeps it (nothing is selected, no click runs).
class ListWidget : public QListWidget {
 protected:
  void focusInEvent(QFocusEvent* e) override {
    if (currentRow() >= 0) {
      QListWidget::focusInEvent(e);
      return;
    }
    {
      // Blocks currentRowChanged for both the row Qt picks and its removal, as either would run
      // Click.
      const QSignalBlocker block(this);
      QListWidget::focusInEvent(e);
      setCurrentRow(-1);
      clearSelection();
    }
    viewport()->update();
  }
};
}  // namespace

TListBox::TListBox(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<ListWidget>(), name) {
  auto* l = static_cast<QListWidget*>(Widget());
  l->resize(121, 97);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  AddEventWidget(l->viewport());
  items_ = std::make_unique<ListItems>(this, l);
  // A selection moved with the keys clicks at once.
  QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int) {
    // Without these checks a row set by code would click, and a mouse press would click here as
    // well as at the release.
    if (!codeChange_ && !pressing_) Click();
  });
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const { return static_cast<QListWidget*>(Widget())->currentRow(); }

void TListBox::SetItemIndex(int i) {
  auto* l = static_cast<QListWidget*>(Widget());
  ++codeChange_;
  if (i >= 0 && i < l->count()) {
    l->setCurrentRow(i);
  } else {
    // Qt keeps the selection and the current row apart, so both are cleared for an index out of
    // range.
    l->clearSelection();
    l->setCurrentRow(-1);
  }
  --codeChange_;
}

bool TListBox::MultiSelect() const {
  return static_cast<QListWidget*>(Widget())->selectionMode() != QAbstractItemView::SingleSelection;
}

void TListBox::SetMultiSelect(bool v) {
  static_cast<QListWidget*>(Widget())->setSelectionMode(v ? QAbstractItemView::ExtendedSelection
                                                          : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int i) const {
  auto* l = static_cast<QListWidget*>(Widget());
  CheckIndex(i, l->count());
  return l->item(i)->isSelected();
}

void TListBox::SetSelected(int i, bool v) {
  auto* l = static_cast<QListWidget*>(Widget());
  CheckIndex(i, l->count());
  ++codeChange_;
  l->item(i)->setSelected(v);
  --codeChange_;
}

int TListBox::SelCount() const {
  return static_cast<int>(static_cast<QListWidget*>(Widget())->selectedItems().size());
}

int TListBox::TopIndex() const {
  auto* l = static_cast<QListWidget*>(Widget());
  // Asks for the row just inside the viewport's top left corner; an empty list gives 0.
  QListWidgetItem* it = l->itemAt(2, 2);
  return it ? l->row(it) : 0;
}

void TListBox::SetTopIndex(int i) {
  auto* l = static_cast<QListWidget*>(Widget());
  // Near the end the list cannot scroll far enough, so TopIndex may then give a smaller number
  // than i.
  if (i >= 0 && i < l->count()) l->scrollToItem(l->item(i), QAbstractItemView::PositionAtTop);
}

namespace {
// Rows of a fixed height (the list's ItemHeight).
class FixedRowDelegate : public QStyledItemDelegate {
 public:
  FixedRowDelegate(QObject* parent, int height) : QStyledItemDelegate(parent), height_(height) {}
  // Only the height is replaced; the width still comes from the content, so long rows keep their
  // horizontal extent.
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QSize s = QStyledItemDelegate::sizeHint(o, i);
    s.setHeight(height_);
    return s;
  }

 private:
  int height_;
};
}  // namespace

void TListBox::SetItemHeight(int h) {
  auto* l = static_cast<QListWidget*>(Widget());
  itemHeight_ = h > 0 ? h : 0;
  QAbstractItemDelegate* old = l->itemDelegate();
  l->setItemDelegate(itemHeight_ ? static_cast<QAbstractItemDelegate*>(new FixedRowDelegate(l, itemHeight_))
                                 : new QStyledItemDelegate(l));
  // The view does not own its delegate, so the old one is removed here, but only if this list is
  // its parent. It goes later, in case it is still in use.
  if (old && old->parent() == l) old->deleteLater();
  l->doItemsLayout();
}

int TListBox::ItemAtPos(int x, int y) const {
  auto* l = static_cast<QListWidget*>(Widget());
  // itemAt expects viewport coordinates: with a frame one pixel wide, (5, 5) in the control is (4,
  // 4) there.
  QPoint p = l->viewport()->mapFrom(l, QPoint(x, y));
  QListWidgetItem* it = l->itemAt(p);
  return it ? l->row(it) : -1;
}

// While pressing_ is set, row changes do not click, so dragging across three rows does not run
// three clicks.
void TListBox::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  pressing_ = true;
  TWinControl::MouseDown(b, s, x, y);
}

void TListBox::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  // Cleared before the base class runs the release, whose handlers may change rows or destroy the
  // control.
  pressing_ = false;
  TWinControl::MouseUp(b, s, x, y);
}

// ---- TCheckBox

TCheckBox::TCheckBox(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<QCheckBox>(), name) {
  SetClickFromWidget(true);
  auto* c = static_cast<QCheckBox*>(Widget());
  c->resize(97, 17);
  // toggled fires for the user and for SetChecked alike, but only when the state really changes.
  QObject::connect(c, &QCheckBox::toggled, c, [this](bool) { Click(); });
}

std::string TCheckBox::Caption() const { return S(static_cast<QCheckBox*>(Widget())->text()); }
void TCheckBox::SetCaption(const std::string& s) { static_cast<QCheckBox*>(Widget())->setText(Q(s)); }
bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(Widget())->isChecked(); }
void TCheckBox::SetChecked(bool v) { static_cast<QCheckBox*>(Widget())->setChecked(v); }

// ---- TRadioButton

TRadioButton::TRadioButton(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<RadioWidget>(), name) {
  SetClickFromWidget(true);
  auto* r = static_cast<QRadioButton*>(Widget());
  r->resize(113, 17);
  QObject::connect(r, &QRadioButton::toggled, r, [this](bool on) {
    // A button being turned off stops here, so it runs no click and does not turn off its siblings
    // in return.
    if (!on) return;
    // The siblings go off first, so the click handler already finds this button as the only one
    // checked.
    TurnSiblingsOff();
    Click();
  });
}

std::string TRadioButton::Caption() const { return S(static_cast<QRadioButton*>(Widget())->text()); }
void TRadioButton::SetCaption(const std::string& s) { static_cast<QRadioButton*>(Widget())->setText(Q(s)); }
bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }
void TRadioButton::SetChecked(bool v) { static_cast<QRadioButton*>(Widget())->setChecked(v); }

void TRadioButton::TurnSiblingsOff() {
  if (!Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    // Only direct children of the same parent are looked at, so radio buttons inside a nested
    // group box form a group of their own.
    auto* r = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
    if (r && r != this) r->SetChecked(false);
  }
}

// ---- TGroupBox

TGroupBox::TGroupBox(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<QGroupBox>(), name) {
  Widget()->resize(185, 105);
  // The frame itself takes no focus, neither by Tab nor by a click; the controls inside it can.
  Widget()->setFocusPolicy(Qt::NoFocus);
}

std::string TGroupBox::Caption() const { return S(static_cast<QGroupBox*>(Widget())->title()); }
void TGroupBox::SetCaption(const std::string& s) { static_cast<QGroupBox*>(Widget())->setTitle(Q(s)); }
