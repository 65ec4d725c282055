// The published byte layout of the project file's records, spelled once for the tests that check
// the bytes the editor writes and the emulator reads (and the run-time bytes the emulator keeps in
// its copies). It is written out here on purpose, not taken from shared/project/Records.h: that
// header is part of the code under test. Names follow its fields.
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
constexpr size_t legacyPageCount = 44;
constexpr size_t controlNameCounter = 248;
constexpr size_t pageCount = 256;
constexpr size_t version = 260;
constexpr size_t modbusSlaveStation = 264;
constexpr size_t size = 268;
}  // namespace root

// The page record at the start of a page's block.
namespace page {
constexpr size_t pictureName = 2;  // 134 bytes, NUL-terminated
constexpr size_t touchCount = 136;
constexpr size_t displayCount = 140;
constexpr size_t specialCount = 152;
constexpr size_t size = 172;
}  // namespace page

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
constexpr size_t voiceFlag = 130;
constexpr size_t voiceId = 131;
constexpr size_t modbusLength = 132;
constexpr size_t bacnetTemplate = 134;
constexpr size_t bacnetAddress = 136;
constexpr size_t bacnetNetwork = 140;
constexpr size_t bacnetInstance = 148;
constexpr size_t modbusStation = 152;
constexpr size_t bacnetAutoRefresh = 154;
constexpr size_t modbusWriteCode = 155;
constexpr size_t useFlag = 156;
constexpr size_t stationFromVar = 157;
constexpr size_t modbusAddress = 158;
constexpr size_t bacnetObjectType = 160;
constexpr size_t effectFromLibrary = 162;
constexpr size_t effectLibrary = 164;
constexpr size_t targetPage = 166;
constexpr size_t pressEffect = 168;
constexpr size_t typeCode = 170;
constexpr size_t autoUpload = 172;
constexpr size_t varAddress = 174;
constexpr size_t kindWord = 176;  // write mode, variable type or text length, by kind
}  // namespace touch

namespace var_input {  // 0xFE00
constexpr size_t intDigits = 178;
constexpr size_t decDigits = 179;
constexpr size_t textX = 180;
constexpr size_t textY = 182;
constexpr size_t color = 184;
constexpr size_t font = 186;
constexpr size_t fontSize = 187;
constexpr size_t cursorColor = 188;
constexpr size_t echo = 189;
constexpr size_t keyboardPosition = 191;
constexpr size_t keyboardPage = 192;
constexpr size_t keyboardArea = 194;  // four words: x1, y1, x2, y2
constexpr size_t keyboardShow = 202;  // two words: x, y
constexpr size_t rangeCheck = 207;
constexpr size_t maximum = 208;
constexpr size_t minimum = 212;
constexpr size_t r216 = 216;  // reserved; an imported entry fills 216..221
constexpr size_t direction = 223;
constexpr size_t ownAttributes = 224;
constexpr size_t userFunction = 228;
}  // namespace var_input

namespace pop_menu {  // 0xFE01
constexpr size_t menuPage = 178;
constexpr size_t menuArea = 180;  // four words: x1, y1, x2, y2
constexpr size_t showX = 188;
constexpr size_t showY = 192;
constexpr size_t userFunction = 196;
}  // namespace pop_menu

namespace step_adjust {  // 0xFE02
constexpr size_t direction = 178;
constexpr size_t wrap = 179;
constexpr size_t step = 180;
constexpr size_t minimum = 182;
constexpr size_t maximum = 184;
constexpr size_t keyEffect = 186;
constexpr size_t extra187 = 187;
constexpr size_t userFunction = 188;
constexpr size_t floatFlag = 192;
constexpr size_t floatValue = 193;
constexpr size_t longPress = 194;
constexpr size_t longPressValue = 195;
}  // namespace step_adjust

namespace drag_adjust {  // 0xFE03
constexpr size_t formatDirection = 178;  // high nibble format, low nibble direction
constexpr size_t dragArea = 180;  // four words: x1, y1, x2, y2
constexpr size_t startValue = 188;
constexpr size_t endValue = 190;
constexpr size_t userFunction = 192;
constexpr size_t startIsAddress = 196;
constexpr size_t endIsAddress = 197;
}  // namespace drag_adjust

