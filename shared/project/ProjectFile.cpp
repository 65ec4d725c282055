#include "shared/project/ProjectFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"

namespace tarn {
namespace {

constexpr size_t kItemSize = 28;
static_assert(sizeof(SliderIconItem) == kItemSize && sizeof(SliderAreaItem) == kItemSize);

// The bytes of a project file as the parser walks them: all of them in memory, or read from the
// file in pieces through a window that is reused, so a load never holds the file's bytes twice.
// At() is valid for the bytes Has() confirmed, until the next Has().
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), end_(size), size_(size) {}
  explicit Reader(plat::InputFile* file)
      : file_(file), window_(kWindow), size_(static_cast<size_t>(file->Size())) {
    data_ = window_.data();
  }

  // Whether n more bytes follow the read position. A run longer than the window is judged by
  // the file's size; its pieces are checked again as they are read.
  bool Has(size_t n) {
    if (pos_ <= end_ && end_ - pos_ >= n) return true;
    if (!file_) return false;
    if (n > kWindow) return Offset() <= Size() && Size() - Offset() >= n;
    Refill(n);
    return pos_ <= end_ && end_ - pos_ >= n;
  }
  const uint8_t* At() const { return data_ + pos_; }
  void Skip(size_t n) { pos_ += n; }
  size_t BlocksLeft() const { return Offset() <= Size() ? (Size() - Offset()) / kBlockSize : 0; }
  bool Failed() const { return failed_; }

 private:
  static constexpr size_t kWindow = 256 * 1024;
  size_t Offset() const { return base_ + pos_; }
  // At least the file's size when it was opened, and what has been read of it.
  size_t Size() const { return std::max(size_, base_ + end_); }

  // Keeps the unread bytes, then reads until n of them are there or the file ends.
  void Refill(size_t n) {
    if (pos_ >= end_) {  // all read, or a skip past what was read: drop what lies before
      size_t skip = pos_ - end_;
      base_ += end_;
      pos_ = end_ = 0;
      while (skip > 0 && !failed_) {
        const ptrdiff_t got = file_->Read(window_.data(), std::min(skip, kWindow));
        if (got <= 0) {
          failed_ = got < 0;
          size_ = base_;  // the file ends before the skip does
          return;
        }
        base_ += static_cast<size_t>(got);
        skip -= static_cast<size_t>(got);
      }
    } else if (pos_ > 0) {
      std::memmove(window_.data(), window_.data() + pos_, end_ - pos_);
      base_ += pos_;
      end_ -= pos_;
      pos_ = 0;
    }
    while (end_ < n && !failed_) {
      const ptrdiff_t got = file_->Read(window_.data() + end_, kWindow - end_);
      if (got <= 0) {
        failed_ = got < 0;
        size_ = base_ + end_;  // the real end
        return;
      }
      end_ += static_cast<size_t>(got);
    }
  }

  plat::InputFile* file_ = nullptr;
  std::vector<uint8_t> window_;
  const uint8_t* data_ = nullptr;
  size_t base_ = 0;  // file offset of data_[0]
  size_t pos_ = 0;   // read position in data_
  size_t end_ = 0;   // bytes held in data_
  size_t size_ = 0;
  bool failed_ = false;
};

bool NameTerminated(const uint8_t* record) {
  return std::memchr(record + kNameOffset, 0, kNameSize) != nullptr;
}

void FreeList(GenericList* list) {
  for (ListNode* n = *list; n; n = n->next) delete static_cast<ControlRecord*>(n->data);
  ListFreeNodes(list);
}

void DeletePage(ProjectPage* page) { delete page; }

// Reads the item texts of a roll selection from behind its 628 bytes in the same block.
ProjectFileError ReadRollItems(const uint8_t* block, ControlRecord& rec) {
  auto& r = rec.As<RollTextRecord>();
  if (r.itemCount > kRollMaxItems) return ProjectFileError::BadRecord;
  size_t at = sizeof(RollTextRecord);
  for (int i = 0; i < r.itemCount; ++i) {
    const int length = static_cast<int8_t>(r.itemLength[i]);
    if (length < 0 || at + length > kBlockSize) return ProjectFileError::BadRecord;
    rec.rollItems.emplace_back(block + at, block + at + length);
    at += length;
  }
  std::memset(r.itemSlots, 0, sizeof r.itemSlots);
  return ProjectFileError::None;
}

