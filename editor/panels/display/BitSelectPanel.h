// The bit selection dialog of the bit icon sheet: one check box per bit of a 16-bit variable,
// bit 0 at the left; "确定" gives the ticked bits as a mask. Made once at start-up, shown modally.
#pragma once
#include <array>
#include <cstdint>

#include "platform/vcl/Vcl.h"

class Tbitselectpanel : public TForm {
 public:
  explicit Tbitselectpanel(TComponent* owner);

  // Ticks CheckBox(i+1) exactly when bit i of `mask` is set.
  void SetBits(uint16_t mask);
  // `value` with bit `bit` set when `on`, cleared otherwise.
  static uint16_t SetBitFunc(uint16_t value, bool on, int bit);

  void FormShow(TObject* sender);
  void Button1Click(TObject* sender);  // "确定"
  void Button2Click(TObject* sender);  // "取消"

  // Set by "确定" in the last showing; any other way of closing leaves it false.
  bool Accepted = false;
  uint16_t Mask = 0;

  std::array<TCheckBox*, 16> CheckBox{};  // CheckBox1 .. CheckBox16: bits 0 .. 15
  std::array<TShape*, 16> Shape{};        // the row of circles above them
  TLabel* Label17;
  TButton *Button1, *Button2;
};

extern Tbitselectpanel* bitselectpanel;
