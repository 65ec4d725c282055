// The slider's icon settings dialog: pictures into Tarn_Res, the area list, drawing an area, and a
// store that takes everything or nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/VApplication.h"
#include "editor/panels/display/BasisSet.h"
#include "shared/image/PageExport.h"
#include "shared/image/PictureFiles.h"
#include "editor/resources/LoadLibra.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

// Runs the icon settings dialog against a slider with two icons and compares the icons, the
// dialog's edits and the files in Tarn_Res. Run loads one icon into the dialog, queues the user's
// actions and then shows it modally; changes live in the dialog until Button1Click stores them,
// while Button2Click drops them. A refused store leaves the dialog open, so those steps must
// cancel it themselves. The temporary folder and the slider are rebuilt for each test.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> b;
  plat::ReadFile(path, b);
  return b;
}

// Identifies the file behind a path, so that a replaced file can be told from one left in place.
// It gives 0 when the path cannot be examined.
ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Pictures of 8 x 6 in the given format.
void WritePicture(const std::string& path) {
  // The bitmap feeds the BMP and JPEG branches. One channel rises by 30 per column, from 0 to 210
  // at x = 7, which still fits a byte. PNG and GIF files come from the all-255 RGBA picture
  // instead.
  Bitmap b = MakeBitmap(8, 6, 24);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) b.Row(y)[x * 3] = uint8_t(x * 30);
  TPicture p;
  std::vector<uint8_t> rgba(8 * 6 * 4, 255);
  p.SetRgba(8, 6, rgba.data());
  // The extension is compared with its case, so "C.JPG" reaches the last branch, which writes JPEG
  // bytes.
  const std::string ext = path.substr(path.rfind('.'));
  if (ext == ".bmp") {
    plat::WriteFile(path, EncodeBmp24(b));
  } else if (ext == ".png" || ext == ".gif") {
    p.SaveToFile(path);
  } else {
    std::vector<uint8_t> jpeg;
    EncodeJpeg(b, 90, &jpeg);
    plat::WriteFile(path, jpeg);
  }
}

// Gives each test a slider whose first icon is plain and whose second has area mode on, two areas
// and a key value.
class BasisSetTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    MakePages(3);
    base_ = editortest::TempRoot() + "/basis/";
    // Files left by an earlier test would upset the checks that a refused picture is absent from
    // Tarn_Res.
    plat::DeleteTree(base_);
    plat::CreateFolder(base_ + "src");
    plat::CreateFolder(base_ + "set/Tarn_Res");
    // The dialog stores its pictures in Tarn_Res under this folder.
    MainForm->SettingsFolderPath = base_ + "set/";
    slider_ = Place(0xA502, 10, 10, 210, 70);
    tarn::TD_MultiIconSlider& s = *slider_->IconSlider;
    // Source 1 makes the pickers take picture files; the library test switches it to 0.
    s.LoadSource = 1;
    s.head.iconWidth = 40;
    s.head.iconHeight = 30;
    // The count in the head and the size of the icon list have to agree.
    s.head.iconCount = 2;
    s.icons.resize(2);
    tarn::TD_IconOperat a;
    // The four numbers are left, top, right and bottom.
    a.AreaRect[0] = 1;
    a.AreaRect[1] = 2;
    a.AreaRect[2] = 11;
    a.AreaRect[3] = 12;
    a.AreaKeyValue = 0x55;
    a.AreaPage = -1;
    s.icons[1].AreaMode = 1;
    s.icons[1].AreaCount = 2;
    // Both areas start as copies of one; only the second's left edge is then moved to 20, so the
    // list can tell them apart. AreaCount matches the list's size.
    s.icons[1].Areas = {a, a};
    s.icons[1].Areas[1].AreaRect[0] = 20;
    s.icons[1].KeyValue = 0x1234;
    // Without a grid the store has no row to rewrite. The dialog is shared by the tests, so the
    // pointer is reset here.
    BasisSet->Grid = nullptr;
  }
  std::string Src(const std::string& name) const { return base_ + "src/" + name; }
  std::string Res(const std::string& name) const { return base_ + "set/Tarn_Res/" + name; }
  // Rows count from 1, as in LoadIconSettings: row 2 is icons[1]. Row 0 is not allowed. The
  // reference is to the live icon, so a test that needs the old values must copy it.
  tarn::TD_IconProp& IconAt(int row) { return slider_->IconSlider->icons[size_t(row - 1)]; }

  // Loads icon `row` and runs the dialog; `step` plays the user, `more` adds the interactions
  // the step leads to (pickers, messages), in order.
  void Run(int row, std::function<void(TBasisSet&)> step, std::function<void(TModalScript&)> more = {}) {
    // The edits must be filled before the dialog is shown, because the step reads and changes them
    // at once.
    TBasisSet::LoadIconSettings(BasisSet, slider_, row);
    TModalScript script;
    // The step runs inside ShowModal. Pickers and messages it causes are answered by the entries
    // queued after this one, so `more` must add them in the order the step brings them up.
    script.Form([step](TForm&) { step(*BasisSet); });
    if (more) more(script);
    BasisSet->ShowModal();
    // An entry that was never used, such as a picker that did not open, fails the test here.
    EXPECT_TRUE(script.Done()) << (script.Errors().empty() ? "" : script.Errors()[0]);
  }
  // The next file picker chooses `path`.
  static std::function<void(TModalScript&)> Pick(const std::string& path) {
    // The path is captured by value because the picker opens after Pick has returned, when a
    // temporary string passed to it would be gone.
    return [path](TModalScript& s) {
      s.Open([path](TOpenDialog& d) {
        d.FileName = path;
        return true;
      });
    };
  }

  std::string base_;
  TMyImage* slider_ = nullptr;
};

