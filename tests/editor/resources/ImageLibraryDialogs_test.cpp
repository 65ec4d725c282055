// The image library builder and loader dialogs driven offscreen: file pickers and message boxes
// answered by a script, pictures and libraries made by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/ImageRepository.h"
#include "editor/project/LibraryEntry.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"
#include "platform/text/Text.h"
#include "platform/vcl/Sim.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/PageExport.h"
#include "tests/editor/EditorFixture.h"

namespace {

using vcl::SimClick;
using vcl::SimSelect;

// Takes the library builder and the library loader through whole user actions: helpers write small
// pictures and libraries with predictable sizes and pixels, a script queues the answers to the
// dialogs, button handlers are called, and then the lists, the project's library list and the
// files on disk are compared. Answers are used up in the order they were queued, so they are set
// up before the click that needs them. The forms are globals that outlive a test, so the fixture
// clears their state and gives each test its own folder and project record.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
// Low byte first, as BMP headers need: 54 is stored as 36 00 00 00 in hex.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// 24-bit bottom-up BMP; pixel (x, y) = {r = x * 16, g = y * 16, b = shade}.
void WriteBmp(const std::string& path, int w, int h, uint8_t shade) {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and become 16, 65
  // pixels take 195 and become 196.
  const int stride = (w * 3 + 3) & ~3;
  // 54 is the 14-byte file header plus the 40-byte info header. The vector starts zeroed, so the
  // padding and the header fields not set below are zero.
  std::vector<uint8_t> b(54 + size_t(stride) * h);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(w));
  Put32(b, 22, uint32_t(h));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A positive height means the bottom row is stored first, so row y goes to place h - 1 - y.
      // In a 4 x 4 picture the top row starts at 54 + 3 * 12 = 90.
      uint8_t* p = &b[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];
      // The file order is blue, green, red. Red and green wrap after 15 pixels (16 * 16 becomes
      // 0), so tests that pick a colour stay near the top left corner.
      p[0] = shade;
      p[1] = uint8_t(y * 16);
      p[2] = uint8_t(x * 16);
    }
  plat::WriteFile(path, b);
}

void WriteJpeg(const std::string& path, int w, int h) {
  Bitmap b = MakeBitmap(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x * 3 + 2] = uint8_t(x * 20);
  std::vector<uint8_t> bytes;
  EncodeJpeg(b, 95, &bytes);
  plat::WriteFile(path, bytes);
}

void WritePng(const std::string& path, int w, int h) {
  // The alpha bytes are 200 as well, so the picture is partly transparent and the builder is
  // expected to store it as an alpha entry.
  std::vector<uint8_t> rgba(size_t(w) * h * 4, 200);
  TPicture p;
  p.SetRgba(w, h, rgba.data());
  p.SaveToFile(path);
}

// A library whose entry k is (2 + k) x 3 pixels.
void WriteIlib(const std::string& path, int entries) {
  ImageLibraryWriter writer;
  for (int k = 0; k < entries; ++k) {
    // The width identifies the entry: 2 for entry 0, 3 for entry 1. After a reorder a test can
    // tell from the width alone which source entry landed where.
    ImageRecord* rec = CreatImage(2 + k, 3, 2);
    for (int i = 0; i < rec->size; ++i) rec->cptr[i] = uint8_t(k * 7 + i);
    writer.Add(*rec);
    ReleaseImage(&rec);
  }
  plat::WriteFile(path, writer.Bytes());
}

// An icon file with the given slots used, slot s being (s + 2) x 2 pixels.
void WriteIco(const std::string& path, const std::vector<int>& slots) {
  // The first 1024 bytes are a table of 128 slots of 8 bytes. Slots not named stay zero, which
  // marks them as unused.
  std::vector<uint8_t> b(1024);
  for (int s : slots) {
    const size_t off = b.size();
    const int w = s + 2, h = 2;
    b.resize(off + size_t(w) * h * 2, 0x5A);
    // Taken after the resize, which may move the vector's storage and leave an earlier pointer
    // dangling.
    uint8_t* e = &b[size_t(s) * 8];
    e[0] = uint8_t(w);
    e[1] = uint8_t(h);
    // The offset is kept in 16-bit words, high byte first. With slots 0 and 2 the first picture is
    // at byte 1024, word 512, and its 8 bytes put the next one at byte 1032, word 516.
    const uint32_t words = uint32_t(off / 2);
    e[2] = uint8_t(words >> 24);
    e[3] = uint8_t(words >> 16);
    e[4] = uint8_t(words >> 8);
    e[5] = uint8_t(words);
  }
  plat::WriteFile(path, b);
}

