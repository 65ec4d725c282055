// The download dialog on a pseudo-terminal pair: the dialog holds the terminal side, the test
// plays the panel on the master side and checks the frames byte by byte.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/comm/SendDecData.h"
#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "platform/serial/ComPort.h"
#include "tests/editor/EditorFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The factor 7 is odd, so the values repeat only every 256 bytes, not every 250. Packets cut at
// 250 therefore start differently (3, then 217, then 175), and a repeated or swapped packet fails
// the comparison.
Bytes FileBytes(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  return b;
}

// The name field is filled up with zeros. A name longer than `size` would be cut here, so callers
// pass names shorter than the field.
Bytes Padded(const std::string& name, size_t size) {
  Bytes b(name.begin(), name.end());
  b.resize(size, 0);
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Each test gets a fresh dialog, language table and pseudo-terminal pair. The dialog opens slave_
// by its path like a serial port, while the test reads the frames from master_.
class DownloadTest : public testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    prevTable_ = UseLanguageTable(&table_);
    LoadLangXml("Lang_cn", plat::ProgramDir() + "Lang.xml");  // the shipped texts
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // A skip leaves SetUp here, but TearDown still runs. It must cope with a form that was never
    // made and with master_ at -1.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      GTEST_SKIP() << "no pseudo-terminals here";
    // ptsname returns a static buffer, so the name is copied into a string before a later call can
    // overwrite it.
    slave_ = ptsname(master_);
    form_ = std::make_unique<TSendDecData>(nullptr);
    DownloadSender::Timing fast;
    fast.headerPauseMs = fast.packetPauseMs = fast.framePauseMs = 0;
    fast.doneWaitMs = 20000;  // only ends a failing test
    form_->Sender().SetTiming(fast);
    form_->FormShow(nullptr);
    // Entered after FormShow, which refills this box's port list.
    form_->ComboBox1->SetText(slave_);
  }
  // The form goes first, while its language table and the master side still exist. The previous
  // table must be put back because table_ dies with the fixture and the global setting would point
  // at a dead object.
  void TearDown() override {
    form_.reset();
    if (master_ >= 0) close(master_);
    UseLanguageTable(prevTable_);
  }

  // The caption "Ok" is the dialog's sign that the port opened. A failed assertion here leaves
  // only this helper; the calling test goes on.
  void Connect() {
    form_->Button1Click(nullptr);
    ASSERT_EQ(form_->Button1->Caption(), "Ok");
  }

  // Collects pieces until `n` bytes are there and never takes more, so the next frame stays on the
  // line for the next call. When nothing arrives for 20 seconds or the read fails, the short
  // result makes the caller's comparison fail instead of hanging.
  Bytes ReadMaster(size_t n) {
    Bytes out;
    uint8_t b[512];
    while (out.size() < n) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) break;
      ssize_t k = read(master_, b, std::min(sizeof b, n - out.size()));
      if (k <= 0) break;
      out.insert(out.end(), b, b + k);
    }
    return out;
  }

  // Picks `path` in the open dialog run by `button`.
  void Pick(TButton* button, const std::string& path) {
    // The answer has to be set up before the click, because the click does not return until the
    // modal dialog is done.
    TModalScript script;
    script.Open([path](TOpenDialog& d) {
      d.FileName = path;
      return true;
    });
    button->Click();
    EXPECT_TRUE(script.Done());
  }

  // Runs `action` expecting one OK message box; returns its text.
  std::string Message(const std::function<void()>& action) {
    std::string text;
    TModalScript script;
    script.Form([&text](TForm& f) {
      auto& box = static_cast<TVApplication&>(f);
      // Text and title are joined with a bar so that one comparison checks both. The cast is
      // unchecked: the form shown by `action` must be the message box.
      text = box.Label1->Caption() + "|" + box.Caption();
      box.Button1->Click();
    });
    action();
    EXPECT_TRUE(script.Done());
    return text;
  }

  TLangTable table_{kLangTableBuckets};
  TLangTable* prevTable_ = nullptr;
  // -1 means there is no open descriptor, which TearDown must not close.
  int master_ = -1;
  std::string slave_;
  std::unique_ptr<TSendDecData> form_;
};

