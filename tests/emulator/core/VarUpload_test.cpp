/*
 * Checks where a control's changed value goes, and what a display asks for, under each project
 * protocol. Load builds a one-page project with three controls, writes it to disk and reads it
 * back through the emulator's loader, so the upload functions work on real loaded records. Under
 * protocol 0 the frames land in the send queue, which Sent empties; under protocol 1 the calls
 * reach a recording Modbus master that appends to g_calls; protocol 2 must produce neither. The
 * record pointers kept by the fixture belong to the loaded project and must be fetched again after
 * each reload.
 */
#include "emulator/link/VarUpload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "platform/fs/Fs.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/project/ProjectFile.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace tarn;
using Bytes = std::vector<uint8_t>;

// One call of the Modbus master, its data as the first 2 x count bytes (2 for bit reads).
struct Call {
  std::string name;
  // For reads, var is the variable that receives the answer; writes record -1 there and carry
  // their bytes in data instead.
  int code, station, address, count, var;
  Bytes data;
  bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;

// The lambdas capture nothing, so they record through the global list, which tests clear between
// cases.
const VarUploadModbus kRecorder = {
    [](int code, uint16_t var, int station, uint16_t address, int count) {
      g_calls.push_back({"readBit", code, station, address, count, var, {}});
    },
    [](int code, uint16_t var, int station, uint16_t address, int count) {
      g_calls.push_back({"readWord", code, station, address, count, var, {}});
      return 1;
    },
    [](int code, const uint8_t* data, int station, uint16_t address, int count) {
      // Two bytes are copied whatever the count, so the caller must supply at least that many even
      // for a single coil.
      g_calls.push_back({"writeCoil", code, station, address, count, -1, Bytes(data, data + 2)});
    },
    [](int code, const uint8_t* data, int station, uint16_t address, int count) {
      // Reads two bytes per register, so a count of 3 needs a 6-byte buffer from the uploader even
      // when the control's value is shorter.
      g_calls.push_back({"writeWord", code, station, address, count, -1, Bytes(data, data + 2 * count)});
      // A nonzero result on purpose: SendVarChange is still expected to return 0, so the master's
      // result must not leak through.
      return -2;
    },
};

// Popping empties the queue, so a second call returns only what was queued since the first.
std::vector<Bytes> Sent() {
  std::vector<Bytes> out;
  uint8_t m[kSendMessageBytes];
  while (int n = EmuSendPop(m)) out.emplace_back(m, m + n);
  return out;
}

// A page with a variable input (touch), a roll selection (special kind 1) and a value display,
// loaded through the project loader.
class VarUploadTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string(TARN_TEST_OUT) + "/varupload_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // Clears what an earlier, interrupted run may have left under the same test name.
    plat::DeleteTree(root_);
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Res"));
    EmuResetState();
    EmuSetRoot(root_);
    g_calls.clear();
    VarUploadSetModbus(kRecorder);
  }
  void TearDown() override {
    EmuResetState();
    plat::DeleteTree(root_);
  }
  // Builds and loads the project; `edit` fills the three records.
  void Load(uint32_t protocol, void (*edit)(uint8_t* touch, uint8_t* special, uint8_t* display)) {
    // A failed fatal check here returns from Load only, and the calling test carries on.
    ProjectRoot* root = NewProjectRoot();
    root->record.protocol = protocol;
    auto* page = new ProjectPage;
    SetPagePictureName(page->record, "0.jpg");
    AppendPage(root, page);
    ControlRecord* touch = MakeControlRecord(0xFE00, "in", 0, 0, 0, 50, 20, nullptr);
    ControlRecord* special = MakeControlRecord(kRollTextCode, "roll", 0, 0, 30, 50, 50, nullptr);
    ControlRecord* display = MakeControlRecord(0x5A10, "value", 0, 0, 60, 50, 80, nullptr);
    // The edits must come before the project file is built, since the emulator sees only what was
    // serialized.
    edit(touch->bytes.data(), special->bytes.data(), display->bytes.data());
    AppendControl(page, touch);
    AppendControl(page, special);
    AppendControl(page, display);
    Bytes file;
    ASSERT_EQ(BuildProjectFile(root, file), 1);
    DeleteProjectRoot(root);
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/tarnuart.prj", file));
    ASSERT_EQ(EmuLoadProject(kEmuProjectPath), 1);
    EmuPage* p = EmuGetPage(0);
    ASSERT_NE(p, nullptr);
    // These are the loader's records, not the ones built above, so tests can patch them in place
    // without another load.
    touch_ = ListItems<EmuRecord>(p->touchList).at(0);
    special_ = ListItems<EmuRecord>(p->specialList).at(0);
    display_ = ListItems<EmuRecord>(p->displayList).at(0);
  }
  static void Addresses(uint8_t* t, uint8_t* s, uint8_t* d) {
    PutU16(t, layout::touch::varAddress, 0x0020);
    PutU16(s, layout::special::varAddress, 0x0300);
    PutU16(d, layout::display::varAddress, 0x0400);
  }
  std::string root_;
  EmuRecord* touch_ = nullptr;
  EmuRecord* special_ = nullptr;
  EmuRecord* display_ = nullptr;
};