// Reads the icon and area items that follow a slider's block, each in its 128-byte slot.
ProjectFileError ReadSliderItems(Reader& rd, ControlRecord& rec) {
  auto& r = rec.As<IconSliderRecord>();
  std::memset(r.itemSlot, 0, sizeof r.itemSlot);
  if (r.iconCount > 0 && !rd.Has(static_cast<size_t>(r.iconCount) * kSlotSize))
    return ProjectFileError::Truncated;
  for (int i = 0; i < r.iconCount; ++i) {
    if (!rd.Has(kSlotSize)) return ProjectFileError::Truncated;
    SliderIconEntry e;
    std::memcpy(&e.icon, rd.At(), kItemSize);
    std::memset(e.icon.areaSlot, 0, sizeof e.icon.areaSlot);
    rd.Skip(kSlotSize);
    if (e.icon.areaCount > kSliderMaxAreas) return ProjectFileError::BadRecord;
    for (int a = 0; a < e.icon.areaCount; ++a) {
      if (!rd.Has(kSlotSize)) return ProjectFileError::Truncated;
      SliderAreaItem item;
      std::memcpy(&item, rd.At(), kItemSize);
      e.areas.push_back(item);
      rd.Skip(kSlotSize);
    }
    rec.sliderIcons.push_back(std::move(e));
  }
  return ProjectFileError::None;
}

// One control record and whatever follows it; *out stays null for a kind the list does not take.
ProjectFileError ReadRecord(Reader& rd, ControlList list, std::unique_ptr<ControlRecord>* out) {
  if (!rd.Has(kBlockSize)) return ProjectFileError::Truncated;
  const uint8_t* block = rd.At();
  const uint8_t kind = block[TypeCodeOffset(list)];
  const int size = RecordSizeOfKind(list, kind);
  rd.Skip(kBlockSize);
  if (size == 0) return ProjectFileError::None;
  if (!NameTerminated(block)) return ProjectFileError::BadRecord;
  auto rec = std::make_unique<ControlRecord>();
  rec->list = list;
  rec->bytes.assign(block, block + size);
  ProjectFileError e = ProjectFileError::None;
  if (list == ControlList::Special && kind == 1) e = ReadRollItems(block, *rec);
  if (list == ControlList::Special && kind == 2) {
    e = ReadSliderItems(rd, *rec);
    if (e == ProjectFileError::None) {  // the empty block after the items
      if (!rd.Has(kBlockSize)) return ProjectFileError::Truncated;
      rd.Skip(kBlockSize);
    }
  }
  if (e != ProjectFileError::None) return e;
  *out = std::move(rec);
  return ProjectFileError::None;
}

// With `salvage`, a page whose own record is whole is handed out even when one of its control
// records is not: it keeps the records read before that one.
ProjectFileError ReadPage(Reader& rd, std::unique_ptr<ProjectPage>* out, bool salvage) {
  if (!rd.Has(kBlockSize)) return ProjectFileError::Truncated;
  auto page = std::make_unique<ProjectPage>();
  std::memcpy(&page->record, rd.At(), sizeof(PageRecord));
  rd.Skip(kBlockSize);
  PageRecord& p = page->record;
  std::memset(p.touchListSlot, 0, 4);
  std::memset(p.displayListSlot, 0, 4);
  std::memset(p.specialListSlot, 0, 4);
  if (!std::memchr(p.pictureName, 0, sizeof p.pictureName)) return ProjectFileError::BadRecord;
  const int32_t counts[3] = {p.touchCount, p.displayCount, p.specialCount};
  int64_t total = 0;
  for (int32_t c : counts) {
    if (c < 0) return ProjectFileError::BadCount;
    total += c;
  }
  if (!salvage && total > static_cast<int64_t>(rd.BlocksLeft())) return ProjectFileError::Truncated;
  const ControlList lists[3] = {ControlList::Touch, ControlList::Display, ControlList::Special};
  for (int l = 0; l < 3; ++l) {
    std::vector<std::unique_ptr<ControlRecord>> read;
    read.reserve(std::min<size_t>(static_cast<size_t>(counts[l]), rd.BlocksLeft()));  // a block each at least
    ProjectFileError e = ProjectFileError::None;
    for (int32_t i = 0; i < counts[l] && e == ProjectFileError::None; ++i) {
      std::unique_ptr<ControlRecord> rec;
      e = ReadRecord(rd, lists[l], &rec);
      if (rec) read.push_back(std::move(rec));
    }
    // The list is linked once, in file order, with the records read before any damage.
    std::vector<void*> items(read.size());
    for (size_t k = 0; k < read.size(); ++k) items[k] = read[k].get();
    if (ListAppendAll(&page->List(lists[l]), items.data(), static_cast<int>(items.size())))
      for (auto& rec : read) rec.release();
    if (e != ProjectFileError::None) {
      if (salvage) *out = std::move(page);
      return e;
    }
  }
  *out = std::move(page);
  return ProjectFileError::None;
}

