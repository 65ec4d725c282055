// One reset of every module's run-time state, back to what a fresh start of the program has:
// the event queue, memories and registers, panel clock and settings, the staging root, the time
// source, the loaded project, the script, the data files, fonts and icon libraries, the renderer
// and handler tables (empty, as before InstallDisplayRenderers and InstallTouchHandlers), every
// hook at its default and the state of the controls. The screen images are kept (CreateScreenImages
// remakes them) and so is the editor link's port. No emulator thread may run.
#pragma once

void EmuResetState();
