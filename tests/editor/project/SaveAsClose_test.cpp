// The recent-projects list, save as, the close query and the turned copy of a saved project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/RecentProjects.h"
#include "editor/mainwindow/RotatedCopy.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"
#include "platform/text/Text.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/PageExport.h"
#include "shared/image/PictureFiles.h"
#include "tests/editor/EditorFixture.h"

namespace {

using editortest::TempRoot;

// Answers message boxes in turn with the given button (1, 2, 3; 0 the close box), the first
// button once the answers are used up, and keeps the (caption, text) of each.
class Replies : public TModalScript {
 public:
  // Answers are used from the front, one for each message box, so their order must match the order
  // in which the boxes appear.
  explicit Replies(std::deque<int> answers = {}) : answers_(std::move(answers)) {}
  std::vector<std::pair<std::string, std::string>> shown;
  void RunForm(TForm& form) override {
    // Forms other than the message box fall through to the base class, which plays whatever steps
    // the test queued for them.
    if (&form == VApplication) {
      // Caption and text are copied before the form runs, because the one global VApplication form
      // serves every box and the next box overwrites both.
      shown.emplace_back(form.Caption(), VApplication->Label1->Caption());
      int button = 1;
      // With the queue empty the button stays 1. A test that answers only the save question with
      // {1} therefore also dismisses the success or failure box that follows.
      if (!answers_.empty()) {
        button = answers_.front();
        answers_.pop_front();
      }
      // The answer has to be registered here, ahead of the base RunForm call that plays it.
      if (button == 0) CloseBox();
      else
        Form([button](TForm&) {
          (button == 1 ? VApplication->Button1 : button == 2 ? VApplication->Button2
                                                             : VApplication->Button3)
              ->Click();
        });
    }
    TModalScript::RunForm(form);
  }
  // Compares only the start of each text, so "文件保存成功" also finds "文件保存成功！！".
  bool Has(const std::string& textStart) const {
    for (const auto& m : shown)
      if (m.second.compare(0, textStart.size(), textStart) == 0) return true;
    return false;
  }

 private:
  std::deque<int> answers_;
};

std::string Text(const std::string& path) {
  std::vector<uint8_t> b;
  plat::ReadFile(path, b);
  return std::string(b.begin(), b.end());
}
std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> b;
  plat::ReadFile(path, b);
  return b;
}
void Put(const std::string& path, const std::string& text) {
  plat::CreateFolder(plat::FolderOf(path));
  plat::WriteFile(path, text.data(), text.size());
}

// Four quadrants: red, green (right), blue (below), white.
constexpr uint8_t kQuadrant[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
// The ASSERT in here returns from this helper only. The test is marked as failed, but the caller
// carries on without the file.
void WriteQuadrantJpeg(const std::string& path, int w, int h) {
  Bitmap b = MakeBitmap(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The row half contributes 0 or 2 and the column half 0 or 1. In a 40 x 30 picture, pixel
      // (25, 20) gives 2 + 1 = 3, the white quadrant.
      const uint8_t* c = kQuadrant[(y >= h / 2) * 2 + (x >= w / 2)];
      uint8_t* p = b.Row(y) + x * 3;
      // Bitmap rows hold blue, green, red while kQuadrant lists red, green, blue, hence the
      // reversed indexes.
      p[0] = c[2];
      p[1] = c[1];
      p[2] = c[0];
    }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(EncodeJpeg(b, 100, &bytes));
  plat::WriteFile(path, bytes);
}

// A record whose every pixel differs from the others: byte i of pixel (x, y) = x + 3y + 7i.
ImageRecord* Numbered(int w, int h, int channels, bool padded, int kind, uint32_t key) {
  // A padded record may have a stride wider than width * channels, which is why the fill below
  // steps rows by r->stride and not by a computed width.
  ImageRecord* r = padded ? CreatImage(w, h, channels) : CreatImagePacked(w, h, channels);
  r->kind = kind;
  r->key = key;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int i = 0; i < channels; ++i)
        r->cptr[y * r->stride + x * channels + i] = static_cast<uint8_t>(x + 3 * y + 7 * i);
  return r;
}

// One table drives both sides: LibraryBytes writes these entries, and ExpectTurnedLibrary works
// out the expected result from the same values. A new entry is thus covered by both without
// further edits.
struct EntrySpec {
  int w, h, channels;
  bool padded;
  // Turning must carry kind and key over unchanged, so they are set to differing values among the
  // entries.
  int kind;
  uint32_t key;
};
// 100 x 20 at 2 bytes (stride 200), a keyed entry, a padded 3-byte entry, 4 and 1 bytes.
const EntrySpec kEntries[] = {{100, 20, 2, false, 0, 0},
                              {5, 3, 2, true, 2, 0xF81F},
                              {7, 2, 3, true, 1, 0},
                              {3, 4, 4, false, 1, 0},
                              {6, 5, 1, false, 0, 0}};