// Bytes a record takes in the file, or 0 when the model holds what the format cannot carry.
size_t RecordFileSize(const ControlRecord& rec, ControlList list) {
  if (rec.list != list || rec.bytes.size() <= TypeCodeOffset(list)) return 0;
  const uint8_t kind = rec.Kind();
  const int size = RecordSizeOfKind(list, kind);
  if (size == 0) return kBlockSize;  // unknown kind: a zero block
  if (rec.bytes.size() != static_cast<size_t>(size) || !NameTerminated(rec.bytes.data())) return 0;
  if (list != ControlList::Special) return kBlockSize;
  if (kind == 1) {
    const auto& r = rec.As<RollTextRecord>();
    if (r.itemCount > kRollMaxItems || rec.rollItems.size() != r.itemCount) return 0;
    size_t used = 0;
    for (int i = 0; i < r.itemCount; ++i) {
      if (r.itemLength[i] >= 128 || rec.rollItems[i].size() != r.itemLength[i]) return 0;
      used += r.itemLength[i];
    }
    return used <= static_cast<size_t>(kRollTailSpace) ? kBlockSize : 0;
  }
  if (kind == 2) {
    const auto& r = rec.As<IconSliderRecord>();
    const size_t icons = r.iconCount > 0 ? static_cast<size_t>(r.iconCount) : 0;
    if (rec.sliderIcons.size() != icons) return 0;
    size_t slots = icons;
    for (const SliderIconEntry& e : rec.sliderIcons) {
      const int areas = e.icon.areaCount;
      if (areas > kSliderMaxAreas) return 0;
      if (e.areas.size() != static_cast<size_t>(areas > 0 ? areas : 0)) return 0;
      slots += e.areas.size();
    }
    return 2 * kBlockSize + slots * kSlotSize;
  }
  return kBlockSize;
}

void RefreshDisplayCopies(ControlRecord& rec) {
  uint8_t* r = rec.bytes.data();
  switch (rec.Kind()) {
    case 1: case 16: case 19: case 146:
      std::memcpy(r + 180, r + 2, 4);
      break;
    case 17:
      std::memcpy(r + 186, r + 2, 8);
      break;
    default:
      break;
  }
}

// Copies one record (and its tail) at `pos`; returns the bytes it takes.
size_t WriteRecord(const ControlRecord& rec, ControlList list, uint8_t* out) {
  const uint8_t kind = rec.Kind();
  if (RecordSizeOfKind(list, kind) == 0) return kBlockSize;
  std::memcpy(out, rec.bytes.data(), rec.bytes.size());
  if (list != ControlList::Special) return kBlockSize;
  if (kind == 1) {
    std::memset(out + offsetof(RollTextRecord, itemSlots), 0, sizeof(RollTextRecord::itemSlots));
    size_t at = sizeof(RollTextRecord);
    for (const auto& item : rec.rollItems) {
      if (!item.empty()) std::memcpy(out + at, item.data(), item.size());
      at += item.size();
    }
    return kBlockSize;
  }
  if (kind == 2) {
    std::memset(out + offsetof(IconSliderRecord, itemSlot), 0, 4);
    size_t at = kBlockSize;
    for (const SliderIconEntry& e : rec.sliderIcons) {
      std::memcpy(out + at, &e.icon, kItemSize);
      std::memset(out + at + offsetof(SliderIconItem, areaSlot), 0, 4);
      at += kSlotSize;
      for (const SliderAreaItem& a : e.areas) {
        std::memcpy(out + at, &a, kItemSize);
        at += kSlotSize;
      }
    }
    return at + kBlockSize;
  }
  return kBlockSize;
}

}  // namespace

ProjectPage::~ProjectPage() {
  FreeList(&touchList);
  FreeList(&displayList);
  FreeList(&specialList);
}

ProjectRoot::~ProjectRoot() { FreeProjectPages(this); }

GenericList& ProjectPage::List(ControlList list) {
  return list == ControlList::Touch ? touchList
         : list == ControlList::Display ? displayList : specialList;
}

GenericList ProjectPage::List(ControlList list) const {
  return list == ControlList::Touch ? touchList
         : list == ControlList::Display ? displayList : specialList;
}

