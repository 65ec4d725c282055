// The link thread against a fake editor listening on the link's port.
#include "emulator/core/EditorLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "emulator/core/EmuClock.h"
#include "emulator/core/EmuPaths.h"
#include "emulator/core/EmuReset.h"
#include "emulator/core/EventQueue.h"
#include "emulator/core/PanelConfig.h"
#include "emulator/core/PanelRegisters.h"
#include "emulator/core/ProjectLoader.h"
#include "emulator/core/RegisterFile.h"
#include "emulator/core/SendFifo.h"
#include "emulator/core/VarMemory.h"
#include "emulator/core/VarUpload.h"
#include "platform/fs/Fs.h"
#include "platform/net/Tcp.h"
#include "shared/link/Crc16.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/link/LinkStream.h"
#include "shared/project/ProjectFile.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using emulink::LinkFormat;
constexpr int kWaitMs = 5000;  // failure guard of every wait

// The editor's side: accepts the link's connections and hands each to the test thread, which
// talks on it until it releases it (the server then closes it).
class FakeEditor {
 public:
  bool Listen() {
    return server_.Listen(emulink::kPort) && server_.Start([this](plat::TcpConnection& c) { Serve(c); });
  }
  ~FakeEditor() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    server_.Stop();
  }
  plat::TcpConnection* Accept() {
    std::unique_lock<std::mutex> hold(mutex_);
    if (!changed_.wait_for(hold, std::chrono::milliseconds(kWaitMs), [&] { return !incoming_.empty(); }))
      return nullptr;
    plat::TcpConnection* c = incoming_.front();
    incoming_.pop_front();
    return c;
  }
  void Release(plat::TcpConnection* c) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      released_.insert(c);
    }
    changed_.notify_all();
  }

 private:
  void Serve(plat::TcpConnection& c) {
    std::unique_lock<std::mutex> hold(mutex_);
    incoming_.push_back(&c);
    changed_.notify_all();
    changed_.wait(hold, [&] { return stopping_ || released_.count(&c); });
    released_.erase(&c);
  }
  plat::TcpServer server_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<plat::TcpConnection*> incoming_;
  std::set<plat::TcpConnection*> released_;
  bool stopping_ = false;
};

// One connection seen from the editor: the greeting, frames out, frames in.
struct Peer {
  plat::TcpConnection* c = nullptr;
  emulink::FrameReassembler frames;
  std::deque<Bytes> received;

  Bytes ReadBytes(size_t n) {
    Bytes out(n);
    size_t got = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (got < n && std::chrono::steady_clock::now() < end) {
      plat::RecvResult r = c->Receive(out.data() + got, n - got, 50);
      if (r.status == plat::RecvResult::Data) got += r.size;
      else if (r.status != plat::RecvResult::Timeout) break;
    }
    out.resize(got);
    return out;
  }
  void Send(const Bytes& bytes) { ASSERT_TRUE(c->SendAll(bytes.data(), bytes.size(), kWaitMs)); }
  // The next frame the link sent, empty when none came in time.
  Bytes Next() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    uint8_t in[512];
    while (received.empty() && std::chrono::steady_clock::now() < end) {
      plat::RecvResult r = c->Receive(in, sizeof in, 50);
      if (r.status == plat::RecvResult::Data)
        frames.Feed(in, r.size, [&](const uint8_t* f, size_t n) { received.emplace_back(f, f + n); });
      else if (r.status != plat::RecvResult::Timeout) break;
    }
    if (received.empty()) return {};
    Bytes f = received.front();
    received.pop_front();
    return f;
  }
  // Register `reg` as a 0x81 reply shows it; every frame sent before has been handled by then.
  int ReadRegister(const LinkFormat& format, uint8_t reg) {
    Send(emulink::MakeRegRead(format, reg, 1));
    Bytes f = Next();
    return f.size() >= 7 && f[3] == 0x81 && f[4] == reg && f[5] == 1 ? f[6] : -1;
  }
};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Event {
  int code, param1, param2;
  bool operator==(const Event&) const = default;
};

