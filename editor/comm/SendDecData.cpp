/*
 * Lets the user pick a port and a download command, and sends the matching frames through sender_.
 * The command buttons only prepare: PickFile loads a file and Choose sets a command and prompt,
 * leaving the result in command_, file_ and name_. Nothing is sent until Button14Click, which
 * chooses between a file transfer, a name frame and a bare frame by the kind of command_. Sending
 * runs on the UI thread and blocks it until the transfer ends, and outcomes go through
 * ReportFailure, which also resets the connection display when the sender has closed the port.
 */
#include "editor/comm/SendDecData.h"

#include "editor/lang/DialogTexts.h"
#include "editor/context/MainState.h"
#include "platform/fs/Fs.h"
#include "platform/serial/ComPort.h"
#include "platform/text/Text.h"
#include "shared/link/DownloadFrame.h"
#include "editor/comm/CommWidgets.h"
#include "platform/vcl/Make.h"

TSendDecData* SendDecData = nullptr;

namespace {

using vcl::Make;


}  // namespace

// Builds the controls first and connects the handlers last, so no handler of this form is attached
// while a control it uses is still unset. The port list and texts are filled in FormShow.
TSendDecData::TSendDecData(TComponent* owner) : TForm(owner, "SendDecData") {
  SetCaption("SendDecData");
  SetClientWidth(640);
  SetClientHeight(420);

  ComboBox1 = Make<TComboBox>(this, "ComboBox1", "", 16, 16, 200, 21);
  Button1 = Make<TButton>(this, "Button1", "Please Connect", 228, 14, 120, 25);
  Shape3 = new TShape(this, "Shape3");
  Shape3->SetBounds(360, 17, 18, 18);
  Shape3->SetShape(stCircle);
  Label6 = MakeCommLabel(this, "Label6", "Stop", 388, 19);

  Button3 = Make<TButton>(this, "Button3", "92号发送", 16, 56, 140, 25);
  Button4 = Make<TButton>(this, "Button4", "93号发送文件名", 16, 88, 140, 25);
  Button5 = Make<TButton>(this, "Button5", "94发送资源文件", 16, 120, 140, 25);
  Button6 = Make<TButton>(this, "Button6", "95号发送MP3", 16, 152, 140, 25);
  Button7 = Make<TButton>(this, "Button7", "96发送字体", 16, 184, 140, 25);
  Button8 = Make<TButton>(this, "Button8", "97删除图片文件", 16, 216, 140, 25);
  Button9 = Make<TButton>(this, "Button9", "98删除RES目录文件", 164, 56, 140, 25);
  Button10 = Make<TButton>(this, "Button10", "99删除字体文件", 164, 88, 140, 25);
  Button11 = Make<TButton>(this, "Button11", "9A删除MP3文件", 164, 120, 140, 25);
  Button12 = Make<TButton>(this, "Button12", "9B删除UserData", 164, 152, 140, 25);
  Button13 = Make<TButton>(this, "Button13", "9C清空UserData", 164, 184, 140, 25);

  Label1 = MakeCommLabel(this, "Label1", "文件名", 324, 60);
  Edit2 = Make<TEdit>(this, "Edit2", "", 392, 56, 228, 21);
  Label2 = MakeCommLabel(this, "Label2", "文件大小", 324, 92);
  Edit3 = Make<TEdit>(this, "Edit3", "", 392, 88, 228, 21);
  Label3 = MakeCommLabel(this, "Label3", "文件包数", 324, 124);
  Edit4 = Make<TEdit>(this, "Edit4", "", 392, 120, 228, 21);
  // These three only report on the picked file. The name that is sent comes from name_, not from
  // Edit2.
  for (TEdit* e : {Edit2, Edit3, Edit4}) e->SetReadOnly(true);
  Image1 = new TImage(this, "Image1");
  Image1->SetBounds(324, 152, 296, 160);
  Image1->SetStretch(true);
  Image1->SetProportional(true);
  // Hidden until PickFile loads a picture into it.
  Image1->SetVisible(false);

  // Edit1 and Label4 have the panel as parent, so their positions count from its corner: Edit1 at
  // 8, 8 lies at 24, 264 in the form, leaving aside any panel border.
  Panel1 = Make<TPanel>(this, "Panel1", "", 16, 256, 288, 64);
  Edit1 = Make<TEdit>(Panel1, "Edit1", "", 8, 8, 272, 21);
  Label4 = MakeCommLabel(Panel1, "Label4", "", 8, 38);

  Button14 = Make<TButton>(this, "Button14", "确认发送", 16, 336, 140, 30);
  ProgressBar1 = new TProgressBar(this, "ProgressBar1");
  ProgressBar1->SetBounds(16, 380, 604, 18);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  SetLamp(clGray);

  OnShow = [this](TObject* s) { FormShow(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  Button6->OnClick = [this](TObject* s) { Button6Click(s); };
  Button7->OnClick = [this](TObject* s) { Button7Click(s); };
  Button8->OnClick = [this](TObject* s) { Button8Click(s); };
  Button9->OnClick = [this](TObject* s) { Button9Click(s); };
  Button10->OnClick = [this](TObject* s) { Button10Click(s); };
  Button11->OnClick = [this](TObject* s) { Button11Click(s); };
  Button12->OnClick = [this](TObject* s) { Button12Click(s); };
  Button13->OnClick = [this](TObject* s) { Button13Click(s); };
  Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
  Button14->OnClick = [this](TObject* s) { Button14Click(s); };
}

void TSendDecData::SetLamp(TColor color) {
  // The brush is changed as a copy, so it has to be set back for the shape to take the colour.
  TBrush b = Shape3->Brush();
  b.Color = color;
  Shape3->SetBrush(b);
}

void TSendDecData::ShowNote(const std::string& chinese, const std::string& english) {
  // The flag is read at each call, so a language change shows in the next note. Any value other
  // than 1 gives Chinese.
  const bool en = MainState().languageFlag == 1;
  const std::string& text = en ? english : chinese;
  const std::string caption = en ? "Tips" : "提醒";
  EditorNote(text, caption);
}

void TSendDecData::FormShow(TObject*) {
  ApplySendDecDataTexts(this);
  ComboBox1->Items()->Clear();
  // Listed anew at each showing, so a device plugged in since the last one appears.
  for (const std::string& port : plat::ListSerialPorts()) ComboBox1->Items()->Add(port);
  ComboBox1->SetItemIndex(0);
  Label4->SetCaption("");
  Edit1->SetText("");
  // Cleared directly as well as through Edit1, because a picked file may have set name_ while
  // Edit1 was empty. The port, command_ and file_ stay as they were.
  name_.clear();
  sender_.Slot().Clear();
}

// ---- Port

int TSendDecData::OpenComm(const std::string& name) {
  // Only the result is returned; the button, lamp and status keep their state, unlike in
  // Button1Click.
  return sender_.Connect(plat::SerialPortPath(name)) == DownloadSender::ConnectResult::Ok ? 1 : 0;
}

void TSendDecData::Button1Click(TObject*) {
  // Connect fails while the port is open and closes it, so a second click ends the connection and
  // takes the OpenFailed branch.
  switch (sender_.Connect(plat::SerialPortPath(ComboBox1->Text()))) {
    case DownloadSender::ConnectResult::OpenFailed:
      Button1->SetCaption("File");
      Button1->Font()->SetColor(clRed);
      SetLamp(clGray);
      return;
    case DownloadSender::ConnectResult::SetFailed:
      Button1->SetCaption("Set File");
      Button1->Font()->SetColor(clLime);
      Label6->SetCaption("File");
      SetLamp(clGray);
      return;
    case DownloadSender::ConnectResult::Ok:
      Button1->SetCaption("Ok");
      Button1->Font()->SetColor(clLime);
      Label6->SetCaption("Run");
      SetLamp(clLime);
      return;
  }
}

// ---- Choosing what to send

void TSendDecData::PickFile(uint8_t command, const char* filter) {
  if (filter) OpenDialog1->Filter = filter;
  // Cancelling here, or a file that is too long or unreadable below, returns before name_, file_
  // or command_ changes, so the earlier choice still stands.
  if (!OpenDialog1->Execute()) return;
  const std::string path = OpenDialog1->FileName;
  // A file the header cannot announce (its packet count must fit 16 bits) is refused by its
  // size, before anything of it is read.
  std::vector<uint8_t> data;
  switch (plat::ReadFileAtMost(path, emulink::kMaxDownloadFile, data)) {
    case plat::ReadLimit::kRead: break;
    case plat::ReadLimit::kTooLong: return ReportFailure(DownloadSender::SendResult::FileTooLong);
    case plat::ReadLimit::kFailed: return;
  }
  const std::string shown = plat::FileNameOf(path);
  // The panel takes the name in GBK, while the edit field keeps the UTF-8 text. The length limit
  // counts GBK bytes: 32 Chinese characters, at two bytes each, count as 64.
  name_ = plat::Utf8ToGbk(shown);
  if (command == emulink::kSendPicture) {
    Image1->SetVisible(true);
    Image1->Picture()->LoadFromFile(path);
  }
  // The bytes are kept from the moment of picking, so a later change to the file on disk does not
  // alter what is sent.
  file_ = std::move(data);
  Edit2->SetText(shown);
  Edit3->SetText(std::to_string(file_.size()));
  // The division rounds down and 2 is added: an empty file shows 2, and one of exactly
  // kPacketBytes bytes shows 3.
  Edit4->SetText(std::to_string(file_.size() / emulink::kPacketBytes + 2));
  command_ = command;
  Label4->SetCaption(command == emulink::kSendPicture ? "Please click Send" : "Please Click Send");
}

void TSendDecData::Button3Click(TObject*) { PickFile(emulink::kSendPicture, "Project files |*.jpg"); }
void TSendDecData::Button6Click(TObject*) { PickFile(emulink::kSendMp3, "Project files |*.mp3"); }
void TSendDecData::Button5Click(TObject*) { PickFile(emulink::kSendResource, "All files|*"); }
void TSendDecData::Button7Click(TObject*) { PickFile(emulink::kSendFont, "All files|*"); }

// Leaves name_ and file_ alone, so a name typed before the command button was pressed still
// counts.
void TSendDecData::Choose(uint8_t command, const std::string& prompt) {
  command_ = command;
  Label4->SetCaption(prompt);
}

void TSendDecData::Button4Click(TObject*) { Choose(emulink::kSendFileName, "Please Input File"); }
void TSendDecData::Button13Click(TObject*) { Choose(emulink::kClearUserData, "Please Click Send"); }
void TSendDecData::Button9Click(TObject*) { Choose(emulink::kDeleteResources, "Please Click Send"); }
void TSendDecData::Button11Click(TObject*) {
  Choose(emulink::kDeleteMp3, "Please input to Delete Mp3 File");
}
void TSendDecData::Button12Click(TObject*) {
  Choose(emulink::kDeleteUserData, "Please input to Delete UserData File Name");
}
void TSendDecData::Button8Click(TObject*) {
  Choose(emulink::kDeletePicture, "Please input to Delete File");
}
void TSendDecData::Button10Click(TObject*) {
  Choose(emulink::kDeleteFont, "Please input to Delete Font File Name");
}

// name_ has two writers, this handler and PickFile, and the later one wins: text typed after
// picking a file replaces the name that file is sent under.
void TSendDecData::Edit1Change(TObject*) { name_ = plat::Utf8ToGbk(Edit1->Text()); }

// ---- Sending

int TSendDecData::CheckFileName() {
  // Tests the field itself and not name_, which a picked file may have filled while the field is
  // empty.
  if (!Edit1->Text().empty()) return 1;
  ShowNote("请输入相对应的文件名", "Please enter the corresponding file name.");
  return 0;
}

// Takes any outcome, so callers can pass a result on without testing it: Sent shows nothing.
// PickFile also uses it for a file refused before the sender is involved.
void TSendDecData::ReportFailure(DownloadSender::SendResult result) {
  switch (result) {
    case DownloadSender::SendResult::Sent: return;
    case DownloadSender::SendResult::NotConnected:
      ShowNote("串口未连接，请先连接串口", "The port is not connected. Please connect first.");
      return;
    case DownloadSender::SendResult::NameTooLong:
      ShowNote("文件名不能超过63个字符", "The file name must not be longer than 63 characters.");
      return;
    case DownloadSender::SendResult::FileTooLong:
      ShowNote("文件太大，无法发送", "The file is too large to send.");
      return;
    case DownloadSender::SendResult::TimedOut:
    case DownloadSender::SendResult::WriteFailed:
      // The sender has closed the port.
      Button1->SetCaption("Please Connect");
      // Undoes the red or lime that Button1Click gave the caption, so the button looks as it did
      // before connecting.
      Button1->Font()->SetColor(clWindowText);
      Label6->SetCaption("Stop");
      SetLamp(clGray);
      if (result == DownloadSender::SendResult::TimedOut)
        ShowNote("发送超时，传输已停止，请重新连接",
                 "Sending timed out; the transfer was stopped. Please connect again.");
      else
        ShowNote("发送失败", "Send failed");
      return;
  }
}

uint32_t TSendDecData::SendFile(const std::vector<uint8_t>& data, uint8_t command,
                                const std::string& name) {
  // Stays 0 when the sender refuses the transfer or the header fails; after a full transfer it
  // equals the packet count.
  uint32_t next = 0;
  const DownloadSender::SendResult r = sender_.SendFile(
      command, name, data,
      [this](int percent) {
        // Many packets share one percentage in a long file: with a count of 1000, packets 10 to 19
        // all give 1, and only the first of them repaints the bar.
        if (percent == ProgressBar1->Position()) return;
        ProgressBar1->SetPosition(percent);
        ProgressBar1->Repaint();  // the transfer holds the UI thread
      },
      &next);
  ReportFailure(r);
  return next;
}

void TSendDecData::Button14Click(TObject*) {
  // Reset at each click because a finished transfer leaves the bar at its last value, which is
  // below 100.
  ProgressBar1->SetPosition(0);
  switch (emulink::KindOfDownload(command_)) {
    case emulink::DownloadKind::None: return;
    // The picture, MP3, resource and font commands are set only in PickFile, after file_ has been
    // filled, so file_ belongs to the command.
    case emulink::DownloadKind::File: SendFile(file_, command_, name_); return;
    case emulink::DownloadKind::Name: {
      // Deleting a picture is let through with Edit1 empty; the frame then carries whatever name_
      // holds, such as the name of a file picked earlier.
      if (command_ != emulink::kDeletePicture && !CheckFileName()) return;
      // Checked before the frame is built, so a missing connection is reported ahead of an
      // unusable name.
      if (!sender_.Connected()) return ReportFailure(DownloadSender::SendResult::NotConnected);
      const std::vector<uint8_t> frame = emulink::BuildDownloadName(command_, name_);
      // An empty frame means the name was refused, so nothing goes to the port and the connection
      // stays open.
      if (frame.empty()) return ReportFailure(DownloadSender::SendResult::NameTooLong);
      ReportFailure(sender_.SendFrame(frame));
      return;
    }
    case emulink::DownloadKind::Bare:
      // No name is needed here, and SendFrame itself reports a port that is not connected.
      ReportFailure(sender_.SendFrame(emulink::BuildDownloadBare(command_)));
      return;
  }
}