const char* ProjectFileErrorText(ProjectFileError error) {
  switch (error) {
    case ProjectFileError::None: return "no error";
    case ProjectFileError::CannotOpen: return "the project file cannot be read";
    case ProjectFileError::CannotCreate: return "the project file cannot be created";
    case ProjectFileError::VersionTooLow: return "the project version is too low";
    case ProjectFileError::Truncated: return "the project file is shorter than its contents";
    case ProjectFileError::BadCount: return "the project file holds a negative count";
    case ProjectFileError::BadRecord: return "the project file holds a damaged record";
    case ProjectFileError::NotWritable: return "the project holds data the file cannot carry";
  }
  return "unknown error";
}

ProjectRoot* NewProjectRoot() {
  auto* root = new ProjectRoot;
  std::memcpy(root->record.magic, "TARN", 4);
  root->record.version = kProjectVersion;
  return root;
}

void DeleteProjectRoot(ProjectRoot* root) { delete root; }

void AppendPage(ProjectRoot* root, ProjectPage* page) { ListAppend(&root->pageList, page); }

void AppendControl(ProjectPage* page, ControlRecord* record) {
  ListAppend(&page->List(record->list), record);
}

void SetPagePictureName(PageRecord& page, const std::string& nameUtf8) {
  StoreFieldText(page.pictureName, sizeof page.pictureName, nameUtf8, TextCoding::Utf8);
}

namespace {

// The whole parse over either kind of Reader.
int ReadProject(Reader& rd, ProjectRoot** root, ProjectFileError& err,
                const ProjectReadOptions& options) {
  err = ProjectFileError::None;
  *root = nullptr;
  if (rd.Has(4) && std::memcmp(rd.At(), "TARN", 4) != 0) std::puts("file is bad!!");
  if (!rd.Has(sizeof(ProjectRootRecord))) {
    err = ProjectFileError::Truncated;
    return -1;
  }
  auto model = std::make_unique<ProjectRoot>();
  std::memcpy(&model->record, rd.At(), sizeof(ProjectRootRecord));
  rd.Skip(kBlockSize);
  ProjectRootRecord& r = model->record;
  std::memset(r.pageListSlot, 0, sizeof r.pageListSlot);
  if (r.version < kOldestProjectVersion) {
    err = ProjectFileError::VersionTooLow;
    return -1;
  }
  if (options.legacyPageCount && r.pageCount == 0)
    r.pageCount = static_cast<int8_t>(r.legacyPageCount);
  const bool salvage = options.keepWhatIsWhole;
  if (r.pageCount < 0) {
    err = ProjectFileError::BadCount;
    if (!salvage) return -1;
    *root = model.release();
    return 1;
  }
  if (!salvage && r.pageCount > static_cast<int64_t>(rd.BlocksLeft())) {
    err = ProjectFileError::Truncated;
    return -1;
  }
  for (int32_t i = 0; i < r.pageCount; ++i) {
    std::unique_ptr<ProjectPage> page;
    const ProjectFileError e = ReadPage(rd, &page, salvage);
    if (e != ProjectFileError::None && !salvage) {
      err = e;
      return -1;
    }
    // A page without a picture is dropped unless the options keep it; its blocks are read all
    // the same, so the records of the pages after it are found. Dropping it shifts the position
    // of every later page by one, so a reader whose page numbers must match the emulator's
    // keeps such pages (and may refuse them).
    if (page) {
      if (page->record.pictureName[0] == 0 && !options.keepPagesWithoutPicture)
        DeletePage(page.release());
      else
        AppendPage(model.get(), page.release());
    }
    if (e != ProjectFileError::None) {  // salvage: nothing after the damage is read
      err = e;
      break;
    }
  }
  *root = model.release();
  return 1;
}

}  // namespace

int ReadProjectFile(const uint8_t* data, size_t size, ProjectRoot** root, ProjectFileError* error,
                    const ProjectReadOptions& options) {
  ProjectFileError dummy;
  Reader rd(data, size);
  return ReadProject(rd, root, error ? *error : dummy, options);
}

