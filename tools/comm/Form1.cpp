#include "tools/comm/Form1.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "editor/comm/CommText.h"
#include "platform/text/Text.h"
#include "platform/vcl/Make.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kInboxPollMs = 30;

bool DigitsValue(const std::string& text, long long& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (value < LLONG_MAX / 20) value = value * 10 + (c - '0');
  }
  return true;
}

using vcl::Make;

TLabel* MakeLabel(TWinControl* parent, const std::string& name, const std::string& caption,
                  int left, int top) {
  auto* l = new TLabel(parent, name);
  l->SetCaption(caption);
  l->SetLeft(left);
  l->SetTop(top);
  return l;
}

TShape* MakeSwatch(TWinControl* parent, const std::string& name, TShapeType shape, TColor color,
                   int left, int top, int side) {
  auto* s = new TShape(parent, name);
  s->SetBounds(left, top, side, side);
  s->SetShape(shape);
  TBrush b = s->Brush();
  b.Color = color;
  s->SetBrush(b);
  return s;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner, "Form1") {
  SetCaption("通信测试设置");
  SetClientWidth(837);
  SetClientHeight(466);

  RadioButton6 = Make<TRadioButton>(this, "RadioButton6", "与模拟器通信", 16, 8, 130, 20);
  RadioButton7 = Make<TRadioButton>(this, "RadioButton7", "与塔纳平台通信", 160, 8, 130, 20);

  GroupBox1 = Make<TGroupBox>(this, "GroupBox1", "模拟器串口端口选择", 8, 34, 285, 56);
  Label1 = MakeLabel(GroupBox1, "Label1", "端口：", 12, 26);
  ComboBox1 = Make<TComboBox>(GroupBox1, "ComboBox1", "", 60, 22, 212, 21);

  GroupBox2 = Make<TGroupBox>(this, "GroupBox2", "串口设置", 8, 96, 285, 118);
  Label4 = MakeLabel(GroupBox2, "Label4", "波特率：", 12, 26);
  ComboBox3 = Make<TComboBox>(GroupBox2, "ComboBox3", "", 72, 22, 120, 21);
  for (int rate : plat::OfferedBaudRates()) ComboBox3->Items()->Add(std::to_string(rate));
  ComboBox3->SetItemIndex(12);
  Label7 = MakeLabel(GroupBox2, "Label7", "8N1", 204, 26);
  Label2 = Make<TLabel>(GroupBox2, "Label2",
                        "提示：串口波特率会用于塔纳嵌入式平台,仅支持标准的8位数据位，1位停止位，"
                        "无校验位，无流控",
                        12, 54, 262, 56);
  Label2->SetAutoSize(false);
  Label2->SetWordWrap(true);
  Label2->SetBounds(12, 54, 262, 56);
  Label2->Font()->SetColor(clRed);

  Button1 = Make<TButton>(this, "Button1", "开始", 8, 222, 64, 25);
  Button2 = Make<TButton>(this, "Button2", "暂停", 78, 222, 64, 25);
  Button3 = Make<TButton>(this, "Button3", "关闭", 148, 222, 64, 25);
  Button7 = Make<TButton>(this, "Button7", "清除", 218, 222, 64, 25);
  Shape3 = MakeSwatch(this, "Shape3", stCircle, clGray, 12, 254, 18);
  Label6 = MakeLabel(this, "Label6", "", 40, 256);
  Button8 = Make<TButton>(this, "Button8", "English", 218, 252, 64, 25);

  GroupBox4 = Make<TGroupBox>(this, "GroupBox4", "接收设置", 8, 278, 285, 56);
  RadioButton1 = Make<TRadioButton>(GroupBox4, "RadioButton1", "ASC", 12, 24, 52, 20);
  RadioButton2 = Make<TRadioButton>(GroupBox4, "RadioButton2", "HEX", 68, 24, 52, 20);
  RadioButton2->SetChecked(true);
  CheckBox3 = Make<TCheckBox>(GroupBox4, "CheckBox3", "自动换行", 126, 24, 76, 20);
  CheckBox4 = Make<TCheckBox>(GroupBox4, "CheckBox4", "显示发送", 204, 24, 76, 20);

  GroupBox5 = Make<TGroupBox>(this, "GroupBox5", "发送设置", 8, 340, 285, 56);
  RadioButton4 = Make<TRadioButton>(GroupBox5, "RadioButton4", "ASC", 12, 24, 52, 20);
  RadioButton5 = Make<TRadioButton>(GroupBox5, "RadioButton5", "HEX", 68, 24, 52, 20);
  RadioButton5->SetChecked(true);
  CheckBox5 = Make<TCheckBox>(GroupBox5, "CheckBox5", "重复发送", 126, 24, 80, 20);
  Edit5 = Make<TEdit>(GroupBox5, "Edit5", "", 208, 22, 48, 21);
  Edit5->SetText("1000");
  Label9 = MakeLabel(GroupBox5, "Label9", "MS", 260, 26);

  GroupBox6 = Make<TGroupBox>(this, "GroupBox6", "显示设定", 8, 402, 285, 58);
  Button6 = Make<TButton>(GroupBox6, "Button6", "字体设置", 12, 22, 72, 25);
  Label11 = MakeLabel(GroupBox6, "Label11", "接收文本颜色：", 92, 18);
  Shape1 = MakeSwatch(GroupBox6, "Shape1", stRectangle, clBlack, 250, 16, 16);
  Label12 = MakeLabel(GroupBox6, "Label12", "发送文本颜色：", 92, 38);
  Shape2 = MakeSwatch(GroupBox6, "Shape2", stRectangle, clBlue, 250, 36, 16);

  Memo1 = Make<TMemo>(this, "Memo1", "", 304, 8, 513, 298);
  Memo1->SetReadOnly(true);
  Memo1->Font()->SetSize(10);
  Memo2 = Make<TMemo>(this, "Memo2", "", 304, 342, 430, 44);
  Button5 = Make<TButton>(this, "Button5", "发送", 744, 352, 72, 25);
  ComboBox2 = Make<TComboBox>(this, "ComboBox2", "", 304, 391, 430, 21);
  ComboBox2->SetStyle(csDropDown);
  CheckBox2 = Make<TCheckBox>(this, "CheckBox2", "保存到日志文件", 304, 418, 120, 20);
  Edit3 = Make<TEdit>(this, "Edit3", "", 428, 414, 150, 21);
  Button4 = Make<TButton>(this, "Button4", "Button4", 584, 414, 72, 25);
  Button4->SetVisible(false);
  Label3 = MakeLabel(this, "Label3", "文件大小上限：", 662, 420);
  Edit4 = Make<TEdit>(this, "Edit4", "", 760, 414, 44, 21);
  Edit4->SetText("1024");
  Label8 = MakeLabel(this, "Label8", "MB", 808, 419);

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
  InboxTimer->SetEnabled(false);
  server_->Stop();
  port_.Close();
}

