// The slider resource list: names resolved to positions at the save, Slider_Res.txt, and the
// names given back at the open.
#include <gtest/gtest.h>

#include "editor/project/SliderResources.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using namespace projecttest;

// Takes slider icon names through a whole save and open: the save turns them into positions in one
// list shared by the sliders and writes that list to Slider_Res.txt, and the open turns the
// positions back into names. The helpers build icons, sliders and the expected file bytes. The
// main form, the project root and the slider resource buffer are shared between the tests, so a
// test that reopens a project first drops it and empties the buffer; names found after that must
// come from the file.
tarn::TD_IconProp Icon(const std::string& display, const std::string& press) {
  tarn::TD_IconProp icon;
  icon.DisplayName = display;
  icon.PressName = press;
  return icon;
}

// A file-mode slider on the current page with the given icons.
TMyImage* AddSlider(const std::u16string& name, std::vector<tarn::TD_IconProp> icons) {
  TMyImage* c = MainForm->NewImage4Form(name, 0xA502, 0, 0, 60, 30, nullptr);
  c->IconSlider->LoadSource = 1;
  // The count is read before the vector is moved from on the next line. It has to equal the number
  // of icons, or the save is refused.
  c->IconSlider->head.iconCount = static_cast<int16_t>(icons.size());
  c->IconSlider->icons = std::move(icons);
  return c;
}

// The file format the tests expect: the bytes of each name followed by three zero bytes, the last
// name included, so "a.jpg" takes 5 + 3 = 8 bytes.
std::vector<uint8_t> Entries(const std::vector<std::string>& names) {
  std::vector<uint8_t> b;
  for (const std::string& n : names) {
    b.insert(b.end(), n.begin(), n.end());
    b.insert(b.end(), {0, 0, 0});
  }
  return b;
}

TEST(SliderResList, SaveWritesTheNamesOnceInOrderOfUseAndOpenGivesThemBack) {
  Project p = MakeProject("sliderres", 0);
  MainForm->CurrentPageIndex = 0;
  TMyImage* a = AddSlider(u"S1", {Icon("one.jpg", "two.png"), Icon("", "")});
  MainForm->CurrentPageIndex = 1;
  // The first name is new to the list and takes position 2; the second is already there from page
  // 0 and shares position 0.
  AddSlider(u"S2", {Icon("图标.jpg", "one.jpg")});
  a->IconSlider->icons[1].DisplayIndex = 5;  // an empty name keeps its position
  {
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_TRUE(m.Has("文件保存成功！！"));
  }
  EXPECT_EQ(MainForm->SliderResList, (std::vector<std::string>{"one.jpg", "two.png", "图标.jpg"}));
  EXPECT_EQ(Bytes(p.set + "Tarn_Res/Slider_Res.txt"), Entries({"one.jpg", "two.png", "图标.jpg"}));

  // The file is read back apart from the form, to see the stored positions themselves. The loaded
  // tree belongs to the test, which deletes it below.
  tarn::ProjectRoot* saved = nullptr;
  ASSERT_EQ(tarn::LoadProjectFile(MainForm->ProjectFilePath, &saved), 1);
  auto pages = tarn::ListItems<tarn::ProjectPage>(saved->pageList);
  // Gives the (display, press) positions of the one slider on a page. It reads through pointers
  // into the loaded tree, so it can be called only until that tree is deleted.
  auto icons = [&](int page) {
    auto special = tarn::ListItems<tarn::ControlRecord>(pages[page]->specialList);
    EXPECT_EQ(special.size(), 1u);
    std::vector<std::pair<int, int>> out;
    for (const tarn::SliderIconEntry& e : special[0]->sliderIcons)
      out.emplace_back(e.icon.displayIndex, e.icon.pressIndex);
    return out;
  };
  // The first icon has names 0 and 1 of the list. The second has no names, so its display position
  // stays at the 5 set above and its press position, which the test did not set, is -1.
  EXPECT_EQ(icons(0), (std::vector<std::pair<int, int>>{{0, 1}, {5, -1}}));
  EXPECT_EQ(icons(1), (std::vector<std::pair<int, int>>{{2, 0}}));
  tarn::DeleteProjectRoot(saved);

  const std::string path = MainForm->ProjectFilePath;
  editortest::DropProject();
  // Without this, names left in the buffer could hide an open that does not load the list.
  SetSliderResBuffer({});
  {
    Messages m;
    MainForm->OpenProjectFile(path);
    EXPECT_TRUE(m.shown.empty());
  }
  // The slider was the last control added to its page, and the open has to keep that order for
  // back() to find it.
  const tarn::TD_MultiIconSlider* s1 = MainForm->PageVector[0]->Controls.back()->IconSlider.get();
  const tarn::TD_MultiIconSlider* s2 = MainForm->PageVector[1]->Controls.back()->IconSlider.get();
  ASSERT_TRUE(s1 && s2);
  ASSERT_EQ(s1->icons.size(), 2u);
  EXPECT_EQ(s1->icons[0].DisplayName, "one.jpg");
  EXPECT_EQ(s1->icons[0].PressName, "two.png");
  EXPECT_EQ(s1->icons[1].DisplayName, "");  // position 5 names nothing
  EXPECT_EQ(s2->icons[0].DisplayName, "图标.jpg");
  EXPECT_EQ(s2->icons[0].PressName, "one.jpg");
}