std::vector<Event> TakeEvents() {
  std::vector<Event> out;
  EBMessage m;
  while (GetEBMessage(&m) > 0) out.push_back({m.code, m.param1, m.param2});
  return out;
}

const LinkFormat kPlain{};
const LinkFormat kCrc{0x5A, 0xA5, true};

// A pause that makes the next bytes a segment of their own; nothing waits on it.
void SegmentGap() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

class EditorLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    EmuResetState();
    // The link's clock moves only when a test steps it, so a pause between two segments can
    // never pass for the quiet time that gives up a partial frame, however slow the machine.
    EmuManualClockStart(EmuLocalTime{2024, 1, 1, 1, 0, 0, 0, 0}, 0);
    ASSERT_TRUE(editor_.Listen());
    EmuLinkSetPort(emulink::kPort);
    link_ = std::thread(SocketLinkThread, nullptr);
  }
  void TearDown() override {
    EmuLinkStop();
    link_.join();
    EmuResetState();
  }
  // Accepts the next connection and answers its greeting; `split` sends the server text in two
  // segments, `before` and `after` ride in the greeting's segments.
  Peer Connect(bool split = false, const Bytes& after = {}, const std::string& before = "") {
    Peer p;
    p.c = editor_.Accept();
    EXPECT_NE(p.c, nullptr);
    if (!p.c) return p;
    const Bytes hello = p.ReadBytes(emulink::kClientGreeting.size());
    EXPECT_EQ(std::string(hello.begin(), hello.end()), emulink::kClientGreeting);
    Bytes text(before.begin(), before.end());
    text.insert(text.end(), emulink::kServerGreeting.begin(), emulink::kServerGreeting.end());
    if (split) {
      p.Send(Bytes(text.begin(), text.begin() + 8));
      SegmentGap();
      text.erase(text.begin(), text.begin() + 8);
    }
    p.Send(Cat({text, after}));
    return p;
  }
  FakeEditor editor_;
  std::thread link_;
};

TEST_F(EditorLinkTest, GreetingThenReadAnsweredWithExactBytes) {
  WriteVarInt16(0x10, 0x1234);
  WriteVarInt16(0x11, 0xABCD);
  const Bytes read = {0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x02};
  const Bytes reply = {0x5A, 0xA5, 0x08, 0x83, 0x00, 0x10, 0x02, 0x12, 0x34, 0xAB, 0xCD};
  // Whole, split over two segments, with a frame behind the greeting in its segment, and after
  // a wrong text of the same length.
  const std::string wrong(emulink::kServerGreeting.size(), '?');
  for (int variant = 0; variant < 4; ++variant) {
    Peer p = Connect(variant == 1, variant == 2 ? read : Bytes{}, variant == 3 ? wrong : "");
    if (variant != 2) p.Send(read);
    EXPECT_EQ(p.Next(), reply) << variant;
    editor_.Release(p.c);
  }
}

TEST_F(EditorLinkTest, CrcFramesBadIgnoredGoodApplied) {
  SetPanelConfigByte(kCfgSysFlags, kCfgCrcBit);
  Peer p = Connect();
  Bytes write = emulink::MakeVarWrite(kCrc, 0x20, {0x1111, 0x2222});
  Bytes bad = write;
  bad.back() ^= 0xFF;
  p.Send(bad);
  p.Send(emulink::MakeVarRead(kCrc, 0x20, 2));
  Bytes r = p.Next();
  EXPECT_EQ(r, emulink::MakeFrame(kCrc, 0x83, Bytes{0x00, 0x20, 0x02, 0, 0, 0, 0}.data(), 7));
  EXPECT_TRUE(emulink::FrameCrcOk(r.data(), r.size()));
  // A frame without its CRC bytes is not taken either.
  p.Send(emulink::MakeVarWrite(kPlain, 0x20, {0x3333}));
  p.Send(write);
  p.Send(emulink::MakeVarRead(kCrc, 0x20, 2));
  EXPECT_EQ(p.Next(), emulink::MakeFrame(kCrc, 0x83, Bytes{0x00, 0x20, 0x02, 0x11, 0x11, 0x22, 0x22}.data(), 7));
  EXPECT_EQ(ReadVarUInt16(0x20), 0x1111);
}

