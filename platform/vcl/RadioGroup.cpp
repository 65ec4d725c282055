/*
 * Turns lines of text into radio buttons and tracks the chosen one in index_. Each button's
 * handler records its index and passes the pick on, unless coding_ marks a change made from code.
 */
#include "platform/vcl/RadioGroup.h"

TRadioGroup::TRadioGroup(TWinControl* parent, const std::string& name) : TGroupBox(parent, name) {}

TRadioGroup::~TRadioGroup() = default;

std::string TRadioGroup::Item(int i) const { return buttons_.at(static_cast<size_t>(i))->Caption(); }

void TRadioGroup::SetItemsText(const std::string& lines) {
  TStringList items;
  items.SetText(lines);
  for (TRadioButton* b : buttons_) delete b;
  buttons_.clear();
  index_ = -1;
  for (int i = 0; i < items.Count(); ++i) {
    auto* b = new TRadioButton(this, Name() + "Item" + std::to_string(i));
    b->SetCaption(items[i]);
    // Item 2 sits at 18 + 2 * 22 = 62.
    b->SetBounds(10, 18 + i * 22, Width() > 30 ? Width() - 20 : 100, 20);
    b->OnClick = [this, i](TObject*) {
      index_ = i;
      if (!coding_ && OnClick) OnClick(this);
    };
    buttons_.push_back(b);
  }
}

void TRadioGroup::SetItemIndex(int i) {
  // While this is set, a button's click handler still updates index_ but stays silent outside.
  coding_ = true;
  if (i >= 0 && i < ItemCount()) {
    buttons_[static_cast<size_t>(i)]->SetChecked(true);
  } else {
    for (TRadioButton* b : buttons_) b->SetChecked(false);
  }
  index_ = i >= 0 && i < ItemCount() ? i : -1;
  coding_ = false;
}
