// Captions of the control kinds, indexed by the low byte of the type code; kinds without a
// caption have an empty text.
#pragma once
#include <array>
#include <string>

extern const std::array<std::u16string, 16> TouchTypeNames;
extern const std::array<std::u16string, 38> DisplayTypeNames;
extern const std::array<std::u16string, 5> SpecialTypeNames;

// The caption of a type code's kind; empty beyond its table and for other groups.
const std::u16string& TypeNameOf(int typeCode);