// The packet count is length / 250 + 2 and includes the header as packet 0. 600 bytes give 4: the
// header and 250, 250 and 100 bytes. 500 bytes also give 4, because an exact multiple of 250 ends
// with an empty packet, and an empty file still sends one.
TEST_F(DownloadTest, AFileArrivesAsItsHeaderAndNumberedPackets) {
  struct Case {
    const char* button;
    uint8_t command;
    size_t size;
    std::vector<size_t> packets;  // file bytes per packet
    // Both fields have the high byte first: 600 is 00 00 02 58, followed by the count 00 04.
    Bytes counts;                 // file length and packet count fields of the header
    const char* prompt;
  };
  const Case cases[] = {
      {"Button7", 0x96, 600, {250, 250, 100}, {0x00, 0x00, 0x02, 0x58, 0x00, 0x04}, "Please Click Send"},
      {"Button5", 0x94, 500, {250, 250, 0}, {0x00, 0x00, 0x01, 0xF4, 0x00, 0x04}, "Please Click Send"},
      {"Button3", 0x92, 100, {100}, {0x00, 0x00, 0x00, 0x64, 0x00, 0x02}, "Please click Send"},
      {"Button6", 0x95, 0, {0}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x02}, "Please Click Send"},
  };
  Connect();
  EXPECT_EQ(form_->Label6->Caption(), "Run");
  EXPECT_EQ(form_->Shape3->Brush().Color, TColor(clLime));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string name = std::string("f") + std::to_string(c.size) + ".bin";
    const std::string path = std::string(TARN_TEST_OUT) + "/" + name;
    const Bytes data = FileBytes(c.size);
    ASSERT_TRUE(plat::WriteFile(path, data));
    Pick(static_cast<TButton*>(form_->FindComponent(c.button)), path);
    EXPECT_EQ(form_->Command(), c.command);
    EXPECT_EQ(form_->Label4->Caption(), c.prompt);
    EXPECT_EQ(form_->Edit2->Text(), name);
    EXPECT_EQ(form_->Edit3->Text(), std::to_string(c.size));
    EXPECT_EQ(form_->Edit4->Text(), std::to_string(c.packets.size() + 1));

    // Reading starts only after this click returns, so the files are kept small enough for all
    // their frames to wait in the terminal's buffer.
    form_->Button14Click(nullptr);
    // The header is 6 bytes, the 64-byte name and 6 bytes of counts, 76 in all. Its length byte
    // 0x49 is 73, everything after the first three bytes.
    EXPECT_EQ(ReadMaster(76), Cat({{0x5A, 0xA5, 0x49, c.command, 0x00, 0x00}, Padded(name, 64),
                                   c.counts}));
    size_t offset = 0;
    for (size_t i = 0; i < c.packets.size(); ++i) {
      const size_t n = c.packets[i];
      const Bytes body(data.begin() + offset, data.begin() + offset + n);
      offset += n;
      // The length byte covers the command, the two-byte packet number and the data. A full packet
      // gives 250 + 3 = 253, which still fits one byte.
      EXPECT_EQ(ReadMaster(n + 6),
                Cat({{0x5A, 0xA5, static_cast<uint8_t>(n + 3), c.command, 0x00,
                      static_cast<uint8_t>(i + 1)},
                     body}))
          << "packet " << i + 1;
    }
    const int count = static_cast<int>(c.packets.size()) + 1;
    // The bar stops at the last packet's number over the count: 75 for four packets, 50 for two.
    // It does not reach 100.
    EXPECT_EQ(form_->ProgressBar1->Position(), (count - 1) * 100 / count);
  }
}

