// The name lists of the player and BACnet dialogs (MediaFile.res, BacNet.res): one file name per
// line, each line ended by LF. A line ended by CR LF (the file edited elsewhere) gives its name
// without the CR; a line that is no plain file name (empty, with a folder, or holding a control
// byte) names no file and is passed over.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"

namespace namelist {

// The most bytes a list file is read with: far past any real list.
constexpr uint64_t kMaxBytes = uint64_t(4) << 20;

std::vector<std::string> Parse(const std::vector<uint8_t>& bytes);
// The names of the list at path; kTooLong (no names) past kMaxBytes.
plat::ReadLimit Read(const std::string& path, std::vector<std::string>* names);

}  // namespace namelist