// Answers the next message box with `result` and keeps its text.
void Reply(TModalScript& script, std::vector<std::string>* texts, int result) {
  // The box is answered later, when it opens, so the vector behind texts has to outlive the
  // script. A null texts means that the caller does not care about the wording.
  script.Form([texts, result](TForm& f) {
    if (texts) texts->push_back(VApplication->Label1->Caption());
    f.SetModalResult(result);
  });
}

void ChooseFiles(TModalScript& script, std::vector<std::string> paths) {
  // The paths are captured by value because the dialog opens after this function has returned. An
  // empty list answers as a cancelled dialog.
  script.Open([paths](TOpenDialog& d) {
    d.Files.Clear();
    for (const std::string& p : paths) d.Files.Add(p);
    d.FileName = paths.empty() ? "" : paths.front();
    return !paths.empty();
  });
}

std::vector<std::string> Items(TStrings* s) { return s->ToVector(); }

std::vector<std::string> LibraryNames() {
  std::vector<std::string> names;
  // Follows the project's linked list from its head, so the result also shows the order, which the
  // test of moved libraries relies on.
  for (ListNode* n = MainForm->ImageLibraryList; n; n = n->next)
    names.push_back(plat::Utf16ToUtf8(static_cast<CMyImageLib*>(n->data)->FileName));
  return names;
}

// Prepares the global forms for one test and undoes it afterwards. Besides a folder and a project
// record it adds two combo boxes to the loader, so that tests can see what the loader does to the
// boxes that list libraries.
class ImageLibraryDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    editortest::DropProject();
    // Counts the tests of this process, giving ilib1, ilib2 and so on, so files written by one
    // test are not found by the next.
    static int run = 0;
    dir_ = editortest::TempRoot() + "/ilib" + std::to_string(++run) + "/";
    plat::CreateFolder(dir_);
    plat::CreateFolder(dir_ + "Tarn_Set");
    root_ = std::make_unique<tarn::ProjectRoot>();
    // The global is a plain pointer into root_, which the fixture owns. TearDown sets it to null
    // before root_ is destroyed.
    ProjectRootRecord = root_.get();
    MainForm->SettingsFolderPath = dir_ + "Tarn_Set/";
    // The builder compares pictures with the size of this image, so 64 x 48 is the largest one it
    // accepts in these tests.
    MainForm->Image1->SetWidth(64);
    MainForm->Image1->SetHeight(48);
    ImageRepository->ClearEntries();
    ImageRepository->ColourKeys.clear();
    ImageRepository->SourceLibrary.clear();
    LoadLibra->ClearLibraries();
    combo_ = new TComboBox(LoadLibra, "ComboBox16");
    // The names matter: when the loader is cleared, ComboBox155 keeps its items while ComboBox16
    // is emptied, as the last test checks.
    kept_ = new TComboBox(LoadLibra, "ComboBox155");
    LoadLibra->LibraryCombos.push_back(combo_);
    LoadLibra->LibraryCombos.push_back(kept_);
  }
  void TearDown() override {
    auto& v = LoadLibra->LibraryCombos;
    // Both boxes leave the loader's list before they are deleted, so that ClearLibraries below
    // does not meet a pointer to a freed box.
    v.erase(std::remove_if(v.begin(), v.end(), [this](TComboBox* c) { return c == combo_ || c == kept_; }),
            v.end());
    delete combo_;
    delete kept_;
    LoadLibra->ClearLibraries();
    ProjectRootRecord = nullptr;
    MainForm->SettingsFolderPath.clear();
  }
  std::string Res() const { return dir_ + "Tarn_Set/Tarn_Res/"; }

  std::string dir_;
  std::unique_ptr<tarn::ProjectRoot> root_;
  TComboBox* combo_ = nullptr;
  TComboBox* kept_ = nullptr;
};

