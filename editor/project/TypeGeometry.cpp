#include "editor/project/TypeGeometry.h"

#include "editor/project/MyImage.h"

void CopyTypeGeometry(TMyImage* control) {
  tarn::ControlRecord* rec = control->TouchRecord ? control->TouchRecord.get()
                             : control->DisplayRecord ? control->DisplayRecord.get()
                                                      : nullptr;
  if (!rec) return;
  uint8_t* r = rec->bytes.data();
  const size_t size = rec->bytes.size();
  const uint16_t x1 = tarn::GetU16(r, 2), y1 = tarn::GetU16(r, 4);
  const uint16_t x2 = tarn::GetU16(r, 6), y2 = tarn::GetU16(r, 8);
  auto put = [&](size_t off, uint16_t v) {
    if (off + 2 <= size) tarn::PutU16(r, off, v);
  };
  switch (control->TypeCode) {
    case 0xFE03:
      put(180, x1); put(182, y1); put(184, x2); put(186, y2);
      break;
    case 0x5A00: case 0x5A03: case 0x5A12: case 0x5A25:
      put(180, x1); put(182, y1);
      break;
    case 0x5A06:
      put(196, x1); put(198, y1);
      break;
    case 0x5A02:
      if (size > 193 && r[193] != 0) {
        put(184, y1); put(186, y2); put(190, x1);
      } else {
        put(184, x1); put(186, x2); put(190, y1);
      }
      break;
    default:
      break;
  }
}
