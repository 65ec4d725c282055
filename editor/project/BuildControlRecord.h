// Gives a new, pasted or loaded canvas control its record.
#pragma once
#include <cstdint>
#include <string>

#include "shared/project/ControlRecord.h"

class TMyImage;

// Makes the record of the type code (or the multi-icon slider of 0xA502) for page `page` and the
// rectangle, takes over `source` (a record of the same code) when given, stores the name at
// byte 10, and sets the control's record pointer and RecordSize. A code outside
// the table makes no record.
void BuildControlRecord(TMyImage* control, const std::string& nameUtf8, int typeCode, int16_t page,
                        int x1, int y1, int x2, int y2, const tarn::ControlRecord* source);
