// Forms, the application object, the message hook and the seam through which every modal
// interaction runs (ShowModal, message boxes, pickers).
#pragma once
#include <deque>

#include "platform/vcl/Controls.h"

class QEventLoop;
class TMainMenu;
class TButton;
class TOpenDialog;
class TSaveDialog;
class TFolderDialog;
class TColorDialog;
class TFontDialog;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

// A top-level window. Width and Height include a nominal frame around the client area.
class TForm : public TWinControl {
 public:
  static constexpr int kFrameWidth = 16;
  static constexpr int kFrameHeight = 39;

  explicit TForm(TComponent* owner = nullptr, const std::string& name = {});
  ~TForm() override;

  QWidget* ClientWidget() const override;
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  int Left() const override;
  void SetLeft(int v) override;
  int Top() const override;
  void SetTop(int v) override;
  int Width() const override;
  void SetWidth(int v) override;
  int Height() const override;
  void SetHeight(int v) override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetClientWidth(int v) override;
  void SetClientHeight(int v) override;
  void SetVisible(bool v) override;

  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle b);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* m);
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* c);

  int ModalResult() const { return modalResult_; }
  // Inside ShowModal a non-zero result ends the modal show.
  void SetModalResult(int r);
  bool Modal() const { return modal_; }

  // Runs OnShow and shows the form modally through the modal driver; returns the modal result.
  int ShowModal();
  void Show();
  // A modal form takes mrCancel; a modeless one asks OnCloseQuery, runs OnClose and hides.
  void Close();
  // What the window's close button does.
  void CloseByUser() { Close(); }
  // OnCloseQuery then OnClose; true when the form may close.
  bool CloseQuery();

  // Runs OnCreate; TApplication::CreateForm calls it once the form is built.
  void DoCreate();

  TNotifyEvent OnCreate, OnShow, OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void Resized() override;

 private:
  friend class TRealModalDriver;
  friend class TModalScript;
  friend class TApplication;
  friend class KeyFilter;
  void Place();
  void LayoutClient();
  bool CloseModal();  // OnCloseQuery/OnClose at the end of a modal show
  // Enter clicks the focused or the default button, Escape the cancel button.
  bool DialogKey(uint16_t key, TWinControl* focused);
  struct FormImpl;
  std::unique_ptr<FormImpl> f_;
  QEventLoop* f_loop_ = nullptr;
  int modalResult_ = mrNone;
  bool modal_ = false;
  bool keyPreview_ = false;
  TPosition position_ = poDesigned;
  TBorderStyle borderStyle_ = bsSizeable;
  TMainMenu* menu_ = nullptr;
};

// Buttons of a plain message box.
enum : unsigned {
  mbOK = 0, mbOKCancel = 1, mbAbortRetryIgnore = 2, mbYesNoCancel = 3, mbYesNo = 4,
  mbRetryCancel = 5,
};
struct TMessageRequest {
  std::string text;
  std::string caption;
  unsigned buttons = mbOK;
};

// The seam for modal interaction. The program uses the real dialogs; a test installs a
// TModalScript that answers instead.
class TModalDriver {
 public:
  virtual ~TModalDriver() = default;
  // Returns once form.ModalResult() is non-zero and the form agreed to close.
  virtual void RunForm(TForm& form) = 0;
  virtual int RunMessage(const TMessageRequest& request) = 0;
  virtual bool RunOpen(TOpenDialog& dialog) = 0;
  virtual bool RunSave(TSaveDialog& dialog) = 0;
  virtual bool RunFolder(TFolderDialog& dialog) = 0;
  virtual bool RunColor(TColorDialog& dialog) = 0;
  virtual bool RunFont(TFontDialog& dialog);  // the real font picker unless overridden
};
// The driver in use (never null); SetModalDriver(nullptr) restores the real one.
TModalDriver& ModalDriver();
void SetModalDriver(TModalDriver* driver);

