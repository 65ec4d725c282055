/*
 * Queues lines and blocks under one mutex. Each post fills its entry before taking the lock, so
 * copying a block's bytes does not hold up other threads, and a take swaps the whole queue out.
 */
#include "editor/comm/CommInbox.h"

#include <utility>

void CommInbox::PostLine(std::string line) {
  CommEntry e;
  e.kind = CommEntry::kLine;
  e.line = std::move(line);
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(std::move(e));
}

void CommInbox::PostBlock(const uint8_t* data, size_t size) {
  CommEntry e;
  e.kind = CommEntry::kBlock;
  e.bytes.assign(data, data + size);
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(std::move(e));
}

std::vector<CommEntry> CommInbox::TakeAll() {
  std::vector<CommEntry> out;
  std::lock_guard<std::mutex> lock(mutex_);
  out.swap(entries_);
  return out;
}

bool CommInbox::Empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.empty();
}
