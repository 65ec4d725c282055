/*
 * Turns a project file into the run-time model: a root record, an array of pages and, per page,
 * lists of touch, display and special records. EmuLoadProject drops the old model, has the shared
 * reader parse the file into a temporary one, and converts each control with NewEmuRecord before
 * deleting the temporary. Pages own their records; the timer list only borrows some of them, and
 * slider icons point into the loaded name text. Teardown therefore has to follow the order in
 * EmuFreeProject, and slider names must be loaded before the pages are built.
 */
#include "emulator/project/ProjectLoader.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "emulator/project/DataFiles.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/EventQueue.h"
#include "emulator/project/SpBlock.h"
#include "platform/fs/Fs.h"
#include "shared/project/ProjectFile.h"

using tarn::ControlList;
using tarn::DisplayHead;

EmuProjectRoot* g_ProjectRoot = nullptr;
EmuPage* g_PageTable = nullptr;
// Borrowed pointers to the touch records of kind 16; the pages own the records, so only the nodes
// are freed through this list.
GenericList g_TimerList = nullptr;

namespace {

// Slider_Res.txt with one NUL added behind its bytes, so the last name is terminated too.
std::vector<char> g_sliderNames;
// Also guards the size() - 1 in SliderResName, which would wrap around on an empty vector.
bool g_sliderNamesLoaded = false;
// Names of earlier reads: slider icons of the loaded project may still point into them.
std::vector<std::vector<char>> g_retiredSliderNames;

struct KindSize {
  uint8_t kind;
  uint16_t size;
};

// A touch kind absent here still gets a record, with a fallback size from EmuRecordSize.
constexpr KindSize kTouchSizes[] = {{0, 232},  {1, 200},  {2, 196},  {3, 200},  {4, 212},
                                    {5, 194},  {6, 220},  {7, 204},  {8, 208},  {9, 200},
                                    {15, 194}, {16, 190}, {17, 190}, {18, 256}, {23, 192},
                                    {24, 208}, {25, 692}, {153, 228}};
// A display or special kind absent from its table has size 0, and its controls are left out of the
// page.
constexpr KindSize kDisplaySizes[] = {{0, 198},  {1, 200},  {2, 204},  {3, 192},  {4, 188},
                                      {5, 208},  {6, 204},  {16, 238}, {17, 204}, {18, 220},
                                      {19, 204}, {20, 192}, {21, 202}, {22, 192}, {23, 716},
                                      {32, 190}, {33, 184}, {34, 204}, {37, 186}, {146, 204}};
constexpr KindSize kSpecialSizes[] = {{1, 628}, {2, 220}, {3, 248}, {4, 192}};

// 0 means "not listed", so no table may hold an entry of size 0.
template <size_t N>
int SizeIn(const KindSize (&table)[N], uint8_t kind) {
  for (const KindSize& k : table)
    if (k.kind == kind) return k.size;
  return 0;
}

// The run-time bytes of a display kind; `r` holds at least the kind's run-time size.
void AdjustDisplay(EmuRecord* r, uint8_t kind) {
  switch (kind) {
    // The last drawn value: none.
    case 0: SetFieldOf(r, &tarn::VarIconRecord::lastValue, 0xFF); break;
    case 2: SetFieldOf(r, &tarn::SliderBlockRuntime::lastValue, 0xFF); break;
    case 5: SetFieldOf(r, &tarn::IconRotateRecord::lastValue, 0xFF); break;
    case 34: {  // the list area is the control's rectangle
      auto& list = r->As<tarn::ListDispRecord>();
      const int16_t corners[4] = {list.head.x1, list.head.y1, list.head.x2, list.head.y2};
      std::memcpy(list.area, corners, sizeof list.area);
      break;
    }
    case 146: {  // the dial's centre is the control's left, top
      auto& clock = r->As<tarn::RtcClockRecord>();
      clock.centerX = clock.head.x1;
      clock.centerY = clock.head.y1;
      break;
    }
    default: break;
  }
}

void AdjustSpecial(EmuRecord* r, uint8_t kind) {
  switch (kind) {
    case 1: {
      auto& roll = r->As<tarn::RollTextRecord>();
      std::memset(roll.itemSlots, 0, sizeof roll.itemSlots);
      roll.outerFontSize = roll.nextFontSize;
      break;
    }
    case 2: {
      auto& slider = r->As<tarn::IconSliderRecord>();
      slider.head.pressEffect = tarn::kNone;  // no press effect of the dispatch
      slider.head.targetPage = tarn::kNone;   // no page switch of the dispatch
      std::memset(slider.itemSlot, 0, sizeof slider.itemSlot);
      std::memset(slider.stripSlot, 0, sizeof slider.stripSlot);
      // A slider of one icon slides vertically: the low word of the flag is set.
      if (slider.iconCount == 1)
        tarn::PutU16(r->data(), offsetof(tarn::IconSliderRecord, slideVertical), 1);
      break;
    }
    case 3: r->As<tarn::MemoTextRecord>().totalLinesAddress = 0; break;  // unused by the panel
    default: break;
  }
}

// The records go first because the nodes hold the only pointers to them here.
void FreeRecordList(GenericList* list) {
  for (ListNode* n = *list; n; n = n->next) delete static_cast<EmuRecord*>(n->data);
  ListFreeNodes(list);
}

// The staged picture path of a page, or "" when the name cannot make one.
std::string PicturePath(const tarn::PageRecord& page, int index) {
  const std::string name = tarn::FieldText(page.pictureName, sizeof page.pictureName);
  const std::string path = std::string(kEmuPicturePrefix) + name;
  if (!name.empty() && !plat::IsPlainName(name)) {
    ConsolePrintf("page %d: picture name is not a file name\n", index);
    return std::string();
  }
  if (path.size() + 1 > kPicturePathSize) {
    ConsolePrintf("page %d: picture name too long\n", index);
    return std::string();
  }
  return path;
}

// The name pointers lead into the text held by LoadSliderRes, so they last only as long as that
// text does. A negative index means no picture and leaves the pointer null, as does every icon
// when loadSource is 0.
void AddSliderIcons(EmuRecord& rec, const tarn::ControlRecord& from) {
  const bool fileMode = FieldOf(&rec, &tarn::IconSliderRecord::loadSource) != 0;  // pictures from Slider_Res.txt
  for (const tarn::SliderIconEntry& e : from.sliderIcons) {
    EmuSliderIcon icon{};
    icon.item = e.icon;
    std::memset(icon.item.r16, 0, sizeof icon.item.r16);  // name slots
    std::memset(icon.item.areaSlot, 0, sizeof icon.item.areaSlot);
    icon.pressName = nullptr;
    icon.displayName = nullptr;
    if (fileMode) {
      if (icon.item.pressIndex >= 0) icon.pressName = SliderResName(icon.item.pressIndex);
      if (icon.item.displayIndex >= 0) icon.displayName = SliderResName(icon.item.displayIndex);
    }
    icon.areas = e.areas;
    rec.icons.push_back(std::move(icon));
  }
}

}  // namespace

