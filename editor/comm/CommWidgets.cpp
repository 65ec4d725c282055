/*
 * Builds the controls of a communication form at fixed positions and then works on them through
 * the pointers kept in CommWidgets. BuildCommWidgets has to run before the methods that enable,
 * fill, lay out or show things, because they use those pointers unchecked. Received data comes
 * from the inbox: lines go straight into the memo, while blocks go to a callback of the caller,
 * for which ReceivedBlockLine offers the hex or text form.
 */
#include "editor/comm/CommWidgets.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <vector>

#include "editor/comm/CommText.h"
#include "platform/serial/ComPort.h"
#include "platform/vcl/Make.h"

using vcl::Make;

TLabel* MakeCommLabel(TWinControl* parent, const std::string& name, const std::string& caption,
                      int left, int top) {
  auto* l = new TLabel(parent, name);
  l->SetCaption(caption);
  l->SetLeft(left);
  l->SetTop(top);
  return l;
}

TShape* MakeCommSwatch(TWinControl* parent, const std::string& name, TShapeType shape,
                       TColor color, int left, int top, int side) {
  // The brush is changed in a copy, so the colour takes effect only when the copy is set back.
  auto* s = new TShape(parent, name);
  s->SetBounds(left, top, side, side);
  s->SetShape(shape);
  TBrush b = s->Brush();
  b.Color = color;
  s->SetBrush(b);
  return s;
}

