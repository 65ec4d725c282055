// The communication test window's log file: lines the emulator link receives, written by the
// link's client threads while the window's UI thread may open or close the file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

class CommLog {
 public:
  CommLog() = default;
  ~CommLog();
  CommLog(const CommLog&) = delete;
  CommLog& operator=(const CommLog&) = delete;

  // Creates or replaces the file (closing one that is open first). Writing stops before a line
  // would take the file past `limitBytes` (0: no limit). False when it cannot be created.
  bool Open(const std::string& path, uint64_t limitBytes = 0);
  void Close();
  bool IsOpen() const;

  // Appends the line and "\n" while a file is open; the line is on disk when this returns.
  void AppendLine(const std::string& line);

 private:
  mutable std::mutex mutex_;
  FILE* file_ = nullptr;
  uint64_t written_ = 0;
  uint64_t limit_ = 0;
};
