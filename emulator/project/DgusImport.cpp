#include "emulator/project/DgusImport.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "emulator/state/EmuPaths.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/project/SpBlock.h"
#include "emulator/state/VarMemory.h"
#include "emulator/project/IconLibrary.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/Records.h"
#include "shared/project/TypeCodes.h"

using tarn::ControlList;
using tarn::DisplayHead;
using tarn::TouchHead;

namespace {

// Byte offsets inside the imported files' entries (their own format, big-endian words).
// A variable entry (kDgusVariableEntry bytes) that describes a display control:
constexpr size_t kDgusDisplayCode = 0;   // word 0x5Axx: the marker 0x5A, then the kind
constexpr size_t kDgusDisplayKind = 1;
constexpr size_t kDgusDisplaySp = 2;     // description pointer
constexpr size_t kDgusDisplayVar = 6;    // variable address
constexpr size_t kDgusDisplayClock = 7;  // kind 18: 1 makes it the dial clock
constexpr uint8_t kDgusDisplayMarker = 0x5A;
// A touch line (kDgusTouchLine bytes; an extended one is followed by more lines):
constexpr size_t kDgusTouchPage = 0;          // then x1, y1, x2, y2: five words
constexpr size_t kDgusTouchTarget = 10;       // page switched to
constexpr size_t kDgusTouchEffect = 12;       // press effect page
constexpr size_t kDgusTouchExtended = 14;     // 0xFE or 0xFD: an extended entry (0xFE uploads)
constexpr size_t kDgusTouchType = 15;         // the extended entry's type, 0..9
constexpr size_t kDgusTouchType6Variant = 63;  // type 6: 2 makes it the GBK input
constexpr size_t kDgusTouchEndMark = 1;       // 0xFF ends the file
constexpr uint8_t kDgusTouchSkipMark = 0xFE;  // at byte 0: a line passed over

std::vector<FolderEntry> g_pictures;
std::vector<FolderEntry> g_fonts;
std::vector<FolderEntry> g_iconFiles;
std::vector<FolderEntry> g_dataFiles;
// The table this import built and its length (the root's page count may be smaller).
EmuPage* g_dgusTable = nullptr;
int g_dgusTableSize = 0;
int g_dgusTableRoom = 0;

// One field of a conversion: record bytes from entry bytes.
enum class Op : uint8_t {
  Word,       // n u16 from `to` <- big-endian pairs from `from`
  Byte,       // n bytes from `to` <- bytes from `from`
  ByteWord,   // u16 `to` <- byte `from`, zero-extended
  Long,       // u32 `to` <- big-endian bytes from .. from + 3
  Constant,   // u16 `to` <- `from`
};

struct Field {
  Op op;
  uint16_t to;
  uint16_t from;
  uint8_t n = 1;
};

struct Conversion {
  uint8_t kind;  // record kind; its run-time size comes from EmuRecordSize
  std::vector<Field> fields;
};

Field W(uint16_t to, uint16_t from, uint8_t n = 1) { return {Op::Word, to, from, n}; }
Field B(uint16_t to, uint16_t from, uint8_t n = 1) { return {Op::Byte, to, from, n}; }
Field Z(uint16_t to, uint16_t from) { return {Op::ByteWord, to, from, 1}; }
Field L(uint16_t to, uint16_t from) { return {Op::Long, to, from, 1}; }
Field C(uint16_t to, uint16_t value) { return {Op::Constant, to, value, 1}; }

// The record side of a conversion names the field (the first of a run) in the kind's layout; the
// entry side is the imported file's own offsets.
#define AT(Record, field) uint16_t(offsetof(tarn::Record, field))

// Touch entries: the head's common fields first (page, rectangle, switch page, press effect, type
// code, upload flag; ParseDwinTouchFile), then these.
const Conversion kTouchBasic = {15, {C(AT(TouchHead, autoUpload), 0), W(AT(BaseTouchRecord, keyValue), 14)}};
const Conversion kTouchTypes[10] = {
    {0, {W(AT(TouchHead, varAddress), 17), Z(AT(TouchHead, kindWord), 19), B(AT(VarInputRecord, intDigits), 20, 2),
         W(AT(VarInputRecord, textX), 22, 3), B(AT(VarInputRecord, font), 28, 4),
         B(AT(VarInputRecord, keyboardPosition), 33), W(AT(VarInputRecord, keyboardPage), 34, 7),
         B(AT(VarInputRecord, rangeCheck), 49), L(AT(VarInputRecord, maximum), 50), L(AT(VarInputRecord, minimum), 54),
         // Three entry fields the input does not use land in its reserved bytes.
         B(AT(VarInputRecord, r216), 58), W(AT(VarInputRecord, r216) + 2, 59), W(AT(VarInputRecord, r216) + 4, 61)}},
    {1, {W(AT(TouchHead, varAddress), 17), Z(AT(TouchHead, kindWord), 19), W(AT(PopMenuRecord, menuPage), 20, 6),
         W(AT(PopMenuRecord, showY), 33)}},
    {2, {W(AT(TouchHead, varAddress), 17), Z(AT(TouchHead, kindWord), 19), B(AT(StepAdjustRecord, direction), 20, 2),
         W(AT(StepAdjustRecord, step), 22, 3), B(AT(StepAdjustRecord, keyEffect), 28)}},
    {3, {W(AT(TouchHead, varAddress), 17), B(AT(DragAdjustRecord, formatDirection), 19),
         W(AT(DragAdjustRecord, dragArea), 20, 6)}},
    {4, {C(AT(TouchHead, autoUpload), 0), W(AT(RtcSettingRecord, textX), 20, 3), B(AT(RtcSettingRecord, font), 26, 4),
         W(AT(RtcSettingRecord, keyboardPage), 30), W(AT(RtcSettingRecord, keyboardArea), 33, 6)}},
    {5, {W(AT(TouchHead, varAddress), 17), Z(AT(TouchHead, kindWord), 19), W(AT(ButtonReturnRecord, keyValue), 20)}},
    {6, {W(AT(TouchHead, varAddress), 17), Z(AT(TouchHead, kindWord), 19), B(AT(AsciiInputRecord, entryMode), 20, 5),
         W(AT(AsciiInputRecord, color), 25, 3), B(AT(AsciiInputRecord, reportState), 31),
         W(AT(AsciiInputRecord, areaX2), 33, 2), B(AT(AsciiInputRecord, keyboardPosition), 37),
         W(AT(AsciiInputRecord, keyboardPage), 38, 5), W(AT(AsciiInputRecord, keyboardShow), 49, 2),
         B(AT(AsciiInputRecord, echo), 53)}},
    {7, {B(AT(HardParaRecord, mode), 17), B(AT(HardParaRecord, data), 18, 14)}},
    {8, {B(AT(PressSyncRecord, pressMode), 17), W(AT(PressSyncRecord, pressSource), 18, 2),
         B(AT(PressSyncRecord, pressLength), 23), B(AT(PressSyncRecord, holdMode), 25),
         W(AT(PressSyncRecord, holdSource), 26, 2), B(AT(PressSyncRecord, holdLength), 31),
         B(AT(PressSyncRecord, releaseMode), 33), W(AT(PressSyncRecord, releaseSource), 34, 2),
         B(AT(PressSyncRecord, releaseLength), 39)}},
    {9, {W(AT(TouchHead, varAddress), 17), Z(AT(TurnAdjustRecord, mode), 19), W(AT(TurnAdjustRecord, centerX), 20, 2),
         W(AT(TurnAdjustRecord, innerRadius), 24, 4), W(AT(TurnAdjustRecord, endAngle), 33, 2)}},
};
// Type 6 with byte 63 = 2.
const Conversion kTouchType6Alt = {
    153, {W(AT(TouchHead, varAddress), 17), Z(AT(TouchHead, kindWord), 19), B(AT(GbkInputRecord, entryMode), 20, 6),
          W(AT(GbkInputRecord, color), 26, 2), B(AT(GbkInputRecord, pinyinPlace), 30, 2),
          W(AT(GbkInputRecord, area), 33, 6), B(AT(GbkInputRecord, spacing), 45),
          B(AT(GbkInputRecord, keyboardPosition), 47), W(AT(GbkInputRecord, keyboardPage), 49, 7),
          B(AT(GbkInputRecord, r222), 63)}};
constexpr int kTouchLines[10] = {4, 3, 2, 2, 3, 2, 4, 2, 3, 3};

// Display entries: the head's type code, description pointer and variable address first
// (ConvertDisplay), then these.
const Conversion kDisplayKinds[] = {
    {0, {W(AT(VarIconRecord, x), 8, 6), B(AT(VarIconRecord, library), 20, 2)}},
    {1, {W(AT(PicMotionRecord, x), 8, 8), B(AT(PicMotionRecord, library), 24, 2)}},
    {2, {W(AT(SliderBlockRecord, startValue), 8, 6), B(AT(SliderBlockRecord, iconOffset), 20, 5)}},
    {3, {W(AT(ArtWordRecord, x), 8, 3), B(AT(ArtWordRecord, library), 14, 6)}},
    {4, {W(AT(AnimoIconRecord, startPos), 8, 2), Z(AT(AnimoIconRecord, displayTime), 12)}},
    {5, {W(AT(IconRotateRecord, icon), 8, 9), B(AT(IconRotateRecord, varPart), 26, 3), W(AT(DisplayHead, x1), 14, 2)}},
    // The library arrives as a word: its high byte lands in the icon mode.
    {6, {W(AT(BitIconRecord, auxAddress), 8, 2), B(AT(BitIconRecord, mode), 12, 2),
         W(AT(BitIconRecord, library), 14), W(AT(BitIconRecord, icon0Start), 16, 7)}},
    {16, {W(AT(ValueDispRecord, x), 8, 3), B(AT(ValueDispRecord, font), 14, 7), B(AT(ValueDispRecord, unit), 21, 11)}},
    {17, {W(AT(TextDispRecord, x), 8, 8), B(AT(TextDispRecord, font0), 24, 6), B(AT(TextDispRecord, vGap), 31)}},
    {18, {W(AT(RtcDispRecord, x), 8, 3), B(AT(RtcDispRecord, font), 14, 2), B(AT(RtcDispRecord, format), 16, 16)}},
    {20, {W(AT(DisplayHead, x1), 14, 4), B(AT(RollDispRecord, scrollMode), 8, 4), W(AT(RollDispRecord, color), 12),
          B(AT(RollDispRecord, font0), 22, 6)}},
    {32, {W(AT(DisplayHead, x1), 8, 4), W(AT(CurveRecord, centerY), 16, 4), B(AT(CurveRecord, channel), 24, 2)}},
    {33, {W(AT(DisplayHead, x1), 8, 4), B(AT(BaseGraphicRecord, dashed), 16, 5)}},
    {34, {B(AT(ListDispRecord, columns), 8, 6), W(AT(ListDispRecord, area), 14, 6), B(AT(ListDispRecord, font0), 26, 6)}},
    {37, {W(AT(QrBarRecord, x), 8, 2), Z(AT(QrBarRecord, modulePixels), 12)}},
};
// Kind 18 with byte 7 = 1: the clock dial.
const Conversion kDisplayClock = {
    146, {C(AT(DisplayHead, typeCode), 0x5A92), W(AT(RtcClockRecord, centerX), 8, 11), B(AT(RtcClockRecord, library), 30)}};

#undef AT

uint16_t BE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

void Apply(uint8_t* r, const uint8_t* e, const std::vector<Field>& fields) {
  for (const Field& f : fields) {
    switch (f.op) {
      case Op::Word:
        for (int k = 0; k < f.n; ++k) tarn::PutU16(r, f.to + 2 * k, BE16(e + f.from + 2 * k));
        break;
      case Op::Byte: std::memcpy(r + f.to, e + f.from, f.n); break;
      case Op::ByteWord: tarn::PutU16(r, f.to, e[f.from]); break;
      case Op::Long:
        tarn::PutU32(r, f.to, uint32_t(BE16(e + f.from)) << 16 | BE16(e + f.from + 2));
        break;
      case Op::Constant: tarn::PutU16(r, f.to, f.from); break;
    }
  }
}

// A zero-filled run-time record of the kind (bytes up to the editor's size at least).
EmuRecord* NewRecord(ControlList list, uint8_t kind) {
  const int size = EmuRecordSize(list, kind);
  if (size == 0) return nullptr;
  auto* rec = new EmuRecord;
  rec->list = list;
  rec->kind = kind;
  rec->size = size;
  const int editorSize = tarn::RecordSizeOfKind(list, kind);
  rec->bytes.assign(size_t(std::max(size, editorSize)), 0);
  return rec;
}

// Makes the table at least `count` pages long, keeping what it holds; new pages are empty with
// their numbers set. Room grows by doubling, so ascending page numbers do not copy the table
// each time.
void GrowPageTable(int count) {
  if (g_PageTable != g_dgusTable) {  // a table of the project loader, or none
    g_dgusTable = g_PageTable;
    g_dgusTableSize = g_dgusTableRoom = EmuPageCount();
  }
  if (g_PageTable && count <= g_dgusTableSize) return;
  if (g_PageTable && count <= g_dgusTableRoom) {
    g_dgusTableSize = count;
    return;
  }
  const int room = std::max(count, g_dgusTableSize > 0 ? 2 * g_dgusTableRoom : count);
  auto* table = new EmuPage[size_t(room)];
  for (int i = 0; i < room; ++i) {
    EmuPage& to = table[i];
    if (i < g_dgusTableSize) {
      EmuPage& from = g_PageTable[i];
      to.record = from.record;
      to.picturePath = std::move(from.picturePath);
      to.touchList = from.touchList;
      to.displayList = from.displayList;
      to.specialList = from.specialList;
      from.touchList = from.displayList = from.specialList = nullptr;
    } else {
      to.record.pageNumber = static_cast<int16_t>(i);
    }
  }
  delete[] g_PageTable;
  g_PageTable = g_dgusTable = table;
  g_dgusTableSize = count;
  g_dgusTableRoom = room;
}

// The picture of page i into its name field and path; false when no picture has its number.
bool SetPagePicture(EmuPage& page, int i) {
  auto it = std::find_if(g_pictures.begin(), g_pictures.end(),
                         [i](const FolderEntry& e) { return e.number == i; });
  if (it == g_pictures.end()) return false;
  std::memset(page.record.pictureName, 0, kPicturePathSize);
  const std::string name = std::string(kDgusFolder) + it->name;
  if (!plat::IsPlainName(it->name) || name.size() + 1 > kPicturePathSize) {
    ConsolePrintf("page %d: picture name too long\n", i);
    return true;
  }
  std::memcpy(page.record.pictureName, name.data(), name.size());
  page.picturePath = EmuPath(name);
  return true;
}

void ConvertDisplay(EmuPage& page, int i, const uint8_t* e) {
  const uint8_t kind = e[kDgusDisplayKind];
  const Conversion* conv = nullptr;
  if (kind == 18 && e[kDgusDisplayClock] == 1) {
    conv = &kDisplayClock;
  } else {
    for (const Conversion& c : kDisplayKinds)
      if (c.kind == kind) conv = &c;
  }
  if (!conv) return;  // not converted
  EmuRecord* rec = NewRecord(ControlList::Display, conv->kind);
  if (!rec) return;
  uint8_t* r = rec->data();
  SetFieldOf(rec, &DisplayHead::page, int16_t(i));
  SetFieldOf(rec, &DisplayHead::typeCode, BE16(e + kDgusDisplayCode));
  SetFieldOf(rec, &DisplayHead::descriptionPointer, BE16(e + kDgusDisplaySp));
  SetFieldOf(rec, &DisplayHead::varAddress, BE16(e + kDgusDisplayVar));
  Apply(r, e, conv->fields);
  if (StoreSpBlock(r, size_t(rec->size)) < 0)
    ConsolePrintf("page %d: description block at 0x%04X does not fit the variables\n", i,
                unsigned(FieldOf(rec, &DisplayHead::descriptionPointer)));
  ++page.record.displayCount;
  ListAppend(&page.displayList, rec);
}

void ScanDgus(const std::string& extension, std::vector<FolderEntry>& list) {
  ScanFolderByPattern(EmuPath(std::string(kDgusFolder) + "*"), extension, list);
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

}  // namespace

void DgusImportReset() {
  g_pictures.clear();
  g_fonts.clear();
  g_iconFiles.clear();
  g_dataFiles.clear();
}

const std::vector<FolderEntry>& DgusFontList() { return g_fonts; }
const std::vector<FolderEntry>& DgusIconLibList() { return g_iconFiles; }
const std::vector<FolderEntry>& DgusFileList() { return g_dataFiles; }
int DgusPageTableSize() { return g_PageTable && g_PageTable == g_dgusTable ? g_dgusTableSize : 0; }

const char* FindIconLibFile(int number) {
  for (const FolderEntry& e : g_iconFiles)
    if (e.number == number) return e.name.c_str();
  return nullptr;
}

std::string DgusIconFileName(int number) {
  const char* name = FindIconLibFile(number);
  return name ? std::string(name) : std::string();
}

std::string FindDgusFile(const std::string& utf8Name) {
  std::string folder = plat::ResolvePath(EmuPath(kDgusFolder));
  if (folder.empty()) return std::string();
  folder = plat::EnsureSlash(folder);
  const std::string want = AsciiLower(utf8Name);
  const std::string wantGbk = plat::Utf8ToGbk(utf8Name);
  for (const std::string& name : plat::ListFolder(folder, "*")) {
    const bool match = name == wantGbk || (plat::IsUtf8(name) && AsciiLower(name) == want) ||
                       AsciiLower(plat::GbkToUtf8(name)) == want;
    if (match) return folder + name;
  }
  return std::string();
}

void LoadVarMemoryImage(const char* path) {
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadFile(EmuPath(path), bytes)) return;
  if (bytes.size() > kVarBytes)
    ConsolePrintf("%s: %zu bytes, the variables keep the first %zu\n", path, bytes.size(), kVarBytes);
  WriteVarBytes(0, bytes.data(), bytes.size());
}

