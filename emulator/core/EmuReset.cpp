/*
 * Puts the emulator's global state back to an empty start. The work runs in one fixed sequence:
 * pending events are dropped, renderers, handlers and hooks are detached, then the reset calls of
 * the other modules follow one by one, and the project is freed at the end. Nothing is kept here;
 * the state belongs to the modules called.
 */
#include "emulator/core/EmuReset.h"

#include "emulator/core/DataFiles.h"
#include "emulator/core/DataSave.h"
#include "emulator/core/DgusImport.h"
#include "emulator/core/EditorLink.h"
#include "emulator/core/EmuClock.h"
#include "emulator/core/EmuPaths.h"
#include "emulator/core/EmuSettings.h"
#include "emulator/core/EmuStartup.h"
#include "emulator/core/EventQueue.h"
#include "emulator/core/ModbusMaster.h"
#include "emulator/core/ModbusPoll.h"
#include "emulator/core/PanelClock.h"
#include "emulator/core/PanelConfig.h"
#include "emulator/core/PanelRegisters.h"
#include "emulator/core/ProjectLoader.h"
#include "emulator/core/RegisterFile.h"
#include "emulator/core/Rules.h"
#include "emulator/core/RuntimeThread.h"
#include "emulator/core/ScriptCommands.h"
#include "emulator/core/ScriptFiles.h"
#include "emulator/core/ScriptMachine.h"
#include "emulator/core/ScriptOperands.h"
#include "emulator/core/SendFifo.h"
#include "emulator/core/SerialRing.h"
#include "emulator/core/VarMemory.h"
#include "emulator/core/VarUpload.h"
#include "emulator/render/controls/FloatControl.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/PicSlider.h"
#include "emulator/render/controls/RollText.h"
#include "emulator/render/controls/TextRenderers.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/IconLibrary.h"
#include "emulator/render/touch/InputControls.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/touch/TouchDispatch.h"

namespace {

// Events still queued are dropped; the region lists they carry are freed.
void DropQueuedEvents() {
  // Events are taken out one at a time because a region event carries a list that must be freed;
  // reinitialising the queue alone would leak those lists.
  EBMessage e{};
  while (GetEBMessage(&e) == 1)
    if (e.code == EB_REGION) FreeRegionList(e.regions);
  InitEBMessageQueue();
}

// Null entries and empty hook sets replace whatever was registered, so renderers, handlers and
// hooks must be registered again before they can be used after a reset.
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
  // The queue and the hooks go first, so the module resets below run with no old callback
  // installed.
  DropQueuedEvents();
  EmptyTables();
  EmuSetTimeSource(nullptr);
  EmuSetRoot("");
  ResetStartSettings();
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
  RtcTouchReset();
  // Freed last, so the resets above run before the project goes.
  EmuFreeProject();
}
