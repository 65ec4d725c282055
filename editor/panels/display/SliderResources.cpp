/*
 * Holds one list shared by the whole program, created on first use, with a bounds-checked lookup
 * by position.
 */
#include "editor/panels/display/SliderResources.h"

std::vector<std::string>& SliderResourceList() {
  static std::vector<std::string> list;
  return list;
}

std::string SliderResourceName(int index) {
  const auto& list = SliderResourceList();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
  return list[static_cast<size_t>(index)];
}
