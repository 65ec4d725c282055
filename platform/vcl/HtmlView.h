// A read-only rich-text view of an HTML page or fragment.
#pragma once
#include "platform/vcl/Controls.h"

class THtmlView : public TWinControl {
 public:
  explicit THtmlView(TWinControl* parent, const std::string& name = {});

  // Shows the page file at `path` (UTF-8); pictures and links resolve beside it. A file that
  // cannot be read shows a short note naming the path instead; returns false then.
  bool Navigate(const std::string& path);
  // Shows an HTML text; relative references resolve nowhere.
  void SetHtml(const std::string& html);
  // The page last asked for by Navigate; empty after SetHtml.
  const std::string& Location() const { return location_; }
  // The text shown, without markup.
  std::string PlainText() const;

 private:
  std::string location_;
};
