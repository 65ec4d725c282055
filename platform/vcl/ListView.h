// A list view in report style: rows of a caption and sub-item texts under column headings, one
// row selected at a time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class QTreeWidgetItem;
class TListView;

class TListItem {
 public:
  std::string Caption() const;
  void SetCaption(const std::string& s);
  // Text of sub-item i (0 is the second column); empty when there is none.
  std::string SubItem(int i) const;
  void SetSubItem(int i, const std::string& s);
  int Index() const;

 private:
  friend class TListView;
  TListItem(TListView* view, QTreeWidgetItem* item) : view_(view), item_(item) {}
  TListView* view_;
  QTreeWidgetItem* item_;
};

class TListView : public TWinControl {
 public:
  explicit TListView(TWinControl* parent, const std::string& name = {});
  ~TListView() override;

  void AddColumn(const std::string& caption, int width);
  int ColumnCount() const;
  std::string ColumnCaption(int i) const;
  void SetColumnCaption(int i, const std::string& caption);  // a column past the last is ignored

  int Count() const { return static_cast<int>(items_.size()); }
  TListItem* Item(int i) const;  // null outside the list
  TListItem* Add();              // appended, caption and sub-items empty
  void Delete(int i);            // nothing outside the list
  void Clear();
  // The selected row, null / -1 when none; setting a row outside the list clears the selection.
  TListItem* Selected() const;
  int ItemIndex() const;
  void SetItemIndex(int i);

 private:
  std::vector<std::unique_ptr<TListItem>> items_;
};
