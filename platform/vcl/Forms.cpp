/*
 * Runs the application, its forms and their modal dialogs on Qt. A key press passes through one
 * filter on the QApplication, which offers it to the message hook, the form and the focused
 * control before Qt's widget sees it. Modal calls go through a replaceable driver: the real one
 * spins an event loop or opens Qt dialogs, while a script plays prepared steps and records a log
 * and errors. Both drivers end a form through SetModalResult followed by CloseModal, which can
 * refuse and so keep the form open. Handlers may destroy the form or control they run for, so code
 * that goes on afterwards holds a weak flag and tests it with Dead.
 */
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

static TApplication* MakeApplication() { return new TApplication; }
// Built during static initialisation, before there is a QApplication, so the constructor must not
// touch widgets.
TApplication* Application = MakeApplication();

namespace {

// True when the flag is gone as well as when it still exists but has been set to false.
bool Dead(const std::weak_ptr<bool>& alive) {
  auto p = alive.lock();
  return !p || !*p;
}

// Every button under a component, depth first.
void CollectButtons(TComponent* c, std::vector<TButton*>& out) {
  // A button comes before the buttons below it, and siblings keep their component order; DialogKey
  // takes the first match in this order.
  for (int i = 0; i < c->ComponentCount(); ++i) {
    TComponent* k = c->Components(i);
    if (auto* b = dynamic_cast<TButton*>(k)) out.push_back(b);
    CollectButtons(k, out);
  }
}

}  // namespace

// The application-wide key filter: the message hook, the form's key preview, the focused
// control's key events, then the dialog keys. It acts once per event, at the first receiver.
class KeyFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    // Keys also reach QWindow objects, which are not widgets, and the filter leaves those alone.
    if (!obj->isWidgetType() || vcl::Destroying()) return false;
    QWidget* w = static_cast<QWidget*>(obj);
    // The same event handed on to the parent of the widget that ignored it.
    if (e == last_ && lastObj_ && w == lastObj_->parentWidget()) {
      // Qt offers an ignored key to the parent widget as the same event object. Moving lastObj_ up
      // one step lets the next ancestor be recognised too, so handlers do not run again on the way
      // up.
      lastObj_ = w;
      return false;
    }
    last_ = e;
    lastObj_ = w;
    return Handle(w, static_cast<QKeyEvent*>(e));
  }

 private:
  // Returns true to swallow the key and false to let the Qt widget handle it.
  bool Handle(QWidget* w, QKeyEvent* ke) {
    bool down = ke->type() == QEvent::KeyPress;
    auto* wc = dynamic_cast<TWinControl*>(vcl::ControlOf(w, true));
    uint16_t vk = vcl::VirtualKeyOf(ke->key());
    TShiftState sh = vcl::ShiftOf(ke->modifiers());
    // The hook comes first and runs even when no control belongs to the widget; keys without a
    // virtual key code skip it.
    if (Application->OnMessage && vk) {
      TMsg m;
      m.message = down ? WM_KEYDOWN : WM_KEYUP;
      m.key = vk;
      m.shift = sh;
      m.control = wc;
      bool handled = false;
      Application->OnMessage(m, handled);
      if (handled) return true;
    }
    if (!wc) return false;
    // Taken before a handler runs, since testing wc itself after its destruction would be too
    // late.
    std::weak_ptr<bool> alive = VclAccess::Alive(wc);
    TForm* form = wc->ParentForm();
    std::weak_ptr<bool> formAlive = form ? VclAccess::Alive(form) : std::weak_ptr<bool>();
    // A form that is itself the focused control gets the key once, not a second time as a preview.
    bool preview = form && form != wc && form->KeyPreview();
    if (!down) {
      if (!vk) return false;
      // Handlers take the key by reference and may set it to 0: the form's preview can hide it
      // from the control, and either one can keep it from Qt.
      uint16_t k = vk;
      if (preview) VclAccess::KeyUp(form, k, sh);
      if (Dead(alive)) return true;
      if (k) VclAccess::KeyUp(wc, k, sh);
      return Dead(alive) || k == 0;
    }
    QString t = ke->text();
    // Covers one ASCII character, including control characters such as Enter and Backspace but not
    // Delete (0x7F). Other text, such as Chinese input, goes to Qt without a KeyPress.
    bool hasChar = t.size() == 1 && t[0].unicode() < 0x80 && t[0].unicode() != 0x7F;
    if (vk) {
      uint16_t k = vk;
      if (preview) VclAccess::KeyDown(form, k, sh);
      if (Dead(alive)) return true;
      if (k) VclAccess::KeyDown(wc, k, sh);
      if (Dead(alive)) return true;
      // A zeroed key skips the control's own key-down work; its character still comes.
      if (k == 0 && !hasChar) return true;
      // Comes after both key-down handlers, so either can stop Enter or Escape from pressing a
      // button by zeroing the key. The form has its own flag because a handler can destroy it
      // separately.
      if (k && form && !Dead(formAlive) && (k == VK_RETURN || k == VK_ESCAPE) &&
          form->DialogKey(k, wc))
        return true;
      if (Dead(alive)) return true;
    }
    if (!hasChar) return false;
    char ch = static_cast<char>(t[0].unicode());
    // Kept to tell a character that a handler replaced from one it left alone.
    const char typed = ch;
    if (preview) VclAccess::KeyPress(form, ch);
    if (Dead(alive)) return true;
    if (ch) VclAccess::KeyPress(wc, ch);
    if (Dead(alive)) return true;
    if (ch == 0) return true;
    if (ch != typed) {
      int key = ch == '\b' ? Qt::Key_Backspace
                : ch == '\r' ? Qt::Key_Return
                : ch == 27   ? Qt::Key_Escape
                : (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
      // A replaced character needs a new event: 'a' changed to 'A' is sent as the A key with the
      // text "A", and the original is swallowed.
      QKeyEvent repl(QEvent::KeyPress, key, ke->modifiers(), QString(QChar(ch)));
      // Calling event directly goes past the application's filters, so the handlers do not see the
      // replacement. The cast is needed because QWidget::event is protected.
      static_cast<QObject*>(w)->event(&repl);
      return true;
    }
    return false;
  }

  // Compared as an address, not read: the event may be gone by the time the next one arrives.
  QEvent* last_ = nullptr;
  // Becomes null when the widget is destroyed, so the parent test does not touch a dead widget.
  QPointer<QWidget> lastObj_;
};