TEST_F(DownloadTest, AFileTooLongForItsHeaderIsRefusedWhenPicked) {
  // The packet count (length / 250 + 2) must fit 16 bits: 250 x 65534 - 1 bytes is the most.
  const std::string fits = std::string(TARN_TEST_OUT) + "/fits.bin";
  const std::string over = std::string(TARN_TEST_OUT) + "/over.bin";
  // The smaller size gives 65533 + 2 = 65535, the largest 16-bit count. One byte more gives 65534
  // + 2 = 65536, which would wrap to 0 in the header.
  for (const auto& [path, size] : {std::pair{fits, 250 * 65534 - 1}, std::pair{over, 250 * 65534}}) {
    ASSERT_TRUE(plat::WriteFile(path, Bytes{}));
    ASSERT_EQ(truncate(path.c_str(), off_t(size)), 0);  // sparse: nothing written
  }
  Pick(form_->Button5, fits);
  EXPECT_EQ(form_->Edit3->Text(), "16383499");
  EXPECT_EQ(form_->Edit4->Text(), "65535");
  std::string text;
  {
    // One click brings up two modal windows in turn, the open dialog and then the refusal, so both
    // answers are queued in that order.
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = over;
      return true;
    });
    script.Form([&text](TForm& f) {
      auto& box = static_cast<TVApplication&>(f);
      text = box.Label1->Caption() + "|" + box.Caption();
      box.Button1->Click();
    });
    form_->Button7->Click();
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(text, "文件太大，无法发送|提醒");
  EXPECT_EQ(form_->Edit2->Text(), "fits.bin") << "the file picked before stays";
  EXPECT_EQ(form_->Edit3->Text(), "16383499");
  // Still the command of Button5; the refused pick through Button7 must not leave its own 0x96
  // with the old file.
  EXPECT_EQ(form_->Command(), 0x94);
  plat::DeleteFile(fits);
  plat::DeleteFile(over);
}

// The length byte tells the two kinds apart: 0x41 is 65, the command and a 64-byte name, and 0x01
// is the command alone. A name frame is thus 68 bytes on the line and a bare one 4.
TEST_F(DownloadTest, NameAndBareCommandsSendOneFrame) {
  struct Case {
    const char* button;
    const char* name;  // typed into Edit1
    Bytes frame;       // expected, before the name field
    const char* prompt;
  };
  const Case cases[] = {
      {"Button11", "a.mp3", {0x5A, 0xA5, 0x41, 0x9A}, "Please input to Delete Mp3 File"},
      {"Button4", "pic1.jpg", {0x5A, 0xA5, 0x41, 0x93}, "Please Input File"},
      {"Button10", "hz16.dzk", {0x5A, 0xA5, 0x41, 0x99}, "Please input to Delete Font File Name"},
      {"Button12", "u1.bin", {0x5A, 0xA5, 0x41, 0x9B}, "Please input to Delete UserData File Name"},
      {"Button8", "3.jpg", {0x5A, 0xA5, 0x41, 0x97}, "Please input to Delete File"},
      {"Button13", "", {0x5A, 0xA5, 0x01, 0x9C}, "Please Click Send"},
      {"Button9", "", {0x5A, 0xA5, 0x01, 0x98}, "Please Click Send"},
  };
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    static_cast<TButton*>(form_->FindComponent(c.button))->Click();
    EXPECT_EQ(form_->Label4->Caption(), c.prompt);
    form_->Edit1->SetText(c.name);
    form_->Button14Click(nullptr);
    const bool bare = c.frame[2] == 0x01;
    const Bytes want = bare ? c.frame : Cat({c.frame, Padded(c.name, 64)});
    EXPECT_EQ(ReadMaster(want.size()), want);
  }
  // A name that does not fit the 64-byte field is refused; nothing goes out.
  form_->Button11Click(nullptr);
  // 64 characters is one more than allowed: a 63-character name still leaves a zero at the end of
  // the field.
  form_->Edit1->SetText(std::string(64, 'n'));
  EXPECT_EQ(Message([&] { form_->Button14Click(nullptr); }),
            "文件名不能超过63个字符|提醒");
  // A bare command serves as a probe. Had the refused name sent anything, those bytes would be
  // read first and the comparison would fail.
  form_->Button13Click(nullptr);
  form_->Button14Click(nullptr);
  EXPECT_EQ(ReadMaster(4), (Bytes{0x5A, 0xA5, 0x01, 0x9C}));
}

