// Icons addressed by library number and icon number: libraries of the system's own format (.ilib)
// and DGUS icon files (.ICO), opened on first use and kept open in a cache. Runtime thread only.
#pragma once
#include <string>
#include <vector>

#include "shared/image/ImageRecord.h"

// Name of DGUS icon file m in the staging folder's DWIN_SET, "" when there is none.
using IconFileFinder = std::string (*)(int m);

// The running project's libraries, set by the loaders before the first fetch. An own project
// names library m by entry m of `names` (files in Tarn_Res), for m below `count`, the project's
// library count (the list itself may hold more names); without a count every name counts. A DGUS
// import asks `finder`. Either call empties the cache.
void IconLibSetList(const std::vector<std::string>& names, int count);
void IconLibSetList(const std::vector<std::string>& names);
void IconLibSetDgus(bool dgus, IconFileFinder finder);
// Closes the cached files and forgets the libraries.
void IconLibReset();

// Icon n of library m as a new record (own library: the stored record with its pixels; DGUS icon:
// kind 2, key colour from the file, tag words 105 and 99), or null. Names that are not plain file
// names, icon numbers out of range, empty entries and entries that do not fit their file give null.
ImageRecord* IconLibGetIcon(int m, int n);
// What renderers call: the same record, ready for drawing.
ImageRecord* GetIconImage(int m, int n);
// Frees a record from GetIconImage; null is ignored.
void FreeIconImage(ImageRecord* icon);