namespace vcl {

void InstallKeyFilter() {
  static KeyFilter* filter = nullptr;
  // A second filter would run the handlers twice for one key.
  if (filter) return;
  filter = new KeyFilter;
  qApp->installEventFilter(filter);
}

std::string DefaultFontFamily() {
  static std::string family;
  if (!family.empty()) return family;
  // The font list needs a QApplication. This early answer is not cached, so a later call can still
  // look properly.
  if (!QApplication::instance()) return "WenQuanYi Micro Hei";
  const QStringList have = QFontDatabase::families();
  for (const char* f : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC",
                        "Source Han Sans SC", "AR PL UMing CN", "Droid Sans Fallback"}) {
    // The first installed family in the list wins and is kept for later calls.
    if (have.contains(QString::fromLatin1(f))) return family = f;
  }
  return family = S(QApplication::font().family());
}

static void SetUpWidgets() {
  if (QStyle* st = QStyleFactory::create("Fusion")) QApplication::setStyle(st);
  QFont f = QApplication::font();
  f.setFamilies({Q(DefaultFontFamily())});
  f.setPointSize(9);
  QApplication::setFont(f);
  // Hiding the last window must not end the program; closing the main form does that through
  // Terminate.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallKeyFilter();
}

void EnsureApplication() {
  if (QApplication::instance()) return;
  // QApplication keeps references to argc and argv, so they have to outlive this call.
  static int argc = 1;
  static char arg0[] = "tarnus";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
  SetUpWidgets();
}

}  // namespace vcl

// ---- the real driver

