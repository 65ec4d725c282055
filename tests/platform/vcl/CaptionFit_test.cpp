// Captions longer than their designed rows: fields are pushed, boxes grow, and the designed
// layout comes back with the designed texts.
#include "platform/vcl/CaptionFit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "platform/vcl/Vcl.h"

namespace {

int Advance(TControl* c, const std::string& text) {
  return QFontMetrics(c->Widget()->font()).horizontalAdvance(QString::fromStdString(text));
}

struct Row {
  Row() {
    form = new TForm(nullptr, "Form1");
    form->SetClientWidth(300);
    form->SetClientHeight(120);
    label = new TLabel(form, "Label1");
    label->SetCaption("地址");
    label->SetBounds(8, 12, 30, 13);
    label->SetAutoSize(true);
    edit = new TEdit(form, "Edit1");
    edit->SetBounds(60, 8, 80, 22);
    after = new TEdit(form, "Edit2");
    after->SetBounds(150, 8, 40, 22);
    below = new TEdit(form, "Edit3");  // another row
    below->SetBounds(30, 40, 80, 22);
    box = new TCheckBox(form, "CheckBox1");
    box->SetCaption("键控");
    box->SetBounds(8, 70, 60, 20);
    next = new TEdit(form, "Edit4");
    next->SetBounds(200, 70, 40, 22);
    form->Show();
  }
  ~Row() { delete form; }
  TForm* form;
  TLabel* label;
  TEdit *edit, *after, *below, *next;
  TCheckBox* box;
};

TEST(CaptionFit, LongCaptionsPushTheirRowAndGrowBoxesThenTheDesignComesBack) {
  Row r;
  vcl::FitCaptionRows(r.form);  // the designed texts fit: nothing moves
  EXPECT_EQ(r.edit->Left(), 60);
  EXPECT_EQ(r.box->Width(), 60);

  r.label->SetCaption("Description address(0x)");
  r.box->SetCaption("Key control with voice");
  vcl::FitCaptionRows(r.form);
  const int end = 8 + Advance(r.label, "Description address(0x)");
  ASSERT_GT(end, 60);
  EXPECT_GE(r.edit->Left(), end);
  EXPECT_EQ(r.after->Left() - r.edit->Left(), 90);  // the row keeps its spacing
  EXPECT_EQ(r.edit->Width(), 80);
  EXPECT_EQ(r.below->Left(), 30);                   // other rows stay
  EXPECT_GT(r.box->Width(), 60);
  EXPECT_LE(r.box->Left() + r.box->Width(), r.next->Left());
  EXPECT_EQ(r.next->Left(), 200);

  // A second run gives the same places.
  const int left = r.edit->Left();
  vcl::FitCaptionRows(r.form);
  EXPECT_EQ(r.edit->Left(), left);

  r.label->SetCaption("地址");
  r.box->SetCaption("键控");
  vcl::FitCaptionRows(r.form);
  EXPECT_EQ(r.edit->Left(), 60);
  EXPECT_EQ(r.after->Left(), 150);
  EXPECT_EQ(r.box->Width(), 60);
}

TEST(CaptionFit, ARowWithoutRoomStaysAsDesigned) {
  Row r;
  r.label->SetCaption(std::string(80, 'W'));
  vcl::FitCaptionRows(r.form);
  EXPECT_EQ(r.edit->Left(), 60);
  EXPECT_EQ(r.after->Left(), 150);
}

}  // namespace

namespace {

// A box whose caption runs under the field after it pushes that field, which gives up width at
// the parent's edge; the box then shows its whole caption.
TEST(CaptionFit, ABoxPushesTheFieldAfterItAndTheFieldGivesUpWidthAtTheEdge) {
  auto* form = new TForm(nullptr, "Form1");
  form->SetClientWidth(220);
  form->SetClientHeight(60);
  auto* box = new TCheckBox(form, "CheckBox1");
  box->SetBounds(8, 10, 80, 20);
  box->SetCaption("Use image library");
  auto* combo = new TComboBox(form, "ComboBox1");
  combo->SetBounds(90, 10, 120, 22);
  form->Show();
  vcl::FitCaptionRows(form);
  EXPECT_GE(box->Width(), Advance(box, "Use image library") + 13);
  EXPECT_GE(combo->Left(), box->Left() + box->Width());
  EXPECT_LE(combo->Left() + combo->Width(), 220);
  EXPECT_LT(combo->Width(), 120);
  box->SetCaption("使用图库");
  vcl::FitCaptionRows(form);
  EXPECT_EQ(combo->Left(), 90);
  EXPECT_EQ(combo->Width(), 120);
  EXPECT_EQ(box->Width(), 80);
  delete form;
}

// The last box of a row, short of its caption at the parent's edge, takes the room from the entry
// field before it: the field gives up width, the box moves left with it and shows its whole
// caption inside the parent; a box short by more than a third of that field stays as designed.
TEST(CaptionFit, ABoxAtTheEdgeTakesItsRoomFromTheFieldBeforeIt) {
  auto* form = new TForm(nullptr, "Form1");
  form->SetClientWidth(296);
  form->SetClientHeight(60);
  auto* label = new TLabel(form, "Label1");
  label->SetBounds(8, 14, 80, 15);
  label->SetCaption("起始位置返回值");
  label->SetAutoSize(true);
  auto* edit = new TEdit(form, "Edit1");
  edit->SetBounds(130, 10, 70, 22);
  auto* box = new TCheckBox(form, "CheckBox1");
  box->SetBounds(206, 10, 80, 20);
  box->SetCaption("相对地址");
  form->Show();
  vcl::FitCaptionRows(form);
  EXPECT_EQ(box->Left(), 206);
  EXPECT_EQ(edit->Width(), 70);

  label->SetCaption("Value at the start");
  box->SetCaption("Relative address");
  vcl::FitCaptionRows(form);
  EXPECT_GE(box->Width(), Advance(box, "Relative address") + 13);
  EXPECT_LE(box->Left() + box->Width(), 296);
  EXPECT_EQ(edit->Left(), 130);
  EXPECT_LT(edit->Width(), 70);
  EXPECT_GE(edit->Width(), 70 - 70 / 3);
  EXPECT_EQ(box->Left() - (edit->Left() + edit->Width()), 6);  // the row keeps its spacing
  EXPECT_GE(edit->Left(), label->Left() + Advance(label, "Value at the start"));

  box->SetCaption(std::string(60, 'W'));  // far more than a third of the field
  vcl::FitCaptionRows(form);
  EXPECT_EQ(edit->Width(), 70);
  EXPECT_EQ(box->Left(), 206);

  label->SetCaption("起始位置返回值");
  box->SetCaption("相对地址");
  vcl::FitCaptionRows(form);
  EXPECT_EQ(edit->Width(), 70);
  EXPECT_EQ(box->Left(), 206);
  EXPECT_EQ(box->Width(), 80);
  delete form;
}

}  // namespace