// Gives the same bytes at every call, and tests rely on that when they compare a saved library
// file with a fresh result.
std::vector<uint8_t> LibraryBytes() {
  ImageLibraryWriter writer;
  for (const EntrySpec& e : kEntries) {
    ImageRecord* r = Numbered(e.w, e.h, e.channels, e.padded, e.kind, e.key);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(writer.Add(*r));
    // The record can go at once. Bytes() is taken after all records are released, so the writer
    // must not depend on them.
    ReleaseImage(&r);
  }
  return writer.Bytes();
}

// Source position of turned position (x, y) of a w x h source.
std::pair<int, int> SourceOf(int angle, int w, int h, int x, int y) {
  // The turn is clockwise. For a 40 x 30 source, turned (0, 0) comes from (0, 29) at 90, the
  // bottom-left corner, from (39, 29) at 180, and from (39, 0) at 270.
  switch (angle) {
    case 90: return {y, h - 1 - x};
    case 180: return {w - 1 - x, h - 1 - y};
    // Stands for 270. Any angle other than 90 or 180 ends up here, so callers must pass one of the
    // three.
    default: return {w - 1 - y, x};
  }
}

// Checks a turned library file against kEntries turned by `angle`, through the library reader.
void ExpectTurnedLibrary(const std::string& path, int angle) {
  LibraryIndex index;
  ASSERT_TRUE(ReadLibraryIndex(path, LibraryFormat::kIlib, &index));
  ASSERT_EQ(index.storedCount, std::size(kEntries));
  const std::vector<uint8_t> file = Bytes(path);
  ASSERT_EQ(std::memcmp(file.data(), "TARN", 4), 0);
  // The offset at which the next entry must start. Entries are expected back to back after the
  // head, with no gap between them.
  uint32_t next = kLibraryHeadBytes;
  for (size_t k = 0; k < std::size(kEntries); ++k) {
    const EntrySpec& e = kEntries[k];
    SCOPED_TRACE("entry " + std::to_string(k));
    ImageRecord* r = ReadLibraryEntry(path, LibraryFormat::kIlib, int(k));
    ASSERT_NE(r, nullptr);
    // A quarter turn either way swaps width and height; a half turn keeps them.
    const bool turns = angle != 180;
    EXPECT_EQ(r->width, turns ? e.h : e.w);
    EXPECT_EQ(r->height, turns ? e.w : e.h);
    EXPECT_EQ(r->nchannels, e.channels);
    // Turned entries are expected to be packed, even when the source was padded. The 7 x 2 entry
    // of 3 bytes becomes 2 x 7 with a stride of exactly 6.
    EXPECT_EQ(r->stride, r->width * e.channels);
    EXPECT_EQ(r->size, r->stride * r->height);
    EXPECT_EQ(r->kind, e.kind);
    EXPECT_EQ(r->key, e.key);
    EXPECT_EQ(index.slots[k].offset, next);
    // Each entry is a 40-byte header followed by its pixels. The first one, turned by 90, is 20 x
    // 100 at 2 bytes: a size of 4000 and a length of 4040.
    EXPECT_EQ(index.slots[k].length, uint32_t(40 + r->size));
    next += 40 + r->size;
    // Collected into one flag so that a wrong turn reports a single failure per entry, not one for
    // every byte.
    bool same = true;
    for (int y = 0; y < r->height && same; ++y)
      for (int x = 0; x < r->width && same; ++x) {
        // The expected byte is recomputed with the formula of Numbered at the source position, so
        // no turned picture has to be stored for comparison.
        const auto [sx, sy] = SourceOf(angle, e.w, e.h, x, y);
        for (int i = 0; i < e.channels; ++i)
          same = same && r->cptr[y * r->stride + x * e.channels + i] ==
                             static_cast<uint8_t>(sx + 3 * sy + 7 * i);
      }
    EXPECT_TRUE(same);
    ReleaseImage(&r);
  }
  // The file must end with the last entry; trailing bytes count as a failure.
  EXPECT_EQ(file.size(), next);
}

// The colour nearest to a decoded pixel among the four quadrant colours.
int QuadrantAt(const Bitmap& b, int x, int y) {
  // The step follows the decoded depth, as the loader may not return the 24 bits that were
  // encoded.
  const uint8_t* p = b.Row(y) + x * (b.bitsPerPixel / 8);
  int best = -1, bestDistance = 1 << 30;
  for (int q = 0; q < 4; ++q) {
    // Sum of the three channel differences, with the bitmap's blue-first order undone.
    const int d = std::abs(p[2] - kQuadrant[q][0]) + std::abs(p[1] - kQuadrant[q][1]) +
                  std::abs(p[0] - kQuadrant[q][2]);
    if (d < bestDistance) bestDistance = d, best = q;
  }
  // JPEG shifts colours slightly, so near matches count: a decoded (250, 6, 4) is 5 + 6 + 4 = 15
  // away from red and gives 0. The four colours are 510 apart from one another, so at most one can
  // be within 90; -1 means none is.
  return bestDistance < 90 ? best : -1;
}

