// The published byte layout of the project file's records, spelled once for the tests that check
// the bytes the editor writes. It is written out here on purpose, not taken from
// shared/project/Records.h: that header is part of the code under test. Names follow its fields.
#pragma once
#include <cstddef>

namespace layout {

// The root record at the start of the project file.
namespace root {
constexpr size_t resolutionIndex = 12;
constexpr size_t screenWidth = 30;
constexpr size_t screenHeight = 32;
constexpr size_t iconLibraryCount = 236;
constexpr size_t protocol = 240;
constexpr size_t imageFormat = 244;
constexpr size_t controlNameCounter = 248;
constexpr size_t version = 260;
constexpr size_t modbusSlaveStation = 264;
constexpr size_t size = 268;
}  // namespace root

// The start every control record shares: its page and rectangle, then its name.
namespace place {
constexpr size_t page = 0;
constexpr size_t x1 = 2;
constexpr size_t y1 = 4;
constexpr size_t x2 = 6;
constexpr size_t y2 = 8;
constexpr size_t name = 10;
}  // namespace place

// The touch head (bytes 0..177 of every touch record).
namespace touch {
constexpr size_t pressEffect = 168;
constexpr size_t varAddress = 174;
}  // namespace touch

namespace drag_adjust {  // 0xFE03
constexpr size_t dragArea = 180;  // four words: x1, y1, x2, y2
}  // namespace drag_adjust

namespace password {  // 0xFE21
constexpr size_t mode = 178;
constexpr size_t relativeAddress = 193;
constexpr size_t size = 234;
}  // namespace password

namespace slider_block {  // 0x5A02
constexpr size_t startPos = 184;
constexpr size_t endPos = 186;
constexpr size_t crossPos = 190;
constexpr size_t scaleMode = 193;
}  // namespace slider_block

namespace bit_icon {  // 0x5A06
constexpr size_t x = 196;
constexpr size_t y = 198;
}  // namespace bit_icon

}  // namespace layout
