/*
 * Lets the user pick bits of a 16-bit register with one check box per bit and hands the choice
 * back as a mask. A caller loads the boxes with SetBits, shows the form, then reads Accepted and,
 * only if it is true, Mask. Showing the form clears Accepted but leaves the boxes alone, which is
 * why SetBits can come first.
 */
#include "editor/panels/display/BitSelectPanel.h"

#include <string>

#include "editor/project/EditorHost.h"

Tbitselectpanel* bitselectpanel = nullptr;

namespace {
constexpr int kLeft = 16, kStep = 30, kBoxTop = 56;
constexpr const char* kBitNames = "0123456789ABCDEF";
}  // namespace

Tbitselectpanel::Tbitselectpanel(TComponent* owner) : TForm(owner, "bitselectpanel") {
  SetCaption("bitselectpanel");
  SetClientWidth(kLeft * 2 + kStep * 16);
  SetClientHeight(150);
  SetPosition(poScreenCenter);
  // Bit 0 is leftmost, the reverse of written binary, and control names count from 1: bit 10 is
  // "CheckBox11" with caption "A".
  for (int i = 0; i < 16; ++i) {
    auto* circle = new TShape(this, "Shape" + std::to_string(i + 1));
    circle->SetShape(stCircle);
    circle->SetBounds(kLeft + kStep * i + 2, 30, 16, 16);
    Shape[static_cast<size_t>(i)] = circle;
    auto* box = new TCheckBox(this, "CheckBox" + std::to_string(i + 1));
    box->SetCaption(std::string(1, kBitNames[i]));
    box->SetBounds(kLeft + kStep * i, kBoxTop, kStep - 2, 20);
    CheckBox[static_cast<size_t>(i)] = box;
  }
  Label17 = new TLabel(this, "Label17");
  Label17->SetBounds(kLeft, 8, kStep * 16, 16);
  Label17->SetCaption("每个寄存器共有16个位，选择需要使用的位");
  Button1 = new TButton(this, "Button1");
  Button1->SetCaption("确定");
  Button1->SetBounds(kLeft + kStep * 16 - 190, 100, 90, 28);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2 = new TButton(this, "Button2");
  Button2->SetCaption("取消");
  Button2->SetBounds(kLeft + kStep * 16 - 90, 100, 90, 28);
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

// Sets every box, so no ticks remain from an earlier use; 0x8001 ticks only the first and the
// last.
void Tbitselectpanel::SetBits(uint16_t mask) {
  for (int i = 0; i < 16; ++i) CheckBox[static_cast<size_t>(i)]->SetChecked((mask >> i) & 1u);
}

// Returns the changed value without storing it; a bit outside 0 to 15 returns it unchanged.
// Clearing bit 2 of 0x0005 gives 0x0001.
uint16_t Tbitselectpanel::SetBitFunc(uint16_t value, bool on, int bit) {
  if (bit < 0 || bit > 15) return value;
  const auto b = static_cast<uint16_t>(1u << bit);
  return on ? static_cast<uint16_t>(value | b) : static_cast<uint16_t>(value & ~b);
}

void Tbitselectpanel::FormShow(TObject*) {
  // Reset on each show, so closing the window without a button counts as cancel.
  Accepted = false;
  // No host counts as language 0; a flag other than 0 or 1 keeps the present captions.
  const int flag = EditorHost() ? EditorHost()->LanguageFlag() : 0;
  if (flag == 0) {
    Label17->SetCaption("每个寄存器共有16个位，选择需要使用的位");
    Button1->SetCaption("确定");
    Button2->SetCaption("取消");
  } else if (flag == 1) {
    Label17->SetCaption("Each register has 16 bits, and the bits to be used are selected");
    Button1->SetCaption("Determine");
    Button2->SetCaption("cancel");
  }
}

void Tbitselectpanel::Button1Click(TObject*) {
  Accepted = true;
  // Starts from zero so that Mask holds just the ticked boxes; ticking 0 and 3 gives 0x0009.
  Mask = 0;
  for (int bit = 0; bit < 16; ++bit) Mask = SetBitFunc(Mask, CheckBox[static_cast<size_t>(bit)]->Checked(), bit);
  if (Modal()) SetModalResult(mrOk);
  else Close();
}

// Mask keeps its earlier value here, so it means nothing unless Accepted is true.
void Tbitselectpanel::Button2Click(TObject*) {
  Accepted = false;
  if (Modal()) SetModalResult(mrCancel);
  else Close();
}
