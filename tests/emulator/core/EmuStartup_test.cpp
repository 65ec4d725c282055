#include "emulator/runtime/EmuStartup.h"

#include <gtest/gtest.h>

#include <chrono>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "emulator/state/SendFifo.h"
#include "emulator/render/draw/PictureFile.h"
#include "shared/datafiles/ModbusTableFile.h"
#include "platform/window/EmuWindowHeadless.h"
#include "platform/window/PaintConvert.h"
#include "tests/support/RecordLayout.h"
#include "tests/emulator/core/RuntimeFixture.h"

namespace {

using namespace rtfix;

// A probe posted to the runtime thread: its handler copies the render image there, so the test
// sees the screen as it stood after every event posted before the probe.
std::mutex g_probeLock;
std::condition_variable g_probeWake;
bool g_probed = false;
Bytes g_probeScreen;
int g_probePage = -1;

int ProbeHandler(EmuRecord*, int, int, int) {
  std::lock_guard<std::mutex> lock(g_probeLock);
  g_probeScreen = Rows(g_ScreenImage);
  g_probePage = g_CurrentPage.load();
  g_probed = true;
  g_probeWake.notify_all();
  return 0;
}

class StartupTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    probe_.bytes.assign(256, 0);
    tarn::PutU16(probe_.bytes.data(), layout::touch::typeCode, 0xFE17);  // kind 23: no handler of its own
    SetTouchHandler(23, ProbeHandler);
    EmuHeadlessSetManualClock(1);
    EmuWindowSelect(kEmuWindowHeadless);
  }
  void TearDown() override {
    EmuStopRuntimeThread();
    EmuWindowDestroy();
    EmuWindowSelect(kEmuWindowAuto);
    EmuHeadlessSetManualClock(0);
    RuntimeFixture::TearDown();
  }
  // The screen and the current page once the runtime thread has handled what was posted so far.
  std::pair<Bytes, int> Probe() {
    std::unique_lock<std::mutex> lock(g_probeLock);
    g_probed = false;
    lock.unlock();
    PostEBMessage(&probe_, 0x8002, 0, 0);
    lock.lock();
    g_probeWake.wait(lock, [] { return g_probed; });
    return {g_probeScreen, g_probePage};
  }
  void Stage() {
    tarn::ProjectPage* p0 = AddPage();
    AddPage(true);
    tarn::PutU16(Add(p0, 0xFE0F, "next", 100, 100, 200, 150)->bytes.data(), layout::touch::targetPage, 1);
    Bytes file;
    ASSERT_EQ(tarn::BuildProjectFile(project_, file), 1);
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/tarnuart.prj", file));
  }
  EmuRecord probe_;
};

// The JPEG page as the emulator's own reader decodes it.
Bytes DecodedJpegPage(const std::string& path) {
  DecodedPicture* pic = JpegLoadToImage(path.c_str());
  EXPECT_NE(pic, nullptr);
  ImageRecord* img = CreatImage(pic->width, pic->height, 2);
  PutPictureOnScreenImage(img, pic);
  Bytes rows = Rows(img);
  ReleaseImage(&img);
  FreeDecodedPicture(pic);
  return rows;
}

TEST_F(StartupTest, StartsHeadlessShowsPageZeroSwitchesOnTouchAndEnds) {
  Stage();
  ASSERT_EQ(EmuOpenWindowAndStart({0, 1}), 1);
  EXPECT_EQ(EmuWindowWidth(), kW);  // RUN=0 without dwin_set.txt: the project's size
  EXPECT_EQ(EmuWindowHeight(), kH);
  EXPECT_EQ(ScreenWidth(), kW);

  auto [screen0, page0] = Probe();
  EXPECT_EQ(page0, 0);
  EXPECT_EQ(screen0, Expected565(kW, kH, 0));

  // A click on the control that switches to page 1, through the window's mouse handlers; ticks
  // run the per-tick work meanwhile.
  EmuHeadlessTicks(12);
  EmuHeadlessMouseDown(150, 120, kEmuMouseLeft);
  EmuHeadlessMouseUp(150, 120, 0);
  EmuHeadlessPump();
  auto [screen1, page1] = Probe();
  EXPECT_EQ(page1, 1);
  EXPECT_EQ(screen1, DecodedJpegPage(root_ + "tmpEmu/Tarn_Set/Tarn_Pic/1.jpg"));

  // The host asks for page 0 again.
  PostEBMessage(nullptr, EB_SHOW_PAGE, 1, 0);
  EXPECT_EQ(Probe().first, Expected565(kW, kH, 0));

  EXPECT_EQ(EmuStopRuntimeThread(), 1);
  // What the runtime thread left pending reaches the window.
  Drain();
  Bytes frame(size_t(kW) * kH * 2);
  ASSERT_EQ(EmuWindowReadImage(frame.data(), size_t(kW) * 2), 1);
  EXPECT_EQ(frame, Expected565(kW, kH, 0));
  EmuHeadlessPump();
  std::vector<uint32_t> painted(size_t(kW) * kH), want(size_t(kW) * kH);
  ASSERT_EQ(EmuHeadlessReadFrame(painted.data(), size_t(kW) * 4), 1);
  PaintConvert565(frame.data(), size_t(kW) * 2, want.data(), size_t(kW) * 4, kW, kH);
  EXPECT_EQ(painted, want);
}

