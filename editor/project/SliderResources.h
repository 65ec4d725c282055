// The slider resource list: the picture file names of the multi-icon sliders in file mode, named in
// the project file by their position in Tarn_Res/Slider_Res.txt.
//
// The save rebuilds the list from the icons' names and writes it, the open reads the file into
// the name buffer (the main window's ResolveSliderResources, SaveSliderResList and
// LoadSliderResList, in mainwindow/SliderResourceList.cpp), from which the control factory takes
// the names back (SliderResourceName).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The file is at most this long; a name is at most 127 bytes.
constexpr size_t kSliderResFileLimit = 1048576;
constexpr size_t kSliderResNameLimit = 127;
constexpr const char* kSliderResFile = "Tarn_Res/Slider_Res.txt";

// The file form of a list: each name's UTF-8 bytes, a NUL and two more zero bytes, in list order.
// False (out untouched) when the file would pass kSliderResFileLimit.
bool EncodeSliderResList(const std::vector<std::string>& names, std::vector<uint8_t>* out);

// The name buffer of the open project (the whole file as read, or nothing).
void SetSliderResBuffer(std::vector<uint8_t> bytes);
// The name at position `index` of the buffer, found by stepping over `index` names of (length + 3)
// bytes each. Empty for a negative index, a position beyond the buffer's names, a name that runs
// to the end of the buffer without its NUL, is longer than 127 bytes, is not valid UTF-8 or is not
// a plain file name.
std::string SliderResourceName(int index);
