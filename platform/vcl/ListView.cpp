/*
 * Keeps a flat QTreeWidget and a vector of TListItem wrappers in step: wrapper i stands for
 * top-level row i. Add, Delete and Clear change both sides together, and the index lookups rely on
 * that match. Texts and selection are stored in the tree alone; a wrapper just points at its row.
 */
#include "platform/vcl/ListView.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

namespace {

QTreeWidget* NewTree() {
  vcl::EnsureApplication();
  auto* t = new QTreeWidget();
  t->resize(250, 150);
  t->setRootIsDecorated(false);
  t->setItemsExpandable(false);
  t->setUniformRowHeights(true);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setColumnCount(0);
  return t;
}

QTreeWidget* Tree(const TListView* v) { return static_cast<QTreeWidget*>(v->Widget()); }

}  // namespace

std::string TListItem::Caption() const { return S(item_->text(0)); }
void TListItem::SetCaption(const std::string& s) { item_->setText(0, Q(s)); }
// Column 0 holds the caption, so sub-item 0 is column 1. Without the check, index -1 would reach
// the caption.
std::string TListItem::SubItem(int i) const { return i < 0 ? std::string() : S(item_->text(i + 1)); }
void TListItem::SetSubItem(int i, const std::string& s) {
  if (i >= 0) item_->setText(i + 1, Q(s));
}
int TListItem::Index() const { return Tree(view_)->indexOfTopLevelItem(item_); }

TListView::TListView(TWinControl* parent, const std::string& name) : TWinControl(parent, parent, NewTree(), name) {}

TListView::~TListView() = default;

void TListView::AddColumn(const std::string& caption, int width) {
  QTreeWidget* t = Tree(this);
  const int n = t->columnCount();
  QStringList labels;
  // setHeaderLabels writes the labels from column 0 on, so the present ones are collected first.
  // With two columns n is 2, three labels are set, and the width goes to column 2.
  for (int i = 0; i < n; ++i) labels << t->headerItem()->text(i);
  labels << Q(caption);
  t->setColumnCount(n + 1);
  t->setHeaderLabels(labels);
  t->setColumnWidth(n, width);
}

int TListView::ColumnCount() const { return Tree(this)->columnCount(); }

std::string TListView::ColumnCaption(int i) const {
  return i >= 0 && i < ColumnCount() ? S(Tree(this)->headerItem()->text(i)) : std::string();
}

void TListView::SetColumnCaption(int i, const std::string& caption) {
  if (i >= 0 && i < ColumnCount()) Tree(this)->headerItem()->setText(i, Q(caption));
}

TListItem* TListView::Item(int i) const { return i >= 0 && i < Count() ? items_[size_t(i)].get() : nullptr; }

// The tree owns the row and items_ owns the wrapper. The returned pointer survives later calls of
// Add, since a growing vector moves the unique_ptr and not the item.
TListItem* TListView::Add() {
  auto* row = new QTreeWidgetItem();
  Tree(this)->addTopLevelItem(row);
  items_.push_back(std::unique_ptr<TListItem>(new TListItem(this, row)));
  return items_.back().get();
}

void TListView::Delete(int i) {
  if (i < 0 || i >= Count()) return;
  // takeTopLevelItem gives up ownership of the row, so it must be deleted here. Erasing the same
  // index afterwards keeps both sides matched, and pointers to that TListItem become invalid.
  delete Tree(this)->takeTopLevelItem(i);
  items_.erase(items_.begin() + i);
}

void TListView::Clear() {
  Tree(this)->clear();
  items_.clear();
}

// Reads the selection, not the current row, so a row that is current but not selected counts as
// none.
int TListView::ItemIndex() const {
  const QList<QTreeWidgetItem*> picked = Tree(this)->selectedItems();
  return picked.isEmpty() ? -1 : Tree(this)->indexOfTopLevelItem(picked.front());
}

TListItem* TListView::Selected() const { return Item(ItemIndex()); }

void TListView::SetItemIndex(int i) {
  QTreeWidget* t = Tree(this);
  // Clearing first means an index outside the list ends with neither a selected nor a current row.
  t->clearSelection();
  if (i < 0 || i >= Count()) {
    t->setCurrentItem(nullptr);
    return;
  }
  t->setCurrentItem(t->topLevelItem(i));
  t->topLevelItem(i)->setSelected(true);
}