int LoadProjectFile(const std::string& path, ProjectRoot** root, ProjectFileError* error,
                    const ProjectReadOptions& options) {
  ProjectFileError dummy;
  ProjectFileError& err = error ? *error : dummy;
  plat::InputFile file(path);
  if (file.IsOpen()) {
    // Parsed straight from the file's pieces; a read that fails half way is a file that cannot
    // be read, as one that cannot be opened.
    Reader rd(&file);
    ProjectRoot* parsed = nullptr;
    const int result = ReadProject(rd, &parsed, err, options);
    if (!rd.Failed()) {
      *root = parsed;
      return result;
    }
    DeleteProjectRoot(parsed);
  }
  err = ProjectFileError::CannotOpen;
  return -1;
}

namespace {

constexpr ControlList kLists[3] = {ControlList::Touch, ControlList::Display, ControlList::Special};

// Whether the model holds only what the format can carry: every page's picture name has its NUL
// and every record RecordFileSize takes.
bool Writable(const ProjectRoot* root) {
  for (ListNode* pn = root->pageList; pn; pn = pn->next) {
    const auto* page = static_cast<const ProjectPage*>(pn->data);
    if (!std::memchr(page->record.pictureName, 0, sizeof page->record.pictureName)) return false;
    for (ControlList l : kLists)
      for (ListNode* n = page->List(l); n; n = n->next)
        if (RecordFileSize(*static_cast<const ControlRecord*>(n->data), l) == 0) return false;
  }
  return true;
}

// Hands the file out in pieces of a zero-filled buffer that stays small, so a large project is
// never held twice in memory nor written through one large zeroed copy.
class PieceWriter {
 public:
  using Put = bool (*)(void* sink, const uint8_t* data, size_t size);
  PieceWriter(Put put, void* sink) : put_(put), sink_(sink), buf_(kPiece, 0) {}
  // n zero bytes to fill at the write position; null when the bytes before could not be put.
  uint8_t* Take(size_t n) {
    if (pos_ + n > buf_.size()) {
      if (!Flush()) return nullptr;
      if (n > buf_.size()) buf_.assign(n, 0);
    }
    uint8_t* p = buf_.data() + pos_;
    pos_ += n;
    return p;
  }
  bool Flush() {
    if (pos_ > 0 && !put_(sink_, buf_.data(), pos_)) return false;
    std::memset(buf_.data(), 0, pos_);
    pos_ = 0;
    return true;
  }

 private:
  static constexpr size_t kPiece = 256 * 1024;
  Put put_;
  void* sink_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
};

// The file's bytes straight into one vector reserved for the planned size, each byte written
// once: a record's block is zeroed and filled while it is in the cache.
class BlockWriter {
 public:
  explicit BlockWriter(std::vector<uint8_t>& out) : out_(out) {}
  uint8_t* Take(size_t n) {
    const size_t at = out_.size();
    out_.resize(at + n);
    return out_.data() + at;
  }
  bool Flush() { return true; }