TEST_F(ImageLibraryDialogs, BuilderMakesALibraryWithAColourKeyAndAddsItToTheProject) {
  WriteBmp(dir_ + "fit.bmp", 64, 48, 40);   // exactly the screen
  WriteBmp(dir_ + "wide.bmp", 65, 4, 40);   // one pixel wider
  WriteJpeg(dir_ + "c.jpg", 8, 6);
  WritePng(dir_ + "d.png", 5, 4);
  TImageRepository* r = ImageRepository;
  std::vector<std::string> texts;
  {
    TModalScript s;
    ChooseFiles(s, {dir_ + "fit.bmp", dir_ + "wide.bmp", dir_ + "c.jpg", dir_ + "d.png"});
    Reply(s, &texts, mrOk);
    r->Button1Click(nullptr);
    EXPECT_TRUE(s.Done()) << testing::PrintToString(s.Errors());
  }
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "wide.bmp该文件超出屏幕长或宽");
  EXPECT_EQ(Items(r->ListBox1->Items()), (std::vector<std::string>{"fit.bmp", "c.jpg", "d.png"}));
  // ListBox2 runs parallel to ListBox1 and holds the full path for each name, so the refused
  // picture must be absent from both.
  EXPECT_EQ(Items(r->ListBox2->Items()), (std::vector<std::string>{dir_ + "fit.bmp", dir_ + "c.jpg", dir_ + "d.png"}));

  // Key colour of the first entry picked from its preview at (3, 2).
  SimSelect(r->ListBox1, 0);
  EXPECT_TRUE(r->CheckBox2->Enabled());
  SimClick(r->CheckBox2);
  ASSERT_TRUE(r->KeyPickMode);
  r->Image1MouseDown(r->Image1, mbLeft, 0, 3, 2);
  ASSERT_NE(r->FindColourKey(0), nullptr);
  // Red is in the low byte: x = 3 gives 48, y = 2 gives 32 and the shade is 40, together 0x282030.
  EXPECT_EQ(r->FindColourKey(0)->colour, uint32_t(3 * 16 | (2 * 16) << 8 | 40 << 16));

  r->Edit1->SetText("made.ilib");
  {
    TModalScript s;
    Reply(s, &texts, mrYes);
    r->Button5Click(nullptr);
    EXPECT_TRUE(s.Done()) << testing::PrintToString(s.Errors());
  }
  EXPECT_EQ(texts.back(), "请确认是否以:made.ilib作为文件名保存？如果相同文件名会进行覆盖！");
  LibraryIndex index;
  ASSERT_TRUE(ReadLibraryIndex(Res() + "made.ilib", LibraryFormat::kIlib, &index));
  ASSERT_EQ(index.count, 3);
  EXPECT_EQ(r->EntryCount, 3);
  // The kind follows from the source: the bitmap with a picked key becomes keyed, the JPEG plain
  // RGB565, and the PNG keeps its alpha.
  struct Want {
    int k, width, height, kind;
  } wants[] = {{0, 64, 48, kImageKeyed}, {1, 8, 6, kImageRgb565}, {2, 5, 4, kImageAlpha}};
  for (const Want& w : wants) {
    ImageRecord* rec = ReadLibraryEntry(Res() + "made.ilib", LibraryFormat::kIlib, w.k);
    ASSERT_NE(rec, nullptr) << w.k;
    EXPECT_EQ(rec->width, w.width) << w.k;
    EXPECT_EQ(rec->height, w.height) << w.k;
    EXPECT_EQ(rec->kind, w.kind) << w.k;
    // The entry stores its key as a 16-bit RGB565 value, so the picked 24-bit colour is converted
    // before the comparison.
    if (w.k == 0) EXPECT_EQ(rec->key & 0xFFFF, ColourKeyToRgb565(3 * 16 | (2 * 16) << 8 | 40 << 16));
    ReleaseImage(&rec);
  }
  EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"made.ilib"}));
  EXPECT_EQ(plat::Utf16ToUtf8(static_cast<CMyImageLib*>(MainForm->ImageLibraryList->data)->FullPath),
            Res() + "made.ilib");
  // A successful build reaches three places: the project's library list, the loader's list box and
  // the registered combo boxes.
  EXPECT_EQ(Items(LoadLibra->ListBox1->Items()), (std::vector<std::string>{"made.ilib"}));
  EXPECT_EQ(Items(combo_->Items()), (std::vector<std::string>{"made.ilib"}));

  // Created again: written over, not listed twice.
  {
    TModalScript s;
    Reply(s, nullptr, mrYes);
    r->Button5Click(nullptr);
  }
  EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"made.ilib"}));
}

