// The emulator's run-time model of the staged project ("tmpemu\Tarn_Set\tarnuart.prj").
//
// EmuLoadProject builds it once at start-up, before the link and runtime threads exist; from then
// on only the runtime thread reads and changes it (renderers, touch handlers, the script).
//
//   g_ProjectRoot   the first 276 bytes of the file (root record and 8 bytes carried along);
//                   null while no project is loaded. Its page count equals the page table's length.
//   g_PageTable     one EmuPage per page, in page order (EmuPageCount() entries; EmuGetPage(i)).
//   EmuPage         the 172-byte page record as the emulator fills it, and the page's three
//                   control lists (generic lists of EmuRecord*, in file order).
//   EmuRecord       one control record at its run-time size, with the kind's adjustments made;
//                   a roll selection's item buffers and a slider's icon items beside the bytes.
//   g_TimerList     every touch record of kind 16, in load order (also in its page's touch list).
//   slider names    Slider_Res.txt, whole (LoadSliderRes, SliderResName).
//
// Pointer slots of the file layout (the page's list slots, the roll selection's itemSlots, the
// slider's itemSlot and stripSlot, an icon's name slots and areaSlot) stay 0 in the record bytes;
// the links they stand for are the fields of EmuPage and EmuRecord.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/core/GenericList.h"
#include "shared/project/Records.h"
#include "shared/project/TypeCodes.h"

// ---- Run-time records ----

namespace tarn {
struct RtfDocument;
}

// One icon item of a multi-icon slider (special kind 2) with the links of its pointer slots.
struct EmuSliderIcon {
  tarn::SliderIconItem item;        // the 28 bytes of the file; its name and area slots are 0
  const char* pressName;            // slot 16: SliderResName(pressIndex) in file mode, else null
  const char* displayName;          // slot 20: SliderResName(displayIndex) in file mode, else null
  std::vector<tarn::SliderAreaItem> areas;  // slot 24: areaCount entries
};

struct EmuRecord {
  EmuRecord() = default;
  EmuRecord(const EmuRecord&) = delete;
  EmuRecord& operator=(const EmuRecord&) = delete;

  tarn::ControlList list = tarn::ControlList::Touch;
  uint8_t kind = 0;   // low byte of the type code
  int size = 0;       // run-time size of the kind (EmuRecordSize)
  // The record: `size` bytes copied from its block, then zero bytes up to at least the editor's
  // record size, so that the views of Records.h fit every kind (As<T>()).
  std::vector<uint8_t> bytes;
  // Roll selection (special kind 1): item k, exactly itemLength[k] long; as many as itemCount.
  std::vector<std::vector<uint8_t>> items;
  // Multi-icon slider (special kind 2): the icon items (as many as the iconCount when it
  // is above 0), and the strip of the slider handler (empty until that handler makes it).
  std::vector<EmuSliderIcon> icons;
  std::vector<uint16_t> strip;
  // Memo (special kind 3): its rich text, read at the control's first draw and kept for the run.
  std::shared_ptr<const tarn::RtfDocument> memoText;
  // Text display (display kind 0x11): what it drew last (text, layout, colour, box and fonts),
  // so that a refresh that would draw the same again draws nothing.
  std::string drawnText;
  // ... and what that was made of: the record's bytes from the colour to the encoding, then the
  // variable's text bytes up to its first NUL (with the NUL when it lies inside the length).
  std::string drawnFrom;

  uint8_t* data() { return bytes.data(); }
  const uint8_t* data() const { return bytes.data(); }
  uint16_t TypeCode() const { return tarn::GetU16(bytes.data(), tarn::TypeCodeOffset(list)); }
  template <class T>
  T& As() { return tarn::RecordView<T>(bytes); }
  template <class T>
  const T& As() const { return tarn::RecordView<T>(bytes); }
};

// A field of the record by its layout in Records.h; a null record, or a field past the record's
// bytes, reads 0 and is not written.
template <class T, class F>
  requires(!std::is_array_v<F>)
F FieldOf(const EmuRecord* r, F T::*field) {
  return r ? tarn::ReadField(r->bytes, field) : F{};
}
template <class T, class F, size_t N>
F FieldOf(const EmuRecord* r, F (T::*field)[N], size_t i) {
  return r ? tarn::ReadField(r->bytes, field, i) : F{};
}
template <class T, class F, size_t N, size_t M>
F FieldOf(const EmuRecord* r, F (T::*field)[N][M], size_t i, size_t j) {
  return r ? tarn::ReadField(r->bytes, field, i, j) : F{};
}
template <class T, class F>
  requires(!std::is_array_v<F>)
