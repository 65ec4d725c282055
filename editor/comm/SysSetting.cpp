/*
 * Runs the communication test window: handlers on the UI thread start, pause and stop either the
 * link server or the serial port, whose workers then run beside them. Received data goes from the
 * workers into inbox_ and comes out in DrainInbox, which a timer calls. Data to send goes the
 * other way: Button5Click puts it into slot_, which both the server and the port's writer are
 * given. The mode is read from RadioButton6 at the moment of starting, while stopping covers both
 * modes.
 */
#include "editor/comm/SysSetting.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "editor/comm/CommText.h"
#include "editor/comm/SysSettingTexts.h"
#include "editor/context/EditorPaths.h"
#include "editor/context/MainState.h"
#include "platform/console/Console.h"
#include "platform/text/Text.h"
#include "platform/vcl/Make.h"

TSysSetting* SysSetting = nullptr;

namespace {

// Milliseconds between two drains of the inbox, so a received line can wait about this long before
// it shows.
constexpr int kInboxPollMs = 30;

// A key set to 0 is dropped. Codes below 0x20 pass, so Backspace still works. The cast keeps bytes
// above 0x7F from counting as negative, and so as control codes, where char is signed: 0xC3 is 195
// here, not -61, and is dropped.
void DigitsOnly(TObject*, char& key) {
  if (static_cast<unsigned char>(key) >= 0x20 && (key < '0' || key > '9')) key = 0;
}

using vcl::Make;

}  // namespace

