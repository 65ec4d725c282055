// The widget of the Qt emulator window, for tests that inspect or drive it (null when none).
#pragma once

class QWidget;

QWidget* EmuQtWidget();