TEST_F(VarUploadTest, PlainPanelQueuesTheUploadFrame) {
  Load(0, Addresses);
  const uint8_t value[] = {0x00, 0x05};
  EXPECT_EQ(SendVarChange(touch_->data(), value, 2), 9);
  // The length byte 0x06 counts what follows it: command 1, address 2, word count 1 and data 2.
  // With the two header bytes and the length byte itself that makes the 9 returned above.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x00, 0x20, 0x01, 0x00, 0x05}}));

  // An odd byte count is padded with 0, not read past the data; configured header and CRC.
  SetPanelConfigFileRead(1);
  SetPanelConfigByte(kCfgHeader0, 0x12);
  SetPanelConfigByte(kCfgHeader1, 0x34);
  SetPanelConfigByte(kCfgSysFlags, kCfgCrcBit);
  const uint8_t odd[] = {0x07, 0x08, 0x09};
  SendVarChange(touch_->data(), odd, 3);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& f = sent[0];
  // Three data bytes round up to two words, so the length is 1 + 2 + 1 + 4 = 8 plus 2 for the CRC,
  // giving 0x0A. The CRC bytes are left out here and checked separately below.
  EXPECT_EQ(Bytes(f.begin(), f.end() - 2), (Bytes{0x12, 0x34, 0x0A, 0x83, 0x00, 0x20, 0x02, 0x07, 0x08, 0x09, 0x00}));
  EXPECT_TRUE(emulink::FrameCrcOk(f.data(), f.size()));
}

TEST_F(VarUploadTest, LongUploadIsSplitAtConsecutiveAddresses) {
  Load(0, Addresses);
  // Ten words more than one frame holds, so a second, shorter frame is needed.
  Bytes data(2 * (kUploadWordsPerFrame + 10));
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
  const int total = SendVarChange(touch_->data(), data.data(), int(data.size()));
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(total, int(sent[0].size() + sent[1].size()));
  Bytes joined;
  uint16_t next = 0x0020;
  for (const Bytes& f : sent) {
    ASSERT_GE(f.size(), 7u);
    EXPECT_EQ(f[2], f.size() - 3);
    EXPECT_EQ((f[4] << 8 | f[5]), next);
    // Each frame must start where the previous one's words ended; the first starts at the
    // control's own address 0x0020.
    next = uint16_t(next + f[6]);
    // Data begins at byte 7, after the header, length, command, address and word count.
    joined.insert(joined.end(), f.begin() + 7, f.end());
  }
  EXPECT_EQ(next, 0x0020 + kUploadWordsPerFrame + 10);
  EXPECT_EQ(joined, data);
}

