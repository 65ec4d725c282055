/*
 * Reads the rectangle from a control's record and writes it again into the fields where the
 * control's type keeps a second copy, chosen by TypeCode.
 */
#include "editor/project/TypeGeometry.h"

#include <cstddef>

#include "editor/project/MyImage.h"

void CopyTypeGeometry(TMyImage* control) {
  // The touch record wins when a control has both.
  tarn::ControlRecord* rec = control->TouchRecord ? control->TouchRecord.get()
                             : control->DisplayRecord ? control->DisplayRecord.get()
                                                      : nullptr;
  if (!rec) return;
  uint8_t* r = rec->bytes.data();
  const size_t size = rec->bytes.size();
  if (size < sizeof(tarn::ControlPlace)) return;
  const tarn::ControlPlace at = tarn::PlaceOf(r);
  const uint16_t x1 = uint16_t(at.x1), y1 = uint16_t(at.y1), x2 = uint16_t(at.x2), y2 = uint16_t(at.y2);
  auto put = [&](size_t off, uint16_t v) {
    // A field that would reach past the record's end is skipped, so a short record gets just the
    // fields it holds.
    if (off + 2 <= size) tarn::PutU16(r, off, v);
  };
  // The record's own copy of the corner (a two-field x, y) takes x1, y1.
  auto putCorner = [&](size_t xy) {
    put(xy, x1);
    put(xy + 2, y1);
  };
  switch (control->TypeCode) {
    case 0xFE03: {
      constexpr size_t area = offsetof(tarn::DragAdjustRecord, dragArea);
      put(area, x1); put(area + 2, y1); put(area + 4, x2); put(area + 6, y2);
      break;
    }
    case 0x5A00: putCorner(offsetof(tarn::VarIconRecord, x)); break;
    case 0x5A03: putCorner(offsetof(tarn::ArtWordRecord, x)); break;
    case 0x5A12: putCorner(offsetof(tarn::RtcDispRecord, x)); break;
    case 0x5A25: putCorner(offsetof(tarn::QrBarRecord, x)); break;
    case 0x5A06: putCorner(offsetof(tarn::BitIconRecord, x)); break;
    case 0x5A02: {
      using S = tarn::SliderBlockRecord;
      constexpr size_t mode = offsetof(S, scaleMode);
      // A non-zero mode runs the slider along y: for (10, 20)-(110, 40) start is 20, end 40 and
      // cross 10. Zero, or a record too short to hold the mode, gives 10, 110 and 20.
      if (size > mode && r[mode] != 0) {
        put(offsetof(S, startPos), y1); put(offsetof(S, endPos), y2); put(offsetof(S, crossPos), x1);
      } else {
        put(offsetof(S, startPos), x1); put(offsetof(S, endPos), x2); put(offsetof(S, crossPos), y1);
      }
      break;
    }
    default:
      break;
  }
}
