/*
 * Takes the emulator back to its unstarted state by calling the reset of one module after another.
 * Queued events go first, then the handler tables and hooks, then memories, link, script, data and
 * control state, and the loaded project is freed last. Nothing is set up again here:
 * EmuStartupWith has to run afterwards to load a project and fill the tables. No call here stops a
 * thread, so the runtime thread must already have been joined through EmuStopRuntimeThread.
 */
#include "emulator/runtime/EmuReset.h"

#include "emulator/project/DataFiles.h"
#include "emulator/project/DataSave.h"
#include "emulator/project/DgusImport.h"
#include "emulator/link/EditorLink.h"
#include "emulator/state/EmuClock.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/EmuSettings.h"
#include "emulator/runtime/EmuStartup.h"
#include "emulator/state/EventQueue.h"
#include "emulator/link/ModbusMaster.h"
#include "emulator/link/ModbusPoll.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/PanelRegisters.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/project/Rules.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/script/ScriptCommands.h"
#include "emulator/script/ScriptFiles.h"
#include "emulator/script/ScriptMachine.h"
#include "emulator/script/ScriptOperands.h"
#include "emulator/state/SendFifo.h"
#include "emulator/link/SerialRing.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "emulator/render/controls/FloatControl.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/PicSlider.h"
#include "emulator/render/controls/RollText.h"
#include "emulator/render/controls/TextRenderers.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/touch/InputControls.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/touch/TouchDispatch.h"

namespace {

// Events still queued are dropped; the region lists they carry are freed.
void DropQueuedEvents() {
  EBMessage e{};
  // The queue is drained before it is initialised because a region list can be reached only
  // through the event that carries it.
  while (GetEBMessage(&e) == 1)
    if (e.code == EB_REGION) FreeRegionList(e.regions);
  InitEBMessageQueue();
}

// With null entries TouchControl finds no handler and returns 0, so an event for a control has no
// effect until the install functions have run again. The special kinds start at 1, unlike the
// other two tables, which start at 0.
void EmptyTables() {
  for (int k = 0; k < 256; ++k) SetDisplayRenderer(k, nullptr);
  for (int k = 0; k < kTouchKindCount; ++k) SetTouchHandler(k, nullptr);
  for (int k = 1; k <= 4; ++k) SetSpecialHandler(k, nullptr);
  RuntimeSetHooks({});
  PanelRegistersSetHooks({});
  PanelClockSetHooks({});
  RulesSetShowPageHook(nullptr);
  ScriptSetRegisterWriter(nullptr);
  VarUploadSetModbus({});
}

}  // namespace

void EmuResetState() {
  DropQueuedEvents();
  EmptyTables();
  EmuSetTimeSource(nullptr);
  EmuSetRoot("");
  ResetStartSettings();
  // Forgets a held mouse button and the tick phase, which live in the startup module's own
  // variables.
  EmuWindowStateReset();
  ZeroVarMemory();
  ZeroRegisterFile();
  PanelRegistersReset();
  PanelClockReset();
  PanelConfigReset();
  SerialRingReset();
  EmuSendClear();
  EmuLinkClearStop();
  EmuLinkSetIdleWaitMs(0);
  CurveChannelsReset();
  ModbusImageReset();
  ModbusPollReset();
  ScriptCloseFile();
  ClearOsScript();
  ZeroScriptRegisters();
  RulesReset();
  DataFilesReset();
  SaveDataReset();
  DgusImportReset();
  ResetFonts();
  IconLibReset();
  IconLibSetDgus(false, nullptr);
  IconLibSetList({});
  ResetRuntimeState();  // the page display's state with it
  FloatControlReset();
  PicSliderReset();
  RollTextReset();
  StaticTextCacheReset();
  SetRollScrollPosition(0);
  InputControlsReset();
  // The half-typed date is kept by the RTC key itself, so it needs this call of its own.
  RtcTouchReset();
  EmuFreeProject();
}