TEST_F(VarUploadTest, SpecialControlUploadPostsVarChanged) {
  Load(0, Addresses);
  const uint8_t value[] = {0xAB, 0xCD};
  // Besides queuing the same kind of frame, this variant posts an event whose param2 is the
  // variable's address.
  SendVarChangeEx(special_->data(), value, 2);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x03, 0x00, 0x01, 0xAB, 0xCD}}));
  EBMessage m;
  ASSERT_EQ(GetEBMessage(&m), 1);
  EXPECT_EQ(m.code, EB_VAR_CHANGED);
  EXPECT_EQ(m.param2, 0x0300);
}

TEST_F(VarUploadTest, ModbusMasterWritesByFunctionCode) {
  struct Case {
    uint8_t code;
    int16_t registers;
    Bytes value;
    std::vector<Call> calls;
  };
  // With the register field at 0, codes 5 and 6 still write one item, and code 15 takes its count
  // from the data: 2 bytes make 16 coils. Code 16 relies on the field, so 0 registers makes no
  // call, and neither does code 3, which is not a write.
  const Case cases[] = {
      {5, 0, {0xFF, 0x00}, {{"writeCoil", 5, 9, 0x40, 1, -1, {0xFF, 0x00}}}},
      {6, 0, {0x12, 0x34}, {{"writeWord", 6, 9, 0x40, 1, -1, {0x12, 0x34}}}},
      {15, 0, {0x0F, 0x01}, {{"writeCoil", 15, 9, 0x40, 16, -1, {0x0F, 0x01}}}},
      // A 2-byte value goes to every register of the count.
      {16, 3, {0x00, 0x07}, {{"writeWord", 16, 9, 0x40, 3, -1, {0, 7, 0, 7, 0, 7}}}},
      // Longer data is copied; what it lacks is 0.
      {16, 3, {1, 2, 3, 4}, {{"writeWord", 16, 9, 0x40, 3, -1, {1, 2, 3, 4, 0, 0}}}},
      {16, 0, {0x00, 0x07}, {}},
      {3, 0, {0x00, 0x07}, {}},
  };
  // Load takes a plain function pointer, so its lambda cannot capture the loop variable; a static
  // passes the case in instead.
  static const Case* current;
  for (const Case& c : cases) {
    current = &c;
    EmuFreeProject();
    Load(1, [](uint8_t* t, uint8_t*, uint8_t*) {
      PutU16(t, layout::touch::varAddress, 0x20);
      t[layout::touch::useFlag] = 1;
      PutU16(t, layout::touch::modbusStation, 0x109);  // low byte used
      t[layout::touch::modbusWriteCode] = current->code;
      PutU16(t, layout::touch::modbusAddress, 0x40);
      PutU16(t, layout::touch::modbusLength, uint16_t(current->registers));
    });
    g_calls.clear();
    EXPECT_EQ(SendVarChange(touch_->data(), c.value.data(), int(c.value.size())), 0);
    EXPECT_EQ(g_calls, c.calls) << int(c.code);
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(VarUploadTest, StationFromVariableAndUseFlag) {
  Load(1, [](uint8_t* t, uint8_t* s, uint8_t*) {
    t[layout::touch::useFlag] = 1;
    t[layout::touch::stationFromVar] = 1;
    // With stationFromVar set this is a variable address, not a station: word 0x500 holds 0x0203
    // below, and its low byte gives station 3.
    PutU16(t, layout::touch::modbusStation, 0x500);
    t[layout::touch::modbusWriteCode] = 6;
    s[layout::special::modbusWriteOn] = 1;
    // No register count is set for this control, yet one register is written, unlike the touch
    // control, where code 16 with a count of 0 makes no call.
    s[layout::special::modbusWriteCode] = 16;
    PutU16(s, layout::special::modbusStation, 4);
    PutU16(s, layout::special::modbusAddress, 0x77);
  });
  WriteVarInt16(0x500, 0x0203);
  const uint8_t value[] = {0, 1};
  SendVarChange(touch_->data(), value, 2);
  SendVarChangeEx(special_->data(), value, 2);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"writeWord", 6, 3, 0, 1, -1, {0, 1}},
                                         {"writeWord", 16, 4, 0x77, 1, -1, {0, 1}}}));
  g_calls.clear();
  // The flag is changed in the loaded record and takes effect on the next call, without a reload.
  touch_->data()[layout::touch::useFlag] = 0;
  SendVarChange(touch_->data(), value, 2);
  EXPECT_TRUE(g_calls.empty());
  EBMessage m;
  EXPECT_EQ(GetEBMessage(&m), -1);  // Modbus writes post nothing
}

