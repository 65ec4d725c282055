// What the communication workers (COM reader, link threads) hand to the window's UI thread:
// lines ready to show and raw COM blocks, whose display depends on the window's settings.
// Any thread posts; the UI thread takes everything in the order it was posted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct CommEntry {
  enum Kind { kLine, kBlock };
  Kind kind = kLine;
  std::string line;            // kLine
  std::vector<uint8_t> bytes;  // kBlock
};

class CommInbox {
 public:
  void PostLine(std::string line);
  void PostBlock(const uint8_t* data, size_t size);
  std::vector<CommEntry> TakeAll();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<CommEntry> entries_;
};