// A frame cut short and left alone for more than 50 ms is given up: the next frame is read from
// its own header and nothing of it lands in the variables.
TEST_F(EditorLinkTest, UnfinishedFrameDroppedAfterQuiet) {
  for (uint16_t a = 0x20; a < 0x28; ++a) WriteVarInt16(a, uint16_t(0x1100 + a));
  RegSet(3, 0x12);
  RegSet(4, 0x34);
  Peer p = Connect();
  ConsoleCapture console;
  const uint32_t dropped = EmuLinkPartialFramesDropped();
  p.Send({0x5A, 0xA5, 0x10, 0x82, 0x00, 0x20});
  // Quiet time passes on the link's clock until the link, holding the partial frame, gives it up.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (EmuLinkPartialFramesDropped() == dropped && std::chrono::steady_clock::now() < end) {
    EmuManualClockAdvance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(EmuLinkPartialFramesDropped(), dropped + 1);
  p.Send({0x5A, 0xA5, 0x03, 0x81, 0x03, 0x02});
  EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x05, 0x81, 0x03, 0x02, 0x12, 0x34}));
  p.Send(emulink::MakeVarRead(kPlain, 0x20, 8));
  const Bytes r = p.Next();
  ASSERT_EQ(r.size(), 7u + 16u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r[7 + 2 * i] << 8 | r[8 + 2 * i], 0x1120 + i) << i;
  EXPECT_NE(console.Text().find("unfinished frame dropped"), std::string::npos);
  EXPECT_EQ(TakeEvents(), std::vector<Event>{});
}

// With CRCs on, a frame that fails its CRC costs only itself, also when its length byte is what
// was damaged and the good frame behind it rides in the same segment.
TEST_F(EditorLinkTest, BadCrcFrameThenGoodOneInTheSameSegment) {
  SetPanelConfigByte(kCfgSysFlags, kCfgCrcBit);
  Peer p = Connect();
  const Bytes write = emulink::MakeVarWrite(kCrc, 0x40, {0x1234, 0x5678});
  Bytes badCrc = write;
  badCrc[7] ^= 0x01;
  Bytes shortLength = write;
  shortLength[2] = 5;  // the frame now seems to end inside its own data
  Bytes longLength = write;
  longLength[2] = 9;
  for (const Bytes& bad : {badCrc, shortLength, longLength}) {
    WriteVarInt16(0x40, 0);
    p.Send(Cat({bad, write, emulink::MakeVarRead(kCrc, 0x40, 2)}));
    EXPECT_EQ(p.Next(), emulink::MakeFrame(kCrc, 0x83, Bytes{0x00, 0x40, 0x02, 0x12, 0x34, 0x56, 0x78}.data(), 7));
  }
}

TEST_F(EditorLinkTest, RegisterWritesOverFrames) {
  SetPanelConfigFileRead(1);
  SetPanelConfigByte(kCfgHeader0, 0x5A);
  SetPanelConfigByte(kCfgHeader1, 0xA5);
  RegSet16(3, 1);
  RegSet16(7, 100);
  RegSet16(9, 50);
  Peer p = Connect();
  p.Send(Cat({emulink::MakeRegWrite(kPlain, 3, {0x00, 0x02}), emulink::MakeRegWrite(kPlain, 4, {0x05}),
              emulink::MakeRegWrite(kPlain, 5, {0x5A})}));
  EXPECT_EQ(p.ReadRegister(kPlain, 5), 0x5A);
  const int xy = 100 | 50 << 16;
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{EB_SHOW_PAGE, 1, 2}, {EB_SHOW_PAGE, 1, 5}, {EB_PRESS, 0, xy},
                                               {EB_RELEASE, 0, xy}}));

  // Locked: the CRC bit stays off; unlocked, the same write turns frame CRCs on.
  p.Send(Cat({emulink::MakeRegWrite(kPlain, 0x1D, {0x5A}), emulink::MakeRegWrite(kPlain, 0x12, {0x10, 0x01})}));
  EXPECT_EQ(p.ReadRegister(kPlain, 0x12), 0);
  p.Send(Cat({emulink::MakeRegWrite(kPlain, 0x1D, {0xA5}), emulink::MakeRegWrite(kPlain, 0x12, {0x10, 0x01})}));
  Bytes r;
  p.Send(emulink::MakeRegRead(kCrc, 0x25, 1));
  r = p.Next();
  EXPECT_EQ(r, emulink::MakeFrame(kCrc, 0x81, Bytes{0x25, 0x01, 0x00}.data(), 3));

  // Header bytes of sent frames.
  p.Send(Cat({emulink::MakeRegWrite(kCrc, 0x13, {0x12}), emulink::MakeRegWrite(kCrc, 0x1A, {0x34}),
              emulink::MakeRegWrite(kCrc, 0x25, {59}), emulink::MakeRegRead(kCrc, 0x25, 1)}));
  EXPECT_EQ(p.Next(), emulink::MakeFrame({0x12, 0x34, true}, 0x81, Bytes{0x25, 0x01, 59}.data(), 3));
}