namespace rtc_setting {  // 0xFE04
constexpr size_t textX = 178;
constexpr size_t textY = 180;
constexpr size_t color = 182;
constexpr size_t font = 184;
constexpr size_t fontSize = 185;
constexpr size_t cursorColor = 186;
constexpr size_t keyboardPage = 188;
constexpr size_t keyboardArea = 192;  // four words: x1, y1, x2, y2
constexpr size_t keyboardShow = 200;  // two words: x, y
constexpr size_t userFunction = 208;
}  // namespace rtc_setting

namespace button_return {  // 0xFE05
constexpr size_t keyValue = 178;
constexpr size_t keyIsAddress = 180;
constexpr size_t userFunction16 = 182;
constexpr size_t floatFlag = 184;
constexpr size_t returnToPrevious = 186;
constexpr size_t floating = 188;
constexpr size_t longPress = 190;
constexpr size_t longPressSeconds = 192;
}  // namespace button_return

namespace ascii_input {  // 0xFE06
constexpr size_t entryMode = 178;
constexpr size_t font = 179;
constexpr size_t charWidth = 180;
constexpr size_t charHeight = 181;
constexpr size_t cursorColor = 182;
constexpr size_t color = 184;
constexpr size_t areaX1 = 186;
constexpr size_t areaY1 = 188;
constexpr size_t reportState = 190;
constexpr size_t areaX2 = 192;
constexpr size_t areaY2 = 194;
constexpr size_t keyboardPosition = 196;
constexpr size_t keyboardPage = 198;
constexpr size_t keyboardArea = 200;  // four words: x1, y1, x2, y2
constexpr size_t keyboardShow = 210;  // two words: x, y
constexpr size_t echo = 214;
constexpr size_t userFunction = 216;
}  // namespace ascii_input

namespace hard_para {  // 0xFE07
constexpr size_t mode = 178;
constexpr size_t data = 179;  // 14 bytes
constexpr size_t userFunction = 196;
constexpr size_t paramSet = 200;
}  // namespace hard_para

namespace press_sync {  // 0xFE08
constexpr size_t pressMode = 178;
constexpr size_t pressSource = 180;
constexpr size_t pressTarget = 182;
constexpr size_t pressLength = 185;
constexpr size_t holdMode = 187;
constexpr size_t holdSource = 188;
constexpr size_t holdTarget = 190;
constexpr size_t holdLength = 193;
constexpr size_t releaseMode = 195;
constexpr size_t releaseSource = 196;
constexpr size_t releaseTarget = 198;
constexpr size_t releaseLength = 201;
constexpr size_t userFunction = 204;
}  // namespace press_sync

namespace turn_adjust {  // 0xFE09
constexpr size_t centerX = 178;
constexpr size_t centerY = 180;
constexpr size_t mode = 182;  // what the panel writes: the word, its high or its low byte
constexpr size_t innerRadius = 184;
constexpr size_t outerRadius = 186;
constexpr size_t startAngle = 188;
constexpr size_t startValue = 190;
constexpr size_t endAngle = 192;
constexpr size_t endValue = 194;
constexpr size_t userFunction = 196;
}  // namespace turn_adjust

namespace base_touch {  // 0xFE0F
constexpr size_t keyValue = 178;
constexpr size_t userFunction16 = 182;
}  // namespace base_touch

namespace count_time {  // 0xFE10
constexpr size_t statusAddress = 178;
constexpr size_t initialAddress = 180;
constexpr size_t function = 182;
constexpr size_t timingStep = 183;
constexpr size_t runState = 184;  // run time: 0 idle, 1 running, 2 finished
constexpr size_t secondsBase = 186;
constexpr size_t countdownBase = 189;
}  // namespace count_time

namespace list_select {  // 0xFE11
constexpr size_t offsetAddress = 178;
constexpr size_t selectedRowAddress = 180;
constexpr size_t rowHeight = 182;
constexpr size_t rows = 184;
constexpr size_t totalRowsAddress = 186;
constexpr size_t listedItems = 188;
}  // namespace list_select

namespace mp3_set {  // 0xFE12
constexpr size_t currentFileAddress = 178;
constexpr size_t fileCountAddress = 180;
constexpr size_t muteValue = 182;
constexpr size_t keyArea = 184;  // eight keys of four words: x1, y1, x2, y2
constexpr size_t keyEnabled = 248;  // eight bytes
}  // namespace mp3_set

