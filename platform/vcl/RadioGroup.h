// A group box of radio buttons made from its item texts, one chosen at most.
#pragma once
#include <memory>
#include <vector>

#include "platform/vcl/StdCtrls.h"

class TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TWinControl* parent, const std::string& name = {});
  ~TRadioGroup() override;
  // The item texts; one button per line of SetItemsText, rebuilt on each call (nothing chosen).
  int ItemCount() const { return static_cast<int>(buttons_.size()); }
  std::string Item(int i) const;
  void SetItemsText(const std::string& lines);
  // -1 when none is chosen. Setting it from code runs no handler.
  int ItemIndex() const { return index_; }
  void SetItemIndex(int i);
  TRadioButton* Button(int i) const { return buttons_.at(static_cast<size_t>(i)); }

  // A user pick of an item.
  TNotifyEvent OnClick;

 private:
  std::vector<TRadioButton*> buttons_;
  int index_ = -1;
  bool coding_ = false;
};