struct Project {
  std::string base;  // ends with '/'
  // Lies below proj/, so the Rotate_<angle> folders written beside it stay inside base and are
  // removed along with it.
  std::string set;   // base + "proj/Tarn_Set/"
};

// A project open in the main window: one JPEG page of 40 x 30, a data display, one image
// library, and the other files of a settings folder.
Project MakeProject(const std::string& name, uint8_t rotation) {
  editortest::EnsureEditorForms();
  // The previous project has to be dropped before the globals and lists below are filled again, or
  // its pages and libraries would mix with the new ones.
  editortest::DropProject();
  Project p;
  p.base = TempRoot() + "/" + name + "/";
  // Several cases reuse one name, so leftovers of the previous case must not satisfy a check that
  // a file exists.
  plat::DeleteTree(p.base);
  p.set = p.base + "proj/Tarn_Set/";
  const std::string src = p.base + "src/";
  plat::CreateFolder(p.set + "Tarn_Res");
  plat::CreateFolder(src);
  // Picture and library sit outside the settings folder, so finding them there after a save proves
  // that the save brought them in.
  WriteQuadrantJpeg(src + "page.jpg", 40, 30);
  plat::WriteFile(src + "L.ilib", LibraryBytes());
  Put(p.set + "CONFIG.txt", "config");
  Put(p.set + "0_tarn.DZK", "font");
  Put(p.set + "tarnos.asm", "script");
  Put(p.set + "Tarn_Res/Slider_Res.txt", "sliders");
  Put(p.set + "Tarn_Res/tarnsave.bin", "data");
  Put(p.set + "Tarn_Mp3/song.mp3", "song");
  Put(p.set + "Tarn_User/user.bin", "user");

  ProjectRootRecord = tarn::NewProjectRoot();
  ProjectRootRecord->record.screenWidth = 40;
  ProjectRootRecord->record.screenHeight = 30;
  // With 1 the save writes the page as Tarn_Pic/page.jpg. The BMP case overwrites this with 0
  // after the call.
  ProjectRootRecord->record.imageFormat = 1;
  ProjectRootRecord->record.rotation = rotation;
  MainForm->SettingsFolderPath = p.set;
  // Only the path is set. No project file is written here, so its presence later shows that a save
  // took place.
  MainForm->ProjectFilePath = p.set + "tarnuart.prj";
  auto* lib = new CMyImageLib;
  lib->FileName = u"L.ilib";
  lib->FullPath = plat::Utf8ToUtf16(src + "L.ilib");
  ListAppend(&MainForm->ImageLibraryList, lib);
  // The list box row must accompany the list node, since the window keeps the libraries in both.
  LoadLibra->ListBox1->Items()->Add("L.ilib");
  auto* page = new CMyPageManage;
  page->PicturePath = src + "page.jpg";
  page->PictureFileName = "page.jpg";
  MainForm->AddPageListRow(0, page->PictureFileName);
  MainForm->PageVector.push_back(page);
  // Must come before NewImage4Form, which places the control on the current page.
  MainForm->CurrentPageIndex = 0;
  MainForm->NewImage4Form(u"Num", 0x5A10, 4, 6, 30, 20, nullptr);
  return p;
}

// Starts and ends each test with no open project and no recent-projects file, since the main
// window and its globals outlive a single test.
class SaveAsClose : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    editortest::DropProject();
    plat::DeleteFile(Recent());
  }
  void TearDown() override {
    editortest::DropProject();
    plat::DeleteFile(Recent());
    // Reloading after the file is gone empties the list and menu held in memory, which would
    // otherwise carry entries into the next test.
    MainForm->LoadRecentList();
  }
  static std::string Recent() { return TempRoot() + "/recentfile.txt"; }
};

// ---- Recent list