namespace file_operate {  // 0xFE17
constexpr size_t currentFileAddress = 178;
constexpr size_t fileCountAddress = 180;
constexpr size_t operation = 182;
}  // namespace file_operate

namespace button_test {  // 0xFE18
constexpr size_t releaseKey = 178;
constexpr size_t releaseKeyIsAddress = 180;
constexpr size_t pressStation = 182;
constexpr size_t pressWriteCode = 189;
constexpr size_t pressUse = 190;
constexpr size_t pressStationFromVar = 191;
constexpr size_t pressModbusAddress = 192;
constexpr size_t pressVarAddress = 194;
constexpr size_t pressKey = 196;
constexpr size_t pressKeyIsAddress = 198;
constexpr size_t userFunction = 204;
}  // namespace button_test

namespace expr_calc {  // 0xFE19
constexpr size_t exprLength = 178;
constexpr size_t expr = 180;  // NUL-terminated
constexpr size_t exprSize = 512;
}  // namespace expr_calc

namespace music_play {  // 0xFE20
constexpr size_t noEffect = 178;
constexpr size_t fromLibrary = 179;
constexpr size_t library = 180;
constexpr size_t functionGroup = 181;
constexpr size_t playOn = 182;
constexpr size_t playIcon = 183;
constexpr size_t pauseOn = 184;
constexpr size_t pauseIcon = 185;
constexpr size_t stopOn = 186;
constexpr size_t stopIcon = 187;
constexpr size_t otherFunction = 188;
constexpr size_t otherIcon = 189;
}  // namespace music_play

namespace password {  // 0xFE21
constexpr size_t mode = 178;
constexpr size_t relativeAddress = 193;
constexpr size_t size = 234;
}  // namespace password

namespace gbk_input {  // 0xFE99
constexpr size_t entryMode = 178;
constexpr size_t font = 179;
constexpr size_t entryFont = 180;
constexpr size_t charWidth = 181;
constexpr size_t charHeight = 182;
constexpr size_t cursorColor = 183;
constexpr size_t color = 184;
constexpr size_t pinyinColor = 186;
constexpr size_t pinyinPlace = 188;
constexpr size_t reportState = 189;
constexpr size_t area = 192;  // four words: x1, y1, x2, y2
constexpr size_t pinyinPos = 200;  // two words: x, y
constexpr size_t spacing = 204;
constexpr size_t keyboardPosition = 206;
constexpr size_t keyboardPage = 208;
constexpr size_t keyboardArea = 210;  // four words: x1, y1, x2, y2
constexpr size_t keyboardShow = 218;  // two words: x, y
constexpr size_t r222 = 222;  // reserved; an imported entry fills it
constexpr size_t userFunction = 224;
}  // namespace gbk_input

// The special head (bytes 0..177 of every special record and of the slider head).
namespace special {
constexpr size_t bacnetTemplate = 132;
constexpr size_t bacnetAddress = 134;
constexpr size_t bacnetNetwork = 138;
constexpr size_t refreshTime = 146;  // BACnet: object instance
constexpr size_t modbusStation = 150;
constexpr size_t autoRefresh = 152;
constexpr size_t modbusReadCode = 153;
constexpr size_t modbusWriteCode = 154;
constexpr size_t modbusReadOn = 155;
constexpr size_t modbusWriteOn = 156;  // BACnet: binding on
constexpr size_t stationFromVar = 157;
constexpr size_t modbusAddress = 158;  // BACnet: refresh time
constexpr size_t secondAddress = 160;  // BACnet: object type
constexpr size_t effectFromLibrary = 162;
constexpr size_t library = 164;
constexpr size_t targetPage = 166;
constexpr size_t pressEffect = 168;
constexpr size_t typeCode = 170;
constexpr size_t autoUpload = 172;
constexpr size_t writeMode = 174;
constexpr size_t varAddress = 176;
}  // namespace special

