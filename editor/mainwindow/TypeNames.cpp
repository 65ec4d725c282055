/*
 * Finds the caption of a control from its type code. The second byte picks one of three tables and
 * the low byte is the index in it: 0x5A10 reads entry 16 of the display table. The tables are
 * filled at start-up, and an index that is not assigned keeps an empty text.
 */
#include "editor/mainwindow/TypeNames.h"

const std::array<std::u16string, 16> TouchTypeNames = [] {
  std::array<std::u16string, 16> t{};
  t[0] = u"数据录入";
  t[1] = u"弹出菜单";
  t[2] = u"增量调节";
  t[3] = u"拖动调节";
  t[4] = u"RTC设置";
  t[5] = u"按键返回";
  t[6] = u"ASCII录入";
  t[7] = u"硬件配置";
  t[8] = u"触摸屏按压";
  t[9] = u"转动调节";
  t[15] = u"基本触控";
  return t;
}();

const std::array<std::u16string, 38> DisplayTypeNames = [] {
  std::array<std::u16string, 38> t{};
  t[0] = u"变量图标";
  t[1] = u"动画图标";
  t[2] = u"滑度刻度";
  t[3] = u"艺术字 ";
  t[4] = u"图片动画";
  t[5] = u"图标旋转";
  t[6] = u"位图标 ";
  t[16] = u"数据变量";
  t[17] = u"文本显示";
  t[18] = u"RTC显示";
  t[19] = u"HEX显示";
  t[20] = u"滚动文本";
  t[32] = u"曲线显示";
  t[33] = u"基础图形";
  t[34] = u"列表显示";
  t[37] = u"二维码显示";
  return t;
}();

const std::array<std::u16string, 5> SpecialTypeNames = [] {
  std::array<std::u16string, 5> t{};
  t[1] = u"滚动选择";
  t[2] = u"滑动图标";
  t[3] = u"富文本";
  t[4] = u"浮动控件 ";
  return t;
}();

// The result refers to a table entry or to a static empty text, so it needs no copy. The size
// tests matter because the low byte can exceed a table: 0x5A92 asks for entry 146 of 38 and gets
// the empty text.
const std::u16string& TypeNameOf(int typeCode) {
  static const std::u16string kNone;
  const size_t kind = static_cast<size_t>(typeCode & 0xFF);
  switch ((typeCode >> 8) & 0xFF) {
    case 0xFE: return kind < TouchTypeNames.size() ? TouchTypeNames[kind] : kNone;
    case 0x5A: return kind < DisplayTypeNames.size() ? DisplayTypeNames[kind] : kNone;
    case 0xA5: return kind < SpecialTypeNames.size() ? SpecialTypeNames[kind] : kNone;
    default: return kNone;
  }
}
