// Collects what the console writes while it lives, in place of standard output; the console
// writes to standard output again when it goes.
#pragma once
#include <mutex>
#include <string>

#include "platform/console/Console.h"

class ConsoleCapture {
 public:
  ConsoleCapture() { ConsoleSetSink(&ConsoleCapture::Collect, this); }
  ~ConsoleCapture() { ConsoleSetSink(nullptr, nullptr); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // Everything written so far.
  std::string Text() const {
    std::lock_guard<std::mutex> hold(lock_);
    return text_;
  }
  // Forgets what was written so far.
  void Clear() {
    std::lock_guard<std::mutex> hold(lock_);
    text_.clear();
  }

 private:
  static void Collect(const char* text, void* context) {
    auto* self = static_cast<ConsoleCapture*>(context);
    std::lock_guard<std::mutex> hold(self->lock_);
    self->text_ += text;
  }

  mutable std::mutex lock_;
  std::string text_;
};