TEST_F(EditorLinkTest, CurveFrameDealsSamplesByMask) {
  Peer p = Connect();
  p.Send(emulink::MakeCurveWrite(kPlain, 0x05, {1, 2, 3, 4}));
  p.ReadRegister(kPlain, 0);
  EXPECT_EQ(CurveWriteCount(0), 2u);
  EXPECT_EQ(CurveWriteCount(1), 0u);
  EXPECT_EQ(CurveWriteCount(2), 2u);
  EXPECT_EQ((std::vector<int>{CurveSample(0, 0), CurveSample(0, 1), CurveSample(2, 0), CurveSample(2, 1)}),
            (std::vector<int>{1, 3, 2, 4}));
  // Bit 7 is the eighth channel, the highest the curve sheet offers.
  p.Send(emulink::MakeCurveWrite(kPlain, 0x80, {9}));
  p.ReadRegister(kPlain, 0);
  EXPECT_EQ(CurveWriteCount(7), 1u);
  EXPECT_EQ(CurveSample(7, 0), 9);
}

TEST_F(EditorLinkTest, MalformedFramesDroppedWithoutReply) {
  WriteVarInt16(0xFFFF, 0x7777);
  const std::vector<Bytes> bad = {
      {0x5A, 0xA5, 0x01, 0x80},                           // no register
      {0x5A, 0xA5, 0x02, 0x80, 0x03},                     // page register without its bytes
      {0x5A, 0xA5, 0x03, 0x80, 0x4A, 0x01},               // two-byte register with one
      {0x5A, 0xA5, 0x02, 0x81, 0x00},                     // no count
      {0x5A, 0xA5, 0x03, 0x81, 0xF0, 0x20},               // past register 255
      {0x5A, 0xA5, 0x03, 0x81, 0x00, 0xFF},               // reply past a send message
      {0x5A, 0xA5, 0x02, 0x82, 0xFF},                     // no address
      {0x5A, 0xA5, 0x07, 0x82, 0xFF, 0xFF, 1, 2, 3, 4},   // past the variable memory
      {0x5A, 0xA5, 0x05, 0x83, 0x00, 0x10, 0x01, 0x00},   // read with a longer length
      {0x5A, 0xA5, 0x04, 0x83, 0xFF, 0xFF, 0x02},         // past the variable memory
      {0x5A, 0xA5, 0x04, 0x83, 0x00, 0x00, 0xC8},         // reply past a send message
      {0x5A, 0xA5, 0x04, 0x84, 0x00, 0x00, 0x01},         // no channel in the mask
      {0x5A, 0xA5, 0x01, 0x84},                           // no mask
      {0x5A, 0xA5, 0x02, 0x90, 0x00},                     // unknown command
      {0x5A, 0xA5, 0x00},                                 // empty
  };
  Peer p = Connect();
  for (const Bytes& f : bad) {
    p.Send(f);
    EXPECT_EQ(p.ReadRegister(kPlain, 0x4A), 0) << int(f[3]);
  }
  EXPECT_EQ(ReadVarUInt16(0xFFFF), 0x7777);
  EXPECT_EQ(CurveWriteCount(0), 0u);
  EXPECT_EQ(TakeEvents(), std::vector<Event>{});
}