void TForm1::MakeServer(std::function<int64_t()> clockMs) {
  ToolLinkHost host;
  host.slot = &slot_;
  host.paused = [this] { return paused_.load(); };
  host.showLine = [this](std::string line) { inbox_.PostLine(std::move(line)); };
  host.clockMs = std::move(clockMs);
  if (server_) server_->Stop();
  server_ = std::make_unique<ToolLinkServer>(std::move(host));
}

void TForm1::SetLinkClock(std::function<int64_t()> clockMs) { MakeServer(std::move(clockMs)); }

// ---- Start-up, showing, size

void TForm1::FormCreate(TObject*) {
  RadioButton6->SetChecked(true);
  RadioButton6Click(RadioButton6);
}

void TForm1::FormShow(TObject*) {
  ComboBox1->Items()->Clear();
  for (const std::string& port : plat::ListSerialPorts()) ComboBox1->Items()->Add(port);
  ComboBox1->SetItemIndex(0);
}

void TForm1::FormResize(TObject*) {
  const int w = Width();
  const int h = Height();
  Memo1->SetWidth(std::max(0, w - Memo1->Left() - 20));
  Memo1->SetHeight(std::max(0, h - Memo1->Top() - 160));
  Memo2->SetTop(h - 158);
  Button5->SetTop(h - 148);
  ComboBox2->SetTop(h - 109);
  CheckBox2->SetTop(h - 82);
  Edit3->SetTop(h - 86);
  Button4->SetTop(h - 86);
  Label3->SetTop(h - 80);
  Edit4->SetTop(h - 86);
  Label8->SetTop(h - 81);
}

void TForm1::FormClose(TObject* sender, TCloseAction&) { Button3Click(sender); }

void TForm1::RadioButton6Click(TObject*) {
  for (TControl* c : std::initializer_list<TControl*>{GroupBox1, ComboBox1, GroupBox2, ComboBox3})
    c->SetEnabled(false);
}

