/*
 * Runs a test window that exchanges data over either a TCP server or a serial port, chosen by
 * RadioButton6 when Button1 is clicked. Both links take outgoing bytes from slot_ and put what
 * they receive into inbox_; a timer then moves the inbox to the display. The server calls back
 * into the form for its pause state and its idle message, so the form must outlive it. Button3
 * ends both links, and closing the window takes the same path.
 */
#include "tools/comm/Form1.h"

#include <climits>
#include <utility>
#include <vector>

#include "editor/comm/CommText.h"
#include "platform/console/Console.h"
#include "platform/text/Text.h"
#include "platform/vcl/Make.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kInboxPollMs = 30;

using vcl::Make;

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner, "Form1") {
  SetCaption("通信测试设置");
  SetClientWidth(837);
  SetClientHeight(466);

  // Comes before the other set-up because ComboBox2, RadioButton6 and the other shared controls
  // used below are created here.
  BuildCommWidgets(this, *this, "与塔纳平台通信");
  Button8 = Make<TButton>(this, "Button8", "English", 218, 252, 64, 25);
  ComboBox2->SetStyle(csDropDown);
  Button4 = Make<TButton>(this, "Button4", "Button4", 584, 414, 72, 25);
  Button4->SetVisible(false);

  // The handlers and the destructor use server_ without a null test, so one must exist before any
  // event can arrive.
  MakeServer({});

  InboxTimer = new TTimer(this, "InboxTimer");
  InboxTimer->SetInterval(kInboxPollMs);
  InboxTimer->OnTimer = [this](TObject*) { DrainInbox(); };

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  RadioButton6->OnClick = [this](TObject* s) { RadioButton6Click(s); };
  RadioButton7->OnClick = [this](TObject* s) { RadioButton7Click(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  Button6->OnClick = [this](TObject* s) { Button6Click(s); };
  Button7->OnClick = [this](TObject* s) { Button7Click(s); };
  Button8->OnClick = [this](TObject* s) { Button8Click(s); };
  ComboBox2->OnChange = [this](TObject* s) { ComboBox2Change(s); };
}

TForm1::~TForm1() {
  // Both links are ended while all members still exist. inbox_ is declared after port_ and so is
  // destroyed before it; a reader still running then would post into a dead inbox.
  InboxTimer->SetEnabled(false);
  server_->Stop();
  port_.Close();
}

// Builds a server whose callbacks capture this form. An existing server is stopped before its
// replacement is made, since both would serve the same slot_.
void TForm1::MakeServer(std::function<int64_t()> clockMs) {
  ToolLinkHost host;
  host.slot = &slot_;
  host.paused = [this] { return paused_.load(); };
  host.showLine = [this](std::string line) { inbox_.PostLine(std::move(line)); };
  host.idleLine = [this] {
    return std::string(english_ ? "No data for 5 s: connection closed for the emulator to reconnect"
                                : "5秒内未收到数据，连接已关闭，等待模拟器重新连接");
  };
  host.clockMs = std::move(clockMs);
  if (server_) server_->Stop();
  server_ = std::make_unique<ToolLinkServer>(std::move(host));
}

// Replaces the whole server object: a running link ends, the new one waits for Button1Click, and a
// reference obtained earlier from LinkServer() dangles.
void TForm1::SetLinkClock(std::function<int64_t()> clockMs) { MakeServer(std::move(clockMs)); }

// ---- Start-up, showing, size

void TForm1::FormCreate(TObject*) {
  RadioButton6->SetChecked(true);
  // Called directly so that the port controls are disabled whether or not SetChecked raises
  // OnClick.
  RadioButton6Click(RadioButton6);
}

void TForm1::FormShow(TObject*) {
  ListPorts();
}

void TForm1::FormResize(TObject*) {
  LayoutBottom(Width(), Height(), Button4);
}

void TForm1::FormClose(TObject* sender, TCloseAction&) { Button3Click(sender); }

void TForm1::RadioButton6Click(TObject*) { EnablePortControls(false); }

void TForm1::RadioButton7Click(TObject*) { EnablePortControls(true); }

// ---- Running

void TForm1::Note(const std::string& text, const std::string& caption) {
  MessageBox(text, caption, mbOK);
}

void TForm1::Button1Click(TObject*) {
  if (RadioButton6->Checked()) {
    SetLamp(true, "RUN");
    server_->Start(LinkPort);
    return;
  }
  long long baud = 0;
  const std::string rate = ComboBox3->Text();
  // The value is held as long long so that the range test comes before the cast to int: "9600"
  // passes, while "0" and "3000000000" bring up the message and leave the port as it was.
  if (!DigitsValue(rate, baud) || baud <= 0 || baud > INT_MAX) {
    Note("“" + rate + "”不是有效的波特率", "提醒");
    return;
  }
  // A repeated start drops the earlier connection before the name is looked at, so a failed open
  // leaves no old link running. portTried_ is set even then, and Button3Click closes the port on
  // that flag.
  port_.Close();
  portTried_ = true;
  const std::string name = ComboBox1->Text();
  if (name.empty() || !port_.Open(plat::SerialPortPath(name))) {
    SetLamp(false, "Failed open");
    return;
  }
  SetLamp(true, "RUN");
  if (port_.SetLine(static_cast<int>(baud))) ConsoleWrite("setupDCB success\n");
  ConsoleWrite("setuptimeout success\n");
  // Purging comes before the reader and writer start, since later it could discard bytes of the
  // new session.
  port_.Purge();
  port_.StartReader([this](const uint8_t* data, size_t size) { inbox_.PostBlock(data, size); });
  port_.StartWriter(slot_);
}

void TForm1::Button2Click(TObject*) {
  // A second click resumes. The flag reaches the server through its paused callback; the serial
  // reader's callback posts its blocks without looking at it.
  paused_ = !paused_.load();
  SetLamp(false, "Stop");
}

// The links are stopped before the inbox is drained, so that lines they posted up to the end
// appear above the closing message.
void TForm1::Button3Click(TObject*) {
  SetLamp(false, "Stop");
  if (portTried_) port_.Close();
  server_->Stop();
  DrainInbox();
  Memo1->Lines()->Add(english_ ? "This communication is closed!" : "本次通信已关闭！");
}

void TForm1::Button7Click(TObject*) { Memo1->Clear(); }

void TForm1::Button6Click(TObject*) { ChooseReceiveFont(); }

// ---- Receive display

void TForm1::ReceiveBlock(const uint8_t* data, size_t size) {
  Memo1->Lines()->Add(ReceivedBlockLine(data, size));
}

// Link callbacks touch just inbox_; Memo1 is filled from here, on the timer's tick or from
// Button3Click.
void TForm1::DrainInbox() {
  ShowInbox(inbox_, [this](const uint8_t* data, size_t size) { ReceiveBlock(data, size); });
}

// ---- Send

void TForm1::Button5Click(TObject*) {
  const std::string text = Memo2->Text();
  if (!text.empty()) {
    // The text becomes GBK before the slot measures it, so the limit counts converted bytes: a
    // common Chinese character typed as text takes two, not its three in UTF-8.
    const std::vector<uint8_t> bytes = SendBoxBytes(plat::Utf8ToGbk(text));
    if (slot_.Put(bytes) == plat::SendSlot::PutResult::TooLong)
      Note("发送的数据超过" + std::to_string(slot_.Capacity()) + "字节，未发送！", "发送提醒");
  }
  // Text refused as too long still goes to the history, so it can be picked again and shortened.
  AddToHistory(text);
}

void TForm1::ComboBox2Change(TObject*) { Memo2->SetText(ComboBox2->Text()); }

// ---- Language

void TForm1::Button8Click(TObject*) {
  std::string tag;
  // The button's caption is the state of the switch and names the language to change to. It starts
  // as "English", so the first click loads "Lang_English" and turns the caption to "Chinese".
  const std::string now = Button8->Caption();
  if (now == "Chinese") {
    Button8->SetCaption("English");
    tag = "Lang_cn";
    // The server's idle message reads this flag on the link's thread, hence the atomic.
    english_ = false;
  } else if (now == "English") {
    Button8->SetCaption("Chinese");
    tag = "Lang_English";
    english_ = true;
  }
  TCommLangTable& table = CommLangTable();
  // The table is not cleared between loads, so a key absent from the new language can still yield
  // a text loaded earlier.
  if (!tag.empty()) LoadCommLangXml(table, tag, LangFile);
  // Button8 is left out because its caption drives the switch; a translated caption would match
  // neither branch above.
  TControl* const controls[] = {
      Button5,  GroupBox1, Label1,    GroupBox2, Label4,  Label2,       GroupBox4,    CheckBox3,
      CheckBox4, CheckBox5, GroupBox6, Label11,   Label12, CheckBox2,    Label3,       RadioButton6,
      RadioButton7, Button1, Button2,  Button3,   Button6, Button7};
  // A key no load brought keeps the control's text.
  for (TControl* c : controls)
    if (const std::u16string* text = table.lookup(u"SysSetting-" + plat::Utf8ToUtf16(c->Name())))
      c->SetCaption(plat::Utf16ToUtf8(*text));
}
