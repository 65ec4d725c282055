/*
 * Builds a two-page project in memory, serialises it, writes it below a test folder and loads it
 * through the emulator, then compares the page table, the control lists, the timer list and
 * variable memory with what went in. SampleFile is the common input: the later tests change its
 * version, shorten it or damage single fields, and check how much still loads. Slider names come
 * from a separate file, which has to be in place before the project is loaded, because the icons
 * get their names during the load.
 */
#include "emulator/project/ProjectLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EventQueue.h"
#include "emulator/project/SpBlock.h"
#include "emulator/state/VarMemory.h"
#include "platform/fs/Fs.h"
#include "shared/project/IconSlider.h"
#include "shared/project/ProjectFile.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace tarn;
using Bytes = std::vector<uint8_t>;

ProjectPage* AddPage(ProjectRoot* root, const std::string& picture) {
  auto* page = new ProjectPage;
  // The count is taken before the page is appended, so the first page gets number 0.
  page->record.pageNumber = static_cast<int16_t>(ListCount(root->pageList));
  SetPagePictureName(page->record, picture);
  page->record.secondSwitchPage1 = page->record.secondSwitchPage2 = -1;
  page->record.swipeLeftPage = page->record.swipeRightPage = -1;
  AppendPage(root, page);
  return page;
}

// Appends a control with a rectangle 100 wide and 40 high. The returned record already belongs to
// the page's list, so callers can patch its bytes until the file is built. The low byte of the
// code becomes the kind after loading: 0xFE17 gives 23.
ControlRecord* Add(ProjectPage* page, uint16_t code, int16_t x1 = 10, int16_t y1 = 20) {
  ControlRecord* rec = MakeControlRecord(code, "c" + std::to_string(code), 0, x1, y1, x1 + 100,
                                         y1 + 40, nullptr);
  EXPECT_NE(rec, nullptr) << std::hex << code;
  AppendControl(page, rec);
  return rec;
}

// Icon i shows name i, or name i + 1 while pressed, and has i + 1 key areas. Two icons thus need
// three areas, five slots in all, which the file offsets further down rely on. A loadSource of 1
// takes names from the slider name file, 0 takes none.
void AddSlider(ProjectPage* page, int icons, uint8_t loadSource) {
  TD_MultiIconSlider s = NewIconSlider("PicSlider", 0, 0, 0, 300, 80);
  s.head.iconWidth = 50;
  s.head.iconHeight = 60;
  s.LoadSource = loadSource;
  s.SlideVertical = 0;
  for (int i = 0; i < icons; ++i) {
    TD_IconProp icon;
    icon.DisplayIndex = static_cast<int16_t>(i);
    icon.PressIndex = static_cast<int16_t>(i + 1);
    icon.KeyValue = static_cast<uint16_t>(0xA000 + i);
    for (int a = 0; a <= i; ++a) {
      TD_IconOperat op;
      op.AreaRect[2] = 40 + a;
      op.AreaRect[3] = 50;
      op.AreaKeyValue = static_cast<uint16_t>(0x100 + a);
      icon.Areas.push_back(op);
    }
    icon.AreaCount = static_cast<int16_t>(icon.Areas.size());
    s.icons.push_back(icon);
  }
  s.head.iconCount = static_cast<int16_t>(icons);
  auto* rec = new ControlRecord;
  // Flattening comes last because the icon and area counts have to match the vectors by then.
  EXPECT_TRUE(FlattenIconSlider(s, rec));
  AppendControl(page, rec);
}

