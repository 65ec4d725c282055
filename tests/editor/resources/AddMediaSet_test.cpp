// The player settings dialog: songs copied into Tarn_Mp3 with names listed once, deleting a song's
// copy, the address edits, and the bytes of MediaFile.res and PlayerPara.res read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/resources/AddMediaSet.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Drives the player settings dialog by calling its button handlers directly on a form that SetUp
// makes anew for each test. A test opens its own project after the form was shown; the project's
// lifetime sets and clears the globals that tell the dialog where its files go. Songs to pick are
// written outside the project, under songs_, so a copy in Tarn_Mp3 can be told from its source.
// The list box is the working state: a save writes it to MediaFile.res, a read replaces it.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class AddMediaSetTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    form_ = std::make_unique<TAddMediaSet>(nullptr);
    form_->FormShow(form_.get());
    songs_ = editortest::TempRoot() + "/songs/";
    plat::CreateFolder(songs_ + "other");
  }
  std::string Song(const std::string& relative, const std::string& content) {
    plat::WriteFile(songs_ + relative, Bytes(content));
    return songs_ + relative;
  }
  // Adds the files as chosen together in the open dialog; the dialog's filter is checked.
  void AddSongs(const std::vector<std::string>& paths) {
    // The answer is queued before the click because the open dialog is modal: the lambda runs
    // inside Button1Click, and Done() then shows that it was used up.
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      EXPECT_EQ(d.Filter, "   |*.mp3");
      EXPECT_TRUE(d.Options & ofAllowMultiSelect);
      for (const std::string& p : paths) d.Files.Add(p);
      // Takes the first path, so the list of paths must not be empty.
      d.FileName = paths.front();
      return true;
    });
    form_->Button1Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  std::vector<std::string> Listed(TAddMediaSet& f) const { return f.ListBox1->Items()->ToVector(); }
  std::unique_ptr<TAddMediaSet> form_;
  std::string songs_;
};

