// The report-style list view: rows of a caption and sub-items, deleting and clearing, the
// selection set from code and by a user's click.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "platform/vcl/ListView.h"
#include "platform/vcl/Sim.h"
#include "platform/vcl/Vcl.h"

namespace {

TEST(ListView, RowsSubItemsAndSelection) {
  vcl::EnsureApplication();
  TForm form(nullptr, "Form1");
  form.SetClientWidth(300);
  form.SetClientHeight(200);
  form.Show();
  auto* view = new TListView(&form, "ListView1");
  view->SetBounds(0, 0, 300, 200);
  view->AddColumn("命令", 80);
  view->AddColumn("描述", 150);
  EXPECT_EQ(view->ColumnCount(), 2);
  EXPECT_EQ(view->ColumnCaption(1), "描述");
  EXPECT_EQ(view->ColumnCaption(2), "");
  for (const char* code : {"41", "42", "43"}) {
    TListItem* item = view->Add();
    item->SetCaption(code);
    item->SetSubItem(0, std::string("key ") + code);
  }
  EXPECT_EQ(view->Count(), 3);
  EXPECT_EQ(view->Item(1)->SubItem(0), "key 42");
  EXPECT_EQ(view->Item(1)->SubItem(5), "");
  EXPECT_EQ(view->Item(2)->Index(), 2);
  EXPECT_EQ(view->Item(3), nullptr);
  EXPECT_EQ(view->Selected(), nullptr);

  view->SetItemIndex(2);
  EXPECT_EQ(view->Selected()->Caption(), "43");
  view->SetItemIndex(7);
  EXPECT_EQ(view->ItemIndex(), -1);

  // A user's click on the second row selects it.
  auto* tree = static_cast<QTreeWidget*>(view->Widget());
  const QRect row = tree->visualItemRect(tree->topLevelItem(1));
  const QPoint at = tree->viewport()->mapTo(tree, row.center());
  vcl::SimClick(view, at.x(), at.y());
  EXPECT_EQ(view->ItemIndex(), 1);

  view->Delete(0);
  EXPECT_EQ(view->Count(), 2);
  EXPECT_EQ(view->Item(0)->Caption(), "42");
  view->Delete(5);  // nothing outside the list
  EXPECT_EQ(view->Count(), 2);
  view->Clear();
  EXPECT_EQ(view->Count(), 0);
  EXPECT_EQ(view->ItemIndex(), -1);
}

}  // namespace