TEST(SliderResList, TwoFiveCharacterNamesMakeSixteenBytesAndNoSliderAnEmptyFile) {
  std::vector<uint8_t> b;
  ASSERT_TRUE(EncodeSliderResList({"abcde", "fghij"}, &b));
  EXPECT_EQ(b, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 0, 0, 0, 'f', 'g', 'h', 'i', 'j', 0, 0, 0}));
  ASSERT_TRUE(EncodeSliderResList({}, &b));
  EXPECT_TRUE(b.empty());
  // A name of 98 bytes takes 101 with its three zeros, so limit / 100 of them come to about one
  // percent more than the limit, and the encoder has to refuse.
  EXPECT_FALSE(EncodeSliderResList(std::vector<std::string>(kSliderResFileLimit / 100, std::string(98, 'x')), &b));

  Project p = MakeProject("sliderresempty", 0);
  // Old content is put there first, so that an empty file afterwards shows that the save replaced
  // it and did not merely skip a list without names.
  plat::WriteFile(p.set + "Tarn_Res/Slider_Res.txt", "old", 3);
  Messages m;
  MainForm->FileSaveItemClick(nullptr);
  EXPECT_TRUE(m.Has("文件保存成功！！"));
  EXPECT_TRUE(plat::FileExists(p.set + "Tarn_Res/Slider_Res.txt"));
  EXPECT_TRUE(Bytes(p.set + "Tarn_Res/Slider_Res.txt").empty());
}

TEST(SliderResList, NamesOfTheLoadedBufferAreBounded) {
  std::vector<uint8_t> b = Entries({"a.jpg", "b.jpg"});
  b.insert(b.end(), {'c', '.', 'j'});  // a truncated last name
  SetSliderResBuffer(b);
  EXPECT_EQ(SliderResourceName(0), "a.jpg");
  EXPECT_EQ(SliderResourceName(1), "b.jpg");
  // Negative positions, the unfinished name at 2 and positions past the end give an empty name.
  for (int n : {-1, -7, 2, 3, 1000000}) EXPECT_EQ(SliderResourceName(n), "") << n;

  // Four names that are refused: a path upwards, a path with a folder, a broken UTF-8 sequence
  // (0xC3 needs a continuation byte, and "(" is none) and 128 bytes, one too many. Refused names
  // still take up their positions, so the 127-byte name is found at 4 and not at 0.
  SetSliderResBuffer(Entries({"../up.jpg", "a/b.jpg", "\xC3(.jpg", std::string(128, 'x'),
                              std::string(127, 'y')}));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(SliderResourceName(n), "") << n;
  EXPECT_EQ(SliderResourceName(4), std::string(127, 'y'));
  SetSliderResBuffer({});
  EXPECT_EQ(SliderResourceName(0), "");
}

