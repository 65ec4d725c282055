#include "emulator/project/IconLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "platform/fs/Fs.h"
#include "shared/image/ImageLibrary.h"

namespace {

// Icon k of the test libraries: (k + 1) x 2 pixels, every pixel k * 0x0101 + base.
ImageRecord* TestIcon(int k, uint16_t base) {
  ImageRecord* rec = CreatImage(k + 1, 2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x <= k; ++x) {
      const uint16_t v = uint16_t(k * 0x0101 + base);
      rec->cptr[y * rec->stride + x * 2] = uint8_t(v);
      rec->cptr[y * rec->stride + x * 2 + 1] = uint8_t(v >> 8);
    }
  return rec;
}

std::vector<uint8_t> OwnLibrary(int icons, uint16_t base) {
  ImageLibraryWriter w;
  for (int k = 0; k < icons; ++k) {
    ImageRecord* rec = TestIcon(k, base);
    EXPECT_TRUE(w.Add(*rec));
    ReleaseImage(&rec);
  }
  return w.Bytes();
}

// A DGUS icon file: slot 0 is a 2 x 1 icon with key 0x1234 at word offset 512, slot 1 is empty,
// slot 2 points past the end of the file.
std::vector<uint8_t> IcoFile() {
  std::vector<uint8_t> b(1024 + 4, 0);
  const uint8_t slot0[8] = {2, 1, 0, 0, 0x02, 0x00, 0x12, 0x34};
  const uint8_t slot2[8] = {4, 4, 0, 0, 0x02, 0x00, 0, 0};
  std::memcpy(&b[0], slot0, 8);
  std::memcpy(&b[16], slot2, 8);
  const uint8_t px[4] = {0xAB, 0xCD, 0x12, 0x34};  // big-endian words
  std::memcpy(&b[1024], px, 4);
  return b;
}

class IconLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string(TARN_TEST_OUT) + "/emulator_render_icons_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    plat::DeleteTree(root_);
    res_ = root_ + "tmpEmu/Tarn_Set/Tarn_Res/";
    ASSERT_TRUE(plat::CreateFolder(res_));
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/DWIN_SET"));
    EmuSetRoot(root_);
  }
  void TearDown() override {
    EmuResetState();
  }
  std::string root_, res_;
};