TEST_F(DownloadTest, AnEmptyNameIsAskedForExceptForDeletingThePickedPicture) {
  Connect();
  for (const char* button : {"Button4", "Button10", "Button11", "Button12"}) {
    SCOPED_TRACE(button);
    static_cast<TButton*>(form_->FindComponent(button))->Click();
    EXPECT_EQ(Message([&] { form_->Button14Click(nullptr); }),
              "请输入相对应的文件名|提醒");
  }
  // Nothing was sent: the next bytes on the line are the picture pick's.
  const std::string path = std::string(TARN_TEST_OUT) + "/logo.jpg";
  ASSERT_TRUE(plat::WriteFile(path, FileBytes(10)));
  Pick(form_->Button3, path);
  // Picking a picture stores its name in the buffer. Button8 falls back on it when Edit1 is empty,
  // which is why this command alone raises no message here.
  EXPECT_EQ(form_->NameBuffer(), "logo.jpg");
  form_->Button8Click(nullptr);  // delete a picture, Edit1 left empty
  form_->Button14Click(nullptr);
  EXPECT_EQ(ReadMaster(68), Cat({{0x5A, 0xA5, 0x41, 0x97}, Padded("logo.jpg", 64)}));
}

TEST_F(DownloadTest, APortThatCannotOpenOrIsGoneRefusesToSend) {
  TSendDecData& f = *form_;
  EXPECT_EQ(f.Button1->Caption(), "Please Connect");
  EXPECT_EQ(f.Label6->Caption(), "Stop");
  f.ComboBox1->SetText(std::string(TARN_TEST_OUT) + "/no-such-port");
  f.Button1Click(nullptr);
  EXPECT_EQ(f.Button1->Caption(), "File");
  EXPECT_EQ(f.Button1->Font()->Color(), TColor(clRed));
  EXPECT_EQ(f.Shape3->Brush().Color, TColor(clGray));
  // This command needs neither a file nor a name, so the missing port is the only reason left to
  // refuse it.
  f.Button13Click(nullptr);
  EXPECT_EQ(Message([&] { f.Button14Click(nullptr); }), "串口未连接，请先连接串口|提醒");

  // Connecting again to the port already held fails, and the earlier port is given up.
  f.ComboBox1->SetText(slave_);
  Connect();
  f.Button1Click(nullptr);
  EXPECT_EQ(f.Button1->Caption(), "File");
  EXPECT_FALSE(f.Sender().Connected());
  const std::string path = std::string(TARN_TEST_OUT) + "/gone.bin";
  ASSERT_TRUE(plat::WriteFile(path, FileBytes(300)));
  // A file can be picked without a port; only the send is refused.
  Pick(f.Button7, path);
  EXPECT_EQ(Message([&] { f.Button14Click(nullptr); }), "串口未连接，请先连接串口|提醒");
}

TEST_F(DownloadTest, AWriteThatNeverCompletesEndsTheTransferWithAMessage) {
  DownloadSender::Timing t;
  t.headerPauseMs = t.packetPauseMs = t.framePauseMs = 0;
  // Replaces the fixture's 20 seconds, since this test has to wait until the limit runs out.
  t.doneWaitMs = 200;
  form_->Sender().SetTiming(t);
  Connect();
  // Nobody reads the master side: once its buffer is full a write waits for good.
  const std::string path = std::string(TARN_TEST_OUT) + "/big.bin";
  // 4 MB is far beyond what the terminal buffers, yet its packet count, 16777 + 2 = 16779, is
  // small enough to be accepted at the pick.
  ASSERT_TRUE(plat::WriteFile(path, FileBytes(4 << 20)));
  Pick(form_->Button7, path);
  EXPECT_EQ(Message([&] { form_->Button14Click(nullptr); }),
            "发送超时，传输已停止，请重新连接|提醒");
  EXPECT_EQ(form_->Button1->Caption(), "Please Connect");
  EXPECT_EQ(form_->Label6->Caption(), "Stop");
  // The port was given up; connecting again starts a clean transfer.
  Connect();
  uint8_t drain[4096];
  // Takes away what the broken transfer left on the line, or those bytes would be read in place of
  // the next frame. The zero timeout ends the loop as soon as nothing is waiting.
  for (pollfd p{master_, POLLIN, 0}; poll(&p, 1, 0) > 0 && (p.revents & POLLIN);)
    if (read(master_, drain, sizeof drain) <= 0) break;
  form_->Button13Click(nullptr);
  form_->Button14Click(nullptr);
  EXPECT_EQ(ReadMaster(4), (Bytes{0x5A, 0xA5, 0x01, 0x9C}));
}