class TRealModalDriver : public TModalDriver {
 public:
  // Waits until the form has a result and agrees to close.
  void RunForm(TForm& form) override {
    std::weak_ptr<bool> alive = VclAccess::Alive(&form);
    QEventLoop loop;
    form.f_loop_ = &loop;
    for (;;) {
      // A result can be set before the loop starts, for example in OnShow. There is no loop to
      // quit then, so entering it would wait for nothing.
      if (form.ModalResult() == mrNone) loop.exec(QEventLoop::DialogExec);
      // The form's destructor quits the loop; the form must not be touched after that, not even to
      // clear f_loop_.
      if (Dead(alive)) return;
      // Ending the application skips CloseModal, so a form cannot refuse it; a result that is
      // already set is kept.
      if (Application->Terminated()) {
        if (form.ModalResult() == mrNone) form.modalResult_ = mrCancel;
        break;
      }
      if (form.ModalResult() == mrNone) continue;
      // A refusal has put the result back to mrNone, so the next round waits again.
      if (form.CloseModal()) break;
    }
    form.f_loop_ = nullptr;
  }
  int RunMessage(const TMessageRequest& r) override;
  bool RunOpen(TOpenDialog& d) override { return vcl::RealOpen(d); }
  bool RunSave(TSaveDialog& d) override { return vcl::RealSave(d); }
  bool RunFolder(TFolderDialog& d) override { return vcl::RealFolder(d); }
  bool RunColor(TColorDialog& d) override { return vcl::RealColor(d); }
};

int TRealModalDriver::RunMessage(const TMessageRequest& r) {
  QMessageBox box(QMessageBox::NoIcon, Q(r.caption), Q(r.text));
  // Pairs a Qt button with the result it stands for; the same list builds the box and translates
  // the answer.
  struct B {
    QMessageBox::StandardButton b;
    int result;
  };
  std::vector<B> bs;
  switch (r.buttons) {
    case mbOKCancel: bs = {{QMessageBox::Ok, mrOk}, {QMessageBox::Cancel, mrCancel}}; break;
    case mbAbortRetryIgnore:
      bs = {{QMessageBox::Abort, mrAbort}, {QMessageBox::Retry, mrRetry}, {QMessageBox::Ignore, mrIgnore}};
      break;
    case mbYesNoCancel:
      bs = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}, {QMessageBox::Cancel, mrCancel}};
      break;
    case mbYesNo: bs = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}}; break;
    case mbRetryCancel: bs = {{QMessageBox::Retry, mrRetry}, {QMessageBox::Cancel, mrCancel}}; break;
    default: bs = {{QMessageBox::Ok, mrOk}}; break;
  }
  QMessageBox::StandardButtons all;
  for (const B& b : bs) all |= b.b;
  box.setStandardButtons(all);
  int got = box.exec();
  for (const B& b : bs)
    if (got == b.b) return b.result;
  // Reached when Qt's answer matches none of the offered buttons.
  return mrCancel;
}

namespace {
TRealModalDriver& RealDriver() {
  // Built on first use, so code running during static initialisation can ask for it too.
  static TRealModalDriver d;
  return d;
}
// Null selects the real driver. The pointer is borrowed, so a driver has to be replaced before it
// is destroyed.
TModalDriver* g_driver = nullptr;
}  // namespace

TModalDriver& ModalDriver() { return g_driver ? *g_driver : RealDriver(); }
void SetModalDriver(TModalDriver* driver) { g_driver = driver; }

// ---- the scripted driver

TModalScript::TModalScript() : previous_(g_driver) { g_driver = this; }
// Puts back the driver found at construction, so nested scripts must end in the reverse order of
// their creation.
TModalScript::~TModalScript() { g_driver = previous_; }

// Appends a step and returns the script, so calls can be chained; steps are played in the order
// they were added.
TModalScript& TModalScript::Form(std::function<void(TForm&)> step) {
  Step s{kForm, {}, {}, {}, {}, {}, {}};
  s.form = std::move(step);
  steps_.push_back(std::move(s));
  return *this;
}

TModalScript& TModalScript::Answer(int modalResult) {
  // The step does what a button with a modal result would do; the form's close checks still run
  // afterwards.
  return Form([modalResult](TForm& f) { f.SetModalResult(modalResult); });
}

