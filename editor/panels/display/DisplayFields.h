// Fields of the display record head that most display sheets bind.
#pragma once
#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"

namespace dsheet {

inline constexpr Field kVarAddress = SHEET_FIELD(tarn::DisplayHead, varAddress);
inline constexpr Field kDescriptionPointer = SHEET_FIELD(tarn::DisplayHead, descriptionPointer);

}  // namespace dsheet
