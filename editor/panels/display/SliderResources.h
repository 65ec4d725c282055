// The slider resource list: the picture names of the multi-icon sliders, indexed by position.
#pragma once
#include <string>
#include <vector>

// The list in use (filled when a project's list file is read).
std::vector<std::string>& SliderResourceList();
// The name at `index`; -1 or an index beyond the list gives an empty name.
std::string SliderResourceName(int index);