void BuildCommWidgets(TForm* form, CommWidgets& w, const std::string& deviceCaption) {
  w.RadioButton6 = Make<TRadioButton>(form, "RadioButton6", "与模拟器通信", 16, 8, 130, 20);
  w.RadioButton7 = Make<TRadioButton>(form, "RadioButton7", deviceCaption, 160, 8, 130, 20);

  w.GroupBox1 = Make<TGroupBox>(form, "GroupBox1", "模拟器串口端口选择", 8, 34, 285, 56);
  w.Label1 = MakeCommLabel(w.GroupBox1, "Label1", "端口：", 12, 26);
  w.ComboBox1 = Make<TComboBox>(w.GroupBox1, "ComboBox1", "", 60, 22, 212, 21);

  w.GroupBox2 = Make<TGroupBox>(form, "GroupBox2", "串口设置", 8, 96, 285, 118);
  w.Label4 = MakeCommLabel(w.GroupBox2, "Label4", "波特率：", 12, 26);
  w.ComboBox3 = Make<TComboBox>(w.GroupBox2, "ComboBox3", "", 72, 22, 120, 21);
  for (int rate : plat::OfferedBaudRates()) w.ComboBox3->Items()->Add(std::to_string(rate));
  // Selects the thirteenth offered rate, so the rates must be added first, and a change in their
  // order changes the default.
  w.ComboBox3->SetItemIndex(12);
  w.Label7 = MakeCommLabel(w.GroupBox2, "Label7", "8N1", 204, 26);
  w.Label2 = Make<TLabel>(w.GroupBox2, "Label2",
                          "提示：串口波特率会用于塔纳嵌入式平台,仅支持标准的8位数据位，1位停止位，"
                          "无校验位，无流控",
                          12, 54, 262, 56);
  // The bounds are set again once auto-sizing is off, as an auto-sizing label may have fitted
  // itself to its caption; the fixed width is what the text wraps to.
  w.Label2->SetAutoSize(false);
  w.Label2->SetWordWrap(true);
  w.Label2->SetBounds(12, 54, 262, 56);
  w.Label2->Font()->SetColor(clRed);

  w.Button1 = Make<TButton>(form, "Button1", "开始", 8, 222, 64, 25);
  w.Button2 = Make<TButton>(form, "Button2", "暂停", 78, 222, 64, 25);
  w.Button3 = Make<TButton>(form, "Button3", "关闭", 148, 222, 64, 25);
  w.Button7 = Make<TButton>(form, "Button7", "清除", 218, 222, 64, 25);
  w.Shape3 = MakeCommSwatch(form, "Shape3", stCircle, clGray, 12, 254, 18);
  w.Label6 = MakeCommLabel(form, "Label6", "", 40, 256);

  w.GroupBox4 = Make<TGroupBox>(form, "GroupBox4", "接收设置", 8, 278, 285, 56);
  w.RadioButton1 = Make<TRadioButton>(w.GroupBox4, "RadioButton1", "ASC", 12, 24, 52, 20);
  w.RadioButton2 = Make<TRadioButton>(w.GroupBox4, "RadioButton2", "HEX", 68, 24, 52, 20);
  // Radio buttons exclude each other within one parent, so this ASC/HEX pair and the one for
  // sending, each in its own group box, are chosen independently. Both start on HEX.
  w.RadioButton2->SetChecked(true);
  w.CheckBox3 = Make<TCheckBox>(w.GroupBox4, "CheckBox3", "自动换行", 126, 24, 76, 20);
  w.CheckBox4 = Make<TCheckBox>(w.GroupBox4, "CheckBox4", "显示发送", 204, 24, 76, 20);

  w.GroupBox5 = Make<TGroupBox>(form, "GroupBox5", "发送设置", 8, 340, 285, 56);
  w.RadioButton4 = Make<TRadioButton>(w.GroupBox5, "RadioButton4", "ASC", 12, 24, 52, 20);
  w.RadioButton5 = Make<TRadioButton>(w.GroupBox5, "RadioButton5", "HEX", 68, 24, 52, 20);
  w.RadioButton5->SetChecked(true);
  w.CheckBox5 = Make<TCheckBox>(w.GroupBox5, "CheckBox5", "重复发送", 126, 24, 80, 20);
  w.Edit5 = Make<TEdit>(w.GroupBox5, "Edit5", "", 208, 22, 48, 21);
  w.Edit5->SetText("1000");
  w.Label9 = MakeCommLabel(w.GroupBox5, "Label9", "MS", 260, 26);

  w.GroupBox6 = Make<TGroupBox>(form, "GroupBox6", "显示设定", 8, 402, 285, 58);
  w.Button6 = Make<TButton>(w.GroupBox6, "Button6", "字体设置", 12, 22, 72, 25);
  w.Label11 = MakeCommLabel(w.GroupBox6, "Label11", "接收文本颜色：", 92, 18);
  w.Shape1 = MakeCommSwatch(w.GroupBox6, "Shape1", stRectangle, clBlack, 250, 16, 16);
  w.Label12 = MakeCommLabel(w.GroupBox6, "Label12", "发送文本颜色：", 92, 38);
  w.Shape2 = MakeCommSwatch(w.GroupBox6, "Shape2", stRectangle, clBlue, 250, 36, 16);

  w.Memo1 = Make<TMemo>(form, "Memo1", "", 304, 8, 513, 298);
  // Read-only stops typing only; ShowInbox still adds lines from code.
  w.Memo1->SetReadOnly(true);
  w.Memo1->Font()->SetSize(10);  // about 13 pixels
  w.Memo2 = Make<TMemo>(form, "Memo2", "", 304, 342, 430, 44);
  w.Button5 = Make<TButton>(form, "Button5", "发送", 744, 352, 72, 25);
  w.ComboBox2 = Make<TComboBox>(form, "ComboBox2", "", 304, 391, 430, 21);
  w.CheckBox2 = Make<TCheckBox>(form, "CheckBox2", "保存到日志文件", 304, 418, 120, 20);
  w.Edit3 = Make<TEdit>(form, "Edit3", "", 428, 414, 150, 21);
  w.Label3 = MakeCommLabel(form, "Label3", "文件大小上限：", 662, 420);
  w.Edit4 = Make<TEdit>(form, "Edit4", "", 760, 414, 44, 21);
  w.Edit4->SetText("1024");
  w.Label8 = MakeCommLabel(form, "Label8", "MB", 808, 419);
}

void CommWidgets::EnablePortControls(bool enabled) {
  // The list's type is spelled out because group boxes and combo boxes are different pointer
  // types, from which no common element type would be deduced.
  for (TControl* c : std::initializer_list<TControl*>{GroupBox1, ComboBox1, GroupBox2, ComboBox3})
    c->SetEnabled(enabled);
}

