// A control's whole path: a project made in the editor, the control placed and edited through
// its property sheet, the project saved and staged, and the emulator started headless on the
// staged folder so the test reads the screen it drew.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/context/EditorPaths.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EmuSettings.h"
#include "emulator/runtime/EmuStartup.h"
#include "emulator/state/EventQueue.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/window/EmuWindow.h"
#include "platform/window/EmuWindowHeadless.h"
#include "tests/editor/project/ProjectFixture.h"
#include "tests/support/RecordBytes.h"

namespace e2e {

class EndToEndTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EmuStopRuntimeThread();
    EmuWindowDestroy();
    EmuWindowSelect(kEmuWindowAuto);
    EmuHeadlessSetManualClock(0);
    EmuResetState();
    MainForm->SelectedControl = nullptr;
    editortest::DropProject();
  }

  // The fixture project (64 x 40, two pages, libraries A.ilib and B.ilib) open in the editor,
  // its first page shown on the canvas as the user picks it in the page list: the sheets bound
  // positions by that picture, whatever an earlier test left on the canvas.
  projecttest::Project NewProject(const std::string& name) {
    project_ = projecttest::MakeProject(name, 0);
    MainForm->ListBox1->SetItemIndex(0);
    MainForm->SelectPage(0);
    return project_;
  }

  // A control placed on the current page and selected, its sheet shown.
  TMyImage* Place(int code, int x1, int y1, int x2, int y2) {
    TMyImage* c = MainForm->NewImage4Form(MainForm->NextControlName(code), code, x1, y1, x2, y2, nullptr);
    MainForm->SelectedControl = c;
    MainForm->ShowPropertyList(code);
    return c;
  }
  static TTabSheet* Sheet(int code) { return MainForm->PropertySheet(code); }

  // Saves the project and stages it for the emulator as the run command does (no emulator
  // program is found beside the test, so none is started).
  void SaveAndStage() {
    {
      projecttest::Messages m;
      MainForm->FileSaveItemClick(nullptr);
    }
    {
      editortest::ProgramFolder program(project_.base + "nobin/");
      MainForm->ToolButton95Click(nullptr);
    }
    ASSERT_TRUE(plat::FileExists(EditorPaths().currentDirectory + "tmpEmu/Tarn_Set/Tarnuart.prj"));
  }

  // The emulator started headless on the staged folder, without its threads; the events of the
  // start-up (page 0 shown) handled here.
  void StartEmulator() {
    EmuSetRoot(EditorPaths().currentDirectory);
    EmuHeadlessSetManualClock(1);
    EmuWindowSelect(kEmuWindowHeadless);
    ASSERT_EQ(EmuOpenWindowAndStart({0, 0}), 1);
    HandleEvents();
  }
  static void HandleEvents() {
    EBMessage e{};
    while (GetEBMessage(&e) == 1) HandleEvent(e);
  }
  // A press and release at a screen point, handled.
  static void Tap(int x, int y) {
    PostEBMessage(nullptr, EB_PRESS, 0, x | y << 16);
    PostEBMessage(nullptr, EB_RELEASE, 0, x | y << 16);
    HandleEvents();
  }
  static uint16_t Screen(int x, int y) {
    const uint8_t* p = g_ScreenImage->cptr + size_t(y) * g_ScreenImage->stride + size_t(x) * 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }

  projecttest::Project project_;
};

}  // namespace e2e
