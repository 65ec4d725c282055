/*
 * Turns a type code into a record, fresh or taken over from a source, and hands ownership to the
 * control. The multi-icon slider has its own type and branch; other codes go through
 * MakeControlRecord, and the record's list picks the owning pointer.
 */
#include "editor/project/BuildControlRecord.h"

#include <memory>

#include "editor/project/SliderResources.h"
#include "editor/project/MyImage.h"

void BuildControlRecord(TMyImage* control, const std::string& nameUtf8, int typeCode, int16_t page,
                        int x1, int y1, int x2, int y2, const tarn::ControlRecord* source) {
  const uint16_t code = static_cast<uint16_t>(typeCode);
  // The range test is needed because code is already cut to 16 bits: 0x1A502 would otherwise pass
  // as 0xA502.
  if (typeCode < 0 || typeCode > 0xFFFF || !tarn::FindTypeCode(code)) return;
  const auto s16 = [](int v) { return static_cast<int16_t>(v); };
  if (code == tarn::kIconSliderCode) {
    auto slider = std::make_unique<tarn::TD_MultiIconSlider>(
        source && source->TypeCode() == code
            ? tarn::RebuildIconSlider(*source, SliderResourceName, {})
            : tarn::NewIconSlider(nameUtf8, page, s16(x1), s16(y1), s16(x2), s16(y2)));
    // RebuildIconSlider is not given nameUtf8, so the name is written here for either origin.
    tarn::SetRecordName(reinterpret_cast<uint8_t*>(&slider->head), nameUtf8);
    control->RecordSize = sizeof(tarn::IconSliderRecord);
    control->IconSlider = std::move(slider);
    return;
  }
  const tarn::ControlRecord* from = source && source->TypeCode() == code ? source : nullptr;
  std::unique_ptr<tarn::ControlRecord> rec(
      tarn::MakeControlRecord(code, nameUtf8, page, s16(x1), s16(y1), s16(x2), s16(y2), from));
  if (!rec) return;
  control->RecordSize = static_cast<int>(rec->Size());
  switch (rec->list) {
    case tarn::ControlList::Touch: control->TouchRecord = std::move(rec); break;
    case tarn::ControlList::Display: control->DisplayRecord = std::move(rec); break;
    case tarn::ControlList::Special: control->SpecialRecord = std::move(rec); break;
  }
}