// Two pages: touch, display and special kinds, some display and special ones skipped by the emulator.
Bytes SampleFile() {
  ProjectRoot* root = NewProjectRoot();
  root->record.screenWidth = 800;
  root->record.screenHeight = 480;
  root->record.iconLibraryCount = 2;
  std::memset(root->record.r252, 0x77, 4);  // the DGUS flag is cleared on load
  ProjectPage* p0 = AddPage(root, "0.jpg");
  p0->record.swipeEnabled = 1;
  p0->record.swipeLeftPage = 1;
  PutU16(Add(p0, 0xFE00)->bytes.data(), layout::touch::varAddress, 0x100);
  Add(p0, 0xFE20);  // kind 32: no handler, read as an inert area
  Add(p0, 0xFE10);  // timer
  Add(p0, 0xFE17);  // kind 23: 184 bytes in the file, 192 at run time
  uint8_t* icon = Add(p0, 0x5A00)->bytes.data();
  PutU16(icon, layout::display::descriptionPointer, 0x2000);
  PutU16(icon, layout::display::varAddress, 0x1234);
  PutU16(icon, layout::var_icon::x, 10);
  PutU16(icon, layout::var_icon::y, 20);
  PutU16(icon, layout::var_icon::minimum, 0);
  PutU16(icon, layout::var_icon::maximum, 6);
  PutU16(icon, layout::var_icon::iconAtMinimum, 3);
  PutU16(icon, layout::var_icon::iconAtMaximum, 9);
  icon[layout::var_icon::library] = 2;
  icon[layout::var_icon::displayMode] = 1;
  icon[layout::var_icon::lastValue] = 7;
  Add(p0, 0x5A10);                     // 206 bytes in the file, 238 at run time
  Add(p0, 0x5A22, 30, 40);             // rectangle copied to 186..193
  Add(p0, 0x5A92, 11, 22);             // left, top copied to 180, 182
  ControlRecord* roll = Add(p0, kRollTextCode);
  EXPECT_TRUE(AddRollItem(*roll, "12345678"));
  EXPECT_TRUE(AddRollItem(*roll, "abcdefghijklmnopqr"));
  roll->bytes[layout::roll_text::nextFontSize] = 5;
  AddSlider(p0, 2, 1);
  // A nonzero address in the file, so that the 0 expected after loading proves the loader cleared
  // it.
  PutU32(Add(p0, 0xA503)->bytes.data(), layout::memo_text::totalLinesAddress, 0x1111);

  ProjectPage* p1 = AddPage(root, "");  // kept by the emulator
  Add(p1, 0xFE10);
  uint8_t* rot = Add(p1, 0x5A05, 100, 50)->bytes.data();
  PutU16(rot, layout::display::descriptionPointer, 0x3000);
  PutU16(rot, layout::icon_rotate::icon, 4);
  AddSlider(p1, 1, 0);
  Add(p1, 0xA505);  // kind 5: skipped
  Add(p1, 0xA504);
  Bytes file;
  EXPECT_EQ(BuildProjectFile(root, file), 1);
  // The bytes in file are independent of the tree, so the tree can go before they are returned.
  DeleteProjectRoot(root);
  return file;
}

// Names are separated by runs of NULs. Users pass sizeof - 1 to leave out the NUL that the literal
// adds by itself.
const char kSliderNames[] = "n0.png\0\0\0n1.png\0\0\0n2.png\0\0";

class LoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after itself, so tests do not see each other's files. Deleting
    // it first removes what an interrupted run left behind.
    root_ = std::string(TARN_TEST_OUT) + "/emu_loader_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    plat::DeleteTree(root_);
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Res"));
    EmuResetState();
    EmuSetRoot(root_);
  }
  void TearDown() override {
    EmuResetState();
    plat::DeleteTree(root_);
  }
  // Stages the bytes and loads them, returning the loader's result. Tests call it repeatedly: each
  // load replaces the project before it, and one that is refused leaves no project at all.
  int Load(const Bytes& file) {
    EXPECT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/tarnuart.prj", file));
    return EmuLoadProject(kEmuProjectPath);
  }
  void StageSliderNames(const char* bytes, size_t n) {
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/Slider_Res.txt", bytes, n));
  }
  std::string root_;
};

// The pointers refer to the loaded records themselves and are stale after the next load.
std::vector<EmuRecord*> Records(GenericList list) { return ListItems<EmuRecord>(list); }

std::vector<std::pair<int, int>> KindsAndSizes(GenericList list) {
  std::vector<std::pair<int, int>> v;
  for (EmuRecord* r : Records(list)) v.emplace_back(r->kind, r->size);
  return v;
}