TEST_F(BasisSetTest, PicturesAreStoredUnderTheNameOfTheFileReallyWritten) {
  struct Case {
    const char* source;
    const char* stored;  // name in Tarn_Res
    bool converted;      // a JPEG made from it, else the same bytes
  };
  // BMP and GIF sources become a JPEG with the extension "jpg"; PNG and JPEG sources keep their
  // name, including its case, and their bytes.
  const Case cases[] = {{"a.bmp", "a.jpg", true},  {"b.png", "b.png", false}, {"C.JPG", "C.JPG", false},
                        {"d.jpeg", "d.jpeg", false}, {"e.BMP", "e.jpg", true}, {"f.gif", "f.jpg", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    WritePicture(Src(c.source));
    // Button7Click picks the display picture and Button1Click stores it. The press picture has its
    // own button, so PressName stays empty.
    Run(1, [](TBasisSet& d) {
      d.Button7Click(nullptr);
      d.Button1Click(nullptr);
    }, Pick(Src(c.source)));
    EXPECT_EQ(IconAt(1).DisplayName, c.stored);
    EXPECT_EQ(IconAt(1).PressName, "");
    ASSERT_TRUE(plat::FileExists(Res(c.stored)));
    if (c.converted) {
      Bitmap b;
      EXPECT_TRUE(DecodeJpeg(Bytes(Res(c.stored)).data(), Bytes(Res(c.stored)).size(), &b));
    } else {
      EXPECT_EQ(Bytes(Res(c.stored)), Bytes(Src(c.source)));
    }
  }
}

TEST_F(BasisSetTest, ARefusedPictureOrANumberThatIsNoneStoresNothing) {
  plat::WriteFile(Src("notes.txt"), "text", 4);
  // This is a copy, unaffected by whatever the store does to the icon.
  const tarn::TD_IconProp before = IconAt(2);
  Run(2, [](TBasisSet& d) {
    // The key and the area mode are changed along with the bad picture: a store that wrote them
    // before checking the picture would leave 0x42 and mode 0 behind.
    d.Edit3->SetText("0042");
    d.CheckBox1->SetChecked(false);
    d.Button7Click(nullptr);
    d.Button1Click(nullptr);  // refused: the dialog stays open
    d.Button2Click(nullptr);
  }, [this](TModalScript& s) {
    Pick(Src("notes.txt"))(s);
    // The refusal is reported in a form of its own, which opens after the file picker and has to
    // be closed before the step can go on.
    s.Form([](TForm&) {
      EXPECT_NE(VApplication->Label1->Caption().find("图片无法保存到资源文件夹"), std::string::npos);
      VApplication->Button1->Click();
    });
  });
  // The key is read as hexadecimal, so neither an empty text nor one with a G is a number.
  for (const char* bad : {"", "G1"}) {
    SCOPED_TRACE(bad);
    Run(2, [bad](TBasisSet& d) {
      d.Edit3->SetText(bad);
      d.Button1Click(nullptr);
      d.Button2Click(nullptr);
    }, [](TModalScript& s) {
      s.Message([](const TMessageRequest& m) {
        EXPECT_NE(m.text.find("is not a valid integer value."), std::string::npos);
        return mrOk;
      });
    });
  }
  EXPECT_EQ(IconAt(2).KeyValue, before.KeyValue);
  EXPECT_EQ(IconAt(2).AreaMode, 1);
  EXPECT_EQ(IconAt(2).Areas.size(), 2u);
  // A text file that had been converted would lie here under the extension "jpg".
  EXPECT_FALSE(plat::FileExists(Res("notes.jpg")));
}

TEST_F(BasisSetTest, AFileNamedAsAJpegOrPngThatIsNoneIsNotCopied) {
  WritePicture(Src("real.png"));
  // These are real PNG bytes, so "fake.jpg" is a readable picture whose only mistake is its
  // format.
  std::vector<uint8_t> png = Bytes(Src("real.png"));
  plat::WriteFile(Src("fake.png"), "not a picture", 13);
  plat::WriteFile(Src("fake.jpg"), png);  // a PNG under a JPEG's name
  // The four bytes are a JPEG's start marker and the beginning of its first segment, with nothing
  // behind them: a check of the signature alone would accept the file.
  plat::WriteFile(Src("cut.jpeg"), "\xFF\xD8\xFF\xE0", 4);
  for (const char* name : {"fake.png", "fake.jpg", "cut.jpeg"}) {
    SCOPED_TRACE(name);
    const std::string before = IconAt(2).DisplayName;
    std::string shown;
    Run(2, [](TBasisSet& d) {
      d.Button7Click(nullptr);
      d.Button1Click(nullptr);  // refused: the dialog stays open
      d.Button2Click(nullptr);
    }, [&](TModalScript& s) {
      Pick(Src(name))(s);
      s.Form([&shown](TForm&) {
        shown = VApplication->Label1->Caption();
        VApplication->Button1->Click();
      });
    });
    // The message names the format the extension promises, not the one found: "fake.jpg" holds a
    // PNG and is reported as not a JPEG.
    EXPECT_EQ(shown, "图片无法保存到资源文件夹：\n" + Src(name) + ": not a " +
                         (std::string(name).ends_with(".png") ? "PNG" : "JPEG") + " picture");
    EXPECT_FALSE(plat::FileExists(Res(name)));
    EXPECT_EQ(IconAt(2).DisplayName, before);
    if (HasFailure()) return;  // a stored bad picture would make the next load ask outside the script
  }
}

TEST_F(BasisSetTest, StoringAgainWithoutANewPickCopiesNothingOntoItself) {
  WritePicture(Src("p.png"));
  Run(1, [](TBasisSet& d) {
    // Button3Click picks the press picture, shown in Edit19.
    d.Button3Click(nullptr);
    d.Button1Click(nullptr);
  }, Pick(Src("p.png")));
  ASSERT_EQ(IconAt(1).PressName, "p.png");
  const ino_t inode = Inode(Res("p.png"));
  // No picker is scripted here: the name comes from the stored icon, and only the key is changed.
  Run(1, [](TBasisSet& d) {
    EXPECT_EQ(d.Edit19->Text(), "p.png");
    EXPECT_EQ(d.Edit2->Text(), "-1");
    d.Edit3->SetText("00AB");
    d.Button1Click(nullptr);
  });
  // The same inode shows that the stored file was not replaced by a new one.
  EXPECT_EQ(Inode(Res("p.png")), inode);
  EXPECT_EQ(IconAt(1).PressName, "p.png");
  EXPECT_EQ(IconAt(1).KeyValue, 0xAB);
}

TEST_F(BasisSetTest, TheAreaListEditsCopiesThatOnlyTheStoreKeeps) {
  // Loading lists the areas as "TRcet" and four numbers and shows the first one.
  Run(2, [](TBasisSet& d) {
    ASSERT_EQ(d.ListBox1->Items()->Count(), 2);
    // The numbers follow each other without separators: 1, 2, 11, 12 give "121112".
    EXPECT_EQ(d.ListBox1->Items()->Strings(0), "TRcet121112");
    EXPECT_EQ(d.ListBox1->Items()->Strings(1), "TRcet2021112");
    EXPECT_EQ(d.Edit6->Text(), "1");
    EXPECT_EQ(d.Edit9->Text(), "12");
    EXPECT_EQ(d.Edit5->Text(), "0055");
    EXPECT_TRUE(d.Panel2->Visible());
    // Changes that "取消" drops.
    d.ListBox1->SetItemIndex(0);
    d.Edit5->SetText("0077");
    // Button15Click writes the edits into the selected area and Button13Click removes the selected
    // one, so a row must be selected before either call.
    d.Button15Click(nullptr);
    d.ListBox1->SetItemIndex(1);
    d.Button13Click(nullptr);
    d.Button2Click(nullptr);
  });
  ASSERT_EQ(IconAt(2).Areas.size(), 2u);
  EXPECT_EQ(IconAt(2).Areas[0].AreaKeyValue, 0x55);

  Run(2, [](TBasisSet& d) {
    d.ListBox1->SetItemIndex(0);
    d.Edit5->SetText("0077");
    d.CheckBox2->SetChecked(true);
    d.Edit11->SetText("1g2");  // the filter drops the g
    EXPECT_EQ(d.Edit11->Text(), "12");
    d.Button15Click(nullptr);
    d.ListBox1->SetItemIndex(1);
    d.Button13Click(nullptr);
    // Button12Click adds an area made from these edits. One area is left after the removal, so the
    // new one lands at index 1.
    d.Edit6->SetText("3");
    d.Edit7->SetText("4");
    d.Edit8->SetText("30");
    d.Edit9->SetText("20");
    d.Edit10->SetText("2");
    d.Button12Click(nullptr);
    // A newly added area is listed in another form than one loaded from the icon.
    EXPECT_EQ(d.ListBox1->Items()->Strings(1), "Rect=3-4 30-20");
    d.Button1Click(nullptr);
  });
  const tarn::TD_IconProp& icon = IconAt(2);
  ASSERT_EQ(icon.Areas.size(), 2u);
  EXPECT_EQ(icon.AreaCount, 2);
  EXPECT_EQ(icon.Areas[0].AreaKeyValue, 0x77);
  EXPECT_EQ(icon.Areas[0].AreaToggle, 1);
  // The address is hexadecimal: "12" is stored as 0x12.
  EXPECT_EQ(icon.Areas[0].AreaMarkAddr, 0x12);
  EXPECT_EQ(icon.Areas[1].AreaRect[0], 3);
  EXPECT_EQ(icon.Areas[1].AreaRect[3], 20);
  EXPECT_EQ(icon.Areas[1].AreaPage, 2);
  // The path is derived from the page number in Edit10.
  EXPECT_EQ(icon.Areas[1].AreaPagePath, "2.bmp");

  // Unticking area mode and storing leaves no areas.
  Run(2, [](TBasisSet& d) {
    d.CheckBox1->SetChecked(false);
    d.Button1Click(nullptr);
  });
  EXPECT_EQ(IconAt(2).AreaMode, 0);
  EXPECT_EQ(IconAt(2).AreaCount, 0);
  EXPECT_TRUE(IconAt(2).Areas.empty());
}

TEST_F(BasisSetTest, AnAreaDrawnEitherWayGivesTheSameRectangleAndHandlesKeepFivePixels) {
  Run(2, [](TBasisSet& d) {
    // Drawn from the lower right to the upper left; the corners are put in order, so the left edge
    // is 5 and not 30.
    vcl::SimMouseDown(d.Image1, 30, 25);
    vcl::SimMouseMove(d.Image1, 5, 8, ssLeft);
    vcl::SimMouseUp(d.Image1, 5, 8);
    EXPECT_EQ(d.Edit6->Text() + "," + d.Edit7->Text() + "," + d.Edit8->Text() + "," + d.Edit9->Text(), "5,8,30,25");
    vcl::SimMouseDown(d.Image1, 5, 8);
    vcl::SimMouseMove(d.Image1, 30, 25, ssLeft);
    vcl::SimMouseUp(d.Image1, 30, 25);
    EXPECT_EQ(d.Edit6->Text() + "," + d.Edit7->Text() + "," + d.Edit8->Text() + "," + d.Edit9->Text(), "5,8,30,25");
    // A drag past the picture's edge is cut to it (40 x 30).
    vcl::SimMouseDown(d.Image1, 10, 10);
    vcl::SimMouseMove(d.Image1, 90, 90, ssLeft);
    vcl::SimMouseUp(d.Image1, 90, 90);
    EXPECT_EQ(d.Edit8->Text() + "," + d.Edit9->Text(), "40,30");
    // The right-middle handle: narrowing to 4 pixels is refused.
    d.tlhandleMouseDown(d.mrhandle, mbLeft, 0, 2, 2);
    d.HandleMouseMove(band::kMR, ssLeft, 2 - 26, 2);
    EXPECT_EQ(d.Edit8->Text(), "40");
    d.HandleMouseMove(band::kMR, ssLeft, 2 - 20, 2);
    EXPECT_EQ(d.Edit8->Text(), "20");
    d.Button2Click(nullptr);
  });
}

TEST_F(BasisSetTest, ThePagePickerSetsThePageAtTheStoreAndTheGridRowIsRewritten) {
  TStringGrid grid(MainForm, "TestGrid");
  grid.SetColCount(6);
  grid.SetRowCount(3);
  BasisSet->Grid = &grid;
  Run(1, [this](TBasisSet& d) {
    // The choice shows in the edit at once, while the icon keeps -1 until the store.
    d.Button4Click(nullptr);
    EXPECT_EQ(d.Edit20->Text(), "2");
    EXPECT_EQ(IconAt(1).TargetPage, -1);
    d.Edit3->SetText("0BEE");
    d.Button1Click(nullptr);
  }, [](TModalScript& s) {
    s.Form([](TForm& f) {
      ImageSelect->Selected = 1;
      ImageSelect->PageIndex = 2;
      f.SetModalResult(mrOk);
    });
  });
  EXPECT_EQ(IconAt(1).TargetPage, 2);
  EXPECT_EQ(IconAt(1).TargetPagePath, "2.bmp");
  EXPECT_EQ(IconAt(1).KeyValue, 0x0BEE);
  const std::vector<std::string> row = {grid.Cells(1, 1), grid.Cells(2, 1), grid.Cells(3, 1), grid.Cells(4, 1),
                                        grid.Cells(5, 1)};
  // Icon row 1 is grid row 1. The two absent pictures appear as -1, followed by the page and the
  // key in four hex digits.
  EXPECT_EQ(row, (std::vector<std::string>{"X", "-1", "-1", "2", "0BEE"}));
  // The grid is local to this test, and the shared dialog must not keep a pointer to it.
  BasisSet->Grid = nullptr;
}

TEST_F(BasisSetTest, InLibraryModeThePickersTakeIconNumbersOfTheSlidersLibrary) {
  projecttest::WriteLibrary(Src("L.ilib"), 3);
  projecttest::AddLibrary("L.ilib", Src("L.ilib"));
  // The new library has to be in the combos before the slider refers to it by index 0.
  LoadLibra->UpdateLibraryCombos();
  tarn::TD_MultiIconSlider& s = *slider_->IconSlider;
  s.LoadSource = 0;
  s.head.head.library = 0;
  Run(1, [](TBasisSet& d) {
    // The first scripted browser picks thumbnail 2 for the press icon; the second is cancelled,
    // which leaves the display icon at -1.
    d.Button3Click(nullptr);
    EXPECT_EQ(d.Edit19->Text(), "2");
    d.Button7Click(nullptr);
    EXPECT_EQ(d.Edit2->Text(), "-1");
    d.Button1Click(nullptr);
  }, [](TModalScript& sc) {
    sc.Form([](TForm& f) {
      auto& b = dynamic_cast<TLoadLibra&>(f);
      b.ThumbnailClick(b.Thumbnails.at(2));
    });
    sc.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  });
  EXPECT_EQ(IconAt(1).IconIndex, 2);
  EXPECT_EQ(IconAt(1).PressIndex, 2);
  EXPECT_EQ(IconAt(1).DisplayIcon, -1);
  // The area pickers: no area library, no browser.
  s.AreaLibrary = -1;
  // Nothing is scripted beyond the step itself, so Button6Click must return without opening a
  // browser.
  Run(1, [](TBasisSet& d) {
    EXPECT_EQ(d.Edit19->Text(), "2");
    d.Button6Click(nullptr);
    d.Button2Click(nullptr);
  });
}

}  // namespace
