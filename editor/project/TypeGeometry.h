// Second copies of the rectangle that some control types keep in their record.
#pragma once

class TMyImage;

// Writes the type's second position fields from the record's x1, y1, x2, y2; other types and
// controls without a record are left alone.
void CopyTypeGeometry(TMyImage* control);
