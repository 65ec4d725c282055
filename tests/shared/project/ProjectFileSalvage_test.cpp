/*
 * Checks what the project reader hands back for cut or damaged files when keepWhatIsWhole is set.
 * A model of two pages is built into seven blocks, which are then shortened or patched and read
 * again. Such a read still returns 1: the error value names the damage, and the touch counts per
 * page show how much survived. The cut and miscounted files are also read without the option,
 * where a damaged one must give -1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shared/project/ProjectFile.h"

namespace tarn {
namespace {

using Bytes = std::vector<uint8_t>;

// Two pages of two touch records each: blocks root, page, touch, touch, page, touch, touch.
Bytes TwoPages() {
  ProjectRoot* root = NewProjectRoot();
  for (int p = 0; p < 2; ++p) {
    auto* page = new ProjectPage;
    // A plain read drops a page whose picture name is empty, so both pages get one.
    SetPagePictureName(page->record, p == 0 ? "0.jpg" : "1.jpg");
    AppendPage(root, page);
    for (int i = 0; i < 2; ++i)
      AppendControl(page, MakeControlRecord(0xFE0F, "b", int16_t(p), 0, 0, 9, 9, nullptr));
  }
  Bytes file;
  EXPECT_EQ(BuildProjectFile(root, file), 1);
  DeleteProjectRoot(root);
  return file;
}

std::vector<int> TouchCounts(ProjectRoot* root) {
  std::vector<int> v;
  for (ProjectPage* p : ListItems<ProjectPage>(root->pageList))
    v.push_back(ListCount(p->touchList));
  return v;
}

TEST(ProjectFileSalvage, KeepsWhatLiesBeforeTheDamage) {
  const Bytes full = TwoPages();
  ASSERT_EQ(full.size(), 7u * kBlockSize);
  struct Case {
    const char* what;
    size_t length;
    int32_t pageCount;  // 0: as written
    ProjectFileError error;
    std::vector<int> touches;
  };
  // Four blocks less one byte end inside block 3, the second touch of page 0, so one touch is left
  // there. Five blocks end right behind page 1's own block, so that page is kept with 0 touches.
  const Case cases[] = {
      {"whole", 7 * kBlockSize, 0, ProjectFileError::None, {2, 2}},
      {"root only", kBlockSize, 0, ProjectFileError::Truncated, {}},
      {"inside page 0's second record", 4 * kBlockSize - 1, 0, ProjectFileError::Truncated, {1}},
      {"page 1 without records", 5 * kBlockSize, 0, ProjectFileError::Truncated, {2, 0}},
      {"more pages than blocks", 7 * kBlockSize, 1000, ProjectFileError::Truncated, {2, 2}},
      {"negative page count", 7 * kBlockSize, -3, ProjectFileError::BadCount, {}},
  };
  for (const Case& c : cases) {
    Bytes file(full.begin(), full.begin() + c.length);
    if (c.pageCount) PutU32(file.data(), 256, uint32_t(c.pageCount));
    ProjectReadOptions salvage;
    salvage.keepWhatIsWhole = true;
    ProjectRoot* root = nullptr;
    ProjectFileError error = ProjectFileError::None;
    ASSERT_EQ(ReadProjectFile(file.data(), file.size(), &root, &error, salvage), 1) << c.what;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(TouchCounts(root), c.touches) << c.what;
    DeleteProjectRoot(root);

    // Without the option the same file is refused whole unless it is sound.
    root = nullptr;
    const int plain = ReadProjectFile(file.data(), file.size(), &root, &error);
    EXPECT_EQ(plain, c.error == ProjectFileError::None ? 1 : -1) << c.what;
    DeleteProjectRoot(root);
  }
}

TEST(ProjectFileSalvage, DamagedPageRecordEndsTheRead) {
  Bytes file = TwoPages();
  // Block 4 is page 1's own. The name fills bytes 2 to 135 and the touch count starts at 136, so
  // the counts stay intact and the name alone is bad.
  std::memset(file.data() + 4 * kBlockSize + 2, 'a', 134);  // page 1's name without its NUL
  ProjectReadOptions salvage;
  salvage.keepWhatIsWhole = true;
  ProjectRoot* root = nullptr;
  ProjectFileError error = ProjectFileError::None;
  ASSERT_EQ(ReadProjectFile(file.data(), file.size(), &root, &error, salvage), 1);
  EXPECT_EQ(error, ProjectFileError::BadRecord);
  EXPECT_EQ(TouchCounts(root), (std::vector<int>{2}));
  DeleteProjectRoot(root);
}

}  // namespace
}  // namespace tarn