// The cases share one form, so each also shows that the dialog can connect again after the failure
// before it.
TEST_F(DownloadTest, APanelSideThatClosesStopsTheTransferClosesThePortAndSaysSo) {
  struct Case {
    const char* label;
    TButton* TSendDecData::*button;
    bool afterHeader;  // the panel side closes once the header has arrived
  } cases[] = {
      {"file, before the header", &TSendDecData::Button7, false},
      {"file, after the header", &TSendDecData::Button7, true},
      {"name frame", &TSendDecData::Button10, false},
      {"bare frame", &TSendDecData::Button13, false},
  };
  const std::string path = std::string(TARN_TEST_OUT) + "/closing.bin";
  ASSERT_TRUE(plat::WriteFile(path, FileBytes(1 << 20)));  // far more than the terminal buffers
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The case before closed its master side, so a new pair is opened. Its terminal may have
    // another path, which the port box must be given before connecting.
    if (master_ < 0) {
      master_ = posix_openpt(O_RDWR | O_NOCTTY);
      ASSERT_TRUE(master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0);
      slave_ = ptsname(master_);
      form_->ComboBox1->SetText(slave_);
    }
    Connect();
    TButton* button = form_.get()->*c.button;
    // Button7 opens a file dialog that needs an answer; the other buttons only choose a command.
    if (button == form_->Button7) Pick(button, path);
    else button->Click();
    // Needed by Button10, which refuses an empty name before it writes anything.
    form_->Edit1->SetText("a.ttf");
    std::thread panel;
    if (c.afterHeader) {
      // The click below blocks this thread while it sends, so another one has to play the panel.
      // It closes after the 76 header bytes, in the middle of the data packets.
      panel = std::thread([this] {
        ReadMaster(76);
        close(master_);
      });
    } else {
      close(master_);
    }
    const std::string shown = Message([&] { form_->Button14Click(nullptr); });
    // The thread uses master_, so it must have ended before the member is changed.
    if (panel.joinable()) panel.join();
    // The descriptor is already closed; -1 keeps TearDown from closing it twice and makes the next
    // case open a new pair.
    master_ = -1;
    EXPECT_EQ(shown, "发送失败|提醒");
    EXPECT_FALSE(form_->Sender().Connected());
    EXPECT_EQ(form_->Button1->Caption(), "Please Connect");
    EXPECT_EQ(form_->Label6->Caption(), "Stop");
    EXPECT_EQ(form_->Shape3->Brush().Color, TColor(clGray));
    // A complete transfer of this file would end at 4195 * 100 / 4196 = 99, so a lower position
    // shows that it stopped early.
    EXPECT_LT(form_->ProgressBar1->Position(), 99);
  }
}

TEST_F(DownloadTest, ShowingSetsTheTextsAndListsEachPortOnce) {
  EXPECT_EQ(form_->Caption(), "SendDecData");
  EXPECT_EQ(form_->Button14->Caption(), "确认发送");
  EXPECT_EQ(form_->Button9->Caption(), "98删除RES目录文件");
  // Loading only changes the table; the captions follow at the next FormShow.
  LoadLangXml("Lang_English", plat::ProgramDir() + "Lang.xml");
  form_->FormShow(nullptr);
  EXPECT_EQ(form_->Button14->Caption(), "Send");
  EXPECT_EQ(form_->Label2->Caption(), "File size");
  EXPECT_EQ(form_->Button1->Caption(), "Please Connect");
  // This is the third showing counting the one in SetUp. If the list were not emptied first, every
  // port would now stand in it three times.
  form_->FormShow(nullptr);
  EXPECT_EQ(form_->ComboBox1->Items()->ToVector(), plat::ListSerialPorts());
  EXPECT_EQ(form_->Edit1->Text(), "");
  EXPECT_EQ(form_->Label4->Caption(), "");
}

}  // namespace