TEST_F(SaveAsClose, RecentListReadsAtMostFiveTrimmedEntries) {
  // Blank lines do not use up a place, and from seven lines the first five are kept, not the last
  // five. A final line without a line feed still counts.
  struct Case {
    const char* label;
    const char* file;  // null: no file
    std::vector<std::string> entries;
  } cases[] = {
      {"no file", nullptr, {}},
      {"empty line between", "/a/A\n\n/b/B\n", {"/a/A", "/b/B"}},
      {"seven lines", "1\n2\n3\n4\n5\n6\n7\n", {"1", "2", "3", "4", "5"}},
      {"CR LF, blanks, no final LF", "\r\n  /p/x \t\r\n\n/q/y", {"/p/x", "/q/y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    plat::DeleteFile(Recent());
    if (c.file) Put(Recent(), c.file);
    MainForm->LoadRecentList();
    // ASSERT, because the loop below indexes the list and the menu by the expected count.
    ASSERT_EQ(MainForm->RecentCount, int(c.entries.size()));
    ASSERT_EQ(MainForm->N6->Count(), int(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(MainForm->RecentList[i], c.entries[i]);
      EXPECT_EQ(MainForm->N6->Items(int(i))->Caption(), c.entries[i]);
      EXPECT_EQ(MainForm->N6->Items(int(i))->Name(), "Recent" + std::to_string(i));
    }
  }
}

TEST_F(SaveAsClose, RecentListWrittenAtClose) {
  // Exactly a full list, so one more project must push out an entry. The expected texts cut up to
  // the first line feed, which drops /p1.
  const std::string five = "/p1/Tarn_Set/tarnuart.prj\n/p2/Tarn_Set/tarnuart.prj\n"
                           "/p3/Tarn_Set/tarnuart.prj\n/p4/Tarn_Set/tarnuart.prj\n"
                           "/p5/Tarn_Set/tarnuart.prj\n";
  struct Case {
    const char* label;
    const char* file;
    // No reload happens between these. After /n then /m the expected file holds p2 to p5 and /m
    // but not /n: the second save starts again from the five entries loaded, not from what the
    // first save wrote.
    std::vector<std::string> closed;  // settings folders closed in turn
    std::string expected;
  } cases[] = {
      {"listed second of three", "/a/Tarn_Set/tarnuart.prj\n/b/Tarn_Set/tarnuart.prj\n/c/Tarn_Set/tarnuart.prj\n",
       {"/b/Tarn_Set/"},
       "/a/Tarn_Set/tarnuart.prj\n/b/Tarn_Set/tarnuart.prj\n/c/Tarn_Set/tarnuart.prj\n"},
      {"new with none listed", nullptr, {"/n/Tarn_Set/"}, "/n/Tarn_Set/tarnuart.prj\n"},
      {"case differs: a new entry", "/a/Tarn_Set/tarnuart.prj\n", {"/A/Tarn_Set/"},
       "/a/Tarn_Set/tarnuart.prj\n/A/Tarn_Set/tarnuart.prj\n"},
      {"sixth project", five.c_str(), {"/n/Tarn_Set/"},
       five.substr(five.find('\n') + 1) + "/n/Tarn_Set/tarnuart.prj\n"},
      {"two new projects after five", five.c_str(), {"/n/Tarn_Set/", "/m/Tarn_Set/"},
       five.substr(five.find('\n') + 1) + "/m/Tarn_Set/tarnuart.prj\n"},
      {"fifth listed again", five.c_str(), {"/p5/Tarn_Set/"}, five},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    plat::DeleteFile(Recent());
    if (c.file) Put(Recent(), c.file);
    MainForm->LoadRecentList();
    for (const std::string& folder : c.closed) {
      // The entry is built from the settings folder plus tarnuart.prj, so made-up folders suffice
      // and no project needs to be open.
      MainForm->SettingsFolderPath = folder;
      MainForm->SaveRecentList();
    }
    EXPECT_EQ(Text(Recent()), c.expected);
    EXPECT_LE(MainForm->RecentCount, 5);
  }
}

TEST_F(SaveAsClose, RecentItemOpensItsProjectOrNothingWhenGone) {
  const std::string set = TempRoot() + "/recent_open/Tarn_Set/";
  plat::CreateFolder(set);
  tarn::ProjectRoot* root = tarn::NewProjectRoot();
  // A distinctive value that is checked after the click, proving that the content came from this
  // file.
  root->record.controlNameCounter = 3;
  ASSERT_EQ(tarn::SaveProjectFile(set + "tarnuart.prj", root), 1);
  // Saving does not take over the root; the test still owns it and must release it.
  tarn::DeleteProjectRoot(root);
  Put(Recent(), "/gone/Tarn_Set/tarnuart.prj\n" + set + "tarnuart.prj\n");
  MainForm->LoadRecentList();
  ASSERT_EQ(MainForm->N6->Count(), 2);
  {
    Replies script;
    // The project file of this entry does not exist. The click must show no message and leave the
    // state from SetUp, with no project open.
    MainForm->N6->Items(0)->Click();
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(ProjectRootRecord, nullptr);
  }
  {
    Replies script;
    MainForm->N6->Items(1)->Click();
    EXPECT_TRUE(script.shown.empty());
    ASSERT_NE(ProjectRootRecord, nullptr);
    EXPECT_EQ(MainForm->ProjectFilePath, set + "tarnuart.prj");
    EXPECT_EQ(MainForm->SettingsFolderPath, set);
    EXPECT_EQ(ControlNameCounter, 3);
  }
}

// ---- Turned copy

TEST_F(SaveAsClose, SaveOfATurnedProjectWritesTheTurnedCopy) {
  // Where the source's red (top-left) quadrant ends, and which quadrant each turned corner shows
  // (top-left, top-right, bottom-left, bottom-right).
  struct Case {
    // The stored rotation counts quarter turns clockwise: 1 is 90, 2 is 180, 3 is 270 degrees.
    uint8_t rotation;
    int angle;
    // Values index kQuadrant. At 90 the top-left corner shows 2, blue, because the source's
    // bottom-left corner moves there.
    int corners[4];
  } cases[] = {{1, 90, {2, 0, 3, 1}}, {2, 180, {3, 2, 1, 0}}, {3, 270, {1, 3, 0, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Project p = MakeProject("turned" + std::to_string(c.angle), c.rotation);
    const std::string copy = p.base + "proj/Rotate_" + std::to_string(c.angle) + "/Tarn_Set/";
    Put(copy + "Tarn_Res/stale.txt", "old");  // files of an earlier run go
    {
      Replies script;
      MainForm->FileSaveItemClick(MainForm);
      // Exactly one box: making the turned copy must not add a message of its own.
      ASSERT_EQ(script.shown.size(), 1u);
      EXPECT_EQ(script.shown[0].second, "文件保存成功！！");
    }
    const std::vector<uint8_t> prj = Bytes(p.set + "tarnuart.prj");
    ASSERT_FALSE(prj.empty());
    // The project file goes into the copy byte for byte; only pictures and libraries are turned.
    EXPECT_EQ(Bytes(copy + "tarnuart.prj"), prj);
    for (const char* plain : {"CONFIG.txt", "0_tarn.DZK", "Tarn_Res/Slider_Res.txt",
                              "Tarn_Res/icon_lib.res", "Tarn_Mp3/song.mp3", "Tarn_User/user.bin"})
      EXPECT_EQ(Text(copy + plain), Text(p.set + plain)) << plain;
    EXPECT_FALSE(plat::FileExists(copy + "Tarn_Res/stale.txt"));

    Bitmap turned;
    ASSERT_TRUE(LoadBitmapFile(copy + "Tarn_Pic/page.jpg", &turned));
    const bool turns = c.angle != 180;
    ASSERT_EQ(turned.width, turns ? 30 : 40);
    ASSERT_EQ(turned.height, turns ? 40 : 30);
    // Sampled one pixel inside each corner, far from the quadrant borders where JPEG blends
    // colours. For a 30 x 40 result the points are x 1 or 28 and y 1 or 38.
    const int xs[4] = {1, turned.width - 2, 1, turned.width - 2};
    const int ys[4] = {1, 1, turned.height - 2, turned.height - 2};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(QuadrantAt(turned, xs[k], ys[k]), c.corners[k]) << k;

    ExpectTurnedLibrary(copy + "Tarn_Res/L.ilib", c.angle);
    // The project's own library stays unturned.
    EXPECT_EQ(Bytes(p.set + "Tarn_Res/L.ilib"), LibraryBytes());
  }
}

TEST_F(SaveAsClose, UnturnedProjectAndBmpPicturesGiveNoTurnedPictures) {
  Project p = MakeProject("unturned", 0);
  {
    Replies script;
    MainForm->FileSaveItemClick(MainForm);
  }
  EXPECT_TRUE(plat::ListFolder(p.base + "proj", "Rotate_*", true).empty());

  p = MakeProject("bmpturned", 1);
  // Set after MakeProject, which always stores 1, and before the save that reads it.
  ProjectRootRecord->record.imageFormat = 0;
  {
    Replies script;
    MainForm->N4Click(MainForm);  // the menu's save turns as well
    EXPECT_TRUE(script.Has("文件保存成功"));
  }
  const std::string copy = p.base + "proj/Rotate_90/Tarn_Set/";
  EXPECT_TRUE(plat::FileExists(copy + "tarnuart.prj"));
  // For BMP pictures the copy is still made, with its Tarn_Pic folder, but that folder stays
  // empty.
  EXPECT_TRUE(plat::FolderExists(copy + "Tarn_Pic"));
  EXPECT_TRUE(plat::ListFolder(copy + "Tarn_Pic", "*").empty());
}

TEST_F(SaveAsClose, DamagedLibraryIsNotTurnedAndKeepsItsPlainCopy) {
  const std::vector<uint8_t> good = LibraryBytes();
  // Writes the low byte first, the byte order of the library's numbers.
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  // The offsets follow the file layout: the count at 4, then from 8 a table of 8-byte slots
  // holding offset and length, and the first entry at 1024. So 8 + 8 * 2 is the offset of entry 2
  // and 12 + 8 * 4 the length of entry 4. A length of 100 is too short for entry 0, which needs 40
  // + 4000.
  struct Case {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"count past the table", [&](auto& b) { put32(b, 4, 200); }},
      {"count above the entries written", [&](auto& b) { put32(b, 4, 6); }},
      {"offset past the end", [&](auto& b) { put32(b, 8 + 8 * 2, uint32_t(b.size())); }},
      {"length past the end", [&](auto& b) { put32(b, 12 + 8 * 4, 1u << 20); }},
      {"length shorter than its pixels", [&](auto& b) { put32(b, 12, 100); }},
      {"header width zero", [&](auto& b) { put32(b, 1024 + 12, 0); }},
      {"cut file", [&](auto& b) { b.resize(b.size() - 1); }},
      {"shorter than a count", [&](auto& b) { b.resize(6); }},
  };
  const std::string dir = TempRoot() + "/damaged/";
  plat::CreateFolder(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    // Filled beforehand so that the empty check below proves a failed turn clears its output and
    // does not merely leave it alone.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(RotateLibraryBytes(bytes.data(), bytes.size(), 90, &out));
    EXPECT_TRUE(out.empty());
    plat::WriteFile(dir + "src.ilib", bytes);
    // The destination already holds the plain copy, as it would during a save. A refused turn must
    // leave those bytes in place.
    plat::WriteFile(dir + "dst.ilib", bytes);
    EXPECT_FALSE(RotateImageLibrary(dir + "src.ilib", dir + "dst.ilib", 90));
    EXPECT_EQ(Bytes(dir + "dst.ilib"), bytes);
  }
  std::vector<uint8_t> out;
  // The library is intact here, so the refusal can only come from the angle: 45 is not a quarter
  // turn.
  EXPECT_FALSE(RotateLibraryBytes(good.data(), good.size(), 45, &out));
  EXPECT_FALSE(RotateImageLibrary(dir + "missing.ilib", dir + "dst.ilib", 90));
  // An empty library turns into an empty library.
  ImageLibraryWriter empty;
  ASSERT_TRUE(RotateLibraryBytes(empty.Bytes().data(), empty.Bytes().size(), 270, &out));
  EXPECT_EQ(out, empty.Bytes());
}

// ---- Save as

TEST_F(SaveAsClose, SaveAsWritesAWholeProjectAndKeepsTheOpenOne) {
  struct Case {
    const char* label;
    // The two commands treat the chosen folder differently: the tool bar adds Tarn_Set/ below it,
    // the menu writes straight into it.
    bool toolBar;
    const char* chosen;  // under the test's base folder
    const char* settings;  // the settings folder written, under the base folder
  } cases[] = {
      {"tool bar", true, "copy", "copy/Tarn_Set/"},
      {"menu", false, "menucopy", "menucopy/"},
      {"tool bar into the settings folder itself", true, "proj/Tarn_Set", "proj/Tarn_Set/Tarn_Set/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Rotation 1 is deliberate: the libraries in the copy are compared with the unturned bytes, so
    // save as must not turn them.
    const Project p = MakeProject("saveas", 1);
    const std::string caption = MainForm->Caption();
    const std::string chosen = p.base + c.chosen;
    plat::CreateFolder(chosen);
    {
      Replies script;
      script.Folder([&](TFolderDialog& d) {
        EXPECT_EQ(d.Title, "请选择文件夹另存为");
        d.Directory = chosen;
        return true;
      });
      if (c.toolBar) MainForm->ToolButton89Click(MainForm);
      else MainForm->N5Click(MainForm);
      ASSERT_EQ(script.shown.size(), 1u);
      EXPECT_EQ(script.shown[0].second, "文件保存成功！！");
    }
    const std::string to = p.base + c.settings;
    EXPECT_TRUE(plat::FileExists(to + "tarnuart.prj"));
    EXPECT_TRUE(plat::FileExists(to + "Tarn_Pic/page.jpg"));
    EXPECT_EQ(Bytes(to + "Tarn_Res/L.ilib"), LibraryBytes());
    EXPECT_EQ(Text(to + "Tarn_Res/icon_lib.res"), "L.ilib\n");
    for (const char* plain : {"CONFIG.txt", "0_tarn.DZK", "tarnos.asm", "Tarn_Res/tarnsave.bin",
                              "Tarn_Mp3/song.mp3", "Tarn_User/user.bin"})
      EXPECT_EQ(Text(to + plain), Text(p.set + plain)) << plain;
    // The copy's slider list is that of the names the project holds now (no slider: empty); the
    // open project's own list is left as it was.
    EXPECT_TRUE(plat::FileExists(to + "Tarn_Res/Slider_Res.txt"));
    EXPECT_EQ(Text(to + "Tarn_Res/Slider_Res.txt"), "");
    EXPECT_EQ(Text(p.set + "Tarn_Res/Slider_Res.txt"), "sliders");
    EXPECT_FALSE(plat::FolderExists(to + "Tarn_Set"));  // never copied into itself
    // The open project is still the one opened; a plain save writes it.
    EXPECT_EQ(MainForm->ProjectFilePath, p.set + "tarnuart.prj");
    EXPECT_EQ(MainForm->SettingsFolderPath, p.set);
    EXPECT_EQ(MainForm->Caption(), caption);
    // Unlike the project and settings paths above, the page's picture path does move: it now names
    // the file in the copy.
    EXPECT_EQ(MainForm->PageVector[0]->PicturePath, to + "Tarn_Pic/page.jpg");
    // Removed so that its presence after the next save can only come from that save going to the
    // original folder.
    plat::DeleteFile(p.set + "tarnuart.prj");
    {
      Replies script;
      MainForm->FileSaveItemClick(MainForm);
    }
    EXPECT_TRUE(plat::FileExists(p.set + "tarnuart.prj"));
  }
}

TEST_F(SaveAsClose, SaveAsWithoutAProject) {
  const std::string chosen = TempRoot() + "/nothing";
  // Emptied first, as the final check requires that nothing at all appears in the folder.
  plat::DeleteTree(chosen);
  plat::CreateFolder(chosen);
  {
    Replies script;  // the tool bar asks nothing
    MainForm->ToolButton89Click(MainForm);
    // Nothing was queued, so a picker or message here would break the script.
    EXPECT_TRUE(script.Done());
  }
  {
    Replies script;  // the menu still shows the picker, then writes nothing
    script.Folder([&](TFolderDialog& d) {
      d.Directory = chosen;
      return true;
    });
    MainForm->N5Click(MainForm);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.shown.empty());
  }
  EXPECT_TRUE(plat::ListFolder(chosen, "*", true).empty());
}

// ---- Close query

TEST_F(SaveAsClose, CloseQueryAnswers) {
  struct Case {
    const char* label;
    int button;  // 1 Yes, 2 No, 3 Cancel, 0 the close box
    bool closes, saved;
  } cases[] = {
      {"Yes", 1, true, true},
      {"No", 2, true, false},
      {"Cancel", 3, false, false},
      {"close box", 0, false, false},
  };
  const std::string staging = TempRoot() + "/tmpEmu/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Project p = MakeProject("close", 0);
    plat::DeleteFile(Recent());
    // Loads an empty list, so the file expected after closing holds exactly one line.
    MainForm->LoadRecentList();
    Put(staging + "Tarn_Set/Tarn_Pic/0.bmp", "x");
    Put(staging + "Tarn_Set/Tarnuart.prj", "x");
    Put(staging + "left.txt", "x");
    bool closed = false;
    {
      // Only the save question gets the case's button. After Yes, the success box that follows is
      // dismissed with the default first button.
      Replies script({c.button});
      closed = MainForm->CloseQuery();
      ASSERT_GE(script.shown.size(), 1u);
      EXPECT_EQ(script.shown[0].first, "文件保存提醒");
      EXPECT_EQ(script.shown[0].second, "请确认是否保存已打开文件？");
      EXPECT_EQ(script.Has("文件保存成功"), c.saved);
    }
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(plat::FileExists(p.set + "tarnuart.prj"), c.saved);
    // Both Yes and No end the project, record it in the recent list and clear the staging files;
    // they differ only in whether the project file is written.
    if (c.closes) {
      EXPECT_EQ(ProjectRootRecord, nullptr);
      EXPECT_TRUE(MainForm->PageVector.empty());
      EXPECT_EQ(MainForm->ImageLibraryList, nullptr);
      EXPECT_FALSE(MainForm->PageControl1->Enabled());
      EXPECT_EQ(Text(Recent()), p.set + "tarnuart.prj\n");
      EXPECT_FALSE(plat::FileExists(staging + "left.txt"));
      EXPECT_FALSE(plat::FileExists(staging + "Tarn_Set/Tarnuart.prj"));
      EXPECT_FALSE(plat::FileExists(staging + "Tarn_Set/Tarn_Pic/0.bmp"));
      // Staging files go but the folders remain.
      EXPECT_TRUE(plat::FolderExists(staging + "Tarn_Set/Tarn_Pic"));
    } else {
      // A refused close must have no side effects: pages stay, no recent list is written and the
      // staging files are untouched.
      EXPECT_NE(ProjectRootRecord, nullptr);
      EXPECT_EQ(MainForm->PageVector.size(), 1u);
      EXPECT_FALSE(plat::FileExists(Recent()));
      EXPECT_TRUE(plat::FileExists(staging + "left.txt"));
    }
  }
}

TEST_F(SaveAsClose, CloseQueryWithoutProjectOrWithAFailedSave) {
  {
    Replies script;
    // With no project there is nothing to ask about, so the query agrees silently and writes no
    // recent list.
    EXPECT_TRUE(MainForm->CloseQuery());
    EXPECT_TRUE(script.shown.empty());
    EXPECT_FALSE(plat::FileExists(Recent()));
  }
  const Project p = MakeProject("closefail", 0);
  // A folder where the project file should go: the file cannot be written.
  plat::CreateFolder(p.set + "tarnuart.prj");
  const std::string staging = TempRoot() + "/tmpEmu/";
  Put(staging + "kept.txt", "x");
  Replies script({1});
  // Yes was chosen but the save failed, so closing must be refused; agreeing would lose the
  // unsaved project.
  EXPECT_FALSE(MainForm->CloseQuery());
  // At least the save question and the failure message.
  ASSERT_GE(script.shown.size(), 2u);
  EXPECT_TRUE(script.Has("工程文件保存失败"));
  EXPECT_FALSE(script.Has("文件保存成功"));
  EXPECT_NE(ProjectRootRecord, nullptr);
  EXPECT_EQ(MainForm->PageVector.size(), 1u);
  EXPECT_TRUE(plat::FileExists(staging + "kept.txt"));
}

// Fault hook for the file saver: a non-zero return is the error the step fails with, 0 lets it
// proceed. Only the rename of the project file fails, so pictures and libraries still save and the
// failure comes at the last moment.
int FailProjectFileRename(plat::SaveFileStep step, const char* path) {
  const std::string p = path;
  const std::string name = "tarnuart.prj";
  // The length test must come first. For a shorter path the subtraction would wrap around and
  // compare would throw.
  const bool project = p.size() >= name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0;
  return project && step == plat::SaveFileStep::Rename ? EACCES : 0;
}

TEST_F(SaveAsClose, AFailedYesSaveKeepsTheProjectOpenOnEveryClosePath) {
  struct Case {
    const char* label;
    // Each entry starts a different command that asks to save first. JudgeOpenFile reports 0 when
    // the caller must not go on.
    std::function<void()> run;
  } cases[] = {
      {"replace question", [] { EXPECT_EQ(MainForm->JudgeOpenFile(nullptr), 0); }},
      {"menu new", [] { MainForm->N2Click(nullptr); }},  // stops before the new-project dialog
      {"menu close", [] { MainForm->N8Click(nullptr); }},
      {"tool-bar close", [] { MainForm->ToolButton90Click(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Project p = MakeProject("closekeeps", 0);
    {
      Replies saved;
      // A good save before the hook is set, so there is an earlier file whose survival can be
      // checked.
      ASSERT_TRUE(MainForm->SaveCurrentProject());
    }
    const std::vector<uint8_t> before = Bytes(p.set + "tarnuart.prj");
    ASSERT_FALSE(before.empty());
    plat::DeleteFile(Recent());
    tarn::ProjectRoot* root = ProjectRootRecord;
    const size_t pages = MainForm->PageVector.size();
    const int rows = MainForm->ListBox1->Items()->Count();
    const bool enabled = MainForm->PageControl1->Enabled();
    const std::string caption = MainForm->Caption();
    // Set only around the command under test; the hook is global, and leaving it set would make
    // later project saves fail.
    plat::SetSaveFileFaultHook(FailProjectFileRename);
    {
      Replies script({1});  // Yes, then OK on the failure
      c.run();
      EXPECT_TRUE(script.Has("工程文件保存失败"));
      EXPECT_FALSE(script.Has("文件保存成功"));
    }
    plat::SetSaveFileFaultHook(nullptr);
    // The same root object, which rules out the project having been closed and opened again.
    EXPECT_EQ(ProjectRootRecord, root);
    EXPECT_EQ(MainForm->PageVector.size(), pages);
    // Keeps the comparison above from passing with no pages on both sides.
    EXPECT_GT(pages, 0u);
    EXPECT_EQ(MainForm->ListBox1->Items()->Count(), rows);
    EXPECT_EQ(MainForm->PageControl1->Enabled(), enabled);
    EXPECT_EQ(MainForm->Caption(), caption);
    EXPECT_FALSE(plat::FileExists(Recent()));
    // The earlier file must survive intact, since the failed step is the one that would have
    // replaced it.
    EXPECT_EQ(Bytes(p.set + "tarnuart.prj"), before);
  }
}

}  // namespace