void TForm1::RadioButton7Click(TObject*) {
  for (TControl* c : std::initializer_list<TControl*>{GroupBox1, ComboBox1, GroupBox2, ComboBox3})
    c->SetEnabled(true);
}

// ---- Running

void TForm1::SetLamp(bool running, const std::string& status) {
  TBrush b = Shape3->Brush();
  b.Color = running ? clLime : clGray;
  Shape3->SetBrush(b);
  Label6->SetCaption(status);
}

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
  if (!DigitsValue(rate, baud) || baud <= 0 || baud > INT_MAX) {
    Note("“" + rate + "”不是有效的波特率", "提醒");
    return;
  }
  port_.Close();
  portTried_ = true;
  const std::string name = ComboBox1->Text();
  if (name.empty() || !port_.Open(plat::SerialPortPath(name))) {
    SetLamp(false, "Failed open");
    return;
  }
  SetLamp(true, "RUN");
  if (port_.SetLine(static_cast<int>(baud))) printf("setupDCB success\n");
  printf("setuptimeout success\n");
  fflush(stdout);
  port_.Purge();
  port_.StartReader([this](const uint8_t* data, size_t size) { inbox_.PostBlock(data, size); });
  port_.StartWriter(slot_);
}

void TForm1::Button2Click(TObject*) {
  paused_ = !paused_.load();
  SetLamp(false, "Stop");
}

void TForm1::Button3Click(TObject*) {
  SetLamp(false, "Stop");
  if (portTried_) port_.Close();
  server_->Stop();
  DrainInbox();
  Memo1->Lines()->Add("本次通信已关闭！");
}

void TForm1::Button7Click(TObject*) { Memo1->Clear(); }

void TForm1::Button6Click(TObject*) {
  TFontDialog dialog;
  dialog.Font.Assign(*Memo1->Font());
  if (dialog.Execute()) Memo1->Font()->Assign(dialog.Font);
}

// ---- Receive display

void TForm1::ReceiveBlock(const uint8_t* data, size_t size) {
  Memo1->Lines()->Add(BlockTextLine(data, size));
}

void TForm1::DrainInbox() {
  std::vector<CommEntry> entries = inbox_.TakeAll();
  if (entries.empty()) return;
  TStrings* lines = Memo1->Lines();
  lines->BeginUpdate();
  for (const CommEntry& e : entries) {
    if (e.kind == CommEntry::kLine)
      lines->Add(e.line);
    else
      ReceiveBlock(e.bytes.data(), e.bytes.size());
  }
  lines->EndUpdate();
}

// ---- Send

void TForm1::Button5Click(TObject*) {
  const std::string text = Memo2->Text();
  if (!text.empty()) {
    const std::vector<uint8_t> bytes = SendBoxBytes(plat::Utf8ToGbk(text));
    if (slot_.Put(bytes) == plat::SendSlot::PutResult::TooLong)
      Note("发送的数据超过" + std::to_string(slot_.Capacity()) + "字节，未发送！", "发送提醒");
  }
  if (ComboBox2->Items()->IndexOf(text) >= 0) return;
  ComboBox2->Items()->Add(text);
  ComboBox2->SetItemIndex(0);
}

void TForm1::ComboBox2Change(TObject*) { Memo2->SetText(ComboBox2->Text()); }

// ---- Language

void TForm1::Button8Click(TObject*) {
  std::string tag;
  const std::string now = Button8->Caption();
  if (now == "Chinese") {
    Button8->SetCaption("English");
    tag = "Lang_cn";
  } else if (now == "English") {
    Button8->SetCaption("Chinese");
    tag = "Lang_English";
  }
  TCommLangTable& table = CommLangTable();
  if (!tag.empty()) LoadCommLangXml(table, tag, LangFile);
  TControl* const controls[] = {
      Button5,  GroupBox1, Label1,    GroupBox2, Label4,  Label2,       GroupBox4,    CheckBox3,
      CheckBox4, CheckBox5, GroupBox6, Label11,   Label12, CheckBox2,    Label3,       RadioButton6,
      RadioButton7, Button1, Button2,  Button3,   Button6, Button7};
  for (TControl* c : controls)
    c->SetCaption(plat::Utf16ToUtf8(table.find(u"SysSetting-" + plat::Utf8ToUtf16(c->Name()))));
}
