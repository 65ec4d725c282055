// Replacing a file only once its new contents are written whole.
#pragma once
#include <cstddef>
#include <string>

namespace script {

// Writes the bytes to a temporary file beside `path` and renames it over `path`; on any failure
// the old file is left as it was, the temporary file is removed and *error (may be null) gets
// the system's reason.
bool ReplaceFileWhole(const std::string& path, const void* data, size_t size, std::string* error);

}  // namespace script