// Deletes the records themselves, so g_TimerList must have been emptied before a page goes.
EmuPage::~EmuPage() {
  FreeRecordList(&touchList);
  FreeRecordList(&displayList);
  FreeRecordList(&specialList);
}

// A touch kind without a handler still covers its area, so a tap on it goes no further: it is
// read as its editor's record, or at least the touch head.
constexpr int kInertTouchBytes = 178;

// Only touch has a fallback: an unlisted touch kind whose editor record has 150 bytes gets 178,
// one with 200 keeps 200. Unlisted display and special kinds return 0, which NewEmuRecord takes as
// "do not read".
int EmuRecordSize(ControlList list, uint8_t kind) {
  switch (list) {
    case ControlList::Touch: {
      const int size = SizeIn(kTouchSizes, kind);
      return size != 0 ? size : std::max(tarn::RecordSizeOfKind(list, kind), kInertTouchBytes);
    }
    case ControlList::Display: return SizeIn(kDisplaySizes, kind);
    case ControlList::Special: return SizeIn(kSpecialSizes, kind);
  }
  return 0;
}

// Builds a run-time record that the caller owns, or returns null when the source is too short to
// hold its type byte or the kind is not read. The buffer is zeroed and covers the larger of the
// run-time and editor sizes, while the copy stops at the run-time size. For display kind 4 (188
// bytes), a source of 200 bytes loses its last 12, and one of 100 leaves 88 zero bytes.
EmuRecord* NewEmuRecord(ControlList list, const uint8_t* source, size_t size, int page) {
  const size_t kindAt = tarn::TypeCodeOffset(list);
  if (size <= kindAt) return nullptr;
  const uint8_t kind = source[kindAt];
  const int runSize = EmuRecordSize(list, kind);
  if (runSize == 0) return nullptr;
  auto* rec = new EmuRecord;
  rec->list = list;
  rec->kind = kind;
  rec->size = runSize;
  const size_t editorSize = static_cast<size_t>(tarn::RecordSizeOfKind(list, kind));
  rec->bytes.assign(std::max<size_t>(size_t(runSize), editorSize), 0);
  std::memcpy(rec->bytes.data(), source, std::min<size_t>(size, size_t(runSize)));
  // Bytes past the run-time size stay zero.
  if (list != ControlList::Special) SetFieldOf(rec, &tarn::ControlPlace::page, static_cast<int16_t>(page));
  // The adjustments come after the copy, since they overwrite or derive from the copied fields.
  if (list == ControlList::Display) AdjustDisplay(rec, kind);
  if (list == ControlList::Special) AdjustSpecial(rec, kind);
  return rec;
}