TModalScript& TModalScript::CloseBox() {
  return Form([](TForm& f) { f.CloseByUser(); });
}

TModalScript& TModalScript::Message(std::function<int(const TMessageRequest&)> step) {
  Step s{kMessage, {}, {}, {}, {}, {}, {}};
  s.message = std::move(step);
  steps_.push_back(std::move(s));
  return *this;
}

TModalScript& TModalScript::Open(std::function<bool(TOpenDialog&)> step) {
  Step s{kOpen, {}, {}, {}, {}, {}, {}};
  s.open = std::move(step);
  steps_.push_back(std::move(s));
  return *this;
}

TModalScript& TModalScript::Save(std::function<bool(TSaveDialog&)> step) {
  Step s{kSave, {}, {}, {}, {}, {}, {}};
  s.save = std::move(step);
  steps_.push_back(std::move(s));
  return *this;
}

TModalScript& TModalScript::Folder(std::function<bool(TFolderDialog&)> step) {
  Step s{kFolder, {}, {}, {}, {}, {}, {}};
  s.folder = std::move(step);
  steps_.push_back(std::move(s));
  return *this;
}

TModalScript& TModalScript::Color(std::function<bool(TColorDialog&)> step) {
  Step s{kColor, {}, {}, {}, {}, {}, {}};
  s.color = std::move(step);
  steps_.push_back(std::move(s));
  return *this;
}

TModalScript& TModalScript::Font(std::function<bool(TFontDialog&)> step) {
  Step s{kFont, {}, {}, {}, {}, {}, {}, {}};
  s.font = std::move(step);
  steps_.push_back(std::move(s));
  return *this;
}

bool TModalScript::Take(Kind kind, const std::string& what, Step& step) {
  // A step of another kind stays at the front, so one unexpected dialog does not use up the step
  // meant for a later one.
  if (steps_.empty() || steps_.front().kind != kind) {
    errors_.push_back("unexpected " + what);
    return false;
  }
  // Removed before it is run, so a dialog opened from within the step takes the step after it.
  step = std::move(steps_.front());
  steps_.pop_front();
  return true;
}

// Plays form steps until one closes the form. If a step sets mrOk and OnCloseQuery refuses, the
// next form step is taken for the same form.
void TModalScript::RunForm(TForm& form) {
  std::weak_ptr<bool> alive = VclAccess::Alive(&form);
  std::string what = "form " + form.Name();
  for (;;) {
    Step st;
    // Without a fitting step the form ends as cancelled and CloseModal is not asked, so a refusing
    // form cannot hang the script.
    if (!Take(kForm, what, st)) {
      form.modalResult_ = mrCancel;
      break;
    }
    st.form(form);
    // A form destroyed by its step has no result to read, and no log line is written.
    if (Dead(alive)) return;
    // No user is there to answer later, so a step that sets no result counts as an error and not
    // as a wait.
    if (form.ModalResult() == mrNone) {
      errors_.push_back(what + " left open by its step");
      form.modalResult_ = mrCancel;
      break;
    }
    if (form.CloseModal()) break;  // refused: the next step plays on
  }
  log_.push_back(what + " " + std::to_string(form.ModalResult()));
}

int TModalScript::RunMessage(const TMessageRequest& r) {
  Step st;
  int result = mrCancel;
  // An unexpected message is answered with mrCancel and still logged.
  if (Take(kMessage, "message " + r.caption, st)) result = st.message(r);
  log_.push_back("message " + r.caption + " " + std::to_string(result));
  return result;
}

bool TModalScript::RunOpen(TOpenDialog& d) {
  Step st;
  // The step's function is empty unless Take succeeded, so the order of this && matters. The other
  // pickers below follow the same pattern.
  bool ok = Take(kOpen, "open", st) && st.open(d);
  // Logs the chosen path, or "-" when the dialog was cancelled or not expected.
  log_.push_back(std::string("open ") + (ok ? d.FileName : "-"));
  return ok;
}