// A scripted user for tests: each modal interaction takes the next step, which must be of the
// same kind. A form step acts on the shown form (click its buttons, set its widgets, close it).
// An interaction with no matching step is recorded in Errors() and answered with Cancel.
// Installs itself on construction and restores the previous driver on destruction.
class TModalScript : public TModalDriver {
 public:
  TModalScript();
  ~TModalScript() override;

  TModalScript& Form(std::function<void(TForm&)> step);
  TModalScript& Answer(int modalResult);  // sets the result directly
  TModalScript& CloseBox();               // the window's close button
  TModalScript& Message(std::function<int(const TMessageRequest&)> step);
  TModalScript& Open(std::function<bool(TOpenDialog&)> step);
  TModalScript& Save(std::function<bool(TSaveDialog&)> step);
  TModalScript& Folder(std::function<bool(TFolderDialog&)> step);
  TModalScript& Color(std::function<bool(TColorDialog&)> step);
  TModalScript& Font(std::function<bool(TFontDialog&)> step);

  bool Done() const { return steps_.empty() && errors_.empty(); }
  size_t Pending() const { return steps_.size(); }
  const std::vector<std::string>& Errors() const { return errors_; }
  // One line per interaction: "form <Name> <result>", "message <caption>", "open", ...
  const std::vector<std::string>& Log() const { return log_; }

  void RunForm(TForm& form) override;
  int RunMessage(const TMessageRequest& request) override;
  bool RunOpen(TOpenDialog& dialog) override;
  bool RunSave(TSaveDialog& dialog) override;
  bool RunFolder(TFolderDialog& dialog) override;
  bool RunColor(TColorDialog& dialog) override;
  bool RunFont(TFontDialog& dialog) override;

 private:
  enum Kind { kForm, kMessage, kOpen, kSave, kFolder, kColor, kFont };
  struct Step {
    Kind kind;
    std::function<void(TForm&)> form;
    std::function<int(const TMessageRequest&)> message;
    std::function<bool(TOpenDialog&)> open;
    std::function<bool(TSaveDialog&)> save;
    std::function<bool(TFolderDialog&)> folder;
    std::function<bool(TColorDialog&)> color;
    std::function<bool(TFontDialog&)> font;
  };
  bool Take(Kind kind, const std::string& what, Step& step);
  std::deque<Step> steps_;
  std::vector<std::string> errors_;
  std::vector<std::string> log_;
  TModalDriver* previous_;
};

// A plain message box through the modal driver; returns the modal result of the button.
int MessageBox(const std::string& text, const std::string& caption, unsigned buttons = mbOK);
void ShowMessage(const std::string& text);

// One keyboard message as the application hook sees it before it is dispatched.
enum : unsigned { WM_KEYDOWN = 0x100, WM_KEYUP = 0x101 };
struct TMsg {
  unsigned message = 0;
  uint16_t key = 0;
  TShiftState shift = 0;
  TWinControl* control = nullptr;  // the control the key goes to; null for a foreign widget
};
using TMessageEvent = std::function<void(TMsg& msg, bool& handled)>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Creates the widget system with the program's arguments; the layer creates it on its own
  // (without arguments) when a control is made first.
  void Initialize(int& argc, char** argv);
  // Creates a form owned by the application, runs its OnCreate; the first becomes MainForm.
  template <class T>
  void CreateForm(T*& ref) {
    ref = new T(this);
    Adopt(ref);
  }
  TForm* MainForm() const { return mainForm_; }
  // Shows the main form and runs the message loop until Terminate or the main form closes.
  int Run();
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }
  std::string ExeName() const;

  // Application-wide hook: sees every key down/up before the focused control.
  TMessageEvent OnMessage;

 private:
  void Adopt(TForm* form);
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};
extern TApplication* Application;

namespace vcl {
// Creates the application object and the widget system when they do not exist yet.
void EnsureApplication();
// The family the layer puts first in every font (a CJK-capable one when installed).
std::string DefaultFontFamily();
}  // namespace vcl
