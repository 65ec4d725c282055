// Packed byte layouts of the project root record, the page record and every control record.
//
// Each struct is exactly the bytes of the project file: little-endian, no padding, offsets checked
// at compile time below. A record is viewed in place (ControlRecord::As<T>()); nothing is converted.
// Four-byte slots that the layout keeps for a 32-bit pointer are plain bytes here (`*Slot`): they
// are written as 0 and ignored on read; the links they once held live outside the records.
// Fields named `rNNN` are reserved and stay 0.
#pragma once
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "records are used in place and must match the little-endian file layout");

namespace tarn {

// Little-endian field access on raw record bytes (any alignment).
inline uint16_t GetU16(const uint8_t* p, size_t off) {
  return static_cast<uint16_t>(p[off] | (p[off + 1] << 8));
}
inline int16_t GetI16(const uint8_t* p, size_t off) { return static_cast<int16_t>(GetU16(p, off)); }
inline uint32_t GetU32(const uint8_t* p, size_t off) {
  return static_cast<uint32_t>(p[off]) | (static_cast<uint32_t>(p[off + 1]) << 8) |
         (static_cast<uint32_t>(p[off + 2]) << 16) | (static_cast<uint32_t>(p[off + 3]) << 24);
}
inline int32_t GetI32(const uint8_t* p, size_t off) { return static_cast<int32_t>(GetU32(p, off)); }
inline void PutU16(uint8_t* p, size_t off, uint16_t v) {
  p[off] = static_cast<uint8_t>(v);
  p[off + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A record's bytes viewed as one of the packed layouts below; the bytes must be that large.
template <class T>
T& RecordView(std::vector<uint8_t>& bytes) {
  static_assert(alignof(T) == 1);
  assert(bytes.size() >= sizeof(T));
  return *reinterpret_cast<T*>(bytes.data());
}
template <class T>
const T& RecordView(const std::vector<uint8_t>& bytes) {
  static_assert(alignof(T) == 1);
  assert(bytes.size() >= sizeof(T));
  return *reinterpret_cast<const T*>(bytes.data());
}

// Bounded access to one field of a layout below, named by its member pointer, so that its offset
// and its type are the layout's own: for records shorter than their layout (a record of an older
// file, a hand-made one), a field that does not lie wholly inside the bytes reads 0 and is not
// written. Fields of a head (TouchHead, DisplayHead, SpecialHead) are named through the head,
// which starts every record.
template <class T>
inline const T kLayoutProbe{};

template <class T, class F>
size_t FieldOffset(F T::*field) {
  const T& probe = kLayoutProbe<T>;
  return size_t(reinterpret_cast<const char*>(&(probe.*field)) - reinterpret_cast<const char*>(&probe));
}
// The first byte after the field: a record of at least this many bytes holds it whole.
template <class T, class F>
size_t FieldEnd(F T::*field) {
  return FieldOffset(field) + sizeof(F);
}

template <class T, class F>
  requires(!std::is_array_v<F>)
F ReadField(const std::vector<uint8_t>& bytes, F T::*field) {
  static_assert(std::is_trivially_copyable_v<F>);
  const size_t at = FieldOffset(field);
  F v{};
  if (at + sizeof(F) <= bytes.size()) std::memcpy(&v, bytes.data() + at, sizeof(F));
  return v;
}
// Element i of an array field; 0 past the array or the bytes.
template <class T, class F, size_t N>
F ReadField(const std::vector<uint8_t>& bytes, F (T::*field)[N], size_t i) {
  static_assert(std::is_trivially_copyable_v<F>);
  if (i >= N) return F{};
  const size_t at = FieldOffset(field) + i * sizeof(F);
  F v{};
  if (at + sizeof(F) <= bytes.size()) std::memcpy(&v, bytes.data() + at, sizeof(F));
  return v;
}
// Element [i][j] of a two-dimensional array field; 0 past the array or the bytes.
template <class T, class F, size_t N, size_t M>
F ReadField(const std::vector<uint8_t>& bytes, F (T::*field)[N][M], size_t i, size_t j) {
  static_assert(std::is_trivially_copyable_v<F>);
  if (i >= N || j >= M) return F{};
  const size_t at = FieldOffset(field) + (i * M + j) * sizeof(F);
  F v{};
  if (at + sizeof(F) <= bytes.size()) std::memcpy(&v, bytes.data() + at, sizeof(F));
  return v;
}
template <class T, class F>
  requires(!std::is_array_v<F>)
void WriteField(std::vector<uint8_t>& bytes, F T::*field, std::type_identity_t<F> v) {
  const size_t at = FieldOffset(field);
  if (at + sizeof(F) <= bytes.size()) std::memcpy(bytes.data() + at, &v, sizeof(F));
}
// The text of a char array field: up to its first NUL, else the whole field; only the bytes
// present.
template <class T, size_t N>
std::string FieldText(const std::vector<uint8_t>& bytes, char (T::*field)[N]) {
  const size_t at = FieldOffset(field);
  if (at >= bytes.size()) return {};
  const size_t n = std::min(N, bytes.size() - at);
  const char* p = reinterpret_cast<const char*>(bytes.data() + at);
  return std::string(p, strnlen(p, n));
}

constexpr size_t kNameOffset = 10;
constexpr size_t kNameSize = 120;  // UTF-8, NUL-terminated within the field
constexpr int32_t kProjectVersion = 0x09010001;     // written by this editor
constexpr int32_t kOldestProjectVersion = 0x01010001;
constexpr uint16_t kNone = 0xFFFF;                  // no page, icon, library or pointer

#pragma pack(push, 1)

struct ProjectRootRecord {  // 268 bytes at offset 0 of block 0
  char magic[4];            // "TARN"
  uint8_t r4[8];
  uint32_t resolutionIndex;
  uint8_t r16[12];
  uint8_t rotation;  // 0..3 = 0, 90, 180, 270 degrees
  uint8_t r29;
  int16_t screenWidth;
  int16_t screenHeight;
  uint8_t r34[10];
  uint8_t legacyPageCount;  // never written by the editor
  uint8_t r45[7];
  uint8_t pageListSlot[4];
  uint8_t r56[180];
  int32_t iconLibraryCount;
  uint32_t protocol;     // 0 standard, 1 Modbus master, 2 BACnet, 3 Modbus slave
  uint32_t imageFormat;  // 1 JPEG, 0 24-bit BMP, 2 16-bit BMP
  int32_t controlNameCounter;
  uint8_t r252[4];  // used by the emulator at run time
  int32_t pageCount;
  int32_t version;
  int16_t modbusSlaveStation;
  uint8_t r266[2];
};

struct PageRecord {  // 172 bytes at the start of the page's block
  int16_t pageNumber;
  char pictureName[134];  // UTF-8, at most 133 bytes and the NUL
  int32_t touchCount;
  int32_t displayCount;
  uint8_t touchListSlot[4];
  uint8_t displayListSlot[4];
  int32_t specialCount;
  uint8_t specialListSlot[4];
  int16_t secondSwitchFlag;
  int16_t swipeEnabled;
  int16_t secondSwitchPage1;
  int16_t secondSwitchPage2;
  int16_t swipeLeftPage;
  int16_t swipeRightPage;
};

// The bytes every control record starts with, whatever its group: its page and rectangle.
struct ControlPlace {
  int16_t page;
  int16_t x1, y1, x2, y2;
};
// The place read from a record's bytes (any alignment; at least sizeof(ControlPlace) of them).
inline ControlPlace PlaceOf(const uint8_t* record) {
  ControlPlace place;
  std::memcpy(&place, record, sizeof place);
  return place;
}

// ---- Touch records (group 0xFE) ----

struct TouchHead {  // bytes 0..177 of every touch record
  int16_t page;
  int16_t x1, y1, x2, y2;
  char name[kNameSize];
  uint8_t voiceFlag;
  uint8_t voiceId;
  int16_t modbusLength;    // words
  int16_t bacnetTemplate;  // -1 none
  int32_t bacnetAddress;
  int32_t bacnetNetwork;
  uint8_t r144[4];
  int32_t bacnetInstance;
  uint16_t modbusStation;
  uint8_t bacnetAutoRefresh;
  uint8_t modbusWriteCode;
  uint8_t useFlag;         // Modbus extension or BACnet binding, by project protocol
  uint8_t stationFromVar;
  uint16_t modbusAddress;  // BACnet: refresh time
  int16_t bacnetObjectType;
  int16_t effectFromLibrary;
  int16_t effectLibrary;
  uint16_t targetPage;   // 0xFF00 and above: none
  uint16_t pressEffect;  // 0xFF00 and above: none
  uint16_t typeCode;
  int16_t autoUpload;
  uint16_t varAddress;
  int16_t kindWord;  // write mode, variable type or text length, by kind
};

struct VarInputRecord {  // 0xFE00, kindWord = variable type
  TouchHead head;
  uint8_t intDigits, decDigits;
  int16_t textX, textY;
  uint16_t color;
  uint8_t font, fontSize, cursorColor, echo;
  uint8_t r190;
  uint8_t keyboardPosition;
  int16_t keyboardPage;
  int16_t keyboardArea[4];
  int16_t keyboardShow[2];
  uint8_t r206;
  uint8_t rangeCheck;
  int32_t maximum, minimum;
  uint8_t r216[7];
  uint8_t direction;
  uint8_t ownAttributes;
  uint8_t r225[3];
  int32_t userFunction;
};

struct PopMenuRecord {  // 0xFE01, kindWord = write mode
  TouchHead head;
  int16_t menuPage;
  int16_t menuArea[4];
  int16_t showX;
  uint8_t r190[2];
  int16_t showY;
  uint8_t r194[2];
  int32_t userFunction;
};

struct StepAdjustRecord {  // 0xFE02, kindWord = write mode
  TouchHead head;
  uint8_t direction, wrap;
  int16_t step, minimum, maximum;
  uint8_t keyEffect;
  uint8_t extra187;
  int32_t userFunction;
  uint8_t floatFlag, floatValue, longPress, longPressValue;
};

struct DragAdjustRecord {  // 0xFE03
  TouchHead head;
  uint8_t formatDirection;  // high nibble format, low nibble direction
  uint8_t r179;
  int16_t dragArea[4];
  int16_t startValue, endValue;
  int32_t userFunction;
  uint8_t startIsAddress, endIsAddress;
  uint8_t r198[2];
};

struct RtcSettingRecord {  // 0xFE04
  TouchHead head;
  int16_t textX, textY;
  uint16_t color;
  uint8_t font, fontSize, cursorColor;
  uint8_t r187;
  int16_t keyboardPage;
  uint8_t r190[2];
  int16_t keyboardArea[4];
  int16_t keyboardShow[2];
  uint8_t r204[4];
  int32_t userFunction;
};

struct ButtonReturnRecord {  // 0xFE05, kindWord = write mode
  TouchHead head;
  uint16_t keyValue;
  int16_t keyIsAddress;
  int16_t userFunction16;
  int16_t floatFlag, returnToPrevious, floating, longPress, longPressSeconds;
};

struct AsciiInputRecord {  // 0xFE06, kindWord = text length
  TouchHead head;
  uint8_t entryMode, font, charWidth, charHeight, cursorColor;
  uint8_t r183;
  uint16_t color;
  int16_t areaX1, areaY1;
  uint8_t reportState;
  uint8_t r191;
  int16_t areaX2, areaY2;
  uint8_t keyboardPosition;
  uint8_t r197;
  int16_t keyboardPage;
  int16_t keyboardArea[4];
  uint8_t r208[2];
  int16_t keyboardShow[2];
  uint8_t echo;
  uint8_t r215;
  int32_t userFunction;
};

struct HardParaRecord {  // 0xFE07
  TouchHead head;
  uint8_t mode;
  uint8_t data[14];
  uint8_t r193[3];
  int32_t userFunction;
  int32_t paramSet;
};

struct PressSyncRecord {  // 0xFE08
  TouchHead head;
  uint8_t pressMode, r179;
  uint16_t pressSource, pressTarget;
  uint8_t r184, pressLength, r186;
  uint8_t holdMode;
  uint16_t holdSource, holdTarget;
  uint8_t r192, holdLength, r194;
  uint8_t releaseMode;
  uint16_t releaseSource, releaseTarget;
  uint8_t r200, releaseLength;
  uint8_t r202[2];
  int32_t userFunction;
};

struct TurnAdjustRecord {  // 0xFE09, kindWord = data format
  TouchHead head;
  uint16_t centerX, centerY;
  uint16_t mode;  // what the panel writes: 0 the word, 1 its high byte, 2 its low byte; the sheet leaves it 0
  uint16_t innerRadius, outerRadius;
  uint16_t startAngle, startValue, endAngle, endValue;
  int32_t userFunction;
};

struct BaseTouchRecord {  // 0xFE0F
  TouchHead head;
  uint16_t keyValue;
  uint8_t r180[2];
  int16_t userFunction16;
  uint8_t r184[10];
};

struct CountTimeRecord {  // 0xFE10
  TouchHead head;
  uint16_t statusAddress, initialAddress;
  uint8_t function, timingStep;
  uint8_t runState;  // kept by the panel while it runs: 0 idle, 1 running, 2 finished; 0 in the file
  uint8_t r185;
  uint8_t secondsBase;
  uint8_t r187[2];
  uint8_t countdownBase;
};

struct ListSelectRecord {  // 0xFE11
  TouchHead head;
  uint16_t offsetAddress, selectedRowAddress, rowHeight, rows, totalRowsAddress;
  int16_t listedItems;
};

struct Mp3SetRecord {  // 0xFE12
  TouchHead head;
  uint16_t currentFileAddress, fileCountAddress, muteValue;
  int16_t keyArea[8][4];
  uint8_t keyEnabled[8];
};

struct FileOperateRecord {  // 0xFE17
  TouchHead head;
  uint16_t currentFileAddress, fileCountAddress;
  int16_t operation;
};

struct ButtonTestRecord {  // 0xFE18, kindWord = write mode
  TouchHead head;
  uint16_t releaseKey;
  int16_t releaseKeyIsAddress;
  uint16_t pressStation;
  uint8_t r184[5];
  uint8_t pressWriteCode, pressUse, pressStationFromVar;
  uint16_t pressModbusAddress, pressVarAddress, pressKey;
  int16_t pressKeyIsAddress;
  uint8_t r200[4];
  int32_t userFunction;
};

struct ExprCalcRecord {  // 0xFE19
  TouchHead head;
  int16_t exprLength;
  char expr[512];  // local code page, NUL-terminated
};

struct MusicPlayRecord {  // 0xFE20
  TouchHead head;
  uint8_t noEffect, fromLibrary, library, functionGroup;
  uint8_t playOn, playIcon, pauseOn, pauseIcon, stopOn, stopIcon;
  uint8_t otherFunction, otherIcon;
};

struct PasswordRecord {  // 0xFE21; head's varAddress = verification address
  TouchHead head;
  uint16_t mode;  // 0 ordinary, 1 user password, 3 password user operation
  uint8_t r180[13];
  uint8_t relativeAddress;
  uint8_t r194[40];
};

struct GbkInputRecord {  // 0xFE99, kindWord = text length
  TouchHead head;
  uint8_t entryMode, font, entryFont, charWidth, charHeight, cursorColor;
  uint16_t color, pinyinColor;
  uint8_t pinyinPlace, reportState;
  uint8_t r190[2];
  int16_t area[4];
  int16_t pinyinPos[2];
  uint8_t spacing;
  uint8_t r205;
  uint8_t keyboardPosition;
  uint8_t r207;
  int16_t keyboardPage;
  int16_t keyboardArea[4];
  int16_t keyboardShow[2];
  uint8_t r222[2];
  int32_t userFunction;
};

// ---- Display records (group 0x5A) ----

struct DisplayHead {  // bytes 0..178 of every display record
  int16_t page;
  int16_t x1, y1, x2, y2;
  char name[kNameSize];
  uint8_t r130[8];
  int16_t bacnetTemplate;
  int32_t bacnetAddress;
  int32_t bacnetNetwork;
  uint8_t r148[4];
  int32_t refreshTime;  // BACnet: object instance
  uint16_t modbusStation;
  uint8_t autoRefresh;
  uint8_t modbusReadCode;
  uint8_t useFlag;
  uint8_t stationFromVar;
  uint16_t modbusAddress;        // BACnet: refresh time
  int16_t refreshEnableAddress;  // BACnet: object type
  uint16_t typeCode;
  uint16_t descriptionPointer;  // 0xFFFF none
  uint8_t r170[2];
  uint16_t varAddress;
  uint8_t r174[5];
};

struct VarIconRecord {  // 0x5A00
  DisplayHead head;
  uint8_t r179;
  int16_t x, y;
  uint16_t minimum, maximum;
  int16_t iconAtMinimum, iconAtMaximum;
  uint8_t library, displayMode, pagePictures;
  uint8_t lastValue;  // kept by the panel while it runs: the value last drawn, as a signed byte
};

struct PicMotionRecord {  // 0x5A01
  DisplayHead head;
  uint8_t r179;
  int16_t x, y;
  int16_t restart;
  uint16_t stopValue;
  int16_t startValue, stopIcon, firstIcon, lastIcon;
  uint8_t library, displayMode;
  uint8_t frame;  // kept by the panel while it runs: the animation's current icon
  uint8_t r199;
};

struct SliderBlockRecord {  // 0x5A02
  DisplayHead head;
  uint8_t r179;
  int16_t startValue, endValue, startPos, endPos, sliderIcon, crossPos;
  uint8_t iconOffset, scaleMode, library, displayMode, varPart, sliderHidden, progressBar,
      progressIcon;
  int16_t pixelOffset;
};

struct ArtWordRecord {  // 0x5A03
  DisplayHead head;
  uint8_t r179;
  int16_t x, y, icon0;
  uint8_t library, displayMode, intDigits, decDigits, varType, alignment;
};

struct AnimoIconRecord {  // 0x5A04
  DisplayHead head;
  uint8_t r179[3];
  int16_t startPos, endPos, displayTime;
};

struct IconRotateRecord {  // 0x5A05
  DisplayHead head;
  uint8_t r179;
  int16_t icon, centerX, centerY, x1Copy, y1Copy;
  int16_t startValue, endValue, startAngle, endAngle;
  uint8_t varPart, library, displayMode, percentIcon;
  uint8_t isAddress[4];
  uint8_t lastValue;  // kept by the panel: the value last drawn (255 at load); 0 in the file
  uint8_t r207;
};

struct BitIconRecord {  // 0x5A06
  DisplayHead head;
  uint8_t r179;
  uint16_t auxAddress, bitMask;
  uint8_t mode;  // 0..7: what a 0 bit and a 1 bit show
  uint8_t moveMode, library;
  uint8_t opaque;  // 0 transparent, 1 opaque
  int16_t icon0Start, icon0End, icon1Start, icon1End;
  int16_t x, y, moveInterval;
  uint8_t frame;  // kept by the panel while it runs: the animation counter of a draw
  uint8_t r203;
};

struct ValueDispRecord {  // 0x5A10
  DisplayHead head;
  uint8_t r179;
  int16_t x, y;
  uint16_t color;
  uint8_t font, fontSize, alignment, intDigits, decDigits, varType;
  uint8_t unitLength;
  char unit[11];
  uint8_t leadingZeros, floatValue;
};

struct TextDispRecord {  // 0x5A11
  DisplayHead head;
  uint8_t r179;
  int16_t x, y;
  uint16_t color;
  int16_t box[4];
  uint16_t textLength;  // 0..65535 bytes; the panel reads at most 1023 of them
  uint8_t font0, font1, charWidth, charHeight, encoding, hGap, vGap;
  uint8_t hold;  // kept by the panel: 1 while an overlap redraw holds the text; 0 in the file
};

struct RtcDispRecord {  // 0x5A12
  DisplayHead head;
  uint8_t r179;
  int16_t x, y;
  uint16_t color;
  uint8_t font, charWidth;
  char format[32];
};

struct HexDisplayRecord {  // 0x5A13
  DisplayHead head;
  uint8_t r179;
  int16_t x, y;
  uint16_t color;
  uint8_t byteCount, font, fontSize;
  char coding[15];
};

struct RollDispRecord {  // 0x5A14
  DisplayHead head;
  uint8_t scrollMode, scrollStep, alignment, extra182;
  uint8_t r183;
  uint16_t color;
  uint8_t font0, font1, charWidth, charHeight, encoding, spacing;
};

struct Mp3DispRecord {  // 0x5A15
  DisplayHead head;
  uint8_t r179;
  uint16_t fileCountAddress, offsetAddress, totalRowsAddress, currentRowAddress,
      scrollRangeAddress;
  uint16_t color, rowHeight;
  uint8_t fontSize;
  uint8_t r195;
  uint16_t x, y;
  int16_t listedItems;
};

struct CountDownRecord {  // 0x5A16
  DisplayHead head;
  uint8_t r179;
  int16_t x, y;
  uint16_t color;
  uint8_t font, fontSize, unit, base, extra190;
  uint8_t r191;
};

struct StaticTextRecord {  // 0x5A17
  DisplayHead head;
  uint8_t r179;
  int16_t font;
  uint16_t color, currentLineAddress, totalLinesAddress;
  uint8_t fontSize, alignment;
  int16_t source;  // 0 the text itself, 1 a text file
  uint8_t fileLoaded;  // kept by the panel: 1 once the text file is read; 0 in the file
  uint8_t r193[11];
  char text[512];
};

struct CurveRecord {  // 0x5A20
  DisplayHead head;
  uint8_t r179;
  int16_t centerY, centerValue;
  uint16_t color, scale;
  uint8_t channel, interval;
};

struct BaseGraphicRecord {  // 0x5A21
  DisplayHead head;
  uint8_t dashed;
  uint8_t dash[4];
};

struct ListDispRecord {  // 0x5A22
  DisplayHead head;
  uint8_t columns, rows, firstColumn, firstRow, units, encoding;
  uint8_t r185;
  int16_t area[4];
  uint16_t frameColor, textColor;
  uint8_t font0, font1, charWidth, charHeight, firstColumnShown, firstRowShown;
};

struct QrBarRecord {  // 0x5A25
  DisplayHead head;
  uint8_t r179;
  int16_t x, y, modulePixels;
};

struct RtcClockRecord {  // 0x5A92
  DisplayHead head;
  uint8_t r179;
  int16_t centerX, centerY;
  int16_t hourIcon, hourCenter[2];
  int16_t minuteIcon, minuteCenter[2];
  int16_t secondIcon, secondCenter[2];
  uint8_t library;
  uint8_t r203;
};

// ---- Special records (group 0xA5) ----

struct SpecialHead {  // bytes 0..177 of every special record and of the slider head
  int16_t page;
  int16_t x1, y1, x2, y2;
  char name[kNameSize];
  uint8_t r130[2];
  int16_t bacnetTemplate;  // -1 none
  int32_t bacnetAddress;
  int32_t bacnetNetwork;
  uint8_t r142[4];
  int32_t refreshTime;  // BACnet: object instance
  uint16_t modbusStation;
  uint8_t autoRefresh;
  uint8_t modbusReadCode;
  uint8_t modbusWriteCode;
  uint8_t modbusReadOn;
  uint8_t modbusWriteOn;  // BACnet: binding on
  uint8_t stationFromVar;
  uint16_t modbusAddress;  // BACnet: refresh time
  uint16_t secondAddress;  // BACnet: object type
  int16_t effectFromLibrary;
  int16_t library;  // 0xA502: slider resource library
  uint16_t targetPage;
  uint16_t pressEffect;
  uint16_t typeCode;
  int16_t autoUpload;
  int16_t writeMode;  // 0xA504 only
  uint16_t varAddress;
};

constexpr int kRollMaxItems = 65;
constexpr int kRollTailSpace = 1024 - 628;  // item texts behind the record in its block
constexpr int kSliderMaxAreas = 64;         // touch areas per slider icon

struct RollTextRecord {  // 0xA501
  SpecialHead head;
  uint16_t color;
  uint8_t font, direction, wrap, itemsShown, middleFontSize, interval, itemsAreTexts;
  uint8_t r187;
  int32_t firstNumber, step, thirdValue;
  uint8_t r200[99];
  uint8_t nextFontSize, outerFontSize;
  uint8_t itemCount;
  uint8_t itemLength[66];                 // per item: its buffer length (text + 2), below 128
  uint8_t itemSlots[kRollMaxItems * 4];  // pointer slots, 0 in the file
};

struct IconSliderRecord {  // 0xA502, the file form of a multi-icon slider
  SpecialHead head;
  int16_t iconCount, iconWidth, iconHeight, topDistance, iconSpacing;
  uint8_t loadSource;
  int8_t areaLibrary;
  uint8_t r190[2];
  uint8_t itemSlot[4];
  // Kept by the panel while it runs (0 in the file): how far the strip has slid, and the size of
  // the off-screen strip of the icons laid end to end.
  int32_t slideOffset;
  uint8_t stripSlot[4];  // pointer slot of the strip, 0
  int16_t stripWidth, stripHeight;
  int16_t kept[4];
  int32_t slideVertical;
  int32_t dynamicLoad;
};

struct SliderIconItem {  // 28 bytes in a 128-byte slot
  int16_t iconIndex, displayIndex, pressIndex, displayIcon, targetPage;
  uint16_t keyValue;
  int16_t areaMode, areaCount;
  uint8_t r16[8];
  uint8_t areaSlot[4];
};

struct SliderAreaItem {  // 28 bytes in a 128-byte slot
  int16_t left, top, right, bottom;
  int16_t displayIcon, pressIcon, page;
  uint16_t keyValue;
  uint8_t r16[8];
  int16_t toggle;
  uint16_t markAddr;
};

struct MemoTextRecord {  // 0xA503
  SpecialHead head;
  char fileName[66];  // UTF-8
  int32_t totalLinesAddress, currentLineAddress;
};

struct FloatTextRecord {  // 0xA504, head writeMode
  SpecialHead head;
  uint16_t keyValue;
  int16_t keyIsAddress;
  int16_t userFunction16;
  int16_t library;
  int16_t icon;
  uint8_t r188[3];
  uint8_t fullScreen;
};

struct BitOperatRecord {  // 0xA505
  SpecialHead head;
  uint8_t bitOperation, access;
  uint16_t bitNumber;
  int16_t onIcon, offIcon;
  uint16_t library;
  uint8_t action;
  uint8_t r189;
};

// ---- Run-time forms: a file record with the bytes the emulator keeps behind it ----

struct SliderBlockRuntime {  // 0x5A02 in its 204-byte buffer
  SliderBlockRecord file;
  uint8_t lastValue;  // the value last drawn (255 at load)
  uint8_t r203;
};

struct VarIconRuntime {  // 0x5A00 in its 198-byte buffer
  VarIconRecord file;  // lastValue: the value last drawn (255 at load)
  uint8_t hold;        // 1 while an overlap redraw holds the icon
  uint8_t r197;
};

struct ValueDispRuntime {  // 0x5A10 in its 238-byte buffer
  ValueDispRecord file;
  char lastText[31];  // the number text last drawn, NUL-terminated
  uint8_t hold;       // 1 while an overlap redraw holds the text
};

#pragma pack(pop)

#define TARN_AT(T, f, o) static_assert(offsetof(T, f) == (o), #T "." #f)
#define TARN_SIZE(T, n) static_assert(sizeof(T) == (n), #T " size")

TARN_SIZE(ProjectRootRecord, 268);
TARN_AT(ProjectRootRecord, resolutionIndex, 12);
TARN_AT(ProjectRootRecord, rotation, 28);
TARN_AT(ProjectRootRecord, screenWidth, 30);
TARN_AT(ProjectRootRecord, screenHeight, 32);
TARN_AT(ProjectRootRecord, legacyPageCount, 44);
TARN_AT(ProjectRootRecord, pageListSlot, 52);
TARN_AT(ProjectRootRecord, iconLibraryCount, 236);
TARN_AT(ProjectRootRecord, protocol, 240);
TARN_AT(ProjectRootRecord, imageFormat, 244);
TARN_AT(ProjectRootRecord, controlNameCounter, 248);
TARN_AT(ProjectRootRecord, pageCount, 256);
TARN_AT(ProjectRootRecord, version, 260);
TARN_AT(ProjectRootRecord, modbusSlaveStation, 264);

TARN_SIZE(PageRecord, 172);
TARN_AT(PageRecord, pictureName, 2);
TARN_AT(PageRecord, touchCount, 136);
TARN_AT(PageRecord, displayCount, 140);
TARN_AT(PageRecord, touchListSlot, 144);
TARN_AT(PageRecord, displayListSlot, 148);
TARN_AT(PageRecord, specialCount, 152);
TARN_AT(PageRecord, specialListSlot, 156);
TARN_AT(PageRecord, secondSwitchFlag, 160);
TARN_AT(PageRecord, swipeEnabled, 162);
TARN_AT(PageRecord, secondSwitchPage1, 164);
TARN_AT(PageRecord, swipeLeftPage, 168);
TARN_AT(PageRecord, swipeRightPage, 170);

TARN_SIZE(ControlPlace, 10);
TARN_AT(ControlPlace, x1, 2);
TARN_AT(ControlPlace, y1, 4);
TARN_AT(ControlPlace, x2, 6);
TARN_AT(ControlPlace, y2, 8);
#define TARN_PLACE(T)                                                               \
  TARN_AT(T, page, offsetof(ControlPlace, page)); TARN_AT(T, x1, offsetof(ControlPlace, x1)); \
  TARN_AT(T, y1, offsetof(ControlPlace, y1)); TARN_AT(T, x2, offsetof(ControlPlace, x2));     \
  TARN_AT(T, y2, offsetof(ControlPlace, y2))
TARN_PLACE(TouchHead);
TARN_PLACE(DisplayHead);
TARN_PLACE(SpecialHead);
#undef TARN_PLACE

TARN_SIZE(TouchHead, 178);
TARN_AT(TouchHead, name, 10);
TARN_AT(TouchHead, voiceFlag, 130);
TARN_AT(TouchHead, modbusLength, 132);
TARN_AT(TouchHead, bacnetTemplate, 134);
TARN_AT(TouchHead, bacnetAddress, 136);
TARN_AT(TouchHead, bacnetNetwork, 140);
TARN_AT(TouchHead, bacnetInstance, 148);
TARN_AT(TouchHead, modbusStation, 152);
TARN_AT(TouchHead, bacnetAutoRefresh, 154);
TARN_AT(TouchHead, modbusWriteCode, 155);
TARN_AT(TouchHead, useFlag, 156);
TARN_AT(TouchHead, stationFromVar, 157);
TARN_AT(TouchHead, modbusAddress, 158);
TARN_AT(TouchHead, bacnetObjectType, 160);
TARN_AT(TouchHead, effectFromLibrary, 162);
TARN_AT(TouchHead, effectLibrary, 164);
TARN_AT(TouchHead, targetPage, 166);
TARN_AT(TouchHead, pressEffect, 168);
TARN_AT(TouchHead, typeCode, 170);
TARN_AT(TouchHead, autoUpload, 172);
TARN_AT(TouchHead, varAddress, 174);
TARN_AT(TouchHead, kindWord, 176);

TARN_SIZE(VarInputRecord, 232);
TARN_AT(VarInputRecord, textX, 180);
TARN_AT(VarInputRecord, color, 184);
TARN_AT(VarInputRecord, echo, 189);
TARN_AT(VarInputRecord, keyboardPosition, 191);
TARN_AT(VarInputRecord, keyboardPage, 192);
TARN_AT(VarInputRecord, keyboardArea, 194);
TARN_AT(VarInputRecord, keyboardShow, 202);
TARN_AT(VarInputRecord, rangeCheck, 207);
TARN_AT(VarInputRecord, maximum, 208);
TARN_AT(VarInputRecord, minimum, 212);
TARN_AT(VarInputRecord, direction, 223);
TARN_AT(VarInputRecord, ownAttributes, 224);
TARN_AT(VarInputRecord, userFunction, 228);
TARN_SIZE(PopMenuRecord, 200);
TARN_AT(PopMenuRecord, menuArea, 180);
TARN_AT(PopMenuRecord, showX, 188);
TARN_AT(PopMenuRecord, showY, 192);
TARN_AT(PopMenuRecord, userFunction, 196);
TARN_SIZE(StepAdjustRecord, 196);
TARN_AT(StepAdjustRecord, step, 180);
TARN_AT(StepAdjustRecord, maximum, 184);
TARN_AT(StepAdjustRecord, extra187, 187);
TARN_AT(StepAdjustRecord, userFunction, 188);
TARN_AT(StepAdjustRecord, longPressValue, 195);
TARN_SIZE(DragAdjustRecord, 200);
TARN_AT(DragAdjustRecord, dragArea, 180);
TARN_AT(DragAdjustRecord, startValue, 188);
TARN_AT(DragAdjustRecord, userFunction, 192);
TARN_AT(DragAdjustRecord, endIsAddress, 197);
TARN_SIZE(RtcSettingRecord, 212);
TARN_AT(RtcSettingRecord, color, 182);
TARN_AT(RtcSettingRecord, cursorColor, 186);
TARN_AT(RtcSettingRecord, keyboardPage, 188);
TARN_AT(RtcSettingRecord, keyboardArea, 192);
TARN_AT(RtcSettingRecord, keyboardShow, 200);
TARN_AT(RtcSettingRecord, userFunction, 208);
TARN_SIZE(ButtonReturnRecord, 194);
TARN_AT(ButtonReturnRecord, userFunction16, 182);
TARN_AT(ButtonReturnRecord, longPressSeconds, 192);
TARN_SIZE(AsciiInputRecord, 220);
TARN_AT(AsciiInputRecord, color, 184);
TARN_AT(AsciiInputRecord, reportState, 190);
TARN_AT(AsciiInputRecord, areaX2, 192);
TARN_AT(AsciiInputRecord, keyboardPosition, 196);
TARN_AT(AsciiInputRecord, keyboardPage, 198);
TARN_AT(AsciiInputRecord, keyboardArea, 200);
TARN_AT(AsciiInputRecord, keyboardShow, 210);
TARN_AT(AsciiInputRecord, echo, 214);
TARN_AT(AsciiInputRecord, userFunction, 216);
TARN_SIZE(HardParaRecord, 204);
TARN_AT(HardParaRecord, data, 179);
TARN_AT(HardParaRecord, userFunction, 196);
TARN_AT(HardParaRecord, paramSet, 200);
TARN_SIZE(PressSyncRecord, 208);
TARN_AT(PressSyncRecord, pressSource, 180);
TARN_AT(PressSyncRecord, pressLength, 185);
TARN_AT(PressSyncRecord, holdMode, 187);
TARN_AT(PressSyncRecord, holdSource, 188);
TARN_AT(PressSyncRecord, holdLength, 193);
TARN_AT(PressSyncRecord, releaseMode, 195);
TARN_AT(PressSyncRecord, releaseTarget, 198);
TARN_AT(PressSyncRecord, releaseLength, 201);
TARN_AT(PressSyncRecord, userFunction, 204);
TARN_SIZE(TurnAdjustRecord, 200);
TARN_AT(TurnAdjustRecord, mode, 182);
TARN_AT(TurnAdjustRecord, innerRadius, 184);
TARN_AT(TurnAdjustRecord, endValue, 194);
TARN_AT(TurnAdjustRecord, userFunction, 196);
TARN_SIZE(BaseTouchRecord, 194);
TARN_AT(BaseTouchRecord, userFunction16, 182);
TARN_SIZE(CountTimeRecord, 190);
TARN_AT(CountTimeRecord, function, 182);
TARN_AT(CountTimeRecord, runState, 184);
TARN_AT(CountTimeRecord, secondsBase, 186);
TARN_AT(CountTimeRecord, countdownBase, 189);
TARN_SIZE(ListSelectRecord, 190);
TARN_AT(ListSelectRecord, listedItems, 188);
TARN_SIZE(Mp3SetRecord, 256);
TARN_AT(Mp3SetRecord, keyArea, 184);
TARN_AT(Mp3SetRecord, keyEnabled, 248);
TARN_SIZE(FileOperateRecord, 184);
TARN_AT(FileOperateRecord, operation, 182);
TARN_SIZE(ButtonTestRecord, 208);
TARN_AT(ButtonTestRecord, pressStation, 182);
TARN_AT(ButtonTestRecord, pressWriteCode, 189);
TARN_AT(ButtonTestRecord, pressModbusAddress, 192);
TARN_AT(ButtonTestRecord, pressKey, 196);
TARN_AT(ButtonTestRecord, pressKeyIsAddress, 198);
TARN_AT(ButtonTestRecord, userFunction, 204);
TARN_SIZE(ExprCalcRecord, 692);
TARN_AT(ExprCalcRecord, expr, 180);
TARN_SIZE(MusicPlayRecord, 190);
TARN_AT(MusicPlayRecord, functionGroup, 181);
TARN_AT(MusicPlayRecord, otherIcon, 189);
TARN_SIZE(PasswordRecord, 234);
TARN_AT(PasswordRecord, mode, 178);
TARN_AT(PasswordRecord, relativeAddress, 193);
TARN_SIZE(GbkInputRecord, 228);
TARN_AT(GbkInputRecord, color, 184);
TARN_AT(GbkInputRecord, pinyinPlace, 188);
TARN_AT(GbkInputRecord, reportState, 189);
TARN_AT(GbkInputRecord, area, 192);
TARN_AT(GbkInputRecord, pinyinPos, 200);
TARN_AT(GbkInputRecord, spacing, 204);
TARN_AT(GbkInputRecord, keyboardPosition, 206);
TARN_AT(GbkInputRecord, keyboardPage, 208);
TARN_AT(GbkInputRecord, keyboardArea, 210);
TARN_AT(GbkInputRecord, keyboardShow, 218);
TARN_AT(GbkInputRecord, userFunction, 224);

TARN_SIZE(DisplayHead, 179);
TARN_AT(DisplayHead, name, 10);
TARN_AT(DisplayHead, bacnetTemplate, 138);
TARN_AT(DisplayHead, bacnetAddress, 140);
TARN_AT(DisplayHead, bacnetNetwork, 144);
TARN_AT(DisplayHead, refreshTime, 152);
TARN_AT(DisplayHead, modbusStation, 156);
TARN_AT(DisplayHead, autoRefresh, 158);
TARN_AT(DisplayHead, modbusReadCode, 159);
TARN_AT(DisplayHead, useFlag, 160);
TARN_AT(DisplayHead, stationFromVar, 161);
TARN_AT(DisplayHead, modbusAddress, 162);
TARN_AT(DisplayHead, refreshEnableAddress, 164);
TARN_AT(DisplayHead, typeCode, 166);
TARN_AT(DisplayHead, descriptionPointer, 168);
TARN_AT(DisplayHead, varAddress, 172);

TARN_SIZE(VarIconRecord, 196);
TARN_AT(VarIconRecord, x, 180);
TARN_AT(VarIconRecord, iconAtMinimum, 188);
TARN_AT(VarIconRecord, library, 192);
TARN_AT(VarIconRecord, lastValue, 195);
TARN_SIZE(PicMotionRecord, 200);
TARN_AT(PicMotionRecord, restart, 184);
TARN_AT(PicMotionRecord, stopValue, 186);
TARN_AT(PicMotionRecord, lastIcon, 194);
TARN_AT(PicMotionRecord, library, 196);
TARN_AT(PicMotionRecord, displayMode, 197);
TARN_AT(PicMotionRecord, frame, 198);
TARN_SIZE(SliderBlockRecord, 202);
TARN_AT(SliderBlockRecord, startPos, 184);
TARN_AT(SliderBlockRecord, endPos, 186);
TARN_AT(SliderBlockRecord, crossPos, 190);
TARN_AT(SliderBlockRecord, iconOffset, 192);
TARN_AT(SliderBlockRecord, displayMode, 195);
TARN_AT(SliderBlockRecord, progressIcon, 199);
TARN_AT(SliderBlockRecord, pixelOffset, 200);
TARN_SIZE(ArtWordRecord, 192);
TARN_AT(ArtWordRecord, icon0, 184);
TARN_AT(ArtWordRecord, library, 186);
TARN_AT(ArtWordRecord, alignment, 191);
TARN_SIZE(AnimoIconRecord, 188);
TARN_AT(AnimoIconRecord, startPos, 182);
TARN_AT(AnimoIconRecord, displayTime, 186);
TARN_SIZE(IconRotateRecord, 208);
TARN_AT(IconRotateRecord, x1Copy, 186);
TARN_AT(IconRotateRecord, startValue, 190);
TARN_AT(IconRotateRecord, endAngle, 196);
TARN_AT(IconRotateRecord, varPart, 198);
TARN_AT(IconRotateRecord, percentIcon, 201);
TARN_AT(IconRotateRecord, isAddress, 202);
TARN_AT(IconRotateRecord, lastValue, 206);
TARN_SIZE(BitIconRecord, 204);
TARN_AT(BitIconRecord, auxAddress, 180);
TARN_AT(BitIconRecord, bitMask, 182);
TARN_AT(BitIconRecord, mode, 184);
TARN_AT(BitIconRecord, moveMode, 185);
TARN_AT(BitIconRecord, opaque, 187);
TARN_AT(BitIconRecord, icon0Start, 188);
TARN_AT(BitIconRecord, icon1End, 194);
TARN_AT(BitIconRecord, x, 196);
TARN_AT(BitIconRecord, moveInterval, 200);
TARN_AT(BitIconRecord, frame, 202);
TARN_SIZE(ValueDispRecord, 206);
TARN_AT(ValueDispRecord, color, 184);
TARN_AT(ValueDispRecord, varType, 191);
TARN_AT(ValueDispRecord, unitLength, 192);
TARN_AT(ValueDispRecord, unit, 193);
TARN_AT(ValueDispRecord, leadingZeros, 204);
TARN_SIZE(TextDispRecord, 204);
TARN_AT(TextDispRecord, box, 186);
TARN_AT(TextDispRecord, textLength, 194);
TARN_AT(TextDispRecord, encoding, 200);
TARN_AT(TextDispRecord, vGap, 202);
TARN_AT(TextDispRecord, hold, 203);
TARN_SIZE(RtcDispRecord, 220);
TARN_AT(RtcDispRecord, charWidth, 187);
TARN_AT(RtcDispRecord, format, 188);
TARN_SIZE(HexDisplayRecord, 204);
TARN_AT(HexDisplayRecord, byteCount, 186);
TARN_AT(HexDisplayRecord, coding, 189);
TARN_SIZE(RollDispRecord, 192);
TARN_AT(RollDispRecord, scrollMode, 179);
TARN_AT(RollDispRecord, extra182, 182);
TARN_AT(RollDispRecord, color, 184);
TARN_AT(RollDispRecord, spacing, 191);
TARN_SIZE(Mp3DispRecord, 202);
TARN_AT(Mp3DispRecord, scrollRangeAddress, 188);
TARN_AT(Mp3DispRecord, rowHeight, 192);
TARN_AT(Mp3DispRecord, fontSize, 194);
TARN_AT(Mp3DispRecord, x, 196);
TARN_AT(Mp3DispRecord, listedItems, 200);
TARN_SIZE(CountDownRecord, 192);
TARN_AT(CountDownRecord, unit, 188);
TARN_AT(CountDownRecord, extra190, 190);
TARN_SIZE(StaticTextRecord, 716);
TARN_AT(StaticTextRecord, font, 180);
TARN_AT(StaticTextRecord, totalLinesAddress, 186);
TARN_AT(StaticTextRecord, fontSize, 188);
TARN_AT(StaticTextRecord, source, 190);
TARN_AT(StaticTextRecord, fileLoaded, 192);
TARN_AT(StaticTextRecord, text, 204);
TARN_SIZE(CurveRecord, 190);
TARN_AT(CurveRecord, scale, 186);
TARN_AT(CurveRecord, interval, 189);
TARN_SIZE(BaseGraphicRecord, 184);
TARN_AT(BaseGraphicRecord, dashed, 179);
TARN_AT(BaseGraphicRecord, dash, 180);
TARN_SIZE(ListDispRecord, 204);
TARN_AT(ListDispRecord, columns, 179);
TARN_AT(ListDispRecord, encoding, 184);
TARN_AT(ListDispRecord, area, 186);
TARN_AT(ListDispRecord, frameColor, 194);
TARN_AT(ListDispRecord, font0, 198);
TARN_AT(ListDispRecord, firstRowShown, 203);
TARN_SIZE(QrBarRecord, 186);
TARN_AT(QrBarRecord, modulePixels, 184);
TARN_SIZE(RtcClockRecord, 204);
TARN_AT(RtcClockRecord, hourIcon, 184);
TARN_AT(RtcClockRecord, minuteIcon, 190);
TARN_AT(RtcClockRecord, minuteCenter, 192);
TARN_AT(RtcClockRecord, secondIcon, 196);
TARN_AT(RtcClockRecord, secondCenter, 198);
TARN_AT(RtcClockRecord, library, 202);

TARN_SIZE(SpecialHead, 178);
TARN_AT(SpecialHead, name, 10);
TARN_AT(SpecialHead, bacnetTemplate, 132);
TARN_AT(SpecialHead, bacnetAddress, 134);
TARN_AT(SpecialHead, bacnetNetwork, 138);
TARN_AT(SpecialHead, refreshTime, 146);
TARN_AT(SpecialHead, modbusStation, 150);
TARN_AT(SpecialHead, autoRefresh, 152);
TARN_AT(SpecialHead, modbusReadCode, 153);
TARN_AT(SpecialHead, modbusWriteCode, 154);
TARN_AT(SpecialHead, modbusReadOn, 155);
TARN_AT(SpecialHead, modbusWriteOn, 156);
TARN_AT(SpecialHead, stationFromVar, 157);
TARN_AT(SpecialHead, modbusAddress, 158);
TARN_AT(SpecialHead, secondAddress, 160);
TARN_AT(SpecialHead, effectFromLibrary, 162);
TARN_AT(SpecialHead, library, 164);
TARN_AT(SpecialHead, targetPage, 166);
TARN_AT(SpecialHead, pressEffect, 168);
TARN_AT(SpecialHead, typeCode, 170);
TARN_AT(SpecialHead, autoUpload, 172);
TARN_AT(SpecialHead, writeMode, 174);
TARN_AT(SpecialHead, varAddress, 176);

TARN_SIZE(RollTextRecord, 628);
TARN_AT(RollTextRecord, color, 178);
TARN_AT(RollTextRecord, itemsAreTexts, 186);
TARN_AT(RollTextRecord, firstNumber, 188);
TARN_AT(RollTextRecord, thirdValue, 196);
TARN_AT(RollTextRecord, nextFontSize, 299);
TARN_AT(RollTextRecord, itemCount, 301);
TARN_AT(RollTextRecord, itemLength, 302);
TARN_AT(RollTextRecord, itemSlots, 368);
TARN_SIZE(IconSliderRecord, 224);
TARN_AT(IconSliderRecord, iconCount, 178);
TARN_AT(IconSliderRecord, iconSpacing, 186);
TARN_AT(IconSliderRecord, loadSource, 188);
TARN_AT(IconSliderRecord, areaLibrary, 189);
TARN_AT(IconSliderRecord, itemSlot, 192);
TARN_AT(IconSliderRecord, slideOffset, 196);
TARN_AT(IconSliderRecord, stripSlot, 200);
TARN_AT(IconSliderRecord, stripWidth, 204);
TARN_AT(IconSliderRecord, stripHeight, 206);
TARN_AT(IconSliderRecord, kept, 208);
TARN_AT(IconSliderRecord, slideVertical, 216);
TARN_AT(IconSliderRecord, dynamicLoad, 220);
TARN_SIZE(SliderIconItem, 28);
TARN_AT(SliderIconItem, keyValue, 10);
TARN_AT(SliderIconItem, areaCount, 14);
TARN_AT(SliderIconItem, areaSlot, 24);
TARN_SIZE(SliderAreaItem, 28);
TARN_AT(SliderAreaItem, displayIcon, 8);
TARN_AT(SliderAreaItem, keyValue, 14);
TARN_AT(SliderAreaItem, toggle, 24);
TARN_AT(SliderAreaItem, markAddr, 26);
TARN_SIZE(MemoTextRecord, 252);
TARN_AT(MemoTextRecord, fileName, 178);
TARN_AT(MemoTextRecord, totalLinesAddress, 244);
TARN_AT(MemoTextRecord, currentLineAddress, 248);
TARN_SIZE(FloatTextRecord, 192);
TARN_AT(FloatTextRecord, userFunction16, 182);
TARN_AT(FloatTextRecord, library, 184);
TARN_AT(FloatTextRecord, icon, 186);
TARN_AT(FloatTextRecord, fullScreen, 191);
TARN_SIZE(BitOperatRecord, 190);
TARN_AT(BitOperatRecord, bitNumber, 180);
TARN_AT(BitOperatRecord, offIcon, 184);
TARN_AT(BitOperatRecord, library, 186);
TARN_AT(BitOperatRecord, action, 188);

TARN_SIZE(SliderBlockRuntime, 204);
TARN_AT(SliderBlockRuntime, lastValue, 202);
TARN_SIZE(VarIconRuntime, 198);
TARN_AT(VarIconRuntime, hold, 196);
TARN_SIZE(ValueDispRuntime, 238);
TARN_AT(ValueDispRuntime, lastText, 206);
TARN_AT(ValueDispRuntime, hold, 237);

#undef TARN_AT
#undef TARN_SIZE

}  // namespace tarn
