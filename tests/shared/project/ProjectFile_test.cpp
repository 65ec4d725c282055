/*
 * Tests the project file format from both ends: models are built into bytes or saved to disk, then
 * read from memory or loaded from a path, and the results are compared as bytes, offsets and
 * models. Small helpers assemble pages, controls and sliders into a root that owns them, and most
 * tests then change one thing in the model or in the bytes. The calls tested return 1 for success
 * and -1 for refused input or models, while a save that cannot write returns 0; an error value
 * tells the cause. Many reads start from a non-null root pointer, so that a test can tell a root
 * set to null from one left alone.
 */
#include "shared/project/ProjectFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"
#include "shared/project/IconSlider.h"
#include "tests/support/RecordLayout.h"

namespace tarn {
namespace {

using Bytes = std::vector<uint8_t>;

// An empty name gives the output directory itself, which one test uses as a path that is not a
// regular file.
std::string OutPath(const std::string& name) { return std::string(TARN_TEST_OUT) + "/" + name; }

// The returned page belongs to the root from here on and is freed with it. The switch and swipe
// targets are set to -1 because 0 is itself a page number.
ProjectPage* AddPage(ProjectRoot* root, int16_t number, const std::string& picture) {
  auto* page = new ProjectPage;
  page->record.pageNumber = number;
  SetPagePictureName(page->record, picture);
  page->record.secondSwitchPage1 = page->record.secondSwitchPage2 = -1;
  page->record.swipeLeftPage = page->record.swipeRightPage = -1;
  AppendPage(root, page);
  return page;
}

// The record is filed into the page's touch, display or special list by its code at this moment.
// Callers may patch its bytes through the returned pointer afterwards, even the code, and it stays
// in the list it was put in. The rectangle is 100 by 40 from the given corner.
ControlRecord* Add(ProjectPage* page, uint16_t code, const std::string& name, int16_t x1 = 10,
                   int16_t y1 = 20) {
  ControlRecord* rec =
      MakeControlRecord(code, name, page->record.pageNumber, x1, y1, x1 + 100, y1 + 40, nullptr);
  AppendControl(page, rec);
  return rec;
}

// Builds a slider whose fields mostly differ from each other, so that a field lost or swapped on
// the way through the file shows up. Icon 0 gets one touch area and each later icon three, which
// makes the size depend on more than the icon count: 2 icons carry 1 + 3 = 4 areas.
TD_MultiIconSlider SampleSlider(int16_t page, int icons) {
  TD_MultiIconSlider s = NewIconSlider("PicSlider9", page, 0, 0, 300, 80);
  s.head.head.library = 2;  // not one of the bytes the rebuild is listed to take
  s.head.head.modbusStation = 5;
  s.head.head.modbusWriteOn = 1;
  s.head.head.autoUpload = 1;
  s.head.head.varAddress = 0x2000;
  s.head.iconWidth = 50;
  s.head.iconHeight = 60;
  s.head.topDistance = 4;
  s.head.iconSpacing = 6;
  s.LoadSource = 1;
  s.AreaLibrary = 3;
  s.reserved[0] = 1;
  s.reserved[3] = 4;
  s.SlideVertical = 1;
  s.DynamicLoad = 1;
  for (int i = 0; i < icons; ++i) {
    TD_IconProp icon;
    icon.IconIndex = static_cast<int16_t>(10 + i);
    icon.DisplayIndex = static_cast<int16_t>(i);
    icon.PressIndex = static_cast<int16_t>(i + 1);
    icon.TargetPage = static_cast<int16_t>(i);
    icon.KeyValue = static_cast<uint16_t>(0xA000 + i);
    icon.AreaMode = i == 1;
    const int areas = i == 0 ? 1 : 3;
    for (int a = 0; a < areas; ++a) {
      TD_IconOperat op;
      // The left edge starts below zero (-2, -1, 0 for areas 0, 1, 2), so the sign has to survive
      // being stored in 16 bits.
      op.AreaRect[0] = -2 + a;
      op.AreaRect[1] = 3;
      op.AreaRect[2] = 40 + a;
      op.AreaRect[3] = 50;
      op.AreaDisplayIcon = 7;
      op.AreaPressIcon = 8;
      op.AreaPage = 1;
      op.AreaKeyValue = static_cast<uint16_t>(0x100 + a);
      op.AreaToggle = 1;
      op.AreaMarkAddr = 0x3000;
      icon.Areas.push_back(op);
    }
    icon.AreaCount = static_cast<int16_t>(areas);
    s.icons.push_back(icon);
  }
  // The counts are kept apart from the vectors and have to agree with them for the slider to be
  // flattened and written. With 0 icons the loop is skipped and the count is 0, which is still a
  // valid slider.
  s.head.iconCount = static_cast<int16_t>(icons);
  return s;
}

ControlRecord* AddSlider(ProjectPage* page, const TD_MultiIconSlider& s) {
  auto* rec = new ControlRecord;
  // A non-fatal check, because gtest's ASSERT macros return without a value and so cannot be used
  // in a function that returns one.
  EXPECT_TRUE(FlattenIconSlider(s, rec));
  AppendControl(page, rec);
  return rec;
}

// Two pages with touch, display and special controls, a roll selection with items and sliders.
ProjectRoot* SampleProject() {
  // Other tests address this project's file by fixed offsets, and one by a hash of all its bytes.
  // Adding, removing or reordering a control, or changing SampleSlider, moves those offsets and
  // changes the hash. The file holds a page's touch records first, then display, then special,
  // whatever the order of the calls here.
  ProjectRoot* root = NewProjectRoot();
  root->record.screenWidth = 800;
  root->record.screenHeight = 480;
  root->record.imageFormat = 1;
  root->record.controlNameCounter = 42;
  ProjectPage* p0 = AddPage(root, 0, "0.jpg");
  PutU16(Add(p0, 0xFE00, "VAR_INPUT1")->bytes.data(), layout::touch::varAddress, 0x100);
  uint8_t* pw = Add(p0, kPasswordCode, "1")->bytes.data();
  PutU16(pw, layout::password::mode, 1);
  pw[layout::password::relativeAddress] = 1;
  Add(p0, 0x5A11, "TEXT_DISP2", 30, 40);
  Add(p0, 0x5A00, "VAR_ICON3");
  ControlRecord* roll = Add(p0, kRollTextCode, "RollText4");
  EXPECT_TRUE(AddRollItem(*roll, "12345678"));            // buffer of 10
  EXPECT_TRUE(AddRollItem(*roll, "abcdefghijklmnopqr"));  // buffer of 20
  AddSlider(p0, SampleSlider(0, 2));
  // Placed behind a slider on purpose of the layout check: the slider's length is no multiple of
  // 1024, so this record starts at an uneven offset.
  Add(p0, 0xA504, "FloatText5");
  ProjectPage* p1 = AddPage(root, 1, "1.jpg");
  p1->record.swipeEnabled = 1;
  p1->record.swipeLeftPage = 0;
  Add(p1, 0xFE0F, "BASE_TOUCH6");
  StoreFieldText(reinterpret_cast<char*>(Add(p1, 0xA503, "TmemoText7")->bytes.data() + layout::memo_text::fileName),
                 layout::memo_text::fileNameSize, "备忘.rtf", TextCoding::Utf8);
  // A slider without icons as the last record of the file. It still takes two blocks, its record
  // and the empty one behind it, and several cut-file cases aim at this tail.
  AddSlider(p1, SampleSlider(1, 0));
  return root;
}

// Building also writes into the model: the page and control counts in its records are set to the
// lengths of the lists.
Bytes Build(ProjectRoot* root) {
  Bytes out;
  EXPECT_EQ(BuildProjectFile(root, out), 1);
  return out;
}

// Exactly sized copy, so that a read past the end is a heap overflow under the sanitizer.
int Read(const Bytes& file, ProjectRoot** root, ProjectFileError* err = nullptr) {
  auto copy = std::make_unique<uint8_t[]>(file.size() + 1);
  // An empty vector may return a null data pointer, which memcpy must not be given even for a
  // length of 0.
  if (!file.empty()) std::memcpy(copy.get(), file.data(), file.size());
  return ReadProjectFile(copy.get(), file.size(), root, err);
}

// A test input written straight (no temporary file, no sync).
void WriteTestFile(const std::string& path, const Bytes& bytes) {
  // A failed ASSERT leaves this helper but not the calling test, which then goes on to its own
  // load.
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

// Lets a test hand over whatever a read returned: unique_ptr does not call the deleter for null,
// so a refused read needs no special case.
struct RootDeleter {
  void operator()(ProjectRoot* r) const { DeleteProjectRoot(r); }
};
using RootPtr = std::unique_ptr<ProjectRoot, RootDeleter>;

// This and the next two helpers take byte offsets from the start of the file and check no bounds,
// so a test asserts the file's size before it uses them.
int16_t I16(const Bytes& b, size_t at) { return GetI16(b.data(), at); }
int32_t I32(const Bytes& b, size_t at) { return GetI32(b.data(), at); }
// The range is half open: byte to is not looked at, and an empty range counts as zero.
bool Zero(const Bytes& b, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (b[i]) return false;
  return true;
}

// The page and root records are compared as raw memory, so the counts stored in them must agree as
// well as the lists. The sizes are asserted before the loops, since the second vector is indexed
// by the length of the first.
void ExpectSameModel(const ProjectRoot& a, const ProjectRoot& b) {
  EXPECT_EQ(std::memcmp(&a.record, &b.record, sizeof(ProjectRootRecord)), 0);
  auto pa = ListItems<ProjectPage>(a.pageList), pb = ListItems<ProjectPage>(b.pageList);
  ASSERT_EQ(pa.size(), pb.size());
  for (size_t i = 0; i < pa.size(); ++i) {
    EXPECT_EQ(std::memcmp(&pa[i]->record, &pb[i]->record, sizeof(PageRecord)), 0) << i;
    for (ControlList l : {ControlList::Touch, ControlList::Display, ControlList::Special}) {
      auto ra = ListItems<ControlRecord>(pa[i]->List(l)), rb = ListItems<ControlRecord>(pb[i]->List(l));
      ASSERT_EQ(ra.size(), rb.size());
      for (size_t k = 0; k < ra.size(); ++k) EXPECT_TRUE(*ra[k] == *rb[k]) << i << "/" << k;
    }
  }
}

// The offsets below are written as plain numbers, so a changed layout constant cannot shift the
// expectation along with the writer. Afterwards the file is loaded, compared with the model and
// built again, which has to give the same bytes.
TEST(ProjectFile, SampleProjectHasTheBlockLayoutAndRoundTrips) {
  RootPtr root(SampleProject());
  const std::string path = OutPath("sample.prj");
  ASSERT_EQ(SaveProjectFile(path, root.get()), 1);
  Bytes file;
  ASSERT_TRUE(plat::ReadFile(path, file));

  // Block 0, page 0 and its records.
  ASSERT_EQ(file.size(), 16128u);
  EXPECT_EQ(std::memcmp(file.data(), "TARN", 4), 0);
  EXPECT_EQ(I32(file, 256), 2);
  EXPECT_EQ(I32(file, 260), kProjectVersion);
  EXPECT_EQ(I32(file, 248), 42);
  EXPECT_TRUE(Zero(file, 52, 56) && Zero(file, 268, 1024));
  EXPECT_EQ(I16(file, 1024), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&file[1026]), "0.jpg");
  // A page block keeps its touch count at 136, its display count at 140 and its special count at
  // 152; the bytes between and behind them stay zero.
  EXPECT_EQ(I32(file, 1024 + 136), 2);
  EXPECT_EQ(I32(file, 1024 + 140), 2);
  EXPECT_EQ(I32(file, 1024 + 152), 3);
  EXPECT_TRUE(Zero(file, 1024 + 144, 1024 + 152) && Zero(file, 1024 + 156, 1024 + 160));
  // Touch and special records hold their code at byte 170, display records at 166, which is why
  // the offsets below differ by kind.
  EXPECT_EQ(GetU16(file.data(), 2048 + 170), 0xFE00);
  // The touch record ends after 232 bytes and the rest of its block is filled with zeros.
  EXPECT_TRUE(Zero(file, 2048 + 232, 3072));
  EXPECT_EQ(GetU16(file.data(), 3072 + 170), kPasswordCode);
  EXPECT_EQ(GetU16(file.data(), 3072 + 178), 1);
  EXPECT_EQ(file[3072 + 193], 1);
  EXPECT_EQ(GetU16(file.data(), 4096 + 166), 0x5A11);
  EXPECT_EQ(std::memcmp(&file[4096 + 186], &file[4096 + 2], 8), 0);  // text box = rectangle
  EXPECT_EQ(GetU16(file.data(), 5120 + 166), 0x5A00);
  // Roll selection: items directly behind the 628 bytes.
  EXPECT_EQ(GetU16(file.data(), 6144 + 170), kRollTextCode);
  EXPECT_EQ(file[6144 + 301], 2);
  // Item lengths are one byte each and count the whole buffer, not the text: 8 characters take 10
  // and 18 take 20. The second text therefore starts at 628 + 10 = 638, and the items end at 658.
  EXPECT_EQ(file[6144 + 302], 10);
  EXPECT_EQ(file[6144 + 303], 20);
  EXPECT_TRUE(Zero(file, 6144 + 368, 6144 + 628));
  EXPECT_STREQ(reinterpret_cast<const char*>(&file[6144 + 628]), "12345678");
  EXPECT_STREQ(reinterpret_cast<const char*>(&file[6144 + 638]), "abcdefghijklmnopqr");
  EXPECT_TRUE(Zero(file, 6144 + 658, 7168));
  // Slider: record block, icon slots each followed by its area slots, then an empty block.
  EXPECT_EQ(GetU16(file.data(), 7168 + 170), kIconSliderCode);
  EXPECT_EQ(I16(file, 7168 + 178), 2);
  EXPECT_TRUE(Zero(file, 7168 + 192, 7168 + 196));
  // Slots are 128 bytes. Icon 0 is at 8192 with its one area at 8320; icon 1 is at 8448 with areas
  // at 8576, 8704 and 8832. The slots end at 8960, and the empty 1024 bytes behind them bring the
  // next record to 9984.
  EXPECT_EQ(I16(file, 8192 + 0), 10);
  EXPECT_EQ(I16(file, 8192 + 14), 1);
  EXPECT_EQ(I16(file, 8320 + 0), -2);
  EXPECT_EQ(I16(file, 8448 + 0), 11);
  EXPECT_EQ(I16(file, 8448 + 14), 3);
  // Byte 14 means different things by slot: in an icon slot it is the number of areas, in an area
  // slot the key value, here 0x100 for the first area and 0x102 for the third.
  EXPECT_EQ(GetU16(file.data(), 8576 + 14), 0x100);
  EXPECT_EQ(GetU16(file.data(), 8832 + 14), 0x102);
  EXPECT_EQ(GetU16(file.data(), 8832 + 26), 0x3000);
  EXPECT_TRUE(Zero(file, 8832 + 28, 9984));
  // The record after the slider is not on a multiple of 1024.
  EXPECT_EQ(GetU16(file.data(), 9984 + 170), 0xA504);
  // Page 1.
  EXPECT_EQ(I16(file, 11008), 1);
  EXPECT_EQ(I32(file, 11008 + 136), 1);
  EXPECT_EQ(I32(file, 11008 + 140), 0);
  EXPECT_EQ(I32(file, 11008 + 152), 2);
  EXPECT_EQ(I16(file, 11008 + 162), 1);
  EXPECT_EQ(GetU16(file.data(), 12032 + 170), 0xFE0F);
  EXPECT_EQ(GetU16(file.data(), 13056 + 170), 0xA503);
  EXPECT_EQ(GetU16(file.data(), 14080 + 170), kIconSliderCode);
  EXPECT_EQ(I16(file, 14080 + 178), 0);
  // With no icons there are no slots, so everything behind the 224 bytes of the record is zero:
  // 14080 + 1024 + 1024 = 16128, the end of the file.
  EXPECT_TRUE(Zero(file, 14080 + 224, 16128));

  ProjectRoot* raw = nullptr;
  ASSERT_EQ(LoadProjectFile(path, &raw), 1);
  RootPtr loaded(raw);
  ExpectSameModel(*root, *loaded);
  EXPECT_EQ(Build(loaded.get()), file);
}

// FNV-1a, 64 bits.
uint64_t Hash(const Bytes& bytes) {
  // The multiplication wraps modulo 2^64, as the hash requires; for an unsigned type that is well
  // defined.
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// The sample project, with what the writer must set itself left stale in the model: counts that
// disagree with the lists and display records whose copies of their rectangle are stale.
// Built and saved, it is the file the earlier writer made of it, byte for byte (the hash of that
// writer's output); the model's counts are those of the lists afterwards.
TEST(ProjectFile, BuiltAndSavedBytesAreThoseOfTheEarlierWriter) {
  RootPtr root(SampleProject());
  // None of these counts fits its list: there are 2 pages, and page 0 has 2 touch and 3 special
  // records. The writer must count the lists and not trust the fields.
  root->record.pageCount = 9;
  auto* p0 = static_cast<ProjectPage*>(root->pageList->data);
  p0->record.touchCount = 40;
  p0->record.specialCount = -1;
  for (ListNode* n = p0->displayList; n; n = n->next) {
    auto* rec = static_cast<ControlRecord*>(n->data);
    if (rec->TypeCode() == 0x5A11) PutU16(rec->bytes.data(), layout::text_disp::box, 999);
  }
  // The display kinds whose position the record keeps a copy of at 180, each copy stale.
  auto* p1 = static_cast<ProjectPage*>(root->pageList->next->data);
  // Each record gets its own left edge, 90, 140, 190 and 240, so a copy taken from the wrong
  // record would change the bytes.
  int16_t x = 40;
  for (uint16_t code : {0x5A01, 0x5A10, 0x5A13, 0x5A92}) {
    ControlRecord* rec = Add(p1, code, "D" + std::to_string(code), x += 50, 60);
    // The four bytes cover the copied left and top edges. Left as 0x77 they would reach the file
    // and change the hash.
    std::memset(rec->bytes.data() + 180, 0x77, 4);
  }
  // The value belongs to this exact sample. On a mismatch the message prints the hash of what was
  // just built, which says nothing about whether those bytes are right, so it should not simply be
  // pasted in here.
  constexpr uint64_t kEarlierWriter = 0xc1d2061fd22311adull;
  const Bytes built = Build(root.get());
  EXPECT_EQ(Hash(built), kEarlierWriter) << std::hex << Hash(built);
  EXPECT_EQ(root->record.pageCount, 2);
  EXPECT_EQ(p0->record.touchCount, 2);
  EXPECT_EQ(p0->record.specialCount, 3);
  const std::string path = OutPath("earlier.prj");
  ASSERT_EQ(SaveProjectFile(path, root.get()), 1);
  Bytes saved;
  ASSERT_TRUE(plat::ReadFile(path, saved));
  EXPECT_TRUE(saved == built);
}

TEST(ProjectFile, SliderRebuiltFromTheFileKeepsHeadIconsAndAreas) {
  RootPtr root(SampleProject());
  const TD_MultiIconSlider original = SampleSlider(0, 2);
  ProjectRoot* raw = nullptr;
  ASSERT_EQ(Read(Build(root.get()), &raw), 1);
  RootPtr loaded(raw);
  auto* page = ListItems<ProjectPage>(loaded->pageList)[0];
  // The special list of page 0 holds the roll selection first, then the slider, then the text
  // record, so the slider has index 1.
  const ControlRecord* rec = ListItems<ControlRecord>(page->specialList)[1];
  ASSERT_EQ(rec->TypeCode(), kIconSliderCode);

  // The two callbacks turn picture and page numbers into names. Their results are easy to foresee,
  // so the checks below show which number each was called with: DisplayIndex 1 must come back as
  // "pic1".
  TD_MultiIconSlider s = RebuildIconSlider(
      *rec, [](int n) { return "pic" + std::to_string(n); },
      [](int p) { return "page" + std::to_string(p); });
  EXPECT_EQ(std::memcmp(&s.head, &original.head, sizeof(SliderHead)), 0);
  EXPECT_EQ(s.head.head.library, 2);
  EXPECT_EQ(s.LoadSource, 1);
  EXPECT_EQ(s.AreaLibrary, 3);
  EXPECT_EQ(std::memcmp(s.reserved, original.reserved, sizeof s.reserved), 0);
  EXPECT_EQ(s.SlideVertical, 1);
  EXPECT_EQ(s.DynamicLoad, 1);
  ASSERT_EQ(s.icons.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const TD_IconProp &a = s.icons[i], &b = original.icons[i];
    EXPECT_EQ(a.IconIndex, b.IconIndex);
    EXPECT_EQ(a.DisplayIndex, b.DisplayIndex);
    EXPECT_EQ(a.PressIndex, b.PressIndex);
    EXPECT_EQ(a.DisplayIcon, b.DisplayIcon);
    EXPECT_EQ(a.TargetPage, b.TargetPage);
    EXPECT_EQ(a.KeyValue, b.KeyValue);
    EXPECT_EQ(a.AreaMode, b.AreaMode);
    EXPECT_EQ(a.AreaCount, b.AreaCount);
    EXPECT_EQ(a.DisplayName, "pic" + std::to_string(b.DisplayIndex));
    EXPECT_EQ(a.PressName, "pic" + std::to_string(b.PressIndex));
    EXPECT_EQ(a.TargetPagePath, "page" + std::to_string(b.TargetPage));
    ASSERT_EQ(a.Areas.size(), b.Areas.size());
    for (size_t k = 0; k < a.Areas.size(); ++k) {
      const TD_IconOperat &x = a.Areas[k], &y = b.Areas[k];
      EXPECT_EQ(std::memcmp(x.AreaRect, y.AreaRect, sizeof x.AreaRect), 0);
      EXPECT_EQ(x.AreaDisplayIcon, y.AreaDisplayIcon);
      EXPECT_EQ(x.AreaPressIcon, y.AreaPressIcon);
      EXPECT_EQ(x.AreaPage, y.AreaPage);
      EXPECT_EQ(x.AreaKeyValue, y.AreaKeyValue);
      EXPECT_EQ(x.AreaToggle, y.AreaToggle);
      EXPECT_EQ(x.AreaMarkAddr, y.AreaMarkAddr);
      EXPECT_EQ(x.AreaPagePath, "page1");
    }
  }
  // Flattening the rebuilt slider gives the record read from the file.
  ControlRecord again;
  // The names added by the callbacks must not alter the record, or a slider that was merely opened
  // would be saved differently.
  ASSERT_TRUE(FlattenIconSlider(s, &again));
  EXPECT_TRUE(again == *rec);
}

TEST(ProjectFile, ProjectsWithoutPagesOrControlsAreWritten) {
  RootPtr empty(NewProjectRoot());
  // A stale count for an empty list; the file must say 0 and hold the root block alone, or a
  // reader would look for seven pages behind it.
  empty->record.pageCount = 7;
  const std::string path = OutPath("empty.prj");
  ASSERT_EQ(SaveProjectFile(path, empty.get()), 1);
  Bytes file;
  ASSERT_TRUE(plat::ReadFile(path, file));
  EXPECT_EQ(file.size(), 1024u);
  EXPECT_EQ(I32(file, 256), 0);
  ProjectRoot* raw = nullptr;
  ASSERT_EQ(Read(file, &raw), 1);
  RootPtr loaded(raw);
  EXPECT_EQ(ListCount(loaded->pageList), 0);

  AddPage(empty.get(), 0, "0.jpg");
  Bytes one = Build(empty.get());
  EXPECT_EQ(one.size(), 2048u);

  // The emulator takes the legacy byte at 44 when the page count is 0.
  PutU32(one.data(), 256, 0);
  one[44] = 1;
  ProjectReadOptions legacy;
  legacy.legacyPageCount = true;
  ASSERT_EQ(ReadProjectFile(one.data(), one.size(), &raw, nullptr, legacy), 1);
  RootPtr fromLegacy(raw);
  EXPECT_EQ(ListCount(fromLegacy->pageList), 1);
  ASSERT_EQ(Read(one, &raw), 1);
  RootPtr plain(raw);
  EXPECT_EQ(ListCount(plain->pageList), 0);
  // The editor reads it as the emulator does, and its next write clears the old byte.
  ASSERT_EQ(ReadProjectFile(one.data(), one.size(), &raw, nullptr, kEditorReadOptions), 1);
  RootPtr editor(raw);
  EXPECT_EQ(ListCount(editor->pageList), 1);
  EXPECT_EQ(editor->record.legacyPageCount, 1);
  Bytes again = Build(editor.get());
  EXPECT_EQ(again[layout::root::legacyPageCount], 0);
  EXPECT_EQ(I32(again, layout::root::pageCount), 1);
  const std::string path2 = OutPath("legacy.prj");
  // Set again so that the save has to clear the byte itself, whatever the build above left in the
  // model.
  editor->record.legacyPageCount = 1;
  ASSERT_EQ(SaveProjectFile(path2, editor.get()), 1);
  Bytes saved;
  ASSERT_TRUE(plat::ReadFile(path2, saved));
  EXPECT_EQ(saved[layout::root::legacyPageCount], 0);
}

TEST(ProjectFile, PageWithoutPictureIsDroppedUnlessKeptAndTheLaterPagesAreReadWhole) {
  RootPtr root(NewProjectRoot());
  Add(AddPage(root.get(), 0, "a.jpg"), 0xFE0F, "t0");
  ProjectPage* blank = AddPage(root.get(), 1, "");
  Add(blank, 0xFE00, "t1");
  // This slider takes 1024 + 6 * 128 + 1024 = 2816 bytes. To find page 2 the reader must work
  // through the dropped page's records and cannot just skip a number of equal blocks.
  AddSlider(blank, SampleSlider(1, 2));
  ProjectPage* last = AddPage(root.get(), 2, "c.jpg");
  Add(last, 0x5A10, "v2");

  ProjectRoot* raw = nullptr;
  ASSERT_EQ(Read(Build(root.get()), &raw), 1);
  RootPtr loaded(raw);
  auto pages = ListItems<ProjectPage>(loaded->pageList);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_STREQ(pages[0]->record.pictureName, "a.jpg");
  EXPECT_STREQ(pages[1]->record.pictureName, "c.jpg");
  // The pages that remain keep their numbers: the second in the list is still page 2, so a list
  // position is not a page number here.
  EXPECT_EQ(pages[1]->record.pageNumber, 2);
  auto displays = ListItems<ControlRecord>(pages[1]->displayList);
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(RecordName(displays[0]->bytes.data()), "v2");
  EXPECT_EQ(loaded->record.pageCount, 3);  // as read from the file

  // The emulator's reading keeps the page.
  ProjectReadOptions keep;
  keep.keepPagesWithoutPicture = true;
  Bytes file = Build(root.get());
  ASSERT_EQ(ReadProjectFile(file.data(), file.size(), &raw, nullptr, keep), 1);
  RootPtr all(raw);
  EXPECT_EQ(ListCount(all->pageList), 3);
  // So does the editor's, which refuses such a file rather than renumber its pages.
  ASSERT_EQ(ReadProjectFile(file.data(), file.size(), &raw, nullptr, kEditorReadOptions), 1);
  RootPtr editor(raw);
  EXPECT_EQ(ListCount(editor->pageList), 3);
}

TEST(ProjectFile, RecordsOfUnknownKindsLeaveZeroBlocks) {
  RootPtr root(NewProjectRoot());
  ProjectPage* page = AddPage(root.get(), 0, "0.jpg");
  // The codes are changed after the records were filed, so the writer meets unknown kinds inside
  // the touch and special lists. It leaves their blocks empty but still in place, so the third
  // record lands at 4096, where the counts lead the reader.
  Add(page, 0xFE00, "t")->bytes[layout::touch::typeCode] = 0x55;
  Add(page, 0xA505, "s")->bytes[layout::special::typeCode] = 0x09;
  Add(page, 0xA503, "m");
  Bytes file = Build(root.get());
  ASSERT_EQ(file.size(), 5u * 1024);
  EXPECT_TRUE(Zero(file, 2048, 4096));

  ProjectRoot* raw = nullptr;
  ASSERT_EQ(Read(file, &raw), 1);
  RootPtr loaded(raw);
  auto* p = ListItems<ProjectPage>(loaded->pageList)[0];
  auto touch = ListItems<ControlRecord>(p->touchList);
  ASSERT_EQ(touch.size(), 1u);  // a zero block is a zero record of kind 0
  EXPECT_EQ(touch[0]->bytes, Bytes(232, 0));
  // The lists treat a zero block differently: the touch list keeps it as a record, the special
  // list drops it.
  auto special = ListItems<ControlRecord>(p->specialList);
  ASSERT_EQ(special.size(), 1u);
  EXPECT_EQ(special[0]->TypeCode(), 0xA503);
  EXPECT_EQ(p->record.specialCount, 2);  // the count still holds the dropped record
}

TEST(ProjectFile, VersionAndMagic) {
  RootPtr root(NewProjectRoot());
  AddPage(root.get(), 0, "0.jpg");
  // The lowest accepted version lies between the first two rows. 0x80000000 is negative as a
  // signed number and must be refused as too low, not taken for a very high version.
  const struct {
    int32_t version;
    int result;
  } cases[] = {{0x01010000, -1}, {0x01010001, 1}, {static_cast<int32_t>(0x80000000), -1},
               {kProjectVersion, 1}};
  for (const auto& c : cases) {
    root->record.version = c.version;
    ProjectRoot* raw = reinterpret_cast<ProjectRoot*>(&root);  // any non-null value
    ProjectFileError err;
    EXPECT_EQ(Read(Build(root.get()), &raw, &err), c.result) << std::hex << c.version;
    RootPtr loaded(raw);
    EXPECT_EQ(raw == nullptr, c.result == -1);
    EXPECT_EQ(err, c.result == -1 ? ProjectFileError::VersionTooLow : ProjectFileError::None);
  }
  root->record.version = kProjectVersion;
  std::memcpy(root->record.magic, "XARN", 4);
  ProjectRoot* raw = nullptr;
  EXPECT_EQ(Read(Build(root.get()), &raw), 1);  // only reported on the console
  DeleteProjectRoot(raw);

  ProjectFileError err;
  // A file that cannot be opened leaves the caller's pointer alone, whereas one that was read and
  // refused sets it to null. The pointer is a mere marker here and is never followed.
  raw = reinterpret_cast<ProjectRoot*>(&root);
  EXPECT_EQ(LoadProjectFile(OutPath("does-not-exist.prj"), &raw, &err), -1);
  EXPECT_EQ(err, ProjectFileError::CannotOpen);
  EXPECT_EQ(raw, reinterpret_cast<ProjectRoot*>(&root));  // unchanged
}

TEST(ProjectFile, BadFilesAreRefused) {
  RootPtr root(SampleProject());
  const Bytes good = Build(root.get());
  // The inner lambdas capture by value, because the offset and value they use are parameters that
  // no longer exist when the change is applied.
  auto put16 = [](size_t at, uint16_t v) { return [=](Bytes& b) { PutU16(b.data(), at, v); }; };
  auto put32 = [](size_t at, uint32_t v) { return [=](Bytes& b) { PutU32(b.data(), at, v); }; };
  auto fill = [](size_t at, size_t n) {
    return [=](Bytes& b) { std::memset(&b[at], 'x', n); };
  };
  // Each row spoils one thing in a good file. A page count of 3 puts the third page at 16128, the
  // very end. The display count 0x40000000 times 1024 is 2^40, which would be 0 in 32 bits, so a
  // size check must not wrap. Eight icons in the last slider fill 15104 to 16128 exactly, which
  // leaves no room for the empty block behind them.
  const struct {
    const char* what;
    std::function<void(Bytes&)> change;
    ProjectFileError error;
  } cases[] = {
      {"negative page count", put32(256, 0xFFFFFFFF), ProjectFileError::BadCount},
      {"huge page count", put32(256, 0x7FFFFFFF), ProjectFileError::Truncated},
      {"one page too many", put32(256, 3), ProjectFileError::Truncated},
      {"negative touch count", put32(1024 + 136, 0xFFFFFFFF), ProjectFileError::BadCount},
      {"huge display count", put32(1024 + 140, 0x40000000), ProjectFileError::Truncated},
      {"negative special count", put32(11008 + 152, 0x80000000), ProjectFileError::BadCount},
      {"66 roll items", [](Bytes& b) { b[6144 + 301] = 66; }, ProjectFileError::BadRecord},
      {"negative roll item length", [](Bytes& b) { b[6144 + 303] = 0x80; },
       ProjectFileError::BadRecord},
      {"roll items past their block",
       [](Bytes& b) {
         // Four items of 127 bytes need 508; behind the 628 bytes of the record that makes 1136,
         // more than the block's 1024. Each length alone would be fine.
         b[6144 + 301] = 4;
         std::memset(&b[6144 + 302], 127, 4);
       },
       ProjectFileError::BadRecord},
      {"huge slider icon count", put16(7168 + 178, 30000), ProjectFileError::Truncated},
      {"65 touch areas", put16(8192 + 14, 65), ProjectFileError::BadRecord},
      {"last slider icon count past the end", put16(14080 + 178, 8), ProjectFileError::Truncated},
      {"control name without NUL", fill(2048 + layout::place::name, 120), ProjectFileError::BadRecord},
      {"special name without NUL", fill(9984 + layout::place::name, 120), ProjectFileError::BadRecord},
      {"picture name without NUL", fill(1024 + 2, 134), ProjectFileError::BadRecord},
      {"root cut short", [](Bytes& b) { b.resize(200); }, ProjectFileError::Truncated},
      {"page block cut short", [](Bytes& b) { b.resize(1500); }, ProjectFileError::Truncated},
      {"inside the slider slots", [](Bytes& b) { b.resize(8400); }, ProjectFileError::Truncated},
      {"without the block after a slider", [](Bytes& b) { b.resize(15104); },
       ProjectFileError::Truncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.change(bad);
    ProjectRoot* raw = reinterpret_cast<ProjectRoot*>(&root);
    ProjectFileError err = ProjectFileError::None;
    EXPECT_EQ(Read(bad, &raw, &err), -1);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(err, c.error);
    // The same from the file.
    WriteTestFile(OutPath("bad.prj"), bad);
    raw = reinterpret_cast<ProjectRoot*>(&root);
    err = ProjectFileError::None;
    EXPECT_EQ(LoadProjectFile(OutPath("bad.prj"), &raw, &err), -1);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(err, c.error);
  }
  // Every shorter file is refused, none is read past its end.
  for (size_t n = 0; n < good.size(); n += 61) {
    ProjectRoot* raw = nullptr;
    ASSERT_EQ(Read(Bytes(good.begin(), good.begin() + n), &raw), -1) << n;
  }
}

// A project of more than two of the loader's 256 KB pieces, its records (sliders of odd
// lengths among them) lying across the pieces' edges, loads as its bytes read from memory; cut
// anywhere, near the edges too, it is refused as the cut bytes are.
TEST(ProjectFile, LoadFromTheFileReadsAsFromMemory) {
  RootPtr root(NewProjectRoot());
  for (int p = 0; p < 3; ++p) {
    ProjectPage* page = AddPage(root.get(), static_cast<int16_t>(p), std::to_string(p) + ".jpg");
    for (int k = 0; k < 150; ++k) {
      // Sliders of 1, 2 and 3 icons take 2304, 2816 and 3328 bytes, none a multiple of 1024. Page
      // 0 thus ends at 193280, and a record of page 1 starts at 261888, 256 bytes before the first
      // edge at 262144, and runs across it.
      if (k % 7 == 3) AddSlider(page, SampleSlider(static_cast<int16_t>(p), 1 + k % 3));
      else if (k % 5 == 0) AddRollItem(*Add(page, kRollTextCode, "r" + std::to_string(k)), "item");
      else Add(page, k % 2 ? 0xFE0F : 0x5A10, "c" + std::to_string(k));
    }
  }
  const Bytes file = Build(root.get());
  ASSERT_GT(file.size(), 2u * 256 * 1024);
  const std::string path = OutPath("pieces.prj");
  WriteTestFile(path, file);
  ProjectRoot* loaded = nullptr;
  // Starts as an error so that the check for None shows the load sets it on success too.
  ProjectFileError err = ProjectFileError::BadCount;
  ASSERT_EQ(LoadProjectFile(path, &loaded, &err), 1);
  RootPtr own(loaded);
  EXPECT_EQ(err, ProjectFileError::None);
  ExpectSameModel(*own, *root);
  EXPECT_TRUE(Build(own.get()) == file);

  std::vector<size_t> cuts;
  for (size_t edge : {size_t(256 * 1024), size_t(512 * 1024)})
    for (size_t d : {0, 1, 28, 127, 128, 129, 1023, 1024, 1025, 3000})
      cuts.insert(cuts.end(), {edge - d, edge + d});
  for (size_t n = 0; n < file.size(); n += 9973) cuts.push_back(n);
  // The order matters: truncate to a greater length would fill the file with zeros instead of
  // bringing the project's bytes back, and the comparison with the prefix in memory would no
  // longer hold.
  std::sort(cuts.rbegin(), cuts.rend());  // the file is cut shorter and shorter
  for (size_t n : cuts) {
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(n)), 0);
    ProjectRoot* fromMemory = nullptr;
    ProjectFileError memoryErr = ProjectFileError::None;
    // The expected result is taken from the read in memory and not fixed here; what counts is that
    // both ways agree on result, error and root.
    const int expected = Read(Bytes(file.begin(), file.begin() + n), &fromMemory, &memoryErr);
    RootPtr a(fromMemory);
    ProjectRoot* fromFile = reinterpret_cast<ProjectRoot*>(&root);
    err = ProjectFileError::None;
    EXPECT_EQ(LoadProjectFile(path, &fromFile, &err), expected) << n;
    RootPtr b(fromFile);
    EXPECT_EQ(err, memoryErr) << n;
    EXPECT_EQ(fromFile == nullptr, fromMemory == nullptr) << n;
  }
  // Only regular files are read; what cannot be read leaves the caller's root as it was.
  ASSERT_EQ(::mkfifo(OutPath("fifo.prj").c_str(), 0600) == 0 || errno == EEXIST, true);
  for (const std::string& odd : {OutPath("fifo.prj"), OutPath("")}) {
    ProjectRoot* raw = reinterpret_cast<ProjectRoot*>(&root);
    EXPECT_EQ(LoadProjectFile(odd, &raw, &err), -1) << odd;
    EXPECT_EQ(err, ProjectFileError::CannotOpen);
    EXPECT_EQ(raw, reinterpret_cast<ProjectRoot*>(&root));
  }
  plat::DeleteFile(OutPath("fifo.prj"));
}

TEST(ProjectFile, ModelsTheFormatCannotCarryAreRefused) {
  // Each function adds to page 1 something that contradicts itself or breaks a limit of the
  // format. Where a limit is meant, the related counts are made to agree, so that nothing else can
  // be the cause of the refusal.
  const struct {
    const char* what;
    std::function<void(ProjectPage*)> add;
  } cases[] = {
      {"roll count without its item",
       [](ProjectPage* p) {
         ControlRecord* r = Add(p, kRollTextCode, "r");
         AddRollItem(*r, "a");
         // The record still says one item with its length, but the text is gone.
         r->rollItems.clear();
       }},
      {"roll items past the block",
       [](ProjectPage* p) {
         ControlRecord* r = Add(p, kRollTextCode, "r");
         for (size_t i = 0; i < 4; ++i) {
           r->rollItems.push_back(Bytes(127, 'a'));
           // The lengths match the buffers, so the sum is the sole fault: 628 + 4 * 127 = 1136
           // bytes for a block of 1024.
           r->bytes[layout::roll_text::itemLength + i] = 127;
         }
         r->bytes[layout::roll_text::itemCount] = 4;
       }},
      {"slider icon count without its icons",
       [](ProjectPage* p) { PutU16(AddSlider(p, SampleSlider(0, 2))->bytes.data(), layout::icon_slider::iconCount, 3); }},
      {"slider icon with 65 areas",
       [](ProjectPage* p) {
         ControlRecord* r = AddSlider(p, SampleSlider(0, 1));
         r->sliderIcons[0].areas.resize(65);
         // Count and vector both say 65, so the refusal comes from the limit and not from a
         // mismatch.
         r->sliderIcons[0].icon.areaCount = 65;
       }},
      {"name without NUL",
       [](ProjectPage* p) { std::memset(Add(p, 0xFE0F, "t")->bytes.data() + layout::place::name, 'x', 120); }},
      {"picture name without NUL",
       [](ProjectPage* p) { std::memset(p->record.pictureName, 'x', 134); }},
      {"record shorter than its kind", [](ProjectPage* p) { Add(p, 0x5A10, "v")->bytes.resize(200); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RootPtr root(NewProjectRoot());
    Add(AddPage(root.get(), 0, "0.jpg"), 0xFE0F, "t");  // a page that can be written, before it
    c.add(AddPage(root.get(), 1, "1.jpg"));
    const std::string path = OutPath("refused.prj");
    // Removes what an earlier case or run may have left, since the check below takes a missing
    // file as proof that the save created none.
    plat::DeleteFile(path);
    ProjectFileError err = ProjectFileError::None;
    EXPECT_EQ(SaveProjectFile(path, root.get(), &err), -1);
    EXPECT_EQ(err, ProjectFileError::NotWritable);
    EXPECT_FALSE(plat::FileExists(path));
    // The build refuses it too, with nothing in its output, however far it had come.
    Bytes out{1, 2, 3};
    err = ProjectFileError::None;
    EXPECT_EQ(BuildProjectFile(root.get(), out, &err), -1);
    EXPECT_EQ(err, ProjectFileError::NotWritable);
    EXPECT_TRUE(out.empty());
  }
  // A project too large for the old fixed buffer is written whole.
  RootPtr big(NewProjectRoot());
  for (int p = 0; p < 40; ++p) {
    ProjectPage* page = AddPage(big.get(), static_cast<int16_t>(p), std::to_string(p) + ".jpg");
    for (int k = 0; k < 300; ++k) Add(page, 0xFE0F, "k");
  }
  Bytes file = Build(big.get());
  // One root block and 40 pages of 1 + 300 blocks each: 12041 blocks, or 12329984 bytes.
  EXPECT_EQ(file.size(), 1024u * (1 + 40 * 301));
  // The model is sound and the directory is missing, so the result is 0, not the -1 of a refused
  // model.
  EXPECT_EQ(SaveProjectFile(OutPath("cannot/create/dir/x.prj"), big.get()), 0);
  // Saved in pieces, it is the built file byte for byte; a write that fails leaves it as it was.
  const std::string bigPath = OutPath("big.prj");
  ASSERT_EQ(SaveProjectFile(bigPath, big.get()), 1);
  Bytes saved;
  ASSERT_TRUE(plat::ReadFile(bigPath, saved));
  EXPECT_TRUE(saved == file);
  // With one more page the new content differs from the file on disk, so the last comparison can
  // tell whether the failed save touched it.
  AddPage(big.get(), 40, "40.jpg");
  plat::SetSaveFileFaultHook([](plat::SaveFileStep step, const char*) { return step == plat::SaveFileStep::Write ? EIO : 0; });
  ProjectFileError err = ProjectFileError::None;
  EXPECT_EQ(SaveProjectFile(bigPath, big.get(), &err), 0);
  // The hook applies to the whole process; left in place it would make later saves fail as well.
  plat::SetSaveFileFaultHook(nullptr);
  EXPECT_EQ(err, ProjectFileError::CannotCreate);
  ASSERT_TRUE(plat::ReadFile(bigPath, saved));
  EXPECT_TRUE(saved == file);
}

TEST(ProjectFile, FreeProjectPagesKeepsTheRoot) {
  RootPtr root(SampleProject());
  FreeProjectPages(root.get());
  // The pointer has to be null, not just the pages freed, because the root's own deletion at the
  // end of the test goes through the list again. The second call and the null root below must do
  // nothing.
  EXPECT_EQ(root->pageList, nullptr);
  EXPECT_EQ(std::memcmp(root->record.magic, "TARN", 4), 0);
  FreeProjectPages(root.get());
  FreeProjectPages(nullptr);
}

}  // namespace
}  // namespace tarn