 private:
  std::vector<uint8_t>& out_;
};

enum class Emitted { Written, NotWritable, NotPut };

// Writes every block in file order in one walk of the model, each record checked as it is
// reached (RecordFileSize), and only when all were written sets the counts of the root and the
// pages to the lengths of their lists; the counts go into the blocks from the lists meanwhile.
template <class Writer>
Emitted EmitProjectFile(ProjectRoot* root, Writer& w) {
  uint8_t* head = w.Take(kBlockSize);
  if (!head) return Emitted::NotPut;
  std::memcpy(head, &root->record, sizeof(ProjectRootRecord));
  std::memset(head + offsetof(ProjectRootRecord, pageListSlot), 0, 4);
  const int32_t pages = ListCount(root->pageList);
  std::memcpy(head + offsetof(ProjectRootRecord, pageCount), &pages, sizeof pages);
  // The old count byte is read where the page count is 0 (the emulator does): a file written
  // with it set and no pages would be read as holding pages it does not have.
  head[offsetof(ProjectRootRecord, legacyPageCount)] = 0;
  for (ListNode* pn = root->pageList; pn; pn = pn->next) {
    auto* page = static_cast<ProjectPage*>(pn->data);
    if (!std::memchr(page->record.pictureName, 0, sizeof page->record.pictureName))
      return Emitted::NotWritable;
    uint8_t* block = w.Take(kBlockSize);
    if (!block) return Emitted::NotPut;
    std::memcpy(block, &page->record, sizeof(PageRecord));
    std::memset(block + offsetof(PageRecord, touchListSlot), 0, 8);
    std::memset(block + offsetof(PageRecord, specialListSlot), 0, 4);
    const int32_t counts[3] = {ListCount(page->touchList), ListCount(page->displayList),
                               ListCount(page->specialList)};
    std::memcpy(block + offsetof(PageRecord, touchCount), &counts[0], 4);
    std::memcpy(block + offsetof(PageRecord, displayCount), &counts[1], 4);
    std::memcpy(block + offsetof(PageRecord, specialCount), &counts[2], 4);
    for (ControlList l : kLists) {
      for (ListNode* n = page->List(l); n; n = n->next) {
        auto* rec = static_cast<ControlRecord*>(n->data);
        const size_t bytes = RecordFileSize(*rec, l);
        if (bytes == 0) return Emitted::NotWritable;
        if (l == ControlList::Display && RecordSizeOfKind(l, rec->Kind())) RefreshDisplayCopies(*rec);
        uint8_t* at = w.Take(bytes);
        if (!at) return Emitted::NotPut;
        WriteRecord(*rec, l, at);
      }
    }
  }
  if (!w.Flush()) return Emitted::NotPut;
  root->record.pageCount = pages;
  root->record.legacyPageCount = 0;
  for (ListNode* pn = root->pageList; pn; pn = pn->next) {
    auto* page = static_cast<ProjectPage*>(pn->data);
    page->record.touchCount = ListCount(page->touchList);
    page->record.displayCount = ListCount(page->displayList);
    page->record.specialCount = ListCount(page->specialList);
  }
  return Emitted::Written;
}

// Bytes the file takes: a block for the root, each page and each record, and the tails of the
// special records (a slider's items) on top; only the special lists are walked. A record the
// emitter will refuse counts as a block.
size_t PlannedSize(const ProjectRoot* root) {
  size_t total = kBlockSize;
  for (ListNode* pn = root->pageList; pn; pn = pn->next) {
    const auto* page = static_cast<const ProjectPage*>(pn->data);
    total += (1 + static_cast<size_t>(ListCount(page->touchList)) +
              static_cast<size_t>(ListCount(page->displayList))) * kBlockSize;
    for (ListNode* n = page->specialList; n; n = n->next)
      total += std::max(kBlockSize, RecordFileSize(*static_cast<const ControlRecord*>(n->data),
                                                   ControlList::Special));
  }
  return total;
}

}  // namespace

int BuildProjectFile(ProjectRoot* root, std::vector<uint8_t>& out, ProjectFileError* error) {
  ProjectFileError dummy;
  ProjectFileError& err = error ? *error : dummy;
  err = ProjectFileError::None;
  out.clear();
  Emitted result = Emitted::NotWritable;
  if (root) {
    try {
      out.reserve(PlannedSize(root));
      BlockWriter w(out);
      result = EmitProjectFile(root, w);
    } catch (const std::bad_alloc&) {
      result = Emitted::NotPut;
    }
  }
  if (result != Emitted::Written) {
    out.clear();
    err = ProjectFileError::NotWritable;
    return -1;
  }
  return 1;
}

int WriteProjectFile(plat::SaveFile& file, ProjectRoot* root, ProjectFileError* error) {
  if (error) *error = ProjectFileError::None;
  Emitted result = Emitted::NotWritable;
  if (root) {
    try {
      PieceWriter w([](void* sink, const uint8_t* data, size_t size) {
        return static_cast<plat::SaveFile*>(sink)->Write(data, size);
      }, &file);
      result = EmitProjectFile(root, w);
    } catch (const std::bad_alloc&) {
      result = Emitted::NotPut;
    }
  }
  if (result == Emitted::Written) return 1;
  if (error)
    *error = result == Emitted::NotWritable ? ProjectFileError::NotWritable : ProjectFileError::CannotCreate;
  return result == Emitted::NotWritable ? -1 : 0;
}

int SaveProjectFile(const std::string& path, ProjectRoot* root, ProjectFileError* error) {
  if (error) *error = ProjectFileError::None;
  // Refused before the file is made, so a refused model leaves no temporary file behind.
  if (!root || !Writable(root)) {
    if (error) *error = ProjectFileError::NotWritable;
    return -1;
  }
  plat::SaveFile file(path);
  const int written = WriteProjectFile(file, root, error);
  if (written == 1 && file.Commit()) return 1;
  if (error) *error = ProjectFileError::CannotCreate;
  return 0;
}

void FreeProjectPages(ProjectRoot* root) {
  if (!root) return;
  for (ListNode* n = root->pageList; n; n = n->next) {
    auto* page = static_cast<ProjectPage*>(n->data);
    page->record.touchCount = page->record.displayCount = page->record.specialCount = 0;
    DeletePage(page);
  }
  ListFreeNodes(&root->pageList);
}

}  // namespace tarn
