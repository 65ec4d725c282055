/*
 * Answers questions about control type codes from one constant table: which list a code belongs
 * to, how large its record is and what names it carries. Lookups by full 16-bit code scan the
 * table, while record sizes come from an index built out of the same rows on first use, so a new
 * row reaches both. The conversions between group byte and list are separate switches that must be
 * kept in step with the table's list column by hand. Nothing changes after the index is built, and
 * returned pointers and spans refer to static storage.
 */
#include "shared/project/TypeCodes.h"

#include "platform/text/Text.h"

namespace tarn {
namespace {

// The list column must agree with the high byte of the code (0xFE T, 0x5A D, 0xA5 S); nothing
// checks this.
constexpr ControlList T = ControlList::Touch;
constexpr ControlList D = ControlList::Display;
constexpr ControlList S = ControlList::Special;

// Codes must be unique: the scan returns the first matching row, but the size index keeps the
// last. A row sets both default names or neither, because only nameZh is tested for null.
const TypeCodeInfo kTable[] = {
    {0xFE00, T, 232, "VAR_INPUT", "TabSheet3", "变量数据录入", "变量录入", "DateInput", true},
    {0xFE01, T, 200, "POP_MENU", "TabSheet19", "弹出菜单设置", "弹出菜单", "PopMenu", true},
    {0xFE02, T, 196, "STEP_ADJUST", "TabSheet20", "增量调节", "增量调节", "AdjustInc", true},
    {0xFE03, T, 200, "DRAG_ADJUST", "TabSheet21", "拖动调节", "拖动调节", "DragAdjust", true},
    {0xFE04, T, 212, "RTC_SETTING", "TabSheet22", "RTC设置", "RTC设置", "RTC设置", true},
    {0xFE05, T, 194, "BUTTON_RETU", "TabSheet23", "按键值返回配置", "按键返回", "BtntRetu", true},
    {0xFE06, T, 220, "ASCII_INPUT", "TabSheet24", "ASCII录入", "ASCII录入", "ASCIIInput", true},
    {0xFE07, T, 204, "HARD_PARA", "TabSheet26", "参数配置", "ParaSet", "ParaSet", true},
    {0xFE08, T, 208, "PRESS_SYNC", "TabSheet31", "按压返回", "同步数据返回", "synchDataRet", true},
    {0xFE09, T, 200, "TURN_ADJUST", "TabSheet29", "转动调节", "RollAdjust", "RollAdjust", true},
    {0xFE0F, T, 194, "BASE_TOUCH", "TabSheet2", "基本触控", "基本触控", "BaseTouch", true},
    {0xFE10, T, 190, "ACCOUNTTIME", "CountTab", "计时计数", "CountTime", "CountTime", true},
    {0xFE11, T, 190, "MP3LISTTOUCH", "TabSheet32", "列表选择", nullptr, nullptr, true},
    {0xFE12, T, 256, "MP3SET", "TabSheet33", "MP3播放器", nullptr, nullptr, true},
    {0xFE17, T, 184, "FileOperate", "TabSheet36", "文件操作", nullptr, nullptr, true},
    {0xFE18, T, 208, "BUTTON_TEST", "TabSheet38", "按键测试", "ButtonTest", "ButtonTest", true},
    {0xFE19, T, 692, "EXPRESS_CALC", "calculat", "数学计算", "ExpCalc", "ExpCalc", true},
    {0xFE20, T, 190, "MUSIC_PLAY", "TabSheet43", "音乐播放器", nullptr, nullptr, true},
    {0xFE21, T, 234, "", "TabSheet45", "密码功能", nullptr, nullptr, false},
    {0xFE99, T, 228, "GBK_INPUT", "TabSheet25", "GBK录入", "GBK录入", "GBKInput", true},

    {0x5A00, D, 196, "VAR_ICON", "TabSheet1", "变量图标", "图标变量显示", "IconVarDisp", true},
    {0x5A01, D, 200, "PIC_MOTION", "TabSheet5", "动画显示设置", "动画图标显示", "MotionIconDisp", true},
    {0x5A02, D, 202, "SLIDER_BLOCK", "TabSheet6", "滑度刻度指示设置", "滑动拖动", "SlideDrag", true},
    {0x5A03, D, 192, "ART_WORD ", "TabSheet7", "艺术字变量显示", "艺术字显示", "ArtTextDisp", true},
    {0x5A04, D, 188, "ANIMO_ICON", "TabSheet8", "图片动画显示", "动画显示", "AnimotionDisp", true},
    {0x5A05, D, 208, "ICON_ROTATE", "TabSheet9", "图标旋转指示", "图标旋转显示", "图标旋转显示", true},
    {0x5A06, D, 204, "BIT_ICON ", "TabSheet17", "位变量图标显示", "位变量图标显示", "BitIconDisp", true},
    {0x5A10, D, 206, "VALUE_DISP", "TabSheet10", "数据变量显示", "数据变量显示", "VarDataDisp", true},
    {0x5A11, D, 204, "TEXT_DISP", "TabSheet4", "文本显示", "文本变量显示", "TextVarDisp", true},
    {0x5A12, D, 220, "RTC_DISP", "TabSheet11", "RTC显示", "RTC显示", "RTC显示", true},
    {0x5A13, D, 204, "HexDisPlay", "TabSheet35", "16进制显示", "HexDisplay", "HexDisplay", true},
    {0x5A14, D, 192, "ROLL_DISP", "TabSheet28", "滚动文本显示", "TextRollDisp", "TextRollDisp", true},
    {0x5A15, D, 202, "MP3_DISP", "TabSheet30", "文件列表显示", "MP3ListDisPlay", "MP3ListDisPlay", true},
    {0x5A16, D, 192, "COUNT_DOWN", "TabSheet42", "倒计时显示", "CountDown", "CountDown", true},
    {0x5A17, D, 716, "STATIC_TEXT", "TabSheet44", "静态文本", "ParaSet", "ParaSet", true},
    {0x5A20, D, 190, "CURVER_DISP", "TabSheet13", "曲线显示", "实时曲线显示", "RealTimeCurve", true},
    {0x5A21, D, 184, "BASE_GRAPHIC", "TabSheet15", "基本图形显示", "基本图形显示", "BaseGraphicDisp", true},
    {0x5A22, D, 204, "LIST_DISP", "TabSheet14", "列表显示", "列表显示", "ListDisp", true},
    {0x5A25, D, 186, "QRBAR_DISP", "TabSheet27", "二维码", "二维QR码", "二维QR码", true},
    {0x5A92, D, 204, "RTC_CLOCK", "TabSheet12", "表盘时钟显示", nullptr, nullptr, true},

    {0xA501, S, 628, "RollText", "TabSheet34", "滚动选择", "RollSelect", "RollSelect", true},
    {0xA502, S, 224, "PicSlider", "TabSheet37", "多图标滑动", "FileSlider", "FileSlider", true},
    {0xA503, S, 252, "TmemoText", "TabSheet39", "TMemo控件", "TmemoControl", "TmemoControl", true},
    {0xA504, S, 192, "FloatText", "TabSheet40", "全屏浮动", "FloatControl", "FloatControl", true},
    {0xA505, S, 190, "BitOperat", "TabSheet41", "指示开关", "PointSwith", "PointSwith", true},
};

// Record size by list and kind, filled from the table.
struct SizeIndex {
  // The first index is the numeric value of ControlList, so a fourth list needs a larger array.
  // Zero filling is what makes an unlisted kind report size 0.
  uint16_t size[3][256] = {};
  SizeIndex() {
    // The list keeps equal low bytes apart: 0xFE10 fills size[0][0x10] with 190, 0x5A10 fills
    // size[1][0x10] with 206.
    for (const TypeCodeInfo& t : kTable) size[static_cast<int>(t.list)][t.Kind()] = t.recordSize;
  }
};

const SizeIndex& Sizes() {
  // Built on the first call, so a static initialiser elsewhere that asks for a size still finds it
  // filled.
  static const SizeIndex index;
  return index;
}

}  // namespace

std::span<const TypeCodeInfo> AllTypeCodes() { return kTable; }

const TypeCodeInfo* FindTypeCode(uint16_t code) {
  for (const TypeCodeInfo& t : kTable)
    if (t.code == code) return &t;
  return nullptr;
}

// The output is written only on success; after false it still holds the caller's old value.
bool ListOfGroup(uint8_t group, ControlList* list) {
  switch (group) {
    case kTouchGroup: *list = ControlList::Touch; return true;
    case kDisplayGroup: *list = ControlList::Display; return true;
    case kSpecialGroup: *list = ControlList::Special; return true;
    default: return false;
  }
}

uint8_t GroupOfList(ControlList list) {
  switch (list) {
    case ControlList::Touch: return kTouchGroup;
    case ControlList::Display: return kDisplayGroup;
    // Besides Special, this catches a value cast from outside the enum.
    default: return kSpecialGroup;
  }
}

// A record must reach past its code: at least 168 bytes for display, 172 for the others.
size_t TypeCodeOffset(ControlList list) { return list == ControlList::Display ? 166 : 170; }

// A uint8_t kind cannot overrun the row, but the list is not checked and must be one of the three
// enumerators.
int RecordSizeOfKind(ControlList list, uint8_t kind) {
  return Sizes().size[static_cast<int>(list)][kind];
}

std::u16string TypeCodeToTag(uint16_t code) {
  const TypeCodeInfo* t = FindTypeCode(code);
  return t ? plat::Utf8ToUtf16(t->tag) : std::u16string();
}

std::string DefaultControlName(uint16_t code, int languageFlag) {
  const TypeCodeInfo* t = FindTypeCode(code);
  // The null test must come first, since a std::string cannot be built from a null pointer; 0xFE11
  // ends here.
  if (!t || !t->nameZh) return {};
  // Any flag other than 1 gives Chinese: 0x5A22 yields "ListDisp" for 1 and "列表显示" for 0 or 2.
  return languageFlag == 1 ? t->nameEn : t->nameZh;
}

}  // namespace tarn