TEST_F(LoaderTest, TwoPageProjectBuildsPageTableRecordsAndTimers) {
  StageSliderNames(kSliderNames, sizeof kSliderNames - 1);
  ASSERT_EQ(Load(SampleFile()), 1);
  ASSERT_NE(g_ProjectRoot, nullptr);
  EXPECT_EQ(g_ProjectRoot->record.screenWidth, 800);
  EXPECT_EQ(g_ProjectRoot->record.iconLibraryCount, 2);
  EXPECT_EQ(IsDgusProject(), 0);
  ASSERT_EQ(EmuPageCount(), 2);
  EXPECT_EQ(g_ProjectRoot->record.pageCount, 2);
  // Page numbers outside 0 to 1 give a null pointer on both sides, so callers have to check before
  // they use the result.
  EXPECT_EQ(EmuGetPage(2), nullptr);
  EXPECT_EQ(EmuGetPage(-1), nullptr);

  EmuPage& p0 = *EmuGetPage(0);
  EmuPage& p1 = *EmuGetPage(1);
  EXPECT_EQ(p0.record.pageNumber, 0);
  EXPECT_EQ(p1.record.pageNumber, 1);
  // The record keeps the relative name with backslashes, while picturePath is the full path with
  // forward slashes under the test root. A page without a picture still gets the folder part.
  EXPECT_STREQ(p0.record.pictureName, "tmpEmu\\Tarn_Set\\Tarn_Pic\\0.jpg");
  EXPECT_EQ(p0.picturePath, root_ + "tmpEmu/Tarn_Set/Tarn_Pic/0.jpg");
  EXPECT_STREQ(p1.record.pictureName, "tmpEmu\\Tarn_Set\\Tarn_Pic\\");
  // Counts as in the file, skipped kinds included; page-switch fields copied.
  EXPECT_EQ(p0.record.touchCount, 4);
  EXPECT_EQ(p0.record.displayCount, 4);
  EXPECT_EQ(p0.record.specialCount, 3);
  // Three special controls are counted here although the list checked below holds two, because
  // kind 5 is skipped. The count must not be used as the list's length.
  EXPECT_EQ(p1.record.specialCount, 3);
  EXPECT_EQ(p0.record.swipeEnabled, 1);
  EXPECT_EQ(p0.record.swipeLeftPage, 1);
  EXPECT_EQ(p0.record.swipeRightPage, -1);

  using KS = std::vector<std::pair<int, int>>;
  // Each pair is the kind and the size at run time, which can exceed the size in the file: kind 23
  // grows from 184 to 192 bytes.
  EXPECT_EQ(KindsAndSizes(p0.touchList), (KS{{0, 232}, {32, 190}, {16, 190}, {23, 192}}));
  EXPECT_EQ(KindsAndSizes(p0.displayList), (KS{{0, 198}, {16, 238}, {34, 204}, {146, 204}}));
  EXPECT_EQ(KindsAndSizes(p0.specialList), (KS{{1, 628}, {2, 220}, {3, 248}}));
  EXPECT_EQ(KindsAndSizes(p1.touchList), (KS{{16, 190}}));
  EXPECT_EQ(KindsAndSizes(p1.displayList), (KS{{5, 208}}));
  EXPECT_EQ(KindsAndSizes(p1.specialList), (KS{{2, 220}, {4, 192}}));

  for (EmuRecord* r : Records(p1.touchList)) EXPECT_EQ(GetU16(r->data(), layout::place::page), 1);
  for (EmuRecord* r : Records(p1.displayList)) EXPECT_EQ(GetU16(r->data(), layout::place::page), 1);
  EXPECT_EQ(GetU16(Records(p0.touchList)[0]->data(), layout::touch::varAddress), 0x100);

  // Display adjustments.
  const std::vector<EmuRecord*> d0 = Records(p0.displayList);
  // The file holds 7 here; loading replaces it with 0xFF.
  EXPECT_EQ(d0[0]->data()[layout::var_icon::lastValue], 0xFF);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(GetU16(d0[2]->data(), layout::list_disp::area + 2 * i), GetU16(d0[2]->data(), layout::place::x1 + 2 * i));
  EXPECT_EQ(GetU16(d0[2]->data(), layout::list_disp::area), 30);
  EXPECT_EQ(GetI16(d0[3]->data(), layout::rtc_clock::centerX), 11);
  EXPECT_EQ(GetI16(d0[3]->data(), layout::rtc_clock::centerY), 22);
  EXPECT_EQ(Records(p1.displayList)[0]->data()[layout::icon_rotate::lastValue], 0xFF);

  // Roll selection: items beside the bytes, slots zero, the outer font size from the next one.
  const std::vector<EmuRecord*> s0 = Records(p0.specialList);
  const EmuRecord& roll = *s0[0];
  ASSERT_EQ(roll.items.size(), 2u);
  EXPECT_EQ(roll.data()[layout::roll_text::itemCount], 2);
  // The text has eight characters but the item is ten bytes long. The next check reads an item as
  // a C string, so the text must end in a NUL.
  EXPECT_EQ(roll.items[0].size(), 10u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(roll.items[1].data())), "abcdefghijklmnopqr");
  EXPECT_EQ(roll.data()[layout::roll_text::outerFontSize], 5);
  EXPECT_EQ(Bytes(roll.data() + layout::roll_text::itemSlots, roll.data() + layout::roll_text::size),
            Bytes(layout::roll_text::size - layout::roll_text::itemSlots, 0));

  // Slider in file mode: names by position, press name from byte 4, display name from byte 2.
  const EmuRecord& slider = *s0[1];
  EXPECT_EQ(GetU16(slider.data(), layout::special::targetPage), 0xFFFF);
  EXPECT_EQ(GetU16(slider.data(), layout::special::pressEffect), 0xFFFF);
  EXPECT_EQ(GetU32(slider.data(), layout::icon_slider::stripSlot), 0u);
  EXPECT_EQ(GetU16(slider.data(), layout::icon_slider::slideVertical), 0);  // two icons: the file's value
  ASSERT_EQ(slider.icons.size(), 2u);
  EXPECT_STREQ(slider.icons[0].displayName, "n0.png");
  EXPECT_STREQ(slider.icons[0].pressName, "n1.png");
  EXPECT_STREQ(slider.icons[1].displayName, "n1.png");
  EXPECT_STREQ(slider.icons[1].pressName, "n2.png");
  // Key values are taken over per icon and per area: the second icon has 0xA000 + 1, and its
  // second area 0x100 + 1.
  EXPECT_EQ(slider.icons[1].item.keyValue, 0xA001);
  ASSERT_EQ(slider.icons[1].areas.size(), 2u);
  EXPECT_EQ(slider.icons[1].areas[1].keyValue, 0x101);
  EXPECT_EQ(GetU32(s0[2]->data(), layout::memo_text::totalLinesAddress), 0u);

  // Slider in library mode with one icon: no names, the low word of the vertical flag set to 1.
  const EmuRecord& one = *Records(p1.specialList)[0];
  ASSERT_EQ(one.icons.size(), 1u);
  EXPECT_EQ(one.icons[0].displayName, nullptr);
  EXPECT_EQ(one.icons[0].pressName, nullptr);
  EXPECT_EQ(GetU16(one.data(), layout::icon_slider::slideVertical), 1);

  // The timer list holds the kind-16 records of both pages, in load order.
  const std::vector<EmuRecord*> timers = Records(g_TimerList);
  ASSERT_EQ(timers.size(), 2u);
  // The pointers are compared, not the contents: the timer list refers to the same records as the
  // page lists and holds no copies.
  EXPECT_EQ(timers[0], Records(p0.touchList)[2]);
  EXPECT_EQ(timers[1], Records(p1.touchList)[0]);
  // Emptying the queue first means the messages read below can only come from NotifyTimerControls.
  InitEBMessageQueue();
  NotifyTimerControls();
  EBMessage m{};
  for (EmuRecord* t : timers) {
    ASSERT_EQ(GetEBMessage(&m), 1);
    EXPECT_EQ(m.target, t);
    EXPECT_EQ(m.code, EB_SECOND);
    EXPECT_EQ(m.param1, 0);
    EXPECT_EQ(m.param2, 0);
  }
  // An empty queue gives -1, so exactly one message per timer was posted.
  EXPECT_EQ(GetEBMessage(&m), -1);

  // Variable memory: the VAR_ICON block at word 0x2000, the ICON_ROTATE block at 0x3000 with the
  // control's position as its centre, nothing for the controls without a description pointer.
  Bytes mem(kVarBytes);
  ReadVarBytes(mem.data(), 0, kVarBytes);
  // Addresses count 16-bit words, so word 0x2000 is byte 0x4000. The block holds seven words, high
  // byte first, then two single bytes: 0x1234, position 10 and 20, range 0 to 6, icons 3 and 9,
  // library 2, mode 1.
  EXPECT_EQ(Bytes(mem.begin() + 0x4000, mem.begin() + 0x4010),
            (Bytes{0x12, 0x34, 0, 10, 0, 20, 0, 0, 0, 6, 0, 3, 0, 9, 2, 1}));
  EXPECT_EQ(ReadVarUInt16(0x3001), 4);
  EXPECT_EQ(ReadVarUInt16(0x3004), 100);
  EXPECT_EQ(ReadVarUInt16(0x3005), 50);
  // With the two expected blocks blanked, the comparison with all zeros shows that loading wrote
  // nowhere else in variable memory.
  std::memset(mem.data() + 0x4000, 0, 16);
  std::memset(mem.data() + 0x6000, 0, 23);
  EXPECT_EQ(mem, Bytes(kVarBytes, 0));

  // The host changes the minimum's icon: the next read before drawing takes it.
  WriteVarInt16(0x2005, 0x000A);
  // Word 5 of the block is the icon at the minimum, after the variable address, x, y, minimum and
  // maximum, so 0x000A written at 0x2005 turns 3 into 10.
  EXPECT_EQ(LoadSpBlock(d0[0]->data(), size_t(d0[0]->size)), 1);
  EXPECT_EQ(GetI16(d0[0]->data(), layout::var_icon::iconAtMinimum), 10);
}