TSysSetting::TSysSetting(TComponent* owner) : TForm(owner, "SysSetting") {
  SetCaption("通信测试设置");
  SetClientWidth(837);
  SetClientHeight(466);
  minWidth_ = 853;
  minHeight_ = 500;

  // The shared controls have to exist before the lines below size them and attach handlers.
  BuildCommWidgets(this, *this, "与设备通信");
  RadioButton7->SetWidth(120);
  Edit5->OnKeyPress = DigitsOnly;
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetEnabled(false);
  ComboBox2->SetStyle(csDropDownList);
  SaveFile = Make<TButton>(this, "SaveFile", "SaveFile", 584, 414, 72, 25);
  Edit4->OnKeyPress = DigitsOnly;

  // The server keeps pointers to slot_ and log_ and callbacks into this window. server_ is
  // declared after those members, so it is also destroyed before them. The pause flag goes in as a
  // callback, so a later press of Button2 reaches a running server.
  LinkServerHost host;
  host.slot = &slot_;
  host.paused = [this] { return paused_.load(); };
  // Posts to the inbox instead of writing to Memo1, because controls belong to the UI thread.
  host.showLine = [this](std::string line) { inbox_.PostLine(std::move(line)); };
  host.log = &log_;
  server_ = std::make_unique<EmuLinkServer>(std::move(host));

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
  Button7->OnClick = [this](TObject* s) { Button7Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  ComboBox2->OnChange = [this](TObject* s) { ComboBox2Change(s); };
  CheckBox5->OnClick = [this](TObject* s) { CheckBox5Click(s); };
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
  Button6->OnClick = [this](TObject* s) { Button6Click(s); };
  CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
  SaveFile->OnClick = [this](TObject* s) { SaveFileClick(s); };
}

TSysSetting::~TSysSetting() {
  // The workers use the slot, the log and the inbox: they end first.
  InboxTimer->SetEnabled(false);
  server_->Stop();
  port_.Close();
  log_.Close();
}

// ---- Start-up, showing, size

void TSysSetting::FormCreate(TObject*) {
  RadioButton6->SetChecked(true);
  RadioButton6Click(RadioButton6);
}

// Runs at each showing, so the port list and the texts follow changes made while the window was
// closed.
void TSysSetting::FormShow(TObject*) {
  ListPorts();
  ApplySysSettingTexts(this);
}

void TSysSetting::FormResize(TObject*) {
  // A 700 by 600 window becomes 853 by 600. After that both sides pass this test, so the
  // correction happens once and the second call does the layout.
  if (Width() < minWidth_ || Height() < minHeight_) {
    SetBounds(Left(), Top(), std::max(Width(), minWidth_), std::max(Height(), minHeight_));
    return;  // the new size comes back here
  }
  LayoutBottom(Width(), Height(), SaveFile);
}

void TSysSetting::FormClose(TObject* sender, TCloseAction&) {
  log_.Close();
  Button3Click(sender);
}

void TSysSetting::RadioButton6Click(TObject*) { EnablePortControls(false); }

void TSysSetting::RadioButton7Click(TObject*) { EnablePortControls(true); }

// ---- Running

void TSysSetting::Button1Click(TObject*) {
  // Only the choice at this moment counts; switching the radio buttons later does not change what
  // is running.
  if (RadioButton6->Checked()) {
    SetLamp(true, "RUN");
    server_->Start(LinkPort);
    return;
  }
  long long baud = 0;
  const std::string rate = ComboBox3->Text();
  // The rate must fit the int that setupDCB takes. A bad one is refused before the port of an
  // earlier start is touched.
  if (!DigitsValue(rate, baud) || baud <= 0 || baud > INT_MAX) {
    ShowNote("“" + rate + "”不是有效的波特率", "\"" + rate + "\" is not a valid baud rate.",
             "提醒", "Tips");
    return;
  }
  // A new start replaces the port of an earlier one, with its reader and writer.
  port_.Close();
  // Set before the attempt, so Button3Click closes the port even after a failed open.
  portTried_ = true;
  if (!openport(ComboBox1->Text())) {
    SetLamp(false, "Failed open");
    return;
  }
  SetLamp(true, "RUN");
  if (setupDCB(static_cast<int>(baud))) ConsoleWrite("setupDCB success\n");
  if (setuptimeout(0, 0, 0, 0, 0)) ConsoleWrite("setuptimeout success\n");
  // Purging before the reader starts keeps older bytes out of this run's display.
  port_.Purge();
  port_.StartReader([this](const uint8_t* data, size_t size) { inbox_.PostBlock(data, size); });
  port_.StartWriter(slot_);
}

void TSysSetting::Button2Click(TObject*) {
  // A second press resumes. Connections stay open, and since this is the only place that writes
  // the flag, the separate load and store cannot lose a change.
  paused_ = !paused_.load();
  SetLamp(false, "Stop");
}

void TSysSetting::Button3Click(TObject*) {
  SetLamp(false, "Stop");
  // Both modes are stopped whatever the radio buttons say now, since the mode may have been
  // switched after the start.
  if (portTried_) port_.Close();
  server_->Stop();
  DrainInbox();  // what arrived before the close goes above the closing line
  // The English line is a translation: in English the window shows no Chinese text.
  const bool en = MainState().languageFlag == 1;
  Memo1->Lines()->Add(en ? "This communication is closed!" : "本次通信已关闭！");
}

void TSysSetting::Button7Click(TObject*) { Memo1->Clear(); }

void TSysSetting::Button6Click(TObject*) { ChooseReceiveFont(); }

// ---- Serial port

int TSysSetting::openport(const std::string& name) {
  if (name.empty()) return 0;
  return port_.Open(plat::SerialPortPath(name)) ? 1 : 0;
}

int TSysSetting::setupDCB(int baud) { return port_.SetLine(baud) ? 1 : 0; }

// The arguments are ignored: the answer is 1 while the port is open and 0 before that.
int TSysSetting::setuptimeout(int, int, int, int, int) { return port_.IsOpen() ? 1 : 0; }

// ---- Receive display

void TSysSetting::ReceiveBlock(const uint8_t* data, size_t size) {
  Memo1->Lines()->Add(ReceivedBlockLine(data, size));
}

void TSysSetting::DrainInbox() {
  // Serial blocks are formatted when shown, not when received.
  ShowInbox(inbox_, [this](const uint8_t* data, size_t size) { ReceiveBlock(data, size); });
}

// ---- Send

void TSysSetting::ShowNote(const std::string& chinese, const std::string& english,
                           const std::string& captionCn, const std::string& captionEn) {
  const bool en = MainState().languageFlag == 1;
  const std::string& text = en ? english : chinese;
  const std::string& caption = en ? captionEn : captionCn;
  EditorNote(text, caption);
}

void TSysSetting::Button5Click(TObject*) {
  const std::string text = Memo2->Text();
  if (!text.empty()) {
    // The text is converted from UTF-8 to GBK before it becomes the bytes to send.
    const std::vector<uint8_t> bytes = SendBoxBytes(plat::Utf8ToGbk(text));
    if (slot_.Put(bytes) == plat::SendSlot::PutResult::TooLong) {
      const std::string limit = std::to_string(slot_.Capacity());
      ShowNote("发送的数据超过" + limit + "字节，未发送！",
               "The data to send is longer than " + limit + " bytes and was not sent.",
               "发送提醒", "Tips");
    }
  }
  // Kept even when the data was refused as too long.
  AddToHistory(text);
}

void TSysSetting::ComboBox2Change(TObject*) { Memo2->SetText(ComboBox2->Text()); }

void TSysSetting::CheckBox5Click(TObject*) {
  long long tenths = 0;
  if (CheckBox5->Checked() && DigitsValue(Edit5->Text(), tenths)) {
    // The box counts tenths of a second: 15 gives 1500 ms. The cap keeps the value within int.
    Timer1->SetInterval(static_cast<int>(std::min<long long>(tenths * 100, INT_MAX)));
    Timer1->SetEnabled(true);
    return;
  }
  Timer1->SetEnabled(false);
  // Unticking, or a number that cannot be read, also empties the slot, so no earlier data is left
  // there to send.
  slot_.Clear();
}

// Passes no data: it repeats what the slot holds, so edits in the send box count only after
// Button5Click.
void TSysSetting::Timer1Timer(TObject*) { slot_.Raise(); }

// ---- Log

void TSysSetting::CheckBox2Click(TObject*) {
  // Ticking only permits logging; SaveFileClick opens the file. Unticking closes it at once.
  logWanted_ = CheckBox2->Checked();
  if (logWanted_) return;
  log_.Close();
  SaveFile->SetCaption("保存");
}

void TSysSetting::SaveFileClick(TObject*) {
  const std::string name = Edit3->Text();
  const size_t dot = name.rfind('.');
  if (name.empty() || dot == std::string::npos || name.substr(dot) != ".txt") {
    ShowNote("请输入自动保存的文件名字", "Please enter the name of the automatically saved file.",
             "保存提醒", "Tips");
    return;
  }
  if (!logWanted_) return;
  // A relative name goes under the current directory, which ends with '/': "/work/" and "a.txt"
  // give "/work/a.txt".
  const std::string path = name[0] == '/' ? name : EditorPaths().currentDirectory + name;
  long long mb = 0;
  // Megabytes become bytes by the shift: 2 gives 2097152. The bound of 2^40 keeps the result below
  // 2^60; an empty, zero or larger entry passes 0.
  const uint64_t limit = DigitsValue(Edit4->Text(), mb) && mb > 0 && mb < (1LL << 40)
                             ? static_cast<uint64_t>(mb) << 20
                             : 0;
  if (log_.Open(path, limit)) SaveFile->SetCaption("保存中");
}
