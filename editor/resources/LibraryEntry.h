// One entry of an image library as a picture.
#pragma once
#include <memory>
#include <string>

#include "platform/vcl/Graphics.h"

// The entry's pixels as a bitmap picture of the entry's size (.ilib and .ico/.ICO files).
// Null when the entry index is -1 or the file cannot be opened; an empty picture for an entry the
// library does not hold and for any other kind of file.
std::unique_ptr<TPicture> LibraryEntryToPicture(const std::string& path, int entry);