// Each case saves a sound project first, then changes a name, breaks one thing and saves again.
// The second save has to fail with one message and leave the bytes of the first.
TEST(SliderResList, FailuresStopTheSaveWithTheirMessageAndKeepTheOldFiles) {
  struct Case {
    const char* label;
    void (*breakIt)(const Project&, TMyImage* slider);
    const char* message;
  };
  const Case cases[] = {
      {"list not writable",
       [](const Project& p, TMyImage*) {
         // The file has to go first, because a folder cannot be made under a path that is a file.
         plat::DeleteFile(p.set + "Tarn_Res/Slider_Res.txt");
         plat::CreateFolder(p.set + "Tarn_Res/Slider_Res.txt/x");  // a folder in the file's place
       },
       "滑动图标资源列表保存失败！！"},
      {"icon count apart from the icons",
       [](const Project&, TMyImage* slider) { slider->IconSlider->head.iconCount = 3; },
       "多图标滑动控件“Bad”的图标数与图标列表不一致，工程未保存。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Project p = MakeProject("sliderresfail", 0);
    TMyImage* slider = AddSlider(u"Bad", {Icon("one.jpg", "")});
    {
      Messages m;
      MainForm->FileSaveItemClick(nullptr);
    }
    const auto project = Bytes(MainForm->ProjectFilePath);
    const auto list = Bytes(p.set + "Tarn_Res/Slider_Res.txt");
    // A changed name makes the comparison below count: a save that went through after all would
    // write a different list.
    slider->IconSlider->icons[0].DisplayName = "new.jpg";
    c.breakIt(p, slider);
    Messages m;
    EXPECT_FALSE(MainForm->SaveCurrentProject());
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_TRUE(m.Has(c.message)) << m.shown[0].second;
    if (std::string(c.label) == "list not writable")
      EXPECT_NE(m.shown[0].second.find(p.set + "Tarn_Res/Slider_Res.txt"), std::string::npos);
    EXPECT_FALSE(m.Has("文件保存成功！！"));
    EXPECT_EQ(Bytes(MainForm->ProjectFilePath), project);
    // In the first case a folder has taken the file's place, so there is no old list to compare.
    if (plat::FileExists(p.set + "Tarn_Res/Slider_Res.txt"))
      EXPECT_EQ(Bytes(p.set + "Tarn_Res/Slider_Res.txt"), list);
    // The failed save may not leave page records hanging on the root of the open project.
    EXPECT_EQ(ProjectRootRecord->pageList, nullptr);
  }
}

// Save As writes the list of the names the icons hold now into the copy, so that the copy opens
// with the pictures the user sees; the open project and its own list stay as they were.
TEST(SliderResList, SaveAsWritesTheCopysOwnListAndLeavesTheOpenProjectAlone) {
  Project p = MakeProject("sliderressaveas", 0);
  MainForm->CurrentPageIndex = 0;
  TMyImage* slider = AddSlider(u"S1", {Icon("one.jpg", "two.png"), Icon("three.jpg", "")});
  {
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
    ASSERT_TRUE(m.Has("文件保存成功！！"));
  }
  const auto list = Bytes(p.set + "Tarn_Res/Slider_Res.txt");
  ASSERT_EQ(list, Entries({"one.jpg", "two.png", "three.jpg"}));
  // Chosen since the last save: a new picture for the first icon.
  slider->IconSlider->icons[0].DisplayName = "new.jpg";
  // Taken after the rename but before the copy: the positions still belong to the list of the last
  // save, in which position 0 is "one.jpg".
  const std::vector<tarn::TD_IconProp> before = slider->IconSlider->icons;
  const std::string copy = p.base + "copy/Tarn_Set/";
  {
    Messages m;
    ASSERT_TRUE(MainForm->SaveProjectAs(copy));
    EXPECT_TRUE(m.shown.empty());
  }
  // The copy's list is built from the present names, so "new.jpg" takes position 0 and "one.jpg",
  // which no icon uses now, is gone.
  EXPECT_EQ(Bytes(copy + "Tarn_Res/Slider_Res.txt"), Entries({"new.jpg", "two.png", "three.jpg"}));
  EXPECT_EQ(Bytes(p.set + "Tarn_Res/Slider_Res.txt"), list);
  // The open project still matches its own list: positions as before the copy.
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(slider->IconSlider->icons[i].DisplayIndex, before[i].DisplayIndex) << i;
    EXPECT_EQ(slider->IconSlider->icons[i].PressIndex, before[i].PressIndex) << i;
  }
  EXPECT_EQ(MainForm->SliderResList, (std::vector<std::string>{"one.jpg", "two.png", "three.jpg"}));

  // The copy opens with the pictures chosen.
  editortest::DropProject();
  SetSliderResBuffer({});
  {
    Messages m;
    MainForm->OpenProjectFile(copy + "tarnuart.prj");
  }
  const tarn::TD_MultiIconSlider* opened = MainForm->PageVector[0]->Controls.back()->IconSlider.get();
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->icons.size(), 2u);
  EXPECT_EQ(opened->icons[0].DisplayName, "new.jpg");
  EXPECT_EQ(opened->icons[0].PressName, "two.png");
  EXPECT_EQ(opened->icons[1].DisplayName, "three.jpg");
}

TEST(SliderResList, AListBeyondOneMegabyteIsNotTaken) {
  Project p = MakeProject("sliderresbig", 0);
  const std::string path = p.set + "Tarn_Res/Slider_Res.txt";
  ASSERT_TRUE(plat::CreateFolder(p.set + "Tarn_Res"));
  // The limit itself is still accepted and one byte more is not. The largest size comes last
  // because its file is read again after the loop.
  for (size_t size : {kSliderResFileLimit, kSliderResFileLimit + 1, 3 * kSliderResFileLimit}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> bytes = Entries({"a.jpg"});
    bytes.resize(size, 0);
    ASSERT_TRUE(plat::WriteFile(path, bytes));
    // Emptied in each round, or the "a.jpg" loaded at the limit would still be there when the next
    // file is refused.
    SetSliderResBuffer({});
    MainForm->LoadSliderResList();
    EXPECT_EQ(SliderResourceName(0), size <= kSliderResFileLimit ? "a.jpg" : "");
  }
  // The last file, three times the limit, is refused by its size and nothing of it is kept.
  std::vector<uint8_t> got;
  EXPECT_EQ(plat::ReadFileAtMost(path, kSliderResFileLimit, got), plat::ReadLimit::kTooLong);
  EXPECT_TRUE(got.empty());
}

}  // namespace
