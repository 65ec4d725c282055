// The multi-icon slider as the editor holds it, and its file form (a 0xA502 special record with
// icon and area items).
//
// The editor keeps a TD_MultiIconSlider per slider control; FlattenIconSlider turns it into the
// ControlRecord the record model writes, and RebuildIconSlider turns a record read from a file
// back into the object. The two agree: rebuild(flatten(s)) gives s again, names and paths aside,
// which come from the caller's lookups.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/project/ControlRecord.h"
#include "shared/project/Records.h"

namespace tarn {

struct TD_IconOperat {  // one touch area of an icon
  int32_t AreaRect[4] = {};  // left, top, right, bottom (right and bottom exclusive)
  int16_t AreaDisplayIcon = 0;
  int16_t AreaPressIcon = 0;
  int16_t AreaPage = 0;
  uint16_t AreaKeyValue = 0;
  std::string AreaDisplayName;  // "-1" or empty
  std::string AreaPressName;
  std::string AreaPagePath;
  int16_t AreaToggle = 0;
  uint16_t AreaMarkAddr = 0;
};

struct TD_IconProp {  // one icon
  int16_t IconIndex = -1;
  int16_t DisplayIndex = -1;
  int16_t PressIndex = -1;
  int16_t DisplayIcon = -1;
  int16_t TargetPage = -1;
  uint16_t KeyValue = 0;
  int16_t AreaMode = 0;
  int16_t AreaCount = 0;  // kept equal to Areas.size()
  std::string DisplayName;
  std::string PressName;
  std::string TargetPagePath;
  std::vector<TD_IconOperat> Areas;
};

// Bytes 0..187 of the file form: the special head and the slider settings.
struct SliderHead {
  SpecialHead head;
  int16_t iconCount;  // kept equal to icons.size()
  int16_t iconWidth, iconHeight, topDistance, iconSpacing;
};
static_assert(sizeof(SliderHead) == 188);

#pragma pack(push, 1)
// The slider's settings laid out as the 224 bytes of its file form, so that the property sheet
// binds them like the fields of any record (IconSliderRecord views the same bytes).
struct SliderSettings {
  SliderHead head{};
  uint8_t LoadSource = 0;  // 1 picture files, 0 image library
  int8_t AreaLibrary = -1;
  uint8_t unused190[18] = {};  // 0: the emulator keeps its run-time fields there
  int16_t reserved[4] = {};
  int32_t SlideVertical = 0;
  int32_t DynamicLoad = 0;
};
#pragma pack(pop)
static_assert(sizeof(SliderSettings) == sizeof(IconSliderRecord));
static_assert(offsetof(SliderSettings, LoadSource) == offsetof(IconSliderRecord, loadSource));
static_assert(offsetof(SliderSettings, reserved) == offsetof(IconSliderRecord, kept));
static_assert(offsetof(SliderSettings, SlideVertical) == offsetof(IconSliderRecord, slideVertical));
static_assert(offsetof(SliderSettings, DynamicLoad) == offsetof(IconSliderRecord, dynamicLoad));

struct TD_MultiIconSlider : SliderSettings {
  std::vector<TD_IconProp> icons;
};

// A new slider: head of page and rectangle, -1 at 132, 164, 166 and 168, code 0xA502, the name.
TD_MultiIconSlider NewIconSlider(const std::string& nameUtf8, int16_t page, int16_t x1, int16_t y1,
                                 int16_t x2, int16_t y2);

// Fills `out` with the 224-byte record and its items. False, leaving `out` unchanged, when the icon
// count disagrees with the icon list (a positive count must equal it, a count of 0 or less must go
// with no icons), likewise an area count, or an icon has more than 64 areas.
bool FlattenIconSlider(const TD_MultiIconSlider& slider, ControlRecord* out);

// Picture name of a slider resource position (-1 or unknown: empty) and picture path of a page.
using SliderNameLookup = std::function<std::string(int position)>;
using PagePathLookup = std::function<std::string(int page)>;

// The slider of a record read from a file: the whole 188-byte head (library, Modbus and BACnet
// fields and auto upload included), the settings, the icons and their areas. Lookups may be empty.
TD_MultiIconSlider RebuildIconSlider(const ControlRecord& record, const SliderNameLookup& names,
                                     const PagePathLookup& pagePaths);

}  // namespace tarn