TEST_F(ImageLibraryDialogs, BuilderRefusesBadNamesAnEmptyListAndARefusedConfirmation) {
  // An answer of 0 marks a case refused before the confirmation, where the one box shown is the
  // refusal. In the last case the confirmation does appear and is answered with No.
  struct Case {
    std::string name;
    bool listed;
    int answer;  // to the confirmation, when asked
    std::string message;
  } cases[] = {
      {"ilib", true, 0, "请输入以文件名字"},
      {".ilib", true, 0, "请输入以文件名字"},
      {"../up.ilib", true, 0, "请输入以文件名字"},
      {"x.ILIB", true, 0, "请输入以.ilib的后缀文件名字"},
      {"x.ilib.bak", true, 0, "请输入以.ilib的后缀文件名字"},
      {"x.ilib", false, 0, "列表中无文件，执行保存失败"},
      {"x.ilib", true, mrNo, "请确认是否以:x.ilib作为文件名保存？如果相同文件名会进行覆盖！"},
  };
  WriteBmp(dir_ + "a.bmp", 4, 4, 1);
  for (const Case& c : cases) {
    // The global form keeps its lists between cases, so each case starts empty and fills both
    // parallel lists by hand.
    ImageRepository->ClearEntries();
    if (c.listed) {
      ImageRepository->ListBox1->Items()->Add("a.bmp");
      ImageRepository->ListBox2->Items()->Add(dir_ + "a.bmp");
    }
    ImageRepository->Edit1->SetText(c.name);
    std::vector<std::string> texts;
    TModalScript s;
    Reply(s, &texts, c.answer ? c.answer : mrOk);
    ImageRepository->Button5Click(nullptr);
    EXPECT_TRUE(s.Done()) << c.name;
    // Exactly one text is expected, which also shows that the checks stop at the first one that
    // fails.
    EXPECT_EQ(texts, std::vector<std::string>{c.message}) << c.name;
    EXPECT_FALSE(plat::FileExists(Res() + "x.ilib")) << c.name;
    // Seen from Tarn_Res, the name ../up.ilib points to this place one folder higher, so a path
    // that slipped through would show up here.
    EXPECT_FALSE(plat::FileExists(dir_ + "Tarn_Set/up.ilib")) << c.name;
    EXPECT_EQ(MainForm->ImageLibraryList, nullptr) << c.name;
  }
}

// Lets the other steps of a save succeed and fails the rename with a read-only error, so the new
// data is written but cannot take the place of the old file.
int FailEveryRename(plat::SaveFileStep step, const char*) {
  return step == plat::SaveFileStep::Rename ? EROFS : 0;
}

TEST_F(ImageLibraryDialogs, AnUnwrittenLibraryIsReportedAndNotAddedAndSkippedPicturesAreNamed) {
  WriteBmp(dir_ + "a.bmp", 4, 4, 1);
  // Starts with the letters of a bitmap but holds no valid header, so it can be listed by name and
  // still gives no entry.
  ASSERT_TRUE(plat::WriteFile(dir_ + "broken.bmp", "BMnot a picture", 15));
  WriteBmp(dir_ + "c.bmp", 4, 4, 2);
  TImageRepository* r = ImageRepository;
  r->ClearEntries();
  for (const char* name : {"a.bmp", "broken.bmp", "c.bmp"}) {
    r->ListBox1->Items()->Add(name);
    r->ListBox2->Items()->Add(dir_ + name);
  }
  r->Edit1->SetText("lib.ilib");
  ASSERT_TRUE(plat::CreateFolder(Res()));
  ASSERT_TRUE(plat::WriteFile(Res() + "lib.ilib", "old library", 11));
  std::vector<std::string> texts;
  {
    // The hook is global. It is set just around this click and removed before the checks, as the
    // second build below has to succeed.
    plat::SetSaveFileFaultHook(FailEveryRename);
    TModalScript s;
    Reply(s, &texts, mrYes);
    Reply(s, &texts, mrOk);
    r->Button5Click(nullptr);
    plat::SetSaveFileFaultHook(nullptr);
    EXPECT_TRUE(s.Done()) << testing::PrintToString(s.Errors());
  }
  ASSERT_EQ(texts.size(), 2u);
  // The message carries the full path and the system's error text. The unreadable picture is not
  // mentioned in this run; it is reported once the library has been written.
  EXPECT_EQ(texts[1], "图标库文件写入失败！\n" + Res() + "lib.ilib: " + std::strerror(EROFS));
  EXPECT_EQ(MainForm->ImageLibraryList, nullptr);
  EXPECT_TRUE(Items(LoadLibra->ListBox1->Items()).empty());
  std::vector<uint8_t> kept;
  ASSERT_TRUE(plat::ReadFile(Res() + "lib.ilib", kept));
  // A failed save leaves the previous library as it was.
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old library");

  // Written: the picture that gave no entry is named, and the library is added.
  texts.clear();
  {
    TModalScript s;
    Reply(s, &texts, mrYes);
    Reply(s, &texts, mrOk);
    r->Button5Click(nullptr);
    EXPECT_TRUE(s.Done()) << testing::PrintToString(s.Errors());
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "以下图片未能加入，其后图标的序号依次前移：broken.bmp");
  // Two entries from three rows: c.bmp stands in row 2 but becomes entry 1, which is why the
  // message warns that later numbers move up.
  EXPECT_EQ(r->EntryCount, 2);
  EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"lib.ilib"}));
}