namespace roll_text {  // 0xA501
constexpr size_t color = 178;
constexpr size_t font = 180;
constexpr size_t direction = 181;
constexpr size_t wrap = 182;
constexpr size_t itemsShown = 183;
constexpr size_t middleFontSize = 184;
constexpr size_t interval = 185;
constexpr size_t itemsAreTexts = 186;
constexpr size_t firstNumber = 188;
constexpr size_t step = 192;
constexpr size_t thirdValue = 196;
constexpr size_t nextFontSize = 299;
constexpr size_t outerFontSize = 300;
constexpr size_t itemCount = 301;
constexpr size_t itemLength = 302;  // one byte per item
constexpr size_t itemSlots = 368;
constexpr size_t size = 628;
}  // namespace roll_text

namespace icon_slider {  // 0xA502, the file form of a multi-icon slider
constexpr size_t iconCount = 178;
constexpr size_t loadSource = 188;  // 1: pictures named in the resource list
constexpr size_t itemSlot = 192;    // pointer slot, 0
constexpr size_t slideOffset = 196;  // run time
constexpr size_t stripSlot = 200;    // pointer slot, 0
constexpr size_t stripWidth = 204;   // run time
constexpr size_t stripHeight = 206;  // run time
constexpr size_t slideVertical = 216;
constexpr size_t size = 224;
}  // namespace icon_slider

namespace memo_text {  // 0xA503
constexpr size_t fileName = 178;  // UTF-8, NUL-terminated
constexpr size_t fileNameSize = 66;
constexpr size_t totalLinesAddress = 244;
constexpr size_t currentLineAddress = 248;
constexpr size_t size = 252;
}  // namespace memo_text

namespace float_text {  // 0xA504 (the head's writeMode is its write mode)
constexpr size_t keyValue = 178;
constexpr size_t keyIsAddress = 180;
constexpr size_t userFunction16 = 182;
constexpr size_t library = 184;
constexpr size_t icon = 186;
constexpr size_t fullScreen = 191;
}  // namespace float_text

namespace bit_operat {  // 0xA505
constexpr size_t bitOperation = 178;
constexpr size_t access = 179;
constexpr size_t bitNumber = 180;
constexpr size_t onIcon = 182;
constexpr size_t offIcon = 184;
constexpr size_t library = 186;
constexpr size_t action = 188;
}  // namespace bit_operat

// The display head (bytes 0..178 of every display record).
namespace display {
constexpr size_t bacnetTemplate = 138;
constexpr size_t bacnetAddress = 140;
constexpr size_t bacnetNetwork = 144;
constexpr size_t refreshTime = 152;  // BACnet: object instance
constexpr size_t modbusStation = 156;
constexpr size_t autoRefresh = 158;
constexpr size_t modbusReadCode = 159;
constexpr size_t useFlag = 160;
constexpr size_t stationFromVar = 161;
constexpr size_t modbusAddress = 162;         // BACnet: refresh time
constexpr size_t refreshEnableAddress = 164;  // BACnet: object type
constexpr size_t typeCode = 166;
constexpr size_t descriptionPointer = 168;  // 0xFFFF none
constexpr size_t varAddress = 172;
}  // namespace display

namespace var_icon {  // 0x5A00
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t minimum = 184;
constexpr size_t maximum = 186;
constexpr size_t iconAtMinimum = 188;
constexpr size_t iconAtMaximum = 190;
constexpr size_t library = 192;
constexpr size_t displayMode = 193;
constexpr size_t pagePictures = 194;
constexpr size_t lastValue = 195;  // run time: the value last drawn
constexpr size_t hold = 196;       // run time, after the record in the emulator's copy
}  // namespace var_icon

namespace pic_motion {  // 0x5A01
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t restart = 184;
constexpr size_t stopValue = 186;
constexpr size_t startValue = 188;
constexpr size_t stopIcon = 190;
constexpr size_t firstIcon = 192;
constexpr size_t lastIcon = 194;
constexpr size_t library = 196;
constexpr size_t displayMode = 197;
constexpr size_t frame = 198;  // run time: the animation's current icon
}  // namespace pic_motion

