/*
 * Keeps one file handle, its byte count and its limit under a mutex, so an append cannot overlap
 * an open or close made by another thread.
 */
#include "editor/comm/CommLog.h"

#include "platform/fs/Fs.h"

CommLog::~CommLog() { Close(); }

bool CommLog::Open(const std::string& path, uint64_t limitBytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_) fclose(file_);
  file_ = plat::OpenFile(path, "wb");
  written_ = 0;
  limit_ = limitBytes;
  return file_ != nullptr;
}

void CommLog::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_) fclose(file_);
  file_ = nullptr;
}

bool CommLog::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_ != nullptr;
}

void CommLog::AppendLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!file_) return;
  const uint64_t size = line.size() + 1;
  // The newline counts: with a limit of 10 and 4 bytes written, a 5-byte line just fits and a
  // 6-byte one is dropped.
  if (limit_ != 0 && written_ + size > limit_) return;
  if (fwrite(line.data(), 1, line.size(), file_) == line.size() && fputc('\n', file_) != EOF)
    written_ += size;
  fflush(file_);
}