TEST_F(ImageLibraryDialogs, ResourceListOnlyWritesTheListAndPictureCopiesWithoutAddingALibrary) {
  WriteBmp(dir_ + "a.bmp", 4, 4, 1);
  WriteJpeg(dir_ + "b.jpg", 4, 4);
  TImageRepository* r = ImageRepository;
  {
    TModalScript s;
    ChooseFiles(s, {dir_ + "a.bmp", dir_ + "b.jpg"});
    r->Button1Click(nullptr);
  }
  r->CheckBox3->SetChecked(true);
  r->Edit1->SetText("list.ilib");
  {
    TModalScript s;
    Reply(s, nullptr, mrYes);
    r->Button5Click(nullptr);
    EXPECT_TRUE(s.Done());
  }
  // Cleared again because the form is shared, and a tick left on would turn later builds into
  // list-only ones.
  r->CheckBox3->SetChecked(false);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadFile(Res() + "list.ires", bytes));
  ASSERT_GE(bytes.size(), 1024u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TARN");
  // The byte after the four-letter mark holds the number of pictures, here 2.
  EXPECT_EQ(bytes[4], 2);
  // The copies are named after their row and keep their extension, so a.bmp becomes 0.bmp and
  // b.jpg becomes 1.jpg.
  EXPECT_TRUE(plat::FileExists(Res() + "ires/0.bmp"));
  EXPECT_TRUE(plat::FileExists(Res() + "ires/1.jpg"));
  EXPECT_FALSE(plat::FileExists(Res() + "list.ilib"));
  EXPECT_EQ(MainForm->ImageLibraryList, nullptr);
}

TEST_F(ImageLibraryDialogs, BuilderTakesAtMost127PicturesOfOneChoiceWithOneMessage) {
  std::vector<std::string> paths;
  for (int i = 0; i < 130; ++i) {
    paths.push_back(dir_ + "p" + std::to_string(i) + ".bmp");
    WriteBmp(paths.back(), 2, 2, uint8_t(i));
  }
  std::vector<std::string> texts;
  TModalScript s;
  ChooseFiles(s, paths);
  // One answer for three surplus pictures: 130 are offered, rows 0 to 126 are kept, and the rest
  // share a single message.
  Reply(s, &texts, mrOk);
  ImageRepository->Button1Click(nullptr);
  EXPECT_TRUE(s.Done()) << testing::PrintToString(s.Errors());
  EXPECT_EQ(texts, std::vector<std::string>{"一个图标库中最多存储127个图标！"});
  EXPECT_EQ(ImageRepository->ListBox1->Items()->Count(), 127);
  EXPECT_EQ(ImageRepository->ListBox1->Items()->Strings(126), "p126.bmp");
}

TEST_F(ImageLibraryDialogs, OpenedLibraryEntriesFollowAddedPicturesAndAreRebuiltFromTheSource) {
  WriteBmp(dir_ + "a.bmp", 6, 5, 9);
  WriteIlib(dir_ + "old.ilib", 2);
  TImageRepository* r = ImageRepository;
  {
    TModalScript s;
    ChooseFiles(s, {dir_ + "a.bmp"});
    ChooseFiles(s, {dir_ + "old.ilib"});
    r->Button1Click(nullptr);
    r->Button9Click(nullptr);
    EXPECT_TRUE(s.Done());
  }
  // Entries of an opened library have no file of their own, so they are listed by their number in
  // it. Their path in ListBox2 is empty and the builder reads them from the source library.
  EXPECT_EQ(Items(r->ListBox1->Items()), (std::vector<std::string>{"a.bmp", "0", "1"}));
  EXPECT_EQ(r->Edit1->Text(), "old.ilib");
  // Moved: the old entry 1 first.
  SimSelect(r->ListBox1, 2);
  // Each click moves the row up by one and the selection goes with it, so two clicks without
  // selecting again bring row 2 to row 0.
  r->Button3Click(nullptr);
  r->Button3Click(nullptr);
  EXPECT_EQ(Items(r->ListBox1->Items()), (std::vector<std::string>{"1", "a.bmp", "0"}));
  EXPECT_EQ(Items(r->ListBox2->Items()), (std::vector<std::string>{"", dir_ + "a.bmp", ""}));
  EXPECT_EQ(r->ListBox1->ItemIndex(), 0);
  r->Edit1->SetText("new.ilib");
  {
    TModalScript s;
    Reply(s, nullptr, mrYes);
    r->Button5Click(nullptr);
  }
  // In the new order these are old entry 1 (3 wide), a.bmp (6 wide) and old entry 0 (2 wide).
  const int widths[] = {3, 6, 2};
  for (int k = 0; k < 3; ++k) {
    ImageRecord* rec = ReadLibraryEntry(Res() + "new.ilib", LibraryFormat::kIlib, k);
    ASSERT_NE(rec, nullptr) << k;
    EXPECT_EQ(rec->width, widths[k]) << k;
    ReleaseImage(&rec);
  }
  // "Add" afterwards starts a new list.
  {
    TModalScript s;
    ChooseFiles(s, {dir_ + "a.bmp"});
    r->Button1Click(nullptr);
  }
  EXPECT_EQ(Items(r->ListBox1->Items()), (std::vector<std::string>{"a.bmp"}));
}