namespace slider_block {  // 0x5A02
constexpr size_t startValue = 180;
constexpr size_t endValue = 182;
constexpr size_t startPos = 184;
constexpr size_t endPos = 186;
constexpr size_t sliderIcon = 188;
constexpr size_t crossPos = 190;
constexpr size_t iconOffset = 192;
constexpr size_t scaleMode = 193;
constexpr size_t library = 194;
constexpr size_t displayMode = 195;
constexpr size_t varPart = 196;
constexpr size_t sliderHidden = 197;
constexpr size_t progressBar = 198;
constexpr size_t progressIcon = 199;
constexpr size_t pixelOffset = 200;
constexpr size_t size = 202;
constexpr size_t lastValue = 202;  // in the emulator's buffer
constexpr size_t runtimeSize = 204;
}  // namespace slider_block

namespace art_word {  // 0x5A03
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t icon0 = 184;
constexpr size_t library = 186;
constexpr size_t displayMode = 187;
constexpr size_t intDigits = 188;
constexpr size_t decDigits = 189;
constexpr size_t varType = 190;
constexpr size_t alignment = 191;
constexpr size_t size = 192;
}  // namespace art_word

namespace animo_icon {  // 0x5A04
constexpr size_t startPos = 182;
constexpr size_t endPos = 184;
constexpr size_t displayTime = 186;
}  // namespace animo_icon

namespace icon_rotate {  // 0x5A05
constexpr size_t icon = 180;
constexpr size_t centerX = 182;
constexpr size_t centerY = 184;
constexpr size_t x1Copy = 186;
constexpr size_t y1Copy = 188;
constexpr size_t startValue = 190;
constexpr size_t endValue = 192;
constexpr size_t startAngle = 194;
constexpr size_t endAngle = 196;
constexpr size_t varPart = 198;
constexpr size_t library = 199;
constexpr size_t displayMode = 200;
constexpr size_t percentIcon = 201;
constexpr size_t isAddress = 202;  // four bytes: start value, end value, start angle, end angle
constexpr size_t lastValue = 206;  // the emulator's last drawn value
constexpr size_t size = 208;
}  // namespace icon_rotate

namespace bit_icon {  // 0x5A06
constexpr size_t auxAddress = 180;
constexpr size_t bitMask = 182;
constexpr size_t mode = 184;  // what a 0 bit and a 1 bit show
constexpr size_t moveMode = 185;
constexpr size_t library = 186;
constexpr size_t opaque = 187;
constexpr size_t icon0Start = 188;
constexpr size_t icon0End = 190;
constexpr size_t icon1Start = 192;
constexpr size_t icon1End = 194;
constexpr size_t x = 196;
constexpr size_t y = 198;
constexpr size_t moveInterval = 200;
constexpr size_t frame = 202;  // run time: the animation counter of a draw
}  // namespace bit_icon

namespace value_disp {  // 0x5A10
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t color = 184;
constexpr size_t font = 186;
constexpr size_t fontSize = 187;
constexpr size_t alignment = 188;
constexpr size_t intDigits = 189;
constexpr size_t decDigits = 190;
constexpr size_t varType = 191;
constexpr size_t unitLength = 192;
constexpr size_t unit = 193;  // 11 bytes
constexpr size_t leadingZeros = 204;
constexpr size_t floatValue = 205;
constexpr size_t size = 206;
// The emulator's buffer: the file record, the last number text and the hold byte.
constexpr size_t lastText = 206;  // 31 bytes, NUL-terminated
constexpr size_t hold = 237;
constexpr size_t runtimeSize = 238;
}  // namespace value_disp

namespace text_disp {  // 0x5A11
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t color = 184;
constexpr size_t box = 186;  // four words: x1, y1, x2, y2
constexpr size_t textLength = 194;
constexpr size_t font0 = 196;
constexpr size_t font1 = 197;
constexpr size_t charWidth = 198;
constexpr size_t charHeight = 199;
constexpr size_t encoding = 200;  // bits 0-6 the coding, bit 7 spacing not adjusted
constexpr size_t hGap = 201;
constexpr size_t vGap = 202;
constexpr size_t hold = 203;  // the emulator's hold byte
constexpr size_t size = 204;
}  // namespace text_disp

namespace rtc_disp {  // 0x5A12
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t color = 184;
constexpr size_t font = 186;
constexpr size_t charWidth = 187;
constexpr size_t format = 188;  // 32 bytes, NUL-terminated; the sheet fills at most 16
constexpr size_t size = 220;
}  // namespace rtc_disp