void ParseDwinVariableFile(int* pageCount, const uint8_t* data, size_t size) {
  const size_t entries = (PanelConfigByte(kCfgRC) & kCfgDgusBit) ? 128 : 64;
  const size_t pageBytes = entries * kDgusVariableEntry;
  const int count = data ? static_cast<int>(size / pageBytes) : 0;
  if (pageCount) *pageCount = count;
  if (g_ProjectRoot) {
    g_ProjectRoot->record.legacyPageCount = static_cast<uint8_t>(count);
    std::memset(g_ProjectRoot->record.pageListSlot, 0, 4);
  }
  ListFreeNodes(&g_TimerList);  // its records go with the old table
  delete[] g_PageTable;
  g_PageTable = g_dgusTable = nullptr;
  g_dgusTableSize = g_dgusTableRoom = 0;
  GrowPageTable(count);
  for (int i = 0; i < count; ++i) {
    EmuPage& page = g_PageTable[i];
    if (!SetPagePicture(page, i)) continue;
    for (size_t j = 0; j < entries; ++j) {
      const uint8_t* e = data + size_t(i) * pageBytes + j * kDgusVariableEntry;
      if (e[kDgusDisplayCode] == kDgusDisplayMarker) ConvertDisplay(page, i, e);
    }
  }
  g_pictures.clear();
}

