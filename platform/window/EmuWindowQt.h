// Registers the Qt window (tarn_window_qt) as the GUI back end of EmuWindow.h. Call once before
// EmuWindowCreate; with no display present the headless twin is still used.
#pragma once

void EmuWindowRegisterQt();