void SetFieldOf(EmuRecord* r, F T::*field, std::type_identity_t<F> v) {
  if (r) tarn::WriteField(r->bytes, field, v);
}

// Run-time size of a kind in a list; 0 for the display and special kinds the emulator does not
// read (their blocks are skipped). Every touch kind is read: one without a handler is an inert area
// that takes the taps on it.
int EmuRecordSize(tarn::ControlList list, uint8_t kind);

// A run-time record of the kind from the record bytes it was read from (`size` of them, the
// editor's record): copied up to the run-time size, zero beyond; touch and display records get
// `page` as their page; the kind's adjustments are made (display: last values set to 0xFF and
// rectangle copies; special: pointer slots cleared, the slider's targetPage and pressEffect set to
// 0xFFFF and its slideVertical to 1 for a single icon, a roll selection's outerFontSize from its
// nextFontSize). Roll items and slider icons are not copied here. Null for a kind the emulator does not read.
EmuRecord* NewEmuRecord(tarn::ControlList list, const uint8_t* source, size_t size, int page);

// ---- Root record and page table ----

struct EmuProjectRoot {
  tarn::ProjectRootRecord record;  // page list slot 0; r252 the DGUS flag
  uint8_t carried[8];              // file bytes 268-275, never read
};
static_assert(sizeof(EmuProjectRoot) == 276);

struct EmuPage {
  EmuPage() = default;
  EmuPage(const EmuPage&) = delete;
  EmuPage& operator=(const EmuPage&) = delete;
  ~EmuPage();  // frees the records of the three lists and the lists

  // pageNumber = the page's index; pictureName = the staged picture path
  // "tmpEmu\Tarn_Set\Tarn_Pic\" + the file's picture name (the folder alone for an empty name;
  // empty when the name is not a plain file name or the path would not fit 128 bytes); the three
  // counts and the six page-switch fields as in the file; list slots 0.
  tarn::PageRecord record{};
  std::string picturePath;  // EmuPath(pictureName), for plat::OpenFile; empty with pictureName
  GenericList touchList = nullptr;    // EmuRecord*, null while empty
  GenericList displayList = nullptr;
  GenericList specialList = nullptr;
};

extern EmuProjectRoot* g_ProjectRoot;
extern EmuPage* g_PageTable;
extern GenericList g_TimerList;  // EmuRecord* (touch kind 16), not owned

constexpr const char* kEmuProjectPath = "tmpemu\\Tarn_Set\\tarnuart.prj";
constexpr const char* kEmuPicturePrefix = "tmpEmu\\Tarn_Set\\Tarn_Pic\\";
constexpr const char* kSliderResPath = "tmpEmu\\Tarn_Set\\Tarn_Res\\Slider_Res.txt";
constexpr size_t kPicturePathSize = 128;  // with its NUL
constexpr int32_t kEmuOldestVersion = 0x01010001;

// Loads the project file at `path` (a staged path as EmuPath takes it) into the model above,
// replacing what an earlier load left. 1 loaded; -1 the file cannot be read or its version is below
// 0x01010001 (nothing kept). A file not starting with "TARN" prints "file is bad!!" and loads
// nothing (result 0). A file shorter than its counts, or damaged, loads what lies before the
// damage: whole pages and the records read whole; the page count is the number of pages kept.
int EmuLoadProject(const char* path);
// The staged screen pictures of the project before, dropped as a project loads; the picture cache
// puts its clear here as the program starts (null: no pictures to drop).
extern void (*g_ClearProjectPictures)();
// Frees the model and the slider names (g_ProjectRoot and g_PageTable null, no timers).
void EmuFreeProject();

int EmuPageCount();              // 0 with no project
EmuPage* EmuGetPage(int index);  // null outside 0 .. count - 1

// Posts EB_SECOND (0, 0) to every record of the timer list, in order.
void NotifyTimerControls();
// The DGUS flag of the root record (0 after EmuLoadProject); 0 with no project.
int IsDgusProject();

// ---- Slider resource names ----

// Reads "tmpEmu\Tarn_Set\Tarn_Res\Slider_Res.txt" whole; a missing file leaves no names.
void LoadSliderRes();
// Name `index` (from 0): step over index names, each with the zero bytes after it. Null with no
// names, a negative index or one past the last name. The text stays valid until EmuFreeProject,
// also across a later LoadSliderRes.
const char* SliderResName(int index);