TEST_F(VarUploadTest, DisplayPollByReadCodeAndWidth) {
  struct Case {
    uint8_t code;
    int width;
    std::vector<Call> calls;
  };
  // Codes 0 and 1 use the bit read, and 2 to 6 the word read. For code 3 the width decides the
  // count: 0 gives 1, 4 gives 8, and 2 gives 0, which is still passed to the master. Code 4 asks
  // for one register even at width 4.
  const Case cases[] = {
      {0, 0, {{"readBit", 0, 2, 0x90, 1, 0x400, {}}}},   {1, 0, {{"readBit", 1, 2, 0x90, 2, 0x400, {}}}},
      {2, 1, {{"readWord", 2, 2, 0x90, 2, 0x400, {}}}},  {3, 4, {{"readWord", 3, 2, 0x90, 8, 0x400, {}}}},
      {3, 0, {{"readWord", 3, 2, 0x90, 1, 0x400, {}}}},  {3, 2, {{"readWord", 3, 2, 0x90, 0, 0x400, {}}}},
      {4, 4, {{"readWord", 4, 2, 0x90, 1, 0x400, {}}}},  {5, 1, {{"readWord", 5, 2, 0x90, 1, 0x400, {}}}},
      {6, 0, {{"readWord", 6, 2, 0x90, 2, 0x400, {}}}},  {7, 0, {}}, {0x11, 0, {}},
  };
  Load(1, [](uint8_t*, uint8_t*, uint8_t* d) {
    PutU16(d, layout::display::varAddress, 0x400);
    d[layout::display::useFlag] = 1;
    PutU16(d, layout::display::modbusStation, 2);
    PutU16(d, layout::display::modbusAddress, 0x90);
  });
  for (const Case& c : cases) {
    g_calls.clear();
    display_->data()[layout::display::modbusReadCode] = c.code;
    ModBusPollVar(display_->data(), c.width);
    EXPECT_EQ(g_calls, c.calls) << int(c.code) << " " << c.width;
  }
  g_calls.clear();
  display_->data()[layout::display::useFlag] = 0;
  // Code 3 at width 0 did poll in the table above, so the cleared use flag alone must explain the
  // silence.
  display_->data()[layout::display::modbusReadCode] = 3;
  ModBusPollVar(display_->data(), 0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(VarUploadTest, OtherProtocolsDoNothing) {
  // Every control is switched on with a code that works under protocol 1, so only the protocol can
  // be what stops the calls.
  Load(2, [](uint8_t* t, uint8_t* s, uint8_t* d) {
    t[layout::touch::useFlag] = 1;
    s[layout::special::modbusWriteOn] = 1;
    d[layout::display::useFlag] = 1;
    t[layout::touch::modbusWriteCode] = 6;
    s[layout::special::modbusWriteCode] = 6;
    d[layout::display::modbusReadCode] = 3;
  });
  const uint8_t value[] = {0, 1};
  EXPECT_EQ(SendVarChange(touch_->data(), value, 2), 0);
  SendVarChangeEx(special_->data(), value, 2);
  ModBusPollVar(display_->data(), 0);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Sent().empty());
  // A plain panel never asks the slave.
  EmuFreeProject();
  Load(0, [](uint8_t*, uint8_t*, uint8_t* d) {
    d[layout::display::useFlag] = 1;
    d[layout::display::modbusReadCode] = 3;
  });
  ModBusPollVar(display_->data(), 0);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