bool TModalScript::RunSave(TSaveDialog& d) {
  Step st;
  bool ok = Take(kSave, "save", st) && st.save(d);
  log_.push_back(std::string("save ") + (ok ? d.FileName : "-"));
  return ok;
}

bool TModalScript::RunFolder(TFolderDialog& d) {
  Step st;
  bool ok = Take(kFolder, "folder", st) && st.folder(d);
  log_.push_back(std::string("folder ") + (ok ? d.Directory : "-"));
  return ok;
}

bool TModalScript::RunColor(TColorDialog& d) {
  Step st;
  bool ok = Take(kColor, "color", st) && st.color(d);
  log_.push_back(std::string("color ") + (ok ? std::to_string(d.Color) : "-"));
  return ok;
}

bool TModalScript::RunFont(TFontDialog& d) {
  Step st;
  bool ok = Take(kFont, "font", st) && st.font(d);
  log_.push_back(std::string("font ") + (ok ? d.Font.Name() : "-"));
  return ok;
}

// The base class has a body for this one, so a driver that does not override it, such as the real
// one, shows Qt's font dialog.
bool TModalDriver::RunFont(TFontDialog& d) { return vcl::RealFont(d); }

int MessageBox(const std::string& text, const std::string& caption, unsigned buttons) {
  vcl::EnsureApplication();
  TMessageRequest r;
  r.text = text;
  r.caption = caption;
  r.buttons = buttons;
  return ModalDriver().RunMessage(r);
}

void ShowMessage(const std::string& text) { MessageBox(text, S(QCoreApplication::applicationName()), mbOK); }

// ---- TForm

struct TForm::FormImpl {
  QWidget* client = nullptr;
  // The control to focus when the form is shown; it also answers ActiveControl while the focus is
  // outside this window.
  TWinControl* pendingActive = nullptr;
};

// The offscreen platform has no stacking of windows.
static void Raise(QWidget* w) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
}

static QWidget* MakeWindow() {
  vcl::EnsureApplication();
  return new QWidget(nullptr, Qt::Window);
}

TForm::TForm(TComponent* owner, const std::string& name)
    : TWinControl(owner, nullptr, MakeWindow(), name), f_(std::make_unique<FormImpl>()) {
  QWidget* w = Widget();
  // A child of the window, so Qt deletes it together with the window.
  f_->client = new QWidget(w);
  f_->client->setObjectName("client");
  w->resize(320, 240);
  LayoutClient();
}

TForm::~TForm() {
  // Wakes RunForm, which then finds the form dead and returns. A scripted driver sets no loop.
  if (modal_ && f_loop_) f_loop_->quit();
  // Components go while the form is whole: their handlers and the menu reach back into it.
  DestroyComponents();
}

// The base constructor runs before f_ exists, so until then the window itself stands in.
QWidget* TForm::ClientWidget() const { return f_ ? f_->client : Widget(); }

void TForm::LayoutClient() {
  QWidget* w = Widget();
  if (!w || !f_) return;
  int mh = 0;
  if (menu_ && menu_->Bar()) {
    mh = menu_->Bar()->sizeHint().height();
    menu_->Bar()->setGeometry(0, 0, w->width(), mh);
  }
  // The client area gets what the menu bar leaves: a window 240 high with a bar of 22 gives a
  // client at 22 with height 218.
  f_->client->setGeometry(0, mh, w->width(), std::max(0, w->height() - mh));
}

void TForm::Resized() {
  LayoutClient();
  TWinControl::Resized();
}

std::string TForm::Caption() const { return S(Widget()->windowTitle()); }
void TForm::SetCaption(const std::string& s) { Widget()->setWindowTitle(Q(s)); }
int TForm::Left() const { return Widget()->pos().x(); }
int TForm::Top() const { return Widget()->pos().y(); }
// Sizes of a form include a fixed allowance for the window frame. SetBounds takes the same amount
// off, so setting a width and reading it back agree.
int TForm::Width() const { return Widget()->width() + kFrameWidth; }
int TForm::Height() const { return Widget()->height() + kFrameHeight; }
void TForm::SetLeft(int v) { Widget()->move(v, Top()); }
void TForm::SetTop(int v) { Widget()->move(Left(), v); }
void TForm::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void TForm::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

