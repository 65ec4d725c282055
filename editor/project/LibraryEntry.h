// One entry of an image library as a picture.
#pragma once
#include <memory>
#include <string>

#include "platform/vcl/Graphics.h"

struct ImageRecord;

// The entry's pixels as a bitmap picture of the entry's size (.ilib and .ico/.ICO files).
// Null when the entry index is -1 or the file cannot be opened; an empty picture for an entry the
// library does not hold and for any other kind of file.
std::unique_ptr<TPicture> LibraryEntryToPicture(const std::string& path, int entry);
// A record as a picture: an icon slot (2 bytes, high byte first) as it is stored, any other record
// as a picture control shows it. Empty for a record the view does not show.
std::unique_ptr<TPicture> ImageRecordToPicture(const ImageRecord* rec, bool iconSlot);