// The order matters: timer nodes point at records owned by the pages, so they go before the page
// table. The retired slider names can be dropped here because the icons that pointed into them
// went with the pages.
void EmuFreeProject() {
  if (g_ClearProjectPictures != nullptr) g_ClearProjectPictures();  // a new project stages its pictures anew
  ListFreeNodes(&g_TimerList);
  delete[] g_PageTable;
  g_PageTable = nullptr;
  delete g_ProjectRoot;
  g_ProjectRoot = nullptr;
  g_sliderNames = std::vector<char>();
  g_retiredSliderNames.clear();
  g_sliderNamesLoaded = false;
}

// Optional hook, run at the start of every EmuFreeProject; null skips it.
void (*g_ClearProjectPictures)() = nullptr;

// Returns 1 when a project was built, 0 when the file lacks the "TARN" mark, and -1 when it cannot
// be read, its version is too old or the root cannot be allocated. The previous project is gone in
// every case, even for a null path.
int EmuLoadProject(const char* path) {
  EmuFreeProject();
  std::vector<uint8_t> data;
  if (!path || !plat::ReadFile(EmuPath(path), data)) return -1;
  LoadSliderRes();
  if (data.size() < 4 || std::memcmp(data.data(), "TARN", 4) != 0) {
    ConsoleWrite("file is bad!!\n");
    return 0;
  }
  auto* root = new (std::nothrow) EmuProjectRoot{};
  if (!root) return -1;
  // A file shorter than the root record leaves the remaining fields at zero.
  std::memcpy(root, data.data(), std::min(sizeof(EmuProjectRoot), data.size()));
  // Whatever the file holds in these bytes, IsDgusProject must answer 0 for a project loaded this
  // way.
  std::memset(root->record.r252, 0, sizeof root->record.r252);  // DGUS flag
  LoadIconLib(&root->record);
  // The root is not published yet, so a rejected version leaves g_ProjectRoot null.
  if (root->record.version < kEmuOldestVersion) {
    delete root;
    return -1;
  }
  std::memset(root->record.pageListSlot, 0, sizeof root->record.pageListSlot);
  g_ProjectRoot = root;

  tarn::ProjectReadOptions options;
  options.keepPagesWithoutPicture = true;
  options.legacyPageCount = true;
  options.keepWhatIsWhole = true;
  tarn::ProjectRoot* model = nullptr;
  tarn::ProjectFileError error = tarn::ProjectFileError::None;
  // An error does not end the load: pages that came through are used and the error is only
  // printed. With no model at all the project has zero pages and the result is still 1.
  tarn::ReadProjectFile(data.data(), data.size(), &model, &error, options);
  std::vector<tarn::ProjectPage*> pages;
  if (model) pages = tarn::ListItems<tarn::ProjectPage>(model->pageList);
  if (error != tarn::ProjectFileError::None)
    ConsolePrintf("tarnuart.prj: %s; %zu pages loaded\n", tarn::ProjectFileErrorText(error),
                pages.size());

  const int count = static_cast<int>(pages.size());
  // Replaces the file's own count with the pages really read, because EmuGetPage takes it as the
  // bound of g_PageTable. A file announcing 12 pages of which 9 were read gets 9.
  root->record.pageCount = count;
  g_PageTable = new EmuPage[size_t(count)];
  const ControlList lists[3] = {ControlList::Touch, ControlList::Display, ControlList::Special};
  for (int i = 0; i < count; ++i) {
    const tarn::ProjectPage& from = *pages[size_t(i)];
    EmuPage& page = g_PageTable[i];
    page.record = from.record;
    page.record.pageNumber = static_cast<int16_t>(i);
    // The list slots hold bytes from the file; the live lists are the members of EmuPage.
    std::memset(page.record.touchListSlot, 0, 4);
    std::memset(page.record.displayListSlot, 0, 4);
    std::memset(page.record.specialListSlot, 0, 4);
    const std::string picture = PicturePath(from.record, i);
    // Clearing the field first supplies the terminating NUL, as the copy below brings only the
    // characters.
    std::memset(page.record.pictureName, 0, sizeof page.record.pictureName);
    std::memcpy(page.record.pictureName, picture.data(), picture.size());
    page.picturePath = picture.empty() ? std::string() : EmuPath(picture);

    for (ControlList l : lists) {
      GenericList& to = l == ControlList::Touch     ? page.touchList
                        : l == ControlList::Display ? page.displayList
                                                    : page.specialList;
      for (ListNode* n = from.List(l); n; n = n->next) {
        const auto* src = static_cast<const tarn::ControlRecord*>(n->data);
        EmuRecord* rec = NewEmuRecord(l, src->bytes.data(), src->bytes.size(), i);
        if (!rec) continue;  // a kind the emulator does not read
        // A description block that does not fit is reported, but the control still joins its page.
        if (l == ControlList::Display && StoreSpBlock(rec->data(), size_t(rec->size)) < 0)
          ConsolePrintf("page %d: description block at 0x%04X does not fit the variables\n", i,
                      unsigned(FieldOf(rec, &tarn::DisplayHead::descriptionPointer)));
        if (l == ControlList::Special && rec->kind == 1) rec->items = src->rollItems;
        if (l == ControlList::Special && rec->kind == 2) AddSliderIcons(*rec, *src);
        ListAppend(&to, rec);
        // The same record sits in both lists; it is deleted through the touch list alone.
        if (l == ControlList::Touch && rec->kind == 16) ListAppend(&g_TimerList, rec);
      }
    }
  }
  // Must wait until the loop is done, since the source records belong to this model.
  tarn::DeleteProjectRoot(model);
  return 1;
}