// The page shown at start-up polls its own Modbus jobs: a coil read of page 0 that holds only on
// its page (validity 0) goes out on the first ticks.
TEST_F(StartupTest, PageZeroAtStartUpPollsItsModbusJobs) {
  Stage();
  tarn::ModbusPollRecord job{};
  job.station = 7;
  job.page = 0;
  job.functionCode = 1;
  job.storageAddress = 0x0100;
  job.modbusAddress = 0x0020;
  job.dataLength = 8;
  job.refreshTime = 0;  // once after its page was shown
  job.pageValidity = 0;
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/tarnmodbus.data", tarn::BuildModbusTableFile({job})));
  ASSERT_EQ(EmuOpenWindowAndStart({0, 1}), 1);
  EXPECT_EQ(Probe().second, 0);
  EmuHeadlessTicks(6);
  EmuHeadlessPump();
  // The tick event is held as a flag and handled only once the queue is empty, so it may come
  // after a probe: probe until it has been handled. The deadline only ends a failing test.
  std::vector<Bytes> sent;
  uint8_t buf[kSendMessageBytes];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (sent.empty() && std::chrono::steady_clock::now() < end) {
    Probe();
    while (int n = EmuSendPop(buf)) sent.emplace_back(buf, buf + n);
    if (sent.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Probe();
  while (int n = EmuSendPop(buf)) sent.emplace_back(buf, buf + n);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 6), (Bytes{7, 1, 0x00, 0x20, 0x00, 0x08}));
}

TEST_F(StartupTest, ScreenSizeFallsBackTo320x240) {
  struct Case {
    const char* dwinSet;  // null: none
    int projectW, projectH;
    int w, h;
  } cases[] = {
      {nullptr, 0, 272, 320, 240},        // size the images refuse
      {nullptr, -480, 272, 320, 240},
      {nullptr, 800, 480, 800, 480},
      {"RUN=1\r\nCMD=1\r\n", 800, 480, 320, 240},  // RUN=1 without a size: the default
  };
  for (const Case& c : cases) {
    project_->record.screenWidth = int16_t(c.projectW);
    project_->record.screenHeight = int16_t(c.projectH);
    if (ListCount(project_->pageList) == 0) AddPage();
    Bytes file;
    ASSERT_EQ(tarn::BuildProjectFile(project_, file), 1);
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/tarnuart.prj", file));
    plat::DeleteFile(root_ + "tmpEmu/dwin_set.txt");
    if (c.dwinSet) {
      ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/dwin_set.txt", c.dwinSet, std::strlen(c.dwinSet)));
    }
    ResetStartSettings();
    ASSERT_EQ(EmuOpenWindowAndStart({0, 0}), 1);
    EXPECT_EQ(EmuWindowWidth(), c.w) << c.projectW;
    EXPECT_EQ(EmuWindowHeight(), c.h);
    EXPECT_EQ(ScreenWidth(), c.w);
    EXPECT_EQ(ScreenHeight(), c.h);
    EXPECT_EQ(g_WindowBuffer->width, 3 * c.w);
    // CMD=0 asks the runtime thread for page 0; CMD=1 shows no page.
    std::vector<EBMessage> ev = Events();
    EXPECT_EQ(ev.size(), c.dwinSet ? 0u : 1u);
    if (!ev.empty()) {
      EXPECT_EQ(ev[0].code, EB_SHOW_PAGE);
    }
    EmuWindowDestroy();
    EmuFreeProject();
  }
}

}  // namespace