void TForm::SetBounds(int left, int top, int width, int height) {
  QWidget* w = Widget();
  w->move(left, top);
  w->resize(std::max(0, width - kFrameWidth), std::max(0, height - kFrameHeight));
  // Lays out at once instead of waiting for Qt's resize event, which a hidden window gets later.
  Resized();
}

void TForm::SetClientWidth(int v) {
  Widget()->resize(std::max(0, v), Widget()->height());
  Resized();
}

void TForm::SetClientHeight(int v) {
  int mh = menu_ && menu_->Bar() ? menu_->Bar()->sizeHint().height() : 0;
  // The bar lies inside the window, so its height is added to leave the client the height asked
  // for.
  Widget()->resize(Widget()->width(), std::max(0, v) + mh);
  Resized();
}

void TForm::SetVisible(bool v) {
  if (v) {
    Show();
  } else if (Visible()) {
    Widget()->hide();
    if (OnHide) OnHide(this);
  }
}

void TForm::SetBorderStyle(TBorderStyle b) { borderStyle_ = b; }

void TForm::SetMenu(TMainMenu* m) {
  if (menu_) {
    if (menu_->Bar()) menu_->Bar()->hide();
    // The old menu must let go of this form before the new one is linked, or it would still point
    // here.
    menu_->form_ = nullptr;
  }
  menu_ = m;
  if (m) m->form_ = this;
  if (m && m->Bar()) {
    m->Bar()->setParent(Widget());
    m->Bar()->show();
  }
  // The bar changes the height of the client area, so that is laid out first and the children are
  // aligned in it afterwards.
  LayoutClient();
  Realign();
}

TWinControl* TForm::ActiveControl() const {
  QWidget* f = QApplication::focusWidget();
  if (!f || f->window() != Widget()) return f_->pendingActive;
  auto* c = dynamic_cast<TWinControl*>(vcl::ControlOf(f, true));
  // The form itself having the focus counts as no active control.
  return c == this ? nullptr : c;
}

void TForm::SetActiveControl(TWinControl* c) {
  f_->pendingActive = c;
  if (c && Showing()) c->SetFocus();
}

void TForm::SetModalResult(int r) {
  modalResult_ = r;
  // mrNone withdraws a result and so does not end the loop. Before the loop exists the stored
  // value is enough, because RunForm checks it first.
  if (modal_ && r != mrNone && f_loop_) f_loop_->quit();
}

void TForm::Place() {
  QWidget* w = Widget();
  TForm* centre = nullptr;
  if (position_ == poMainFormCenter) centre = Application->MainForm();
  if (position_ == poOwnerFormCenter) centre = dynamic_cast<TForm*>(Owner());
  // A form cannot be centred on itself or on a hidden one; the screen is used then.
  if (centre == this || (centre && !centre->Showing())) centre = nullptr;
  if (centre) {
    // A 200 wide form over a 400 wide one at left 100 lands at 200.
    w->move(centre->Left() + (centre->Width() - Width()) / 2,
            centre->Top() + (centre->Height() - Height()) / 2);
  } else if (position_ != poDesigned) {
    QScreen* s = QGuiApplication::primaryScreen();
    QRect a = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    w->move(a.x() + (a.width() - Width()) / 2, a.y() + (a.height() - Height()) / 2);
  }
  // Fixes the size as it is now, so sizes set before showing still count.
  if (borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin) w->setFixedSize(w->size());
}