TEST_F(ImageLibraryDialogs, ColourKeyBoxFollowsTheSelectedEntry) {
  WriteJpeg(dir_ + "c.jpg", 8, 6);
  WritePng(dir_ + "d.png", 5, 4);
  TImageRepository* r = ImageRepository;
  {
    TModalScript s;
    ChooseFiles(s, {dir_ + "c.jpg", dir_ + "d.png"});
    r->Button1Click(nullptr);
  }
  // Put in directly for row 0, without the tick box or a pick, so the test covers what selecting a
  // row does by itself.
  r->ColourKeys.push_back({0, 0x123456});
  SimSelect(r->ListBox1, 1);
  // The PNG row turns the box off and disables it, while the JPEG row allows a key; row 0's key
  // survives the visit to row 1.
  EXPECT_FALSE(r->CheckBox2->Enabled());
  EXPECT_FALSE(r->CheckBox2->Checked());
  SimSelect(r->ListBox1, 0);
  EXPECT_TRUE(r->CheckBox2->Enabled());
  EXPECT_TRUE(r->CheckBox2->Checked());
  EXPECT_FALSE(r->KeyPickMode);  // ticked without the box's own handler
  EXPECT_EQ(r->ColourKeys.size(), 1u);
  // Cleared by the user: the entry's keys go.
  SimClick(r->CheckBox2);
  EXPECT_FALSE(r->CheckBox2->Checked());
  EXPECT_TRUE(r->ColourKeys.empty());
}

TEST_F(ImageLibraryDialogs, ColourKeysFollowTheirEntries) {
  // Picture pixels: red = 16x, green = 16y, blue = the shade; a picked colour has red in its low
  // byte.
  WriteBmp(dir_ + "a.bmp", 4, 4, 10);
  WriteBmp(dir_ + "b.bmp", 4, 4, 20);
  WriteBmp(dir_ + "c.bmp", 4, 4, 30);
  TImageRepository* r = ImageRepository;
  {
    TModalScript s;
    ChooseFiles(s, {dir_ + "a.bmp", dir_ + "b.bmp", dir_ + "c.bmp"});
    r->Button1Click(nullptr);
  }
  // Goes through the whole gesture: select the row, tick the box, click one pixel of the preview.
  // Pick mode lasts for one click, so the cursor has to be back to normal afterwards.
  auto pick = [&](int row, int x, int y) {
    SimSelect(r->ListBox1, row);
    SimClick(r->CheckBox2);
    EXPECT_TRUE(r->KeyPickMode);
    EXPECT_EQ(r->Image1->Cursor(), crCross) << "the pick cursor while 滤色 is on";
    vcl::SimMouseDown(r->Image1, x, y);
    EXPECT_EQ(r->Image1->Cursor(), crDefault) << "removed after the pick";
  };
  // For a, pixel (1, 2) with shade 10 gives red 16, green 32 and blue 10. For c, pixel (2, 1) with
  // shade 30 gives red 32, green 16 and blue 30.
  const uint32_t aKey = 10u << 16 | 32u << 8 | 16u, cKey = 30u << 16 | 16u << 8 | 32u;
  pick(0, 1, 2);
  pick(2, 2, 1);
  // Widened to 64 bits so that -1 can stand for no key without matching any 32-bit colour.
  auto key = [&](int row) { return r->FindColourKey(row) ? int64_t(r->FindColourKey(row)->colour) : -1; };
  EXPECT_EQ(key(0), aKey);
  EXPECT_EQ(key(2), cKey);

  // c moved up: a, c, b.
  SimSelect(r->ListBox1, 2);
  r->Button3Click(nullptr);
  EXPECT_EQ(Items(r->ListBox1->Items()), (std::vector<std::string>{"a.bmp", "c.bmp", "b.bmp"}));
  EXPECT_EQ(key(1), cKey);
  EXPECT_EQ(key(2), -1);
  // a moved down, then deleted: its key goes with it, c's moves up with c.
  SimSelect(r->ListBox1, 0);
  r->Button4Click(nullptr);
  EXPECT_EQ(key(0), cKey);
  EXPECT_EQ(key(1), aKey);
  // Row 1 is a.bmp by now. Deleting the row drops its key, and c's key, already at row 0, must
  // stay untouched.
  SimSelect(r->ListBox1, 1);
  r->Button2Click(nullptr);
  EXPECT_EQ(Items(r->ListBox1->Items()), (std::vector<std::string>{"c.bmp", "b.bmp"}));
  EXPECT_EQ(key(0), cKey);
  EXPECT_EQ(key(1), -1);
  EXPECT_EQ(r->ColourKeys.size(), 1u);
  SimSelect(r->ListBox1, 1);
  EXPECT_FALSE(r->CheckBox2->Checked());
  SimSelect(r->ListBox1, 0);
  EXPECT_TRUE(r->CheckBox2->Checked());

  // The list with its keys builds.
  plat::CreateFolder(Res());
  r->Edit1->SetText("keyed.ilib");
  // Called directly, so no confirmation appears and the target folder has to exist beforehand.
  ASSERT_TRUE(r->SaveImageReportery(Res() + "keyed.ilib"));
  EXPECT_EQ(r->EntryCount, 2);

  // A list of 300 rows: a key picked on row 299 keys that row only (not row 299 - 256).
  r->ClearEntries();
  EXPECT_TRUE(r->ColourKeys.empty()) << "a new list starts without keys";
  // Filled by hand because the file dialog path stops at 127 pictures. The rows share one file, as
  // it is the row number that matters here.
  for (int i = 0; i < 300; ++i) {
    r->ListBox1->Items()->Add("a" + std::to_string(i) + ".bmp");
    r->ListBox2->Items()->Add(dir_ + "a.bmp");
  }
  pick(299, 3, 3);
  EXPECT_EQ(key(299), 10u << 16 | 48u << 8 | 48u);
  // 299 - 256 is 43, the row that would also be keyed if row numbers were cut to one byte.
  EXPECT_EQ(key(43), -1);
  EXPECT_EQ(r->ColourKeys.size(), 1u);
}

