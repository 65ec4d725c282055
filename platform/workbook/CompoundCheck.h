// A look at the compound file an .xls workbook is stored in, before the workbook reader opens it:
// the reader converts each directory entry's name with the length the entry states, so a length
// past the entry's 64-byte name field would make it read beyond its own buffer.
#pragma once
#include <string>

namespace plat {

// True when every entry of the file's directory chain states a name of at most 64 bytes, or when
// the file is no compound file at all (the reader refuses those itself). False with the reason in
// *error when an entry's name is longer, or the directory chain or its allocation table cannot be
// followed within the file.
bool CompoundDirectoryFits(const std::string& path, std::string* error);

}  // namespace plat