void CommWidgets::SetLamp(bool running, const std::string& status) {
  TBrush b = Shape3->Brush();
  b.Color = running ? clLime : clGray;
  Shape3->SetBrush(b);
  Label6->SetCaption(status);
}

// Can be called again to refresh the list: the old entries go first, and an earlier choice is
// replaced by the first port.
void CommWidgets::ListPorts() {
  ComboBox1->Items()->Clear();
  for (const std::string& port : plat::ListSerialPorts()) ComboBox1->Items()->Add(port);
  ComboBox1->SetItemIndex(0);
}

// Keeps the rows under the receive memo at fixed distances from the bottom edge, leaving their
// left positions alone. With h = 600 and the memo's top at 8, its height is 600 - 8 - 160 = 432,
// so it ends at 440 and the send memo starts at 442. The button is passed in because it is not
// created here.
void CommWidgets::LayoutBottom(int w, int h, TControl* logButton) {
  // Without the clamp a small window would give a negative size; with the memo's left at 304, that
  // is a width below 324.
  Memo1->SetWidth(std::max(0, w - Memo1->Left() - 20));
  Memo1->SetHeight(std::max(0, h - Memo1->Top() - 160));
  Memo2->SetTop(h - 158);
  Button5->SetTop(h - 148);
  ComboBox2->SetTop(h - 109);
  CheckBox2->SetTop(h - 82);
  Edit3->SetTop(h - 86);
  logButton->SetTop(h - 86);
  Label3->SetTop(h - 80);
  Edit4->SetTop(h - 86);
  Label8->SetTop(h - 81);
}

void CommWidgets::ChooseReceiveFont() {
  TFontDialog dialog;
  // The dialog starts from the memo's present font, and cancelling leaves that font as it was.
  dialog.Font.Assign(*Memo1->Font());
  if (dialog.Execute()) Memo1->Font()->Assign(dialog.Font);
}

void CommWidgets::AddToHistory(const std::string& text) {
  // A text already in the list is not added twice, and the current selection then stays.
  if (ComboBox2->Items()->IndexOf(text) >= 0) return;
  ComboBox2->Items()->Add(text);
  ComboBox2->SetItemIndex(0);
}

std::string CommWidgets::ReceivedBlockLine(const uint8_t* data, size_t size) const {
  // Before the HEX button exists, a block is shown as text.
  return RadioButton2 && RadioButton2->Checked() ? BytesToHex(data, size) : BlockTextLine(data, size);
}

void CommWidgets::ShowInbox(CommInbox& inbox,
                            const std::function<void(const uint8_t*, size_t)>& showBlock) {
  // Everything is taken in one call, so workers can go on posting while the memo is filled; what
  // they post meanwhile waits for the next call. Nothing waiting means the memo is not touched.
  std::vector<CommEntry> entries = inbox.TakeAll();
  if (entries.empty()) return;
  TStrings* lines = Memo1->Lines();
  // The memo is held in update mode for the whole batch, so it need not repaint for each line;
  // showBlock is called inside this span, which keeps blocks and lines in posting order.
  lines->BeginUpdate();
  for (const CommEntry& e : entries) {
    if (e.kind == CommEntry::kLine)
      lines->Add(e.line);
    else
      showBlock(e.bytes.data(), e.bytes.size());
  }
  lines->EndUpdate();
}

// Accepts digits alone, so a sign, blank or decimal point gives false. Empty text leaves the value
// as it was, but "12a" fails with 12 already stored, so use the value only after true.
bool DigitsValue(const std::string& text, long long& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Further digits are still checked but no longer added once the value reaches about 4.6e17,
    // which keeps the multiplication from overflowing. A 1 with thirty zeros stops at 10^18: still
    // huge enough to fail a range test, but not the number typed.
    if (value < LLONG_MAX / 20) value = value * 10 + (c - '0');
  }
  return true;
}