TEST_F(ImageLibraryDialogs, LoaderAddsALibraryOnceAndShowsItsThumbnails) {
  plat::CreateFolder(dir_ + "other");
  WriteIlib(dir_ + "lib.ilib", 3);
  WriteIlib(dir_ + "other/lib.ilib", 1);
  // A name that differs only in letter case is the same file in Tarn_Res.
  WriteIlib(dir_ + "other/LIB.ilib", 1);
  std::vector<std::string> texts;
  TModalScript s;
  // Five answers for three clicks: the first click needs a file, and the two others need a file
  // and then an OK for the refusal.
  ChooseFiles(s, {dir_ + "lib.ilib"});
  ChooseFiles(s, {dir_ + "other/lib.ilib"});
  Reply(s, &texts, mrOk);
  ChooseFiles(s, {dir_ + "other/LIB.ilib"});
  Reply(s, &texts, mrOk);
  LoadLibra->Button1Click(nullptr);
  ASSERT_EQ(LoadLibra->ThumbnailLabels.size(), 3u);
  // A caption gives the entry number, then width * height; entry 2 of this library is 4 x 3.
  EXPECT_EQ(LoadLibra->ThumbnailLabels[2]->Caption(), "2 | 4*3");
  EXPECT_EQ(LoadLibra->Thumbnails[0]->Width(), 80);
  LoadLibra->Button1Click(nullptr);
  LoadLibra->Button1Click(nullptr);
  EXPECT_TRUE(s.Done()) << testing::PrintToString(s.Errors());
  EXPECT_EQ(texts, (std::vector<std::string>{"该图库已经存在，请选择其他图库添加",
                                             "该图库已经存在，请选择其他图库添加"}));
  EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"lib.ilib"}));
  EXPECT_EQ(plat::Utf16ToUtf8(static_cast<CMyImageLib*>(MainForm->ImageLibraryList->data)->FullPath),
            dir_ + "lib.ilib");
  EXPECT_EQ(Items(combo_->Items()), (std::vector<std::string>{"lib.ilib"}));
  // The refused additions leave no thumbnails behind, although the first library is still in the
  // project.
  EXPECT_TRUE(LoadLibra->Thumbnails.empty());
}

