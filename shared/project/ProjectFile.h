// The record model of a project and the project file ("tarnuart.prj").
//
// Record model: a ProjectRoot holds the 268-byte root record and `pageList`, a generic list of
// ProjectPage; each ProjectPage holds its 172-byte page record and three generic lists of
// ControlRecord (touch, display, special), in file order. The pointer slots of the root and page
// records stay 0; the lists live beside the records. The model owns everything in it:
// FreeProjectPages releases the pages, their records and the records' item data. Whoever keeps a
// record beyond that copies it (MakeControlRecord, RebuildIconSlider).
//
// Use:
//   editor save:  FreeProjectPages(root); fill root->pageList from the UI model (AppendPage,
//                 AppendControl; FlattenIconSlider for sliders); SaveProjectFile(path, root), which
//                 sets the counts from the lists; FreeProjectPages(root).
//   editor open:  LoadProjectFile(path, &root, &error, kEditorReadOptions); make controls from
//                 the lists (take the number of records from the lists, not from the page
//                 record's counts: records of unknown kinds are dropped); FreeProjectPages(root).
//   emulator:     ReadProjectFile on the staged file's bytes with the emulator's options, then copy
//                 the records into its run-time tables.
// Files are bounded on every read: a file that is shorter than its counts, has negative counts,
// more items than their limits or names without their NUL is refused with -1 and an error code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shared/core/GenericList.h"
#include "shared/project/ControlRecord.h"
#include "shared/project/Records.h"

namespace plat {
class SaveFile;
}

namespace tarn {

constexpr size_t kBlockSize = 1024;
constexpr size_t kSlotSize = 128;

struct ProjectPage {
  ProjectPage() = default;
  ProjectPage(const ProjectPage&) = delete;
  ProjectPage& operator=(const ProjectPage&) = delete;
  ~ProjectPage();  // releases the three lists with their records

  PageRecord record{};
  GenericList touchList = nullptr;    // ControlRecord*
  GenericList displayList = nullptr;  // ControlRecord*
  GenericList specialList = nullptr;  // ControlRecord*
  GenericList& List(ControlList list);
  GenericList List(ControlList list) const;
};

struct ProjectRoot {
  ProjectRoot() = default;
  ProjectRoot(const ProjectRoot&) = delete;
  ProjectRoot& operator=(const ProjectRoot&) = delete;
  ~ProjectRoot();  // FreeProjectPages

  ProjectRootRecord record{};
  GenericList pageList = nullptr;  // ProjectPage*, in page order
};

enum class ProjectFileError {
  None,
  CannotOpen,     // the file cannot be read
  CannotCreate,   // the file cannot be written
  VersionTooLow,  // below 0x01010001: the caller shows its message
  Truncated,      // shorter than its counts require
  BadCount,       // a negative count
  BadRecord,      // a name without its NUL, or item counts and lengths past their limits
  NotWritable,    // the model holds what the format cannot carry
};
const char* ProjectFileErrorText(ProjectFileError error);

// Texts of the version message (caption, text), Chinese and English.
constexpr const char* kVersionTooLowCaptionZh = "加载工程提醒";
constexpr const char* kVersionTooLowTextZh = "该工程版本过低，请使用塔纳转换器转换";
constexpr const char* kVersionTooLowCaptionEn = "Tips";
constexpr const char* kVersionTooLowTextEn =
    "This project version is too low, please use Tarn converter to convert.";

// A root record with the magic and this editor's version; no pages.
ProjectRoot* NewProjectRoot();
// FreeProjectPages, then the root itself. Null is allowed.
void DeleteProjectRoot(ProjectRoot* root);

// Appends a page (owned by the root from then on).
void AppendPage(ProjectRoot* root, ProjectPage* page);
// Appends a record to the page's list of its group (owned by the page from then on).
void AppendControl(ProjectPage* page, ControlRecord* record);
void SetPagePictureName(PageRecord& page, const std::string& nameUtf8);

// The elements of a generic list of the model, in order.
template <class T>
std::vector<T*> ListItems(GenericList list) {
  std::vector<T*> items;
  for (ListNode* n = list; n; n = n->next) items.push_back(static_cast<T*>(n->data));
  return items;
}

struct ProjectReadOptions {
  bool keepPagesWithoutPicture = false;  // else dropped, which shifts every later page's position
  bool legacyPageCount = false;          // page count 0: take the signed byte at 44
  // A short or damaged file gives 1 with what lies before the damage: the pages read whole, and
  // the page being read when its own record was whole, with its records read before the damaged
  // one. Nothing after the damage is read; *error names it. A negative page count reads no page.
  bool keepWhatIsWhole = false;
};

// How the editor reads a project: as the emulator does (the old page count byte, pages without a
// picture kept), so that it can refuse what it cannot keep with the emulator's page numbers.
constexpr ProjectReadOptions kEditorReadOptions{true, true, false};

// Reads a whole project file held in memory into a new model. Returns 1 and *root = the model, or
// -1 with *root = null and *error set. A bad magic prints "file is bad!!" and reading goes on.
int ReadProjectFile(const uint8_t* data, size_t size, ProjectRoot** root,
                    ProjectFileError* error = nullptr, const ProjectReadOptions& options = {});
// LoadProjectFile: the same from a path. When the file cannot be read, -1 and *root unchanged;
// on any other failure -1 and *root = null. The caller releases a previous project first.
int LoadProjectFile(const std::string& path, ProjectRoot** root, ProjectFileError* error = nullptr,
                    const ProjectReadOptions& options = {});

// Builds the file's bytes from the model. Sets the root's page count and every page record's three
// counts to the lengths of the lists, clears the old page count byte (44), and refreshes the rectangle copies of display kinds 1, 16, 17,
// 19 and 146. Returns 1, or -1 (NotWritable) leaving `out` empty.
int BuildProjectFile(ProjectRoot* root, std::vector<uint8_t>& out,
                     ProjectFileError* error = nullptr);
// Writes the model's file into `file`, a SaveFile of the caller's that it commits itself (alone or
// with others, plat::CommitTogether): 1 written; 0 a write failed (CannotCreate); -1 refused as
// BuildProjectFile refuses (NotWritable), what was written to be dropped with the SaveFile.
int WriteProjectFile(plat::SaveFile& file, ProjectRoot* root, ProjectFileError* error = nullptr);
// Writes the model to the path: 1 written; 0 the file could not be created or written
// (CannotCreate); -1 refused by BuildProjectFile, nothing written. A project without pages is
// written too: the root block with page count 0.
int SaveProjectFile(const std::string& path, ProjectRoot* root, ProjectFileError* error = nullptr);

// Releases the pages with their lists and records; the page list becomes empty, the root stays.
void FreeProjectPages(ProjectRoot* root);

}  // namespace tarn