namespace hex_display {  // 0x5A13
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t color = 184;
constexpr size_t byteCount = 186;
constexpr size_t font = 187;
constexpr size_t fontSize = 188;
constexpr size_t coding = 189;  // 15 bytes, NUL-terminated
}  // namespace hex_display

namespace roll_disp {  // 0x5A14
constexpr size_t scrollMode = 179;
constexpr size_t scrollStep = 180;
constexpr size_t alignment = 181;
constexpr size_t extra182 = 182;
constexpr size_t color = 184;
constexpr size_t font0 = 186;
constexpr size_t font1 = 187;
constexpr size_t charWidth = 188;
constexpr size_t charHeight = 189;
constexpr size_t encoding = 190;  // as text_disp::encoding
constexpr size_t spacing = 191;
}  // namespace roll_disp

namespace mp3_disp {  // 0x5A15
constexpr size_t fileCountAddress = 180;
constexpr size_t offsetAddress = 182;
constexpr size_t totalRowsAddress = 184;
constexpr size_t currentRowAddress = 186;
constexpr size_t scrollRangeAddress = 188;
constexpr size_t color = 190;
constexpr size_t rowHeight = 192;
constexpr size_t fontSize = 194;
constexpr size_t x = 196;
constexpr size_t y = 198;
constexpr size_t listedItems = 200;
constexpr size_t size = 202;
}  // namespace mp3_disp

namespace count_down {  // 0x5A16
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t color = 184;
constexpr size_t font = 186;
constexpr size_t fontSize = 187;
constexpr size_t unit = 188;
constexpr size_t base = 189;
constexpr size_t extra190 = 190;
}  // namespace count_down

namespace static_text {  // 0x5A17
constexpr size_t font = 180;
constexpr size_t color = 182;
constexpr size_t currentLineAddress = 184;
constexpr size_t totalLinesAddress = 186;
constexpr size_t fontSize = 188;
constexpr size_t alignment = 189;
constexpr size_t source = 190;      // 0 the text itself, 1 a text file
constexpr size_t fileLoaded = 192;  // the emulator's mark: the text file is read
constexpr size_t text = 204;        // NUL-terminated
constexpr size_t textSize = 512;
}  // namespace static_text

namespace curve {  // 0x5A20
constexpr size_t centerY = 180;
constexpr size_t centerValue = 182;
constexpr size_t color = 184;
constexpr size_t scale = 186;
constexpr size_t channel = 188;
constexpr size_t interval = 189;
constexpr size_t size = 190;
}  // namespace curve

namespace base_graphic {  // 0x5A21
constexpr size_t dashed = 179;
constexpr size_t dash = 180;  // four bytes
}  // namespace base_graphic

namespace list_disp {  // 0x5A22
constexpr size_t columns = 179;
constexpr size_t rows = 180;
constexpr size_t firstColumn = 181;
constexpr size_t firstRow = 182;
constexpr size_t units = 183;
constexpr size_t encoding = 184;  // bits 0-4 the coding; 5 no grid, 6 direct variable, 7 spacing not adjusted
constexpr size_t area = 186;      // four words: x1, y1, x2, y2
constexpr size_t frameColor = 194;
constexpr size_t textColor = 196;
constexpr size_t font0 = 198;
constexpr size_t font1 = 199;
constexpr size_t charWidth = 200;
constexpr size_t charHeight = 201;
constexpr size_t firstColumnShown = 202;
constexpr size_t firstRowShown = 203;
constexpr size_t size = 204;
}  // namespace list_disp

namespace qr_bar {  // 0x5A25
constexpr size_t x = 180;
constexpr size_t y = 182;
constexpr size_t modulePixels = 184;
}  // namespace qr_bar

namespace rtc_clock {  // 0x5A92
constexpr size_t centerX = 180;
constexpr size_t centerY = 182;
constexpr size_t hourIcon = 184;
constexpr size_t hourCenter = 186;  // two words: x, y
constexpr size_t minuteIcon = 190;
constexpr size_t minuteCenter = 192;  // two words: x, y
constexpr size_t secondIcon = 196;
constexpr size_t secondCenter = 198;  // two words: x, y
constexpr size_t library = 202;
}  // namespace rtc_clock

}  // namespace layout