TEST_F(ImageLibraryDialogs, PickerReturnsTheClickedIconAndUnlocksItsList) {
  WriteIlib(dir_ + "lib.ilib", 3);
  // Slot 1 is unused, so thumbnail 1 stands for slot 2. The pick has to report the slot number and
  // not the position among the thumbnails.
  WriteIco(dir_ + "set.ICO", {0, 2});
  struct Case {
    std::string file;
    int click;
    std::vector<std::string> labels;
    int icon;
  } cases[] = {
      {"lib.ilib", 1, {"0 | 2*3", "1 | 3*3", "2 | 4*3"}, 1},
      {"set.ICO", 1, {"0 | 2*2", "2 | 4*2"}, 2},
  };
  for (const Case& c : cases) {
    LoadLibra->LoadImageLibrary(dir_ + c.file);
    std::vector<std::string> labels;
    for (TLabel* l : LoadLibra->ThumbnailLabels) labels.push_back(l->Caption());
    EXPECT_EQ(labels, c.labels) << c.file;
    // Both controls are disabled as for a caller that locks the library choice; they must be
    // enabled again when the form closes.
    LoadLibra->ListBox1->SetEnabled(false);
    LoadLibra->Button1->SetEnabled(false);
    LoadLibra->Selected = true;  // from an earlier pick
    TModalScript s;
    // Runs while the form is open, so it sees that the old pick was cleared on showing, before the
    // click on a thumbnail makes a new one.
    s.Form([&c](TForm&) {
      EXPECT_FALSE(LoadLibra->Selected);
      EXPECT_EQ(LoadLibra->IconIndex, -1);
      SimClick(LoadLibra->Thumbnails[size_t(c.click)]);
    });
    LoadLibra->ShowModal();
    EXPECT_TRUE(s.Done()) << testing::PrintToString(s.Errors());
    EXPECT_TRUE(LoadLibra->Selected) << c.file;
    EXPECT_EQ(LoadLibra->IconIndex, c.icon) << c.file;
    EXPECT_EQ(LoadLibra->Picked, 1);
    EXPECT_EQ(LoadLibra->PickedIcon, c.icon);
    EXPECT_TRUE(LoadLibra->ListBox1->Enabled());
    EXPECT_TRUE(LoadLibra->Button1->Enabled());
  }
  // Closed without a click: nothing picked.
  TModalScript s;
  s.CloseBox();
  // Selected is still true from the last case, so this also shows that a closed form does not hand
  // out the earlier pick.
  LoadLibra->ShowModal();
  EXPECT_FALSE(LoadLibra->Selected);
  EXPECT_EQ(LoadLibra->PickedIcon, -1);
}

TEST_F(ImageLibraryDialogs, LowerCaseIconFileShowsNoThumbnailsButGivesItsPictures) {
  WriteIco(dir_ + "x.ico", {0, 2});
  WriteIlib(dir_ + "lib.ilib", 2);
  LoadLibra->LoadImageLibrary(dir_ + "x.ico");
  // The set.ICO file in the test above does give thumbnails; with the extension in small letters
  // the list stays empty, yet single entries can still be read.
  EXPECT_TRUE(LoadLibra->Thumbnails.empty());
  std::unique_ptr<TPicture> p = LibraryEntryToPicture(dir_ + "x.ico", 2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 4);
  EXPECT_EQ(p->Height(), 2);
  EXPECT_EQ(LibraryEntryToPicture(dir_ + "lib.ilib", -1), nullptr);
  // Index 2 is one past the end of a library with two entries and gives an empty picture, whereas
  // a negative index or a missing file gives null.
  p = LibraryEntryToPicture(dir_ + "lib.ilib", 2);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Empty());
  EXPECT_EQ(LibraryEntryToPicture(dir_ + "missing.ilib", 0), nullptr);
}

TEST_F(ImageLibraryDialogs, MovedLibrariesRefillTheCombosAndClearKeepsTwoBoxes) {
  for (const char* name : {"a.ilib", "b.ilib"}) {
    WriteIlib(dir_ + name, 1);
    TModalScript s;
    ChooseFiles(s, {dir_ + name});
    LoadLibra->Button1Click(nullptr);
  }
  LoadLibra->ListBox1->SetItemIndex(1);
  // Moves the selected library up one place. The project's list, the list box and the combo boxes
  // must all show the new order, and the selection is gone afterwards.
  LoadLibra->Button3Click(nullptr);
  EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"b.ilib", "a.ilib"}));
  EXPECT_EQ(Items(LoadLibra->ListBox1->Items()), (std::vector<std::string>{"b.ilib", "a.ilib"}));
  EXPECT_EQ(LoadLibra->ListBox1->ItemIndex(), -1);
  EXPECT_EQ(Items(combo_->Items()), (std::vector<std::string>{"b.ilib", "a.ilib"}));
  // Has to be set again since the move left nothing selected. Row 0 is b.ilib now, so removing it
  // leaves a.ilib.
  LoadLibra->ListBox1->SetItemIndex(0);
  LoadLibra->Button2Click(nullptr);
  EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"a.ilib"}));
  EXPECT_EQ(Items(kept_->Items()), (std::vector<std::string>{"a.ilib"}));
  // Empties combo_ but leaves the items of kept_, which differs from it by its name.
  LoadLibra->Clear();
  EXPECT_EQ(combo_->Items()->Count(), 0);
  EXPECT_EQ(Items(kept_->Items()), (std::vector<std::string>{"a.ilib"}));
}

}  // namespace