TEST_F(EditorLinkTest, EveryFrameOfASegmentAndSplitFrames) {
  Peer p = Connect();
  const Bytes joined = Cat({emulink::MakeVarWrite(kPlain, 0x30, {0x0102}), emulink::MakeVarWrite(kPlain, 0x31, {0x0304}),
                            emulink::MakeVarRead(kPlain, 0x30, 2)});
  p.Send(joined);
  EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x08, 0x83, 0x00, 0x30, 0x02, 0x01, 0x02, 0x03, 0x04}));
  // A frame cut in two segments is joined.
  const Bytes write = emulink::MakeVarWrite(kPlain, 0x32, {0x0506, 0x0708});
  p.Send(Bytes(write.begin(), write.begin() + 5));
  SegmentGap();
  p.Send(Cat({Bytes(write.begin() + 5, write.end()), emulink::MakeVarRead(kPlain, 0x32, 2)}));
  EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x08, 0x83, 0x00, 0x32, 0x02, 0x05, 0x06, 0x07, 0x08}));
  const std::vector<Event> events = TakeEvents();  // the writes' pending flag
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, EB_UPDATA);
}

TEST_F(EditorLinkTest, ConnectsAgainAfterTheEditorCloses) {
  Peer first = Connect();
  EXPECT_EQ(first.ReadRegister(kPlain, 0), 0);
  first.c->Shutdown();
  editor_.Release(first.c);
  // Messages made meanwhile must not end the process on a closed socket.
  const Bytes upload = {0x5A, 0xA5, 0x06, 0x83, 0x00, 0x20, 0x01, 0x00, 0x05};
  for (int i = 0; i < 8; ++i) EmuSendPush(upload.data(), int(upload.size()));
  Peer second = Connect();
  RegSet(0x30, 0x42);
  // Uploads made while the link was down may reach the new editor before the reply, if the link
  // had already dropped the old queue when they were made; they are whole frames either way.
  second.Send(emulink::MakeRegRead(kPlain, 0x30, 1));
  Bytes reply = second.Next();
  while (reply == upload) reply = second.Next();
  ASSERT_GE(reply.size(), 7u);
  EXPECT_EQ(reply[3], 0x81);
  EXPECT_EQ(reply[6], 0x42);
  EXPECT_EQ(EmuLinkConnected(), 1);
}

TEST_F(EditorLinkTest, UploadAfterATouchArrivesAsItsFrame) {
  const std::string root = std::string(TARN_TEST_OUT) + "/editorlink_upload/";
  plat::DeleteTree(root);
  ASSERT_TRUE(plat::CreateFolder(root + "tmpEmu/Tarn_Set/Tarn_Res"));
  EmuSetRoot(root);
  tarn::ProjectRoot* project = tarn::NewProjectRoot();
  auto* page = new tarn::ProjectPage;
  tarn::SetPagePictureName(page->record, "0.jpg");
  tarn::AppendPage(project, page);
  tarn::ControlRecord* input = tarn::MakeControlRecord(0xFE00, "in", 0, 0, 0, 50, 20, nullptr);
  input->As<tarn::VarInputRecord>().head.varAddress = 0x0020;
  tarn::AppendControl(page, input);
  Bytes file;
  ASSERT_EQ(tarn::BuildProjectFile(project, file), 1);
  tarn::DeleteProjectRoot(project);
  ASSERT_TRUE(plat::WriteFile(root + "tmpEmu/Tarn_Set/tarnuart.prj", file));
  ASSERT_EQ(EmuLoadProject(kEmuProjectPath), 1);
  EmuRecord* touched = tarn::ListItems<EmuRecord>(EmuGetPage(0)->touchList).at(0);

  Peer p = Connect();
  p.ReadRegister(kPlain, 0);
  const uint8_t value[] = {0x00, 0x05};
  SendVarChange(touched->data(), value, 2);
  EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x06, 0x83, 0x00, 0x20, 0x01, 0x00, 0x05}));
  EmuFreeProject();
  EmuSetRoot("");
  plat::DeleteTree(root);
}

}  // namespace