TEST_F(AddMediaSetTest, SongsAreCopiedListedOnceDeletedAndSaved) {
  dialogtest::OpenProject project("media-songs");
  plat::CreateFolder(project.settings + "Tarn_Res");
  const std::string a = Song("a.mp3", "first a");
  const std::string chinese = Song("歌曲.mp3", "song");
  // a.mp3 is chosen twice within one pick, so the check for a listed name has to work inside a
  // selection as well as between two picks.
  AddSongs({a, chinese, a});
  EXPECT_EQ(Listed(*form_), (std::vector<std::string>{"a.mp3", "歌曲.mp3"}));
  EXPECT_EQ(project.Bytes("Tarn_Mp3/a.mp3"), Bytes("first a"));
  EXPECT_EQ(project.Bytes("Tarn_Mp3/歌曲.mp3"), Bytes("song"));
  // Another a.mp3 is neither listed nor copied over the first.
  AddSongs({Song("other/a.mp3", "second a")});
  EXPECT_EQ(Listed(*form_).size(), 2u);
  EXPECT_EQ(project.Bytes("Tarn_Mp3/a.mp3"), Bytes("first a"));

  // The address edits hold hexadecimal digits: the G is dropped, and the 12 that is left is stored
  // as 0x12. An emptied edit turns into "0".
  form_->Edit614->SetText("1G2");
  EXPECT_EQ(form_->Edit614->Text(), "12");
  form_->Edit615->SetText("");
  EXPECT_EQ(form_->Edit615->Text(), "0");
  form_->Edit617->SetText("abcd");
  form_->Edit1->SetText("FFFF");
  form_->Button5Click(nullptr);
  // Eight 16-bit words, low byte first. Word 0 is 0x0012 from Edit614, word 2 is 0xABCD from
  // Edit617 and so stored as CD AB, and word 7 is 0xFFFF from Edit1.
  EXPECT_EQ(project.Bytes("Tarn_Res/PlayerPara.res"),
            (std::vector<uint8_t>{0x12, 0, 0, 0, 0xCD, 0xAB, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
  EXPECT_EQ(project.Bytes("Tarn_Res/MediaFile.res"), Bytes("a.mp3\n歌曲.mp3\n"));

  // Deleting removes the copy at once; the list file changes at the next save only.
  form_->ListBox1->SetItemIndex(0);
  form_->Button4Click(nullptr);
  EXPECT_EQ(Listed(*form_), std::vector<std::string>{"歌曲.mp3"});
  EXPECT_FALSE(plat::FileExists(project.settings + "Tarn_Mp3/a.mp3"));
  EXPECT_TRUE(plat::FileExists(a)) << "the picked file stays";
  EXPECT_EQ(project.Bytes("Tarn_Res/MediaFile.res"), Bytes("a.mp3\n歌曲.mp3\n"));
  // Index -1 means no row is selected; the delete handler must then leave the list alone.
  form_->ListBox1->SetItemIndex(-1);
  form_->Button4Click(nullptr);
  EXPECT_EQ(Listed(*form_).size(), 1u);

  // The main window's tool button reads both files before it shows the dialog.
  TModalScript script;
  script.Form([&](TForm& f) {
    auto& d = dynamic_cast<TAddMediaSet&>(f);
    // a.mp3 is back although its copy is gone, because the rows come from the MediaFile.res saved
    // before the deletion.
    EXPECT_EQ(Listed(d), (std::vector<std::string>{"a.mp3", "歌曲.mp3"}));
    EXPECT_EQ(d.Edit614->Text(), "12");
    // Typed as "abcd"; the text is made again from the stored number, hence the capitals.
    EXPECT_EQ(d.Edit617->Text(), "ABCD");
    EXPECT_EQ(d.Edit615->Text(), "0");
    EXPECT_EQ(d.Edit1->Text(), "FFFF");
    EXPECT_EQ(d.Button5->Caption(), "保存设置");
    EXPECT_EQ(d.Label808->Caption(), "当前文件地址:(0x)");
    f.SetModalResult(mrCancel);
  });
  MainForm->ToolButton107Click(nullptr);
  EXPECT_TRUE(script.Done());

  // An empty list still writes both files.
  form_->ListBox1->Items()->Clear();
  form_->Button5Click(nullptr);
  // Bytes() gives an empty vector for a missing file too, so the existence check that follows is
  // what proves the file was written.
  EXPECT_TRUE(project.Bytes("Tarn_Res/MediaFile.res").empty());
  EXPECT_TRUE(plat::FileExists(project.settings + "Tarn_Res/MediaFile.res"));
  EXPECT_EQ(project.Bytes("Tarn_Res/PlayerPara.res").size(), 16u);
}

TEST_F(AddMediaSetTest, ListFileTakesPlainNamesOfAnyLength) {
  dialogtest::OpenProject project("media-names");
  plat::CreateFolder(project.settings + "Tarn_Res");
  const std::string longName = std::string(200, 'x') + ".mp3";
  // Only names without a folder part are kept, so the first and fourth lines are dropped along
  // with the empty one. The long name has 204 characters and must arrive uncut, and c.mp3 counts
  // although no newline ends it.
  plat::WriteFile(project.settings + "Tarn_Res/MediaFile.res",
                  Bytes("../../outside.mp3\n" + longName + "\n\nsub/b.mp3\nc.mp3"));
  form_->ReadMediaFileList();
  EXPECT_EQ(Listed(*form_), (std::vector<std::string>{longName, "c.mp3"}));
  // A short PlayerPara.res reads as zeros.
  plat::WriteFile(project.settings + "Tarn_Res/PlayerPara.res", Bytes("\x01\x02"));
  // The 7 shows that the read really sets the edit. The two bytes present would give 0x0201 for
  // the first word; the expected 0 means a short file is not used in part.
  form_->Edit614->SetText("7");
  form_->ReadPlayerPara();
  EXPECT_EQ(form_->Edit614->Text(), "0");
  // Hence ReadPlayerPara has to run before ReadMediaFileList; the other order would lose the
  // names.
  EXPECT_TRUE(Listed(*form_).empty()) << "reading the addresses clears the list";
}

TEST_F(AddMediaSetTest, CrLfListGivesNamesWithoutCrAndDeleteRemovesTheCopy) {
  dialogtest::OpenProject project("media-crlf");
  plat::CreateFolder(project.settings + "Tarn_Res");
  plat::CreateFolder(project.settings + "Tarn_Mp3");
  plat::WriteFile(project.settings + "Tarn_Mp3/a.mp3", Bytes("song a"));
  plat::WriteFile(project.settings + "Tarn_Mp3/歌曲.mp3", Bytes("song b"));
  // In the literal, \a and \t are the control bytes 7 and 9, not a backslash and a letter. Names
  // holding them are dropped, while the CR before a newline is only cut off.
  plat::WriteFile(project.settings + "Tarn_Res/MediaFile.res",
                  Bytes("a.mp3\r\n歌曲.mp3\r\nbell\a.mp3\ntab\t.mp3\r\n"));
  form_->ReadMediaFileList();
  EXPECT_EQ(Listed(*form_), (std::vector<std::string>{"a.mp3", "歌曲.mp3"}));
  form_->ListBox1->SetItemIndex(0);
  // With a CR left in the name, the delete would look for another file and the copy would stay.
  form_->Button4Click(nullptr);
  EXPECT_FALSE(plat::FileExists(project.settings + "Tarn_Mp3/a.mp3"));
  EXPECT_TRUE(plat::FileExists(project.settings + "Tarn_Mp3/歌曲.mp3"));
  form_->Button5Click(nullptr);
  // Saving ends each name with a bare newline, whatever line ends the file had before.
  EXPECT_EQ(project.Bytes("Tarn_Res/MediaFile.res"), Bytes("歌曲.mp3\n"));
}

TEST_F(AddMediaSetTest, NothingIsDoneWithoutAProject) {
  // The other tests' OpenProject objects set this to null when they end; without that, the
  // handlers below would work on a project.
  ASSERT_EQ(ProjectRootRecord, nullptr);
  TModalScript script;  // no open dialog may be shown
  form_->Button1Click(nullptr);
  // The row is added by hand so that the delete handler has a selected song; it must still be
  // listed afterwards.
  form_->ListBox1->Items()->Add("a.mp3");
  form_->ListBox1->SetItemIndex(0);
  form_->Button4Click(nullptr);
  form_->Button5Click(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Listed(*form_).size(), 1u);
  EXPECT_FALSE(plat::FolderExists("0Tarn_Mp3"));
  form_->ReadMediaFileList();
  // Reading clears the list even when there is no project to read from.
  EXPECT_TRUE(Listed(*form_).empty());
}

}  // namespace