void ParseDwinTouchFile(int* pageBound, const uint8_t* data, size_t size) {
  int bound = 0;
  size_t at = 0;
  while (data && at + kDgusTouchLine <= size) {
    const uint8_t* e = data + at;
    if (e[kDgusTouchEndMark] == 0xFF) break;
    if (e[0] == kDgusTouchSkipMark) {
      at += kDgusTouchLine;
      continue;
    }
    const bool extended = e[kDgusTouchExtended] == 0xFE || e[kDgusTouchExtended] == 0xFD;
    const uint8_t type = e[kDgusTouchType];
    const Conversion* conv = &kTouchBasic;
    size_t lines = 1;
    if (extended && type <= 9) {
      lines = size_t(kTouchLines[type]);
      if (at + lines * kDgusTouchLine > size) {
        ConsolePrintf("touch file: entry at %zu runs past the end\n", at);
        break;
      }
      conv = type == 6 && e[kDgusTouchType6Variant] == 2 ? &kTouchType6Alt : &kTouchTypes[type];
    }
    const int pageNo = BE16(e + kDgusTouchPage);
    GrowPageTable(pageNo + 1);
    EmuPage& page = g_PageTable[pageNo];
    page.record.pageNumber = static_cast<int16_t>(pageNo);
    bound = std::max(bound, pageNo + 1);
    if (extended && type > 9) {  // not converted: the line alone is passed over
      at += kDgusTouchLine;
      continue;
    }
    EmuRecord* rec = NewRecord(ControlList::Touch, conv->kind);
    if (!rec) break;
    uint8_t* r = rec->data();
    const uint8_t* place = e + kDgusTouchPage;
    SetFieldOf(rec, &TouchHead::page, int16_t(BE16(place)));
    SetFieldOf(rec, &TouchHead::x1, int16_t(BE16(place + 2)));
    SetFieldOf(rec, &TouchHead::y1, int16_t(BE16(place + 4)));
    SetFieldOf(rec, &TouchHead::x2, int16_t(BE16(place + 6)));
    SetFieldOf(rec, &TouchHead::y2, int16_t(BE16(place + 8)));
    SetFieldOf(rec, &TouchHead::targetPage, BE16(e + kDgusTouchTarget));
    SetFieldOf(rec, &TouchHead::pressEffect, BE16(e + kDgusTouchEffect));
    SetFieldOf(rec, &TouchHead::typeCode, conv->kind);
    SetFieldOf(rec, &TouchHead::autoUpload, int16_t(e[kDgusTouchExtended] == 0xFE ? 1 : 0));
    Apply(r, e, conv->fields);
    ++page.record.touchCount;
    ListAppend(&page.touchList, rec);
    at += lines * kDgusTouchLine;
  }
  if (pageBound) *pageBound = bound;
}

