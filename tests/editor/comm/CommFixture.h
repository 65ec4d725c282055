// The communication window on its own, with the editor's forms around it (message box, main
// window's language flag), and waits for what its worker threads hand over.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/comm/SysSetting.h"
#include "editor/dialogs/VApplication.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/EditorFixture.h"

namespace commtest {

// Polls `done` until it holds or a generous deadline passes; the deadline only ends a failing
// test, nothing is measured.
inline bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline std::vector<std::string> Lines(TMemo* memo) { return memo->Lines()->ToVector(); }

// The log's last line; a text saying so when the log is empty (never a read past the lines).
inline std::string LastLine(TMemo* memo) {
  const std::vector<std::string> lines = Lines(memo);
  return lines.empty() ? std::string("(the log is empty)") : lines.back();
}

inline bool HasLine(TMemo* memo, const std::string& line) {
  for (const std::string& l : Lines(memo))
    if (l == line) return true;
  return false;
}

class CommWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    form_ = std::make_unique<TSysSetting>(nullptr);
    form_->DoCreate();
    form_->InboxTimer->SetEnabled(false);  // the tests drain the inbox themselves
    form_->LinkPort = 0;
  }
  void TearDown() override { form_.reset(); }

  // Drains the window's inbox until `line` is in the receive area.
  bool WaitForLine(const std::string& line) {
    return WaitUntil([&] {
      form_->DrainInbox();
      return HasLine(form_->Memo1, line);
    });
  }

  // The OK message box with its text and caption recorded.
  void ExpectMessage(TModalScript& script, std::string* text, std::string* caption) {
    script.Form([text, caption](TForm& f) {
      auto& box = static_cast<TVApplication&>(f);
      *text = box.Label1->Caption();
      *caption = box.Caption();
      box.Button1->Click();
    });
  }

  std::unique_ptr<TSysSetting> form_;
};

}  // namespace commtest