void TForm::Show() {
  if (Visible()) {
    Raise(Widget());
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // Runs before the window appears and before Place, so a handler can still change the size that
  // is centred, or destroy the form.
  if (OnShow) OnShow(this);
  if (Dead(alive)) return;
  Place();
  Widget()->show();
  Raise(Widget());
  Widget()->activateWindow();
  // Comes last because a control can take the focus once its window is shown.
  if (f_->pendingActive) f_->pendingActive->SetFocus();
}

int TForm::ShowModal() {
  if (modal_ || Visible()) return mrNone;  // a shown form cannot become modal
  std::weak_ptr<bool> alive = alive_;
  // Clears the result of an earlier run, which would otherwise end this one at once.
  modalResult_ = mrNone;
  // Set before OnShow, so a Close from that handler becomes a modal result instead of the ordinary
  // close.
  modal_ = true;
  if (OnShow) OnShow(this);
  if (Dead(alive)) return mrCancel;
  Place();
  QWidget* w = Widget();
  // Qt applies a window's modality when it is shown, so this has to precede show.
  w->setWindowModality(Qt::ApplicationModal);
  w->show();
  w->activateWindow();
  if (f_->pendingActive) f_->pendingActive->SetFocus();
  ModalDriver().RunForm(*this);
  // From here on members are used again, so a form destroyed during the run leaves with mrCancel.
  if (Dead(alive)) return mrCancel;
  w->hide();
  w->setWindowModality(Qt::NonModal);
  modal_ = false;
  if (OnHide) OnHide(this);
  return modalResult_;
}

bool TForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

bool TForm::CloseModal() {
  TCloseAction a = caNone;
  if (CloseQuery()) {
    a = caHide;
    if (OnClose) OnClose(this, a);
  }
  // Wipes the refused result; the drivers read mrNone as a form that is still waiting.
  if (a == caNone) modalResult_ = mrNone;
  return a != caNone;
}

void TForm::Close() {
  if (modal_) {
    // Only records the wish to close: the driver asks OnCloseQuery and OnClose through CloseModal,
    // so asking here would ask twice.
    SetModalResult(mrCancel);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  if (!CloseQuery() || Dead(alive)) return;
  TCloseAction a = caHide;
  if (OnClose) OnClose(this, a);
  if (Dead(alive) || a == caNone) return;
  // Closing the main form ends the application; other forms are hidden and can be shown again.
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  SetVisible(false);
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

bool TForm::DialogKey(uint16_t key, TWinControl* focused) {
  // Enter starts a new line in a memo, so it must not press a button.
  if (key == VK_RETURN && dynamic_cast<TMemo*>(focused)) return false;
  if (key == VK_RETURN) {
    // A focused button takes Enter ahead of the default button.
    if (auto* b = dynamic_cast<TButton*>(focused)) {
      b->Click();
      return true;
    }
  }
  std::vector<TButton*> buttons;
  CollectButtons(this, buttons);
  for (TButton* b : buttons) {
    bool wanted = key == VK_RETURN ? b->Default() : b->Cancel();
    // Hidden and disabled buttons are passed over, so a later one with the same role can answer.
    if (wanted && b->Showing() && b->Enabled()) {
      // The handler may destroy the form and the buttons collected here, so the method returns
      // without touching them again.
      b->Click();
      return true;
    }
  }
  return false;
}

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr, "Application") {}
TApplication::~TApplication() = default;

void TApplication::Initialize(int& argc, char** argv) {
  // Does nothing when an earlier EnsureApplication has already made the QApplication, since there
  // can be one at a time.
  if (!QApplication::instance()) {
    new QApplication(argc, argv);
    vcl::SetUpWidgets();
  }
}

void TApplication::Adopt(TForm* form) {
  // The first adopted form becomes the main form, and this is settled before its OnCreate runs.
  if (!mainForm_) mainForm_ = form;
  form->DoCreate();
}

int TApplication::Run() {
  vcl::EnsureApplication();
  // Asking Qt to exit before its loop runs has no effect, so the flag is tested here and again
  // after Show, whose OnShow may terminate too.
  if (terminated_) return 0;
  if (mainForm_ && !mainForm_->Visible()) mainForm_->Show();
  if (terminated_) return 0;
  return QApplication::exec();
}

void TApplication::ProcessMessages() {
  vcl::EnsureApplication();
  QApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
  terminated_ = true;
  // Also ends nested loops, which is how a modal RunForm wakes up and sees Terminated.
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

std::string TApplication::ExeName() const {
  return QCoreApplication::instance() ? S(QCoreApplication::applicationFilePath()) : std::string();
}