int ImportDwinSet() {
  DgusImportReset();
  ScanDgus(".bmp", g_pictures);
  if (g_pictures.empty()) ScanDgus(".jpg", g_pictures);
  if (g_pictures.empty()) return -1;
  ScanDgus(".DZK", g_fonts);
  ScanDgus(".HZK", g_fonts);
  ScanDgus(".ICO", g_iconFiles);
  ScanDgus(".BIN", g_dataFiles);
  for (const FolderEntry& e : g_dataFiles)
    if (e.number == kDgusInitImageNumber)
      LoadVarMemoryImage((std::string(kDgusFolder) + e.name).c_str());

  EmuFreeProject();
  g_dgusTable = nullptr;
  g_dgusTableSize = g_dgusTableRoom = 0;
  g_ProjectRoot = new EmuProjectRoot{};
  int result = 0;
  bool variableRead = false;
  std::vector<uint8_t> bytes;
  const std::string variablePath = FindDgusFile(kDgusVariableFile);
  if (!variablePath.empty() && plat::ReadFile(variablePath, bytes)) {
    int pages = 0;
    ParseDwinVariableFile(&pages, bytes.data(), bytes.size());
    tarn::PutU32(g_ProjectRoot->record.r252, 0, 1);
    variableRead = true;
  } else {
    result += 1;
  }
  g_pictures.clear();

  const std::string touchPath = FindDgusFile(kDgusTouchFile);
  if (!touchPath.empty() && plat::ReadFile(touchPath, bytes)) {
    if (variableRead) {
      tarn::PutU32(g_ProjectRoot->record.r252, 0, 1);
      int bound = 0;
      ParseDwinTouchFile(&bound, bytes.data(), bytes.size());
      g_ProjectRoot->record.pageCount = std::max(g_ProjectRoot->record.pageCount, bound);
    }
  } else {
    result += 2;
  }

  if (result != 0) {
    delete g_ProjectRoot;
    g_ProjectRoot = nullptr;
    return result;
  }
  IconLibSetDgus(true, DgusIconFileName);
  return 0;
}
