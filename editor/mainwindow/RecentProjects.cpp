// The recent-projects list: recentfile.txt, the items under "最近打开" and their open command.
#include "editor/mainwindow/RecentProjects.h"

#include <cstring>

#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"

namespace {

// Blanks and control characters removed at both ends.
std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
  return text.substr(first, last - first);
}

// The user's own list; one the editor kept in its current folder before is read once as the start.
std::string RecentFileToRead() { return UserFileToRead("recentfile.txt", EditorPaths().currentDirectory); }

}  // namespace

std::vector<std::string> ReadRecentEntries(FILE* file) {
  std::vector<std::string> entries;
  if (!file) return entries;
  char line[1024];
  while (entries.size() < size_t(kRecentShown) && std::fgets(line, sizeof line, file)) {
    // fgets stops at a NUL byte's line end as well; the bytes read so far form the piece.
    std::string entry = Trimmed(line);
    if (!entry.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

std::string AddRecentEntry(std::string* slots, int* count, const std::string& entry) {
  int filled = *count;
  if (filled < 0) filled = 0;
  if (filled > kRecentShown) filled = kRecentShown;
  bool found = false;
  for (int i = 0; i < filled && !found; ++i) found = slots[i] == entry;
  int first = 0, end = filled;
  if (!found) {
    slots[filled] = entry;
    if (filled < kRecentShown) {
      end = ++filled;
    } else {
      first = 1;
      end = filled + 1;
    }
  }
  *count = filled;
  std::string text;
  for (int i = first; i < end; ++i) text += slots[i] + "\n";
  return text;
}

void TMainForm::LoadRecentList() {
  N6->Clear();
  RecentCount = 0;
  for (std::string& slot : RecentList) slot.clear();
  FILE* f = plat::OpenFile(RecentFileToRead(), "rb");
  if (!f) return;  // no list file: no recent items
  const std::vector<std::string> entries = ReadRecentEntries(f);
  std::fclose(f);
  for (const std::string& entry : entries) {
    auto* item = new TMenuItem(this, "Recent" + std::to_string(RecentCount));
    item->SetCaption(entry);
    item->OnClick = [this, item](TObject*) { RecentOnClick(item); };
    N6->Add(item);
    RecentList[RecentCount++] = entry;
  }
}

void TMainForm::SaveRecentList() {
  const std::string text = AddRecentEntry(RecentList, &RecentCount, SettingsFolderPath + "tarnuart.prj");
  // Replaced whole, so a failed write keeps the old list; a list not saved is not reported.
  plat::WriteFile(UserFileToWrite("recentfile.txt"), text.data(), text.size());
}

void TMainForm::RecentOnClick(TMenuItem* item) {
  if (!item) return;
  const std::string path = Trimmed(item->Caption());
  if (path.empty() || !plat::FileExists(path)) return;
  if (JudgeOpenFile(this) == 0) return;
  if (LoadLibra) LoadLibra->ClearLibraries();
  else FreeImageLibraryList(&ImageLibraryList);
  OpenProjectFile(path, true);
}