TEST_F(LoaderTest, MagicAndVersionDecideWhetherAnythingLoads) {
  struct Case {
    const char* magic;
    uint32_t version;
    int result;
  };
  // 0x01010001 is accepted and one less is not. 0x80000000 is refused although it is larger as an
  // unsigned number. A wrong magic gives 0 instead of -1, even with a high version.
  const Case cases[] = {
      {"TARN", 0x01010000u, -1},
      {"TARN", 0x01010001u, 1},
      {"TARN", 0x80000000u, -1},
      {"TARX", 0x09010001u, 0},
  };
  for (const Case& c : cases) {
    Bytes file = SampleFile();
    std::memcpy(file.data(), c.magic, 4);
    PutU32(file.data(), layout::root::version, c.version);
    EXPECT_EQ(Load(file), c.result) << c.magic << std::hex << c.version;
    EXPECT_EQ(g_ProjectRoot != nullptr, c.result == 1);
    EXPECT_EQ(EmuPageCount(), c.result == 1 ? 2 : 0);
    EXPECT_EQ(g_TimerList != nullptr, c.result == 1);
  }
  EXPECT_EQ(EmuLoadProject("tmpemu\\Tarn_Set\\missing.prj"), -1);
  EXPECT_EQ(g_ProjectRoot, nullptr);
}