TEST_F(IconLibraryTest, LookUpByLibraryAndIndex) {
  ASSERT_TRUE(plat::WriteFile(res_ + "0_main.ilib", OwnLibrary(10, 0x0100)));
  ASSERT_TRUE(plat::WriteFile(res_ + "keys.ICO", IcoFile()));
  ASSERT_TRUE(plat::WriteFile(res_ + "mixed.Ico", OwnLibrary(2, 0x0200)));  // not ".ico" nor ".ICO"
  std::vector<uint8_t> broken = OwnLibrary(3, 0x0300);
  broken.resize(broken.size() - 3);  // the last icon runs past the end
  ASSERT_TRUE(plat::WriteFile(res_ + "broken.ilib", broken));
  std::vector<uint8_t> lying = OwnLibrary(2, 0x0400);
  lying[4] = 50;  // count of 50 with a table of 2
  lying[1024 + 28] = 0xFF;  // icon 0's stored size far beyond its entry
  ASSERT_TRUE(plat::WriteFile(res_ + "lying.ilib", lying));
  IconLibSetList({"0_main.ilib", "keys.ICO", "mixed.Ico", "broken.ilib", "lying.ilib", "gone.ilib",
                  "../0_main.ilib", "sub/0_main.ilib"});

  struct Case {
    const char* name;
    int lib, icon;
    bool found;
    int width, kind;
    uint16_t first;  // first pixel as stored, low byte first
  } cases[] = {
      {"own icon 3", 0, 3, true, 4, 0, 0x0403},
      {"own icon 0", 0, 0, true, 1, 0, 0x0100},
      {"own icon 9", 0, 9, true, 10, 0, 0x0A09},
      {"own icon 10 of 10", 0, 10, false, 0, 0, 0},
      {"negative icon", 0, -1, false, 0, 0, 0},
      {"ICO icon", 1, 0, true, 2, 2, 0xCDAB},
      {"ICO empty slot", 1, 1, false, 0, 0, 0},
      {"ICO slot past the file", 1, 2, false, 0, 0, 0},
      {"ICO icon 128", 1, 128, false, 0, 0, 0},
      {".Ico read as an own library", 2, 1, true, 2, 0, 0x0301},
      {"entry past the end of the file", 3, 2, false, 0, 0, 0},
      {"entry before it still reads", 3, 1, true, 2, 0, 0x0401},
      {"stored size beyond its entry", 4, 0, false, 0, 0, 0},
      {"count beyond the table", 4, 5, false, 0, 0, 0},
      {"missing file", 5, 0, false, 0, 0, 0},
      {"name with a parent step", 6, 0, false, 0, 0, 0},
      {"name with a folder", 7, 0, false, 0, 0, 0},
      {"library past the list", 8, 0, false, 0, 0, 0},
      {"negative library", -1, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageRecord* icon = GetIconImage(c.lib, c.icon);
    ASSERT_EQ(icon != nullptr, c.found);
    if (!icon) continue;
    EXPECT_EQ(icon->width, c.width);
    EXPECT_EQ(icon->kind, c.kind);
    EXPECT_EQ(icon->nchannels, 2);
    EXPECT_EQ(uint16_t(icon->cptr[0] | icon->cptr[1] << 8), c.first);
    if (c.kind == kImageKeyed) {
      EXPECT_EQ(icon->key, 0x1234u);
      EXPECT_EQ(icon->tag[0], 105u);
      EXPECT_EQ(icon->tag[1], 99u);
      EXPECT_EQ(icon->stride, icon->width * 2);
    } else {
      EXPECT_EQ(icon->tag[0], 0u);
    }
    FreeIconImage(icon);
  }
  FreeIconImage(nullptr);
}

// The name list holds every name twice (both readers of icon_lib.res append); only numbers below
// the project's library count name a library.
TEST_F(IconLibraryTest, LibraryNumbersAtOrAboveTheCountAreRefused) {
  ASSERT_TRUE(plat::WriteFile(res_ + "0_main.ilib", OwnLibrary(10, 0x0100)));
  ASSERT_TRUE(plat::WriteFile(res_ + "1_more.ilib", OwnLibrary(2, 0x0200)));
  IconLibSetList({"0_main.ilib", "1_more.ilib", "0_main.ilib", "1_more.ilib"}, 2);
  for (auto [lib, found] : {std::pair{0, true}, {1, true}, {2, false}, {3, false}}) {
    ImageRecord* icon = GetIconImage(lib, 1);
    EXPECT_EQ(icon != nullptr, found) << lib;
    FreeIconImage(icon);
  }
  IconLibSetList({"0_main.ilib"}, 0);  // a project without libraries
  EXPECT_EQ(GetIconImage(0, 1), nullptr);
}

TEST_F(IconLibraryTest, LaterFetchesReadTheOpenLibrary) {
  const std::string path = res_ + "0_main.ilib";
  ASSERT_TRUE(plat::WriteFile(path, OwnLibrary(10, 0x0100)));
  IconLibSetList({"0_main.ilib"});
  ImageRecord* first = GetIconImage(0, 3);
  ASSERT_NE(first, nullptr);
  FreeIconImage(first);
  // With the file gone from its folder the cached, still open library answers.
  ASSERT_TRUE(plat::DeleteFile(path));
  ImageRecord* second = GetIconImage(0, 5);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->width, 6);
  FreeIconImage(second);
  // A new list forgets the cache.
  IconLibSetList({"0_main.ilib"});
  EXPECT_EQ(GetIconImage(0, 5), nullptr);

  // A library whose first fetch finds no icon is not cached: it is opened again later.
  ASSERT_TRUE(plat::WriteFile(path, OwnLibrary(2, 0x0100)));
  EXPECT_EQ(GetIconImage(0, 5), nullptr);
  ASSERT_TRUE(plat::WriteFile(path, OwnLibrary(10, 0x0100)));
  ImageRecord* third = GetIconImage(0, 5);
  EXPECT_NE(third, nullptr);
  FreeIconImage(third);
}

std::string FindDgusFile(int m) { return m == 13 ? "13_icons.ICO" : m == 14 ? "../x.ICO" : ""; }

TEST_F(IconLibraryTest, DgusProjectTakesIconFilesOfItsFolder) {
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/DWIN_SET/13_icons.ICO", IcoFile()));
  IconLibSetList({"13_icons.ICO"});
  IconLibSetDgus(true, FindDgusFile);
  ImageRecord* icon = GetIconImage(13, 0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->kind, kImageKeyed);
  EXPECT_EQ(icon->width, 2);
  EXPECT_EQ(icon->height, 1);
  EXPECT_EQ(icon->cptr[2], 0x12);
  FreeIconImage(icon);
  EXPECT_EQ(GetIconImage(0, 0), nullptr);   // no file of that number
  EXPECT_EQ(GetIconImage(14, 0), nullptr);  // not a plain name
  EXPECT_EQ(GetIconImage(13, 1), nullptr);  // empty slot
}

}  // namespace