// Gives 0 unless both root and table exist, so page lookups fail cleanly when a load stopped
// early.
int EmuPageCount() { return g_ProjectRoot && g_PageTable ? g_ProjectRoot->record.pageCount : 0; }

// The pointer is valid until the project is freed; an index outside the table gives null.
EmuPage* EmuGetPage(int index) {
  return index >= 0 && index < EmuPageCount() ? &g_PageTable[index] : nullptr;
}

// Each message carries the bare record address, so the timer records must still exist when it is
// handled.
void NotifyTimerControls() {
  for (ListNode* n = g_TimerList; n; n = n->next) PostEBMessage(n->data, EB_SECOND, 0, 0);
}

// Hands back the raw 32-bit flag: any nonzero value means DGUS, and no project gives 0.
int IsDgusProject() {
  return g_ProjectRoot ? tarn::GetI32(g_ProjectRoot->record.r252, 0) : 0;
}

// The old text is moved, not copied, into the retired list: a moved vector keeps its buffer, so
// name pointers given out earlier stay valid. If the file cannot be read, no names are loaded and
// lookups give null.
void LoadSliderRes() {
  if (g_sliderNamesLoaded) g_retiredSliderNames.push_back(std::move(g_sliderNames));
  g_sliderNames = std::vector<char>();
  g_sliderNamesLoaded = false;
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(EmuPath(kSliderResPath), bytes)) return;
  g_sliderNames.assign(bytes.begin(), bytes.end());
  g_sliderNames.push_back('\0');
  g_sliderNamesLoaded = true;
}

// Walks the text name by name, treating a run of NULs as one separator. With the file bytes "up",
// NUL, NUL, "dn", NUL, index 0 starts at 0 and index 1 skips from 2 to 4, giving "dn". Index 2
// reaches the end at 7 and gives null.
const char* SliderResName(int index) {
  if (!g_sliderNamesLoaded || index < 0) return nullptr;
  const size_t end = g_sliderNames.size() - 1;  // the added NUL
  size_t at = 0;
  for (int i = 0; i < index; ++i) {
    while (at < end && g_sliderNames[at] != '\0') ++at;
    while (at < end && g_sliderNames[at] == '\0') ++at;
    if (at >= end) return nullptr;
  }
  return at < end ? g_sliderNames.data() + at : nullptr;
}