TEST_F(LoaderTest, LegacyPageCountIsTakenWhenThePageCountIsZero) {
  ProjectRoot* root = NewProjectRoot();
  // One timer per page makes the length of the timer list equal to the number of pages loaded.
  for (int i = 0; i < 3; ++i) Add(AddPage(root, std::to_string(i) + ".jpg"), 0xFE10);
  Bytes three;
  ASSERT_EQ(BuildProjectFile(root, three), 1);
  DeleteProjectRoot(root);
  // With the 32-bit count at zero, the loader falls back to the single legacy byte set for each
  // case.
  PutU32(three.data(), layout::root::pageCount, 0);

  struct Case {
    uint8_t legacy;
    int pages;
  };
  // The byte counts as signed: 0x80 and 0xFF are negative and give no pages, not 128 or 255 cut
  // down to the three that exist.
  for (const Case& c : {Case{3, 3}, Case{2, 2}, Case{0, 0}, Case{0x80, 0}, Case{0xFF, 0}}) {
    Bytes file = three;
    file[layout::root::legacyPageCount] = c.legacy;
    ASSERT_EQ(Load(file), 1) << int(c.legacy);
    EXPECT_EQ(EmuPageCount(), c.pages) << int(c.legacy);
    EXPECT_EQ(g_ProjectRoot->record.pageCount, c.pages);
    EXPECT_EQ(ListCount(g_TimerList), c.pages);
  }
}

