// The page picture export and the library export of a save.
#include "editor/mainwindow/ExportPagePictures.h"

#include <dirent.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <latch>
#include <map>
#include <set>
#include <thread>

#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/PageManage.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/fs/LateRemoval.h"
#include "platform/fs/SaveFile.h"
#include "platform/text/Text.h"
#include "shared/image/PageExport.h"
#include "shared/image/PictureFiles.h"

namespace {

std::string NameWithoutTail(const std::string& path) {
  std::u16string name = plat::Utf8ToUtf16(plat::FileNameOf(plat::ToSlashes(path)));
  auto blank = [](char16_t c) { return c <= 0x20; };
  while (!name.empty() && blank(name.back())) name.pop_back();
  size_t first = 0;
  while (first < name.size() && blank(name[first])) ++first;
  name.erase(0, first);
  if (name.size() >= 4) name.resize(name.size() - 4);
  return plat::Utf16ToUtf8(name);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ExtensionOf(const std::string& path) {
  const std::string name = plat::FileNameOf(plat::ToSlashes(path));
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string NoSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool IsRegular(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void ShowPictureFailure(const std::string& detail) {
  if (MainForm && MainForm->LanguageFlag() == 1)
    VApplication->ShowMsg("Failed to save the page pictures！！\n" + detail, "Tips", 0);
  else
    VApplication->ShowMsg("页面图片保存失败！！\n" + detail, "文件保存提醒", 0);
}

// Whether a page whose source is unreadable can keep `keep`, its picture name of the last export,
// in place of `exported`: a plain name the page record holds that no other page's picture takes.
bool KeepsLastPicture(const std::string& keep, const std::vector<std::string>& names,
                      const std::string& exported) {
  if (keep.empty() || keep.size() > sizeof(tarn::PageRecord::pictureName) - 1 || !plat::IsPlainName(keep))
    return false;
  for (const std::string& name : names)
    if (name != exported && Lower(name) == Lower(keep)) return false;
  return true;
}

// The pages whose source picture could not be read at a save, by their page numbers.
void ShowUnreadablePages(const std::vector<size_t>& pages, const std::vector<std::string>& sources,
                         const std::vector<std::string>& names, const std::set<std::string>& missing) {
  const bool english = MainForm && MainForm->LanguageFlag() == 1;
  std::string list;
  for (size_t n : pages) {
    const bool none = missing.count(names[n]) != 0;
    list += "\n" + std::to_string(n) + " | " + names[n] + ": " + sources[n] + " (" +
            (english ? (none ? "no picture saved" : "the last saved picture is kept")
                     : (none ? "没有可保存的图片" : "保留上次保存的图片")) +
            ")";
  }
  if (english)
    VApplication->ShowMsg(
        "The picture of these pages cannot be read; the other pages and the records were written:" +
            list,
        "Tips", 0);
  else
    VApplication->ShowMsg("以下页面的图片无法读取，其余页面与记录照常写出：" + list, "文件保存提醒", 0);
}

// `detail` names the file that failed (and why), when one is known.
void ShowLibraryFailure(const std::string& detail) {
  const std::string tail = detail.empty() ? std::string() : "\n" + detail;
  if (MainForm && MainForm->LanguageFlag() == 1)
    VApplication->ShowMsg("Failed to save Icon Library！！" + tail, "Tips", 0);
  else
    VApplication->ShowMsg("图标库保存失败！！" + tail, "图标库保存提醒", 0);
}

}  // namespace

size_t ExportWorkerCount(size_t jobs, int width, int height, unsigned cores) {
  // Each worker holds about three screen-sized 32-bit bitmaps (decoded, scaled, encoded); the
  // workers together stay inside a fixed budget, so large custom screens run fewer at once.
  constexpr uint64_t kBudget = 512ull << 20;
  const uint64_t perWorker = 3ull * 4 * static_cast<uint64_t>(std::max(width, 1)) *
                             static_cast<uint64_t>(std::max(height, 1));
  const uint64_t byMemory = std::max<uint64_t>(1, kBudget / perWorker);
  return static_cast<size_t>(std::min<uint64_t>({jobs, byMemory, std::max(cores, 1u)}));
}

std::string PictureNameAsBmp(const std::string& path) { return NameWithoutTail(path) + ".bmp"; }
std::string PictureNameAsJpg(const std::string& path) { return NameWithoutTail(path) + ".jpg"; }

void DeleteFolderTree(const std::string& folder) { plat::DeleteFilesKeepFolders(NoSlash(folder)); }

bool CopyFolderFiles(const std::string& source, const std::string& destination,
                     std::string* failed) {
  const std::string from = plat::ResolvePath(NoSlash(source));
  if (from.empty()) return true;  // nothing to copy
  const std::string to = plat::EnsureSlash(destination);
  for (const std::string& name : plat::ListFolder(from, "*")) {
    if (name.empty() || name[0] == '.') continue;
    const std::string path = plat::EnsureSlash(from) + name;
    if (!IsRegular(path)) continue;
    if (!plat::CopyFile(path, to + name, false)) {
      if (failed) *failed = path;
      return false;
    }
  }
  return true;
}

bool ReplaceFolder(const std::string& work, const std::string& target) {
  const std::string wanted = NoSlash(target);
  const std::string old = plat::ResolvePath(wanted);
  std::string aside;
  if (!old.empty()) {
    for (int i = 0;; ++i) {
      aside = NoSlash(old) + ".old" + std::to_string(i);
      if (plat::ResolvePath(aside).empty()) break;
      // Left by a save that ended before it had removed it.
      plat::DeleteTreeLater(aside);
    }
    if (::rename(NoSlash(old).c_str(), aside.c_str()) != 0) return false;
  }
  if (::rename(NoSlash(work).c_str(), wanted.c_str()) != 0) {
    if (!aside.empty()) ::rename(aside.c_str(), NoSlash(old).c_str());
    return false;
  }
  // The old folder is removed off the saving thread: the new one is in place already.
  if (!aside.empty()) plat::DeleteTreeLater(aside);
  return true;
}

bool ExportPagePicture(const std::string& source, const std::string& file, int format, int width,
                       int height, std::string* error, std::vector<uint8_t>* buffer,
                       plat::SyncGroup* synced, bool* unreadable) {
  if (unreadable) *unreadable = false;
  // The file is new in the save's work folder, which is synced and put in place whole.
  if (format == 1 && ExtensionOf(source) == ".jpg") {
    const std::string resolved = plat::ResolvePath(source);
    if (resolved.empty() || !plat::ReadFile(resolved, *buffer)) {
      if (unreadable) *unreadable = true;
      *error = "cannot read " + source;
      return false;
    }
    if (plat::WriteNewFile(file, buffer->data(), buffer->size(), nullptr, synced)) return true;
    *error = "cannot copy " + source + " to " + file;
    return false;
  }
  Bitmap picture;
  if (!LoadBitmapFile(source, &picture)) {
    if (unreadable) *unreadable = true;
    *error = "cannot read " + source;
    return false;
  }
  // A picture of the screen's size is encoded as it was read.
  Bitmap scaled;
  if (picture.width != width || picture.height != height) {
    scaled = StretchBitmap(picture, width, height, format == 2 ? 32 : 24);
    if (scaled.Empty()) {
      *error = "cannot scale " + source;
      return false;
    }
  }
  const Bitmap& screen = scaled.Empty() ? picture : scaled;
  std::vector<uint8_t>& bytes = *buffer;
  bool encoded;
  if (format == 1) encoded = EncodeJpeg(screen, 100, &bytes);
  else encoded = format == 2 ? EncodeBmp565(screen, &bytes) : EncodeBmp24(screen, &bytes);
  if (!encoded || bytes.empty()) {
    *error = "cannot encode " + source;
    return false;
  }
  if (!plat::WriteNewFile(file, bytes.data(), bytes.size(), error, synced)) {
    *error = "cannot write " + *error;
    return false;
  }
  return true;
}

std::vector<std::string> ExportNames(const std::vector<std::string>& sources, int format) {
  std::vector<std::string> names;
  std::map<std::string, std::string> bySource;
  std::set<std::string> used;  // lower-case
  for (const std::string& source : sources) {
    const std::string resolved = plat::ResolvePath(source);
    const std::string key = resolved.empty() ? source : resolved;
    if (auto it = bySource.find(key); it != bySource.end()) {
      names.push_back(it->second);
      continue;
    }
    const std::string base = format == 1 ? PictureNameAsJpg(source) : PictureNameAsBmp(source);
    const std::string stem = base.substr(0, base.size() - 4), ext = base.substr(base.size() - 4);
    std::string name = base;
    for (int k = 1; used.count(Lower(name)); ++k) name = stem + "_" + std::to_string(k) + ext;
    used.insert(Lower(name));
    bySource.emplace(key, name);
    names.push_back(name);
  }
  return names;
}

int TMainForm::ExportPagePictures(const std::string& settingsFolder, int rename,
                                  const std::function<std::vector<plat::SaveFile*>()>& meanwhile) {
  ExportedPictureNames.clear();
  if (PageVector.empty()) return 1;
  const std::string folder = plat::EnsureSlash(settingsFolder);
  const int format = ProjectRootRecord ? static_cast<int>(ProjectRootRecord->record.imageFormat) : 0;
  const int width = ProjectRootRecord ? ProjectRootRecord->record.screenWidth : 0;
  const int height = ProjectRootRecord ? ProjectRootRecord->record.screenHeight : 0;
  std::vector<std::string> sources;
  for (const CMyPageManage* page : PageVector) sources.push_back(page->PicturePath);
  std::vector<std::string> names = ExportNames(sources, format);

  auto fail = [&](const std::string& detail) {
    ExportedPictureNames.clear();
    ListBox1->Clear();
    for (size_t n = 0; n < PageVector.size(); ++n)
      AddPageListRow(static_cast<int>(n), PageVector[n]->PictureFileName);
    ShowPictureFailure(detail);
    return -1;
  };
  const std::string work = folder + "Tarn_Pic1/";
  if (plat::FolderExists(work)) plat::DeleteTree(NoSlash(work));
  if (!plat::CreateFolder(work)) return fail("cannot create " + work);
  ListBox1->Clear();
  // Every distinct name is written once, by the first page that has it; the pictures are made on
  // worker threads (the readers and writers hold no shared state).
  std::vector<size_t> jobs;
  std::vector<std::string> errors(PageVector.size());
  std::vector<char> unreadable(PageVector.size(), 0);  // the job's source could not be read
  {
    std::set<std::string> written;
    for (size_t n = 0; n < PageVector.size(); ++n) {
      if (names[n].size() > sizeof(tarn::PageRecord::pictureName) - 1)
        errors[n] = "name too long: " + names[n];
      else if (written.insert(names[n]).second)
        jobs.push_back(n);
    }
  }
  // A page whose picture is still the one the last save made for this format and screen size
  // takes that file again: hard-linked into the new folder by a save (the file is on the disk
  // already), copied for the emulator's folder, whose files must not be the project's own.
  std::vector<std::string> reused(PageVector.size());
  for (size_t n : jobs) {
    const SavedPagePicture& saved = PageVector[n]->SavedPicture;
    if (saved.path.empty() || saved.format != format || saved.width != width ||
        saved.height != height)
      continue;
    // The source is most often the saved file itself, spelled as it was resolved: then the stamp
    // alone tells (it does not follow a link, and a path that is gone has none).
    const std::string resolved =
        sources[n] == saved.path ? sources[n] : plat::ResolvePath(sources[n]);
    if (resolved == saved.path && plat::StampOf(resolved) == saved.stamp) reused[n] = resolved;
  }
  std::vector<char> linked(PageVector.size(), 0);  // the new file is a link of reused[n]
  // Threads only for the pictures that are made: a file taken again is one link (or copy), which
  // one thread does faster than threads can be started, and the links of one folder take its lock
  // in turn anyway. Each worker starts its files' writeback as it writes them and waits for them
  // all at the end, so the disk's flushes are shared and no worker idles on one file's sync.
  const size_t made = static_cast<size_t>(
      std::count_if(jobs.begin(), jobs.end(), [&](size_t n) { return reused[n].empty(); }));
  const size_t threads = std::max<size_t>(
      1, ExportWorkerCount(made, width, height, std::max(1u, std::thread::hardware_concurrency())));
  std::vector<std::string> syncErrors(threads);
  std::atomic<size_t> next{0};
  std::latch entriesMade(static_cast<std::ptrdiff_t>(threads));  // every file of the folder exists
  auto worker = [&](size_t t) {
    std::vector<uint8_t> buffer;  // reused from page to page
    plat::SyncGroup synced;
    for (size_t j; (j = next.fetch_add(1)) < jobs.size();) {
      const size_t n = jobs[j];
      std::string error;
      bool missing = false, isLink = false;
      const bool made =
          reused[n].empty()
              ? ExportPagePicture(sources[n], work + names[n], format, width, height, &error,
                                  &buffer, &synced, &missing)
              : LinkOrCopyNewFile(reused[n], work + names[n], rename == 1, &error, &synced,
                                  &isLink);
      linked[n] = isLink;
      if (!made) {
        errors[n] = error.empty() ? "cannot write " + names[n] : error;
        unreadable[n] = missing;
      }
    }
    entriesMade.count_down();
    if (!synced.Sync(&syncErrors[t])) syncErrors[t] = "cannot write " + syncErrors[t];
  };
  std::vector<std::thread> pool;
  bool folderSynced = false;  // the work folder's entries are on the disk
  if (meanwhile) {
    ExportedPictureNames = names;
    for (size_t t = 0; t < threads; ++t) pool.emplace_back(worker, t);
    const std::vector<plat::SaveFile*> beside = meanwhile();
    // The folder's entries (the new files and the links) exist once every worker has made its
    // files; the folder is synced while the workers sync their files' data, and the caller's files
    // beside them, so that the file system takes them all in one flush. Each stays a condition of
    // the renames that follow.
    entriesMade.wait();
    std::vector<std::thread> syncs;
    for (plat::SaveFile* f : beside) syncs.emplace_back([f] { f->Sync(); });
    folderSynced = plat::SyncFolder(work);
    const int folderError = folderSynced ? 0 : (errno ? errno : EIO);
    for (std::thread& t : syncs) t.join();
    if (!folderSynced) {
      for (std::thread& t : pool) t.join();
      plat::DeleteTree(NoSlash(work));
      return fail("cannot sync " + work + ": " + std::strerror(folderError));
    }
  } else {
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker, t);
    worker(0);
  }
  for (std::thread& t : pool) t.join();
  // A page whose source cannot be read keeps the picture of its name in Tarn_Pic (its last export),
  // and the others are written all the same; the page is named in a message.
  std::vector<size_t> kept;
  for (size_t j : jobs) {
    if (!unreadable[j]) continue;
    errors[j].clear();
    kept.push_back(j);
    const std::string keep = PageVector[j]->PictureFileName;
    if (!KeepsLastPicture(keep, names, names[j])) continue;
    std::vector<uint8_t> last;
    const std::string lastPath = plat::ResolvePath(folder + "Tarn_Pic/" + keep);
    if (lastPath.empty() || !IsRegular(lastPath) || !plat::ReadFile(lastPath, last) || last.empty())
      continue;
    std::string error;
    if (!plat::WriteNewFile(work + keep, last.data(), last.size(), &error)) {
      errors[j] = "cannot write " + error;
      continue;
    }
    folderSynced = false;  // a new entry
    // Every page of that source now shows the kept picture under its own name.
    const std::string exported = names[j];
    for (std::string& name : names)
      if (name == exported) name = keep;
  }
  for (const std::string& e : syncErrors)
    if (!e.empty()) errors.push_back(e);
  for (size_t n = 0; n < errors.size(); ++n) {
    if (!errors[n].empty()) {
      plat::DeleteTree(NoSlash(work));
      return fail(errors[n]);
    }
  }
  for (size_t n = 0; n < PageVector.size(); ++n) AddPageListRow(static_cast<int>(n), names[n]);
  if (!(folderSynced || plat::SyncFolder(work)) || !ReplaceFolder(work, folder + "Tarn_Pic")) {
    plat::DeleteTree(NoSlash(work));
    return fail("cannot replace " + folder + "Tarn_Pic");
  }
  plat::SyncFolder(folder);
  std::set<std::string> missing;  // names whose page kept no picture at all
  for (size_t j : kept)
    if (!plat::FileExists(folder + "Tarn_Pic/" + names[j])) missing.insert(names[j]);
  if (rename == 1) {
    // A picture linked from the file of its own new path is that file still: its stamp is known.
    std::map<std::string, plat::FileStamp> unchanged;  // by name
    for (size_t n : jobs)
      if (linked[n] && reused[n] == folder + "Tarn_Pic/" + names[n])
        unchanged.emplace(names[n], PageVector[n]->SavedPicture.stamp);
    for (size_t n = 0; n < PageVector.size(); ++n) {
      // A page left without any picture keeps its source, so that it is read again once it is
      // back.
      if (missing.count(names[n])) continue;
      PageVector[n]->PictureFileName = names[n];
      PageVector[n]->PicturePath = folder + "Tarn_Pic/" + names[n];
      SavedPagePicture& saved = PageVector[n]->SavedPicture;
      if (auto same = unchanged.find(names[n]); same != unchanged.end()) {
        saved.path = PageVector[n]->PicturePath;
        saved.stamp = same->second;
      } else {
        saved.path = plat::ResolvePath(PageVector[n]->PicturePath);
        saved.stamp = plat::StampOf(saved.path);
      }
      saved.format = format;
      saved.width = width;
      saved.height = height;
    }
  }
  ExportedPictureNames = names;
  const bool libraries = SaveIconLibrary(folder);
  if (!kept.empty()) {
    std::vector<size_t> pages;  // every page that shows one of the pictures
    for (size_t j : kept)
      for (size_t n = 0; n < PageVector.size(); ++n)
        if (names[n] == names[j]) pages.push_back(n);
    std::sort(pages.begin(), pages.end());
    ShowUnreadablePages(pages, sources, names, missing);
  }
  return libraries && kept.empty() ? 1 : 0;
}

bool TMainForm::SaveIconLibrary(const std::string& settingsFolder) {
  if (!ImageLibraryList || ListCount(ImageLibraryList) == 0) return true;
  const std::string folder = plat::EnsureSlash(settingsFolder);
  const std::string work = folder + "Tarn_Res1/";
  std::string error;
  auto fail = [&] {
    plat::DeleteTree(NoSlash(work));
    ShowLibraryFailure(error);
    return false;
  };
  if (plat::FolderExists(work)) plat::DeleteTree(NoSlash(work));
  if (!plat::CreateFolder(work)) return fail();
  std::string index;
  std::vector<CMyImageLib*> libraries = tarn::ListItems<CMyImageLib>(ImageLibraryList);
  std::set<std::string> taken;  // lower-case: names that differ in case are one file
  for (const CMyImageLib* lib : libraries) {
    const std::string name = plat::Utf16ToUtf8(lib->FileName);
    // icon_lib.res holds code-page names: a name the code page cannot carry would be read back
    // as another name.
    const std::string gbk = plat::Utf8ToGbk(name);
    if (!plat::IsPlainName(name) || plat::GbkToUtf8(gbk) != name || !taken.insert(Lower(name)).second) {
      error = name;
      return fail();
    }
    index += gbk + '\n';
  }
  if (!plat::WriteFile(work + "icon_lib.res", index.data(), index.size(), &error)) return fail();
  for (const CMyImageLib* lib : libraries) {
    const std::string source = plat::Utf16ToUtf8(lib->FullPath);
    const std::string target = work + plat::Utf16ToUtf8(lib->FileName);
    if (source != target && !plat::CopyFile(source, target, false)) return fail();
  }
  if (ProjectRootRecord)
    ProjectRootRecord->record.iconLibraryCount =
        LoadLibra ? LoadLibra->ListBox1->Items()->Count() : ListCount(ImageLibraryList);
  std::string resources = plat::ResolvePath(folder + "Tarn_Res");
  if (resources.empty()) resources = folder + "Tarn_Res";
  if (!plat::CreateFolder(resources) || !CopyFolderFiles(work, resources)) return fail();
  plat::DeleteTree(NoSlash(work));
  return true;
}
