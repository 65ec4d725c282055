/*
 * Converts a multi-icon slider between the editor's object and the special record of the project
 * file, one field at a time. Flattening checks every count against its vector before it builds
 * anything, since the counts are copied as they stand and the file's reader relies on them to find
 * the items. Rebuilding copies the same fields back and fills in the display names and page paths
 * through the caller's lookups, because the record holds only numbers for them. A field added to
 * one direction needs its counterpart in the other, or it is lost on a round trip.
 */
#include "shared/project/IconSlider.h"

#include <cstring>

namespace tarn {

TD_MultiIconSlider NewIconSlider(const std::string& nameUtf8, int16_t page, int16_t x1, int16_t y1,
                                 int16_t x2, int16_t y2) {
  // The icon count starts at 0 with no icons, so a new slider can be flattened as it is.
  TD_MultiIconSlider s;
  SpecialHead& h = s.head.head;
  h.page = page;
  h.x1 = x1;
  h.y1 = y1;
  h.x2 = x2;
  h.y2 = y2;
  h.bacnetTemplate = -1;
  h.library = -1;
  h.targetPage = kNone;
  h.pressEffect = kNone;
  h.typeCode = kIconSliderCode;
  SetRecordName(reinterpret_cast<uint8_t*>(&s.head), nameUtf8);
  return s;
}

bool FlattenIconSlider(const TD_MultiIconSlider& s, ControlRecord* out) {
  const int iconCount = s.head.iconCount;
  // A count of -1 with no icons passes and stays -1 in the record, while 3 with two icons is
  // refused.
  if (iconCount > 0 ? s.icons.size() != static_cast<size_t>(iconCount) : !s.icons.empty())
    return false;
  for (const TD_IconProp& icon : s.icons) {
    if (icon.AreaCount > kSliderMaxAreas) return false;
    if (icon.AreaCount > 0 ? icon.Areas.size() != static_cast<size_t>(icon.AreaCount)
                           : !icon.Areas.empty())
      return false;
  }

  ControlRecord rec;
  rec.list = ControlList::Special;
  // Bytes 190 to 207 are assigned nowhere below, so this fill is what keeps them 0.
  rec.bytes.assign(sizeof(IconSliderRecord), 0);
  std::memcpy(rec.bytes.data(), &s.head, sizeof(SliderHead));
  auto& r = rec.As<IconSliderRecord>();
  r.loadSource = s.LoadSource;
  r.areaLibrary = s.AreaLibrary;
  for (int i = 0; i < 4; ++i) r.kept[i] = s.reserved[i];
  r.slideVertical = s.SlideVertical;
  r.dynamicLoad = s.DynamicLoad;

  rec.sliderIcons.reserve(s.icons.size());
  for (const TD_IconProp& icon : s.icons) {
    SliderIconEntry e;
    e.icon.iconIndex = icon.IconIndex;
    e.icon.displayIndex = icon.DisplayIndex;
    e.icon.pressIndex = icon.PressIndex;
    e.icon.displayIcon = icon.DisplayIcon;
    e.icon.targetPage = icon.TargetPage;
    e.icon.keyValue = icon.KeyValue;
    e.icon.areaMode = icon.AreaMode;
    e.icon.areaCount = icon.AreaCount;
    e.areas.reserve(icon.Areas.size());
    for (const TD_IconOperat& a : icon.Areas) {
      SliderAreaItem item{};
      // The file keeps 16-bit edges, so only values from -32768 to 32767 survive the round trip.
      item.left = static_cast<int16_t>(a.AreaRect[0]);
      item.top = static_cast<int16_t>(a.AreaRect[1]);
      item.right = static_cast<int16_t>(a.AreaRect[2]);
      item.bottom = static_cast<int16_t>(a.AreaRect[3]);
      item.displayIcon = a.AreaDisplayIcon;
      item.pressIcon = a.AreaPressIcon;
      item.page = a.AreaPage;
      item.keyValue = a.AreaKeyValue;
      item.toggle = a.AreaToggle;
      item.markAddr = a.AreaMarkAddr;
      e.areas.push_back(item);
    }
    rec.sliderIcons.push_back(std::move(e));
  }
  *out = std::move(rec);
  return true;
}

TD_MultiIconSlider RebuildIconSlider(const ControlRecord& record, const SliderNameLookup& names,
                                     const PagePathLookup& pagePaths) {
  TD_MultiIconSlider s;
  // The copy and the view below need all 224 bytes; a shorter record gives a default slider
  // without icons.
  if (record.bytes.size() < sizeof(IconSliderRecord)) return s;
  std::memcpy(&s.head, record.bytes.data(), sizeof(SliderHead));
  const auto& r = record.As<IconSliderRecord>();
  s.LoadSource = r.loadSource;
  s.AreaLibrary = r.areaLibrary;
  for (int i = 0; i < 4; ++i) s.reserved[i] = r.kept[i];
  s.SlideVertical = r.slideVertical;
  s.DynamicLoad = r.dynamicLoad;

  // Calling an empty std::function throws, hence the test. Negative positions never reach the name
  // lookup, but path() passes on every page number, so a page lookup has to cope with -1.
  auto name = [&](int n) { return names && n >= 0 ? names(n) : std::string(); };
  auto path = [&](int page) { return pagePaths ? pagePaths(page) : std::string(); };
  s.icons.reserve(record.sliderIcons.size());
  for (const SliderIconEntry& e : record.sliderIcons) {
    TD_IconProp icon;
    icon.IconIndex = e.icon.iconIndex;
    icon.DisplayIndex = e.icon.displayIndex;
    icon.PressIndex = e.icon.pressIndex;
    icon.DisplayIcon = e.icon.displayIcon;
    icon.TargetPage = e.icon.targetPage;
    icon.KeyValue = e.icon.keyValue;
    icon.AreaMode = e.icon.areaMode;
    icon.AreaCount = e.icon.areaCount;
    icon.DisplayName = name(icon.DisplayIndex);
    icon.PressName = name(icon.PressIndex);
    icon.TargetPagePath = path(icon.TargetPage);
    for (const SliderAreaItem& item : e.areas) {
      TD_IconOperat a;
      a.AreaRect[0] = item.left;
      a.AreaRect[1] = item.top;
      a.AreaRect[2] = item.right;
      a.AreaRect[3] = item.bottom;
      a.AreaDisplayIcon = item.displayIcon;
      a.AreaPressIcon = item.pressIcon;
      a.AreaPage = item.page;
      a.AreaKeyValue = item.keyValue;
      a.AreaPagePath = path(a.AreaPage);
      a.AreaToggle = item.toggle;
      a.AreaMarkAddr = item.markAddr;
      icon.Areas.push_back(std::move(a));
    }
    s.icons.push_back(std::move(icon));
  }
  return s;
}

}  // namespace tarn