// What a file cut at any point gives: the pages whose blocks are all there with all their records,
// the page being read with the records before the cut, nothing after.
TEST_F(LoaderTest, TruncatedFilesLoadWhatIsWhole) {
  const Bytes full = SampleFile();
  ASSERT_EQ(Load(full), 1);
  struct Seen {
    int pages;
    std::vector<int> lists;
  };
  // Flattens the result to three list lengths per page, in the order touch, display, special, so
  // that one vector comparison covers all pages.
  auto seen = [] {
    Seen s{EmuPageCount(), {}};
    for (int i = 0; i < s.pages; ++i) {
      s.lists.push_back(ListCount(g_PageTable[i].touchList));
      s.lists.push_back(ListCount(g_PageTable[i].displayList));
      s.lists.push_back(ListCount(g_PageTable[i].specialList));
    }
    return s;
  };
  // Block offsets: root 0, page 0 at 1024, its 11 control blocks (the slider takes 2 blocks and
  // 5 slots), page 1 after them.
  struct Case {
    size_t length;
    int pages;
    std::vector<int> lists;
  };
  // Root and page blocks, four touch and four display controls, the roll text, the slider with its
  // slots and the memo text add up to 14976 bytes.
  const size_t page1 = 1024 + 1024 + 4 * 1024 + 4 * 1024 + 1024 + (2048 + 5 * 128) + 1024;
  const Case cases[] = {
      {0, 0, {}},
      {300, 0, {}},
      {1024, 0, {}},
      {2047, 0, {}},
      {2048, 1, {0, 0, 0}},
      {2048 + 3 * 1024, 1, {3, 0, 0}},          // three touch blocks
      {2048 + 6 * 1024 - 1, 1, {4, 1, 0}},      // cut inside the second display block
      {2048 + 8 * 1024 + 1024 + 1000, 1, {4, 4, 1}},  // cut inside the slider's items
      {page1, 1, {4, 4, 3}},
      {page1 + 1024 + 1023, 2, {4, 4, 3, 0, 0, 0}},
      {full.size() - 1, 2, {4, 4, 3, 1, 1, 1}},
      {full.size(), 2, {4, 4, 3, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    ASSERT_LE(c.length, full.size());
    const int result = Load(Bytes(full.begin(), full.begin() + c.length));
    // Below 4 bytes there is no magic to match, which gives 0. From there up to 263 bytes the
    // result is -1. From 264 on the load succeeds, even when no page is complete: 300 bytes give 1
    // with no pages.
    EXPECT_EQ(result, c.length < 4 ? 0 : c.length < 264 ? -1 : 1) << c.length;
    const Seen s = seen();
    EXPECT_EQ(s.pages, c.pages) << c.length;
    EXPECT_EQ(s.lists, c.lists) << c.length;
  }
  // Every cut loads cleanly.
  for (size_t n = 0; n <= full.size(); n += 61) {
    // A step of 61 shares no factor with the block sizes of 1024 and 128, so the cuts fall at
    // shifting offsets inside the blocks.
    Load(Bytes(full.begin(), full.begin() + n));
    const Seen s = seen();
    EXPECT_LE(s.pages, 2);
  }
}

TEST_F(LoaderTest, InconsistentCountsAndNamesAreBounded) {
  const Bytes full = SampleFile();
  const size_t page1 = 1024 + 1024 + 4 * 1024 + 4 * 1024 + 1024 + (2048 + 5 * 128) + 1024;
  // The roll text follows the root block, the page block and eight control blocks, at byte 10240.
  // If it cannot be read, loading stops there: page 0 keeps its touch and display lists, and page
  // 1 is dropped.
  const size_t rollBlock = 2048 + 8 * 1024;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    int pages;
    std::vector<int> lists;  // of the last page
    std::string picture1;
  };
  const Case cases[] = {
      {"page count past the file", [](Bytes& f) { PutU32(f.data(), layout::root::pageCount, 0x7FFFFFFF); }, 2,
       {1, 1, 2}, "tmpEmu\\Tarn_Set\\Tarn_Pic\\"},
      {"negative page count", [](Bytes& f) { PutU32(f.data(), layout::root::pageCount, 0xFFFFFFFE); }, 0, {}, ""},
      {"record count past the file",
       [&](Bytes& f) { PutU32(f.data() + page1, layout::page::specialCount, 1000); }, 2, {1, 1, 2},
       "tmpEmu\\Tarn_Set\\Tarn_Pic\\"},
      {"negative record count", [&](Bytes& f) { PutU32(f.data() + page1, layout::page::touchCount, 0xFFFFFFFF); }, 1,
       {4, 4, 3}, ""},
      {"roll items past their slots", [&](Bytes& f) { f[rollBlock + layout::roll_text::itemCount] = 66; }, 1, {4, 4, 0},
       ""},
      {"roll items past the block",
       [&](Bytes& f) {
         // Four items of 127 bytes need at least 508 bytes, more than the block has left, although
         // four is an acceptable item count.
         std::memset(f.data() + rollBlock + layout::roll_text::itemLength, 127, 4);
         f[rollBlock + layout::roll_text::itemCount] = 4;
       },
       1, {4, 4, 0}, ""},
      {"picture name too long",
       [&](Bytes& f) { std::memset(f.data() + page1 + layout::page::pictureName, 'a', 103); }, 2, {1, 1, 2}, ""},
      {"picture name at the limit",
       [&](Bytes& f) { std::memset(f.data() + page1 + layout::page::pictureName, 'a', 102); }, 2, {1, 1, 2},
       "tmpEmu\\Tarn_Set\\Tarn_Pic\\" + std::string(102, 'a')},
      {"picture name with a folder",
       [&](Bytes& f) { std::memcpy(f.data() + page1 + layout::page::pictureName, "../x.jpg", 9); }, 2, {1, 1, 2}, ""},
      {"picture name without its NUL",
       [&](Bytes& f) { std::memset(f.data() + page1 + layout::page::pictureName, 'a', 134); }, 1, {4, 4, 3}, ""},
  };
  for (const Case& c : cases) {
    // Every case damages a fresh copy, so damage does not add up.
    Bytes file = full;
    c.damage(file);
    ASSERT_EQ(Load(file), 1) << c.what;
    ASSERT_EQ(EmuPageCount(), c.pages) << c.what;
    EXPECT_EQ(g_ProjectRoot->record.pageCount, c.pages) << c.what;
    // Without pages there is no last page: EmuGetPage(-1) is null and must not be dereferenced.
    if (c.pages == 0) continue;
    const EmuPage& last = *EmuGetPage(c.pages - 1);
    EXPECT_EQ(std::vector<int>({ListCount(last.touchList), ListCount(last.displayList),
                                ListCount(last.specialList)}),
              c.lists)
        << c.what;
    if (c.pages == 2) {
      EXPECT_EQ(std::string(last.record.pictureName), c.picture1) << c.what;
      // Name and path go together: a refused name must not leave a path that could still be
      // opened.
      EXPECT_EQ(last.picturePath.empty(), c.picture1.empty()) << c.what;
    }
  }
}

TEST_F(LoaderTest, SliderNamesCountOnlyNonEmptyNames) {
  EXPECT_EQ(SliderResName(0), nullptr);  // no file read yet
  // The runs of NULs have different lengths on purpose. If empty names counted, "three" would not
  // be at position 1.
  const char names[] = "one\0\0\0\0\0\0three\0\0\0last";  // the last name without its NUL
  StageSliderNames(names, sizeof names - 1);
  LoadSliderRes();
  struct Case {
    int index;
    const char* name;
  };
  for (const Case& c : {Case{0, "one"}, Case{1, "three"}, Case{2, "last"}, Case{3, nullptr},
                        Case{100, nullptr}, Case{-1, nullptr}}) {
    if (c.name)
      EXPECT_STREQ(SliderResName(c.index), c.name) << c.index;
    else
      EXPECT_EQ(SliderResName(c.index), nullptr) << c.index;
  }
  // The pointer is kept across the next read, because loaded icons hold such pointers too.
  const char* kept = SliderResName(1);
  LoadSliderRes();  // a second read keeps earlier names alive
  EXPECT_STREQ(kept, "three");
  plat::DeleteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/Slider_Res.txt");
  // Reading again after the file is gone drops the names, so the lookup no longer finds the old
  // ones.
  LoadSliderRes();
  EXPECT_EQ(SliderResName(0), nullptr);

  // A slider position past the names gives the icon no name.
  StageSliderNames("n0.png\0\0", 8);
  // Loading reads the name file itself. It holds one name, so position 0 resolves, while the first
  // icon's press position, 1, gives a null pointer.
  ASSERT_EQ(Load(SampleFile()), 1);
  const EmuRecord& slider = *Records(EmuGetPage(0)->specialList)[1];
  EXPECT_STREQ(slider.icons[0].displayName, "n0.png");
  EXPECT_EQ(slider.icons[0].pressName, nullptr);
}

}  // namespace
