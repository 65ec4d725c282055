// The modal driver seam: scripted answers to modal forms, message boxes and pickers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Sim.h"
#include "platform/vcl/Vcl.h"

using namespace vcl;

namespace {

// A small form for the scripts to answer: one button ends it with mrOk and is the default, the
// other with mrCancel. While a TModalScript exists it is the current modal driver, so ShowModal,
// message boxes and pickers take its queued steps in order instead of waiting for a user. The
// script logs the forms it answered and records calls it had no step for.
class TAsk : public TForm {
 public:
  explicit TAsk(TComponent* owner) : TForm(owner, "Ask") {
    Edit1 = new TEdit(this, "Edit1");
    Button1 = new TButton(this, "Button1");
    Button1->SetModalResult(mrOk);
    Button1->SetDefault(true);
    Button2 = new TButton(this, "Button2");
    Button2->SetModalResult(mrCancel);
    // The count in the text tells a step which showing it is looking at.
    OnShow = [this](TObject*) { Edit1->SetText("shown " + std::to_string(++shows)); };
  }
  TEdit* Edit1;
  TButton* Button1;
  TButton* Button2;
  int shows = 0;
};

TEST(ModalScript, AnswersAModalFormByPlayingItsWidgets) {
  TAsk f(nullptr);
  TModalScript script;
  std::string seen;
  bool wasShowing = false;
  // The step runs inside ShowModal, after OnShow, so it finds "shown 1" in the edit and the form
  // both showing and modal.
  script.Form([&](TForm& form) {
    seen = form.Find<TEdit>("Edit1")->Text();
    wasShowing = form.Showing() && form.Modal();
    form.Find<TButton>("Button1")->Click();
  });
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_EQ(seen, "shown 1");
  EXPECT_TRUE(wasShowing);
  EXPECT_FALSE(f.Visible());
  // The same form again: the window close button gives Cancel; Enter clicks the default button.
  script.CloseBox();
  EXPECT_EQ(f.ShowModal(), mrCancel);
  script.Form([](TForm& form) { SimKey(form.Find<TEdit>("Edit1"), VK_RETURN, 0, '\r'); });
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_TRUE(script.Done()) << (script.Errors().empty() ? "" : script.Errors()[0]);
  // The number is the modal result: 1 for mrOk and 2 for mrCancel.
  EXPECT_EQ(script.Log(), (std::vector<std::string>{"form Ask 1", "form Ask 2", "form Ask 1"}));
}

TEST(ModalScript, CloseQueryRefusalKeepsTheFormForTheNextStep) {
  TAsk f(nullptr);
  int queries = 0;
  std::vector<std::string> order;
  f.OnCloseQuery = [&](TObject*, bool& can) {
    order.push_back("query");
    // The first query is refused and the second accepted.
    can = ++queries > 1;
  };
  f.OnClose = [&](TObject*, TCloseAction&) { order.push_back("close"); };
  TModalScript script;
  // The mrOk is used up by the refused close. The form stays open and takes the next step, mrYes,
  // which becomes the result; OnClose runs once, after the second query.
  script.Answer(mrOk).Answer(mrYes);
  EXPECT_EQ(f.ShowModal(), mrYes);
  EXPECT_EQ(order, (std::vector<std::string>{"query", "query", "close"}));
  EXPECT_TRUE(script.Done());
}

TEST(ModalScript, NestedMessageBoxAndUnexpectedCalls) {
  TAsk f(nullptr);
  f.Button1->OnClick = [](TObject*) { MessageBox("sure?", "Ask", mbYesNo); };
  TModalScript script;
  TMessageRequest asked;
  // The click opens the message box while the form's step is still running, so the Message step
  // must be queued right after it.
  script.Form([](TForm& form) { form.Find<TButton>("Button1")->Click(); })
      .Message([&](const TMessageRequest& r) {
        asked = r;
        return mrYes;
      });
  // The result comes from Button1's own modal result, not from the mrYes given to the box.
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_EQ(asked.text, "sure?");
  EXPECT_EQ(asked.buttons, static_cast<unsigned>(mbYesNo));
  EXPECT_TRUE(script.Done());
  // Nothing scripted: recorded, answered with Cancel, no real dialog.
  EXPECT_EQ(f.ShowModal(), mrCancel);
  TOpenDialog open;
  EXPECT_FALSE(open.Execute());
  // Calls without a step are recorded in order.
  EXPECT_EQ(script.Errors(), (std::vector<std::string>{"unexpected form Ask", "unexpected open"}));
}

TEST(ModalScript, PickersTakeTheScriptedChoice) {
  TModalScript script;
  // Steps must be queued in the order of the calls below. Each receives the dialog itself and can
  // read or fill its fields; its return value is what Execute returns.
  script.Open([](TOpenDialog& d) {
          EXPECT_EQ(d.ParsedFilter().size(), 2u);
          EXPECT_EQ(d.ParsedFilter()[0].patterns, (std::vector<std::string>{"*.bmp", "*.jpg"}));
          d.FileName = "/tmp/a.bmp";
          return true;
        })
      .Save([](TSaveDialog& d) {
        // DefaultExt is "prj" by the time this runs, so the name becomes "/tmp/b.prj".
        d.FileName = d.WithExtension("/tmp/b");
        return true;
      })
      .Folder([](TFolderDialog& d) {
        d.Directory = "/tmp/chosen";
        return true;
      })
      .Color([](TColorDialog& d) {
        d.Color = clRed;
        return true;
      })
      .Folder([](TFolderDialog&) { return false; });
  TOpenDialog open;
  open.Filter = "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg|All files|*.*";
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/tmp/a.bmp");
  TSaveDialog save;
  save.DefaultExt = "prj";
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/b.prj");
  std::string folder;
  ASSERT_TRUE(SelectDirectory("pick", "/tmp", folder));
  EXPECT_EQ(folder, "/tmp/chosen");
  TColorDialog color;
  ASSERT_TRUE(color.Execute());
  EXPECT_EQ(color.Color, static_cast<TColor>(clRed));
  // A marker value: a cancelled choice must leave the caller's string alone.
  folder = "unchanged";
  EXPECT_FALSE(SelectDirectory("pick", "/tmp", folder));
  EXPECT_EQ(folder, "unchanged");
  EXPECT_TRUE(script.Done());
}

// Scripts nest like a stack: each one takes over on construction and hands back to the one before
// it when destroyed, so they must end in reverse order.
TEST(ModalScript, RestoresThePreviousDriver) {
  TModalDriver* real = &ModalDriver();
  {
    TModalScript outer;
    {
      TModalScript inner;
      EXPECT_EQ(&ModalDriver(), &inner);
    }
    EXPECT_EQ(&ModalDriver(), &outer);
  }
  EXPECT_EQ(&ModalDriver(), real);
}

}  // namespace
