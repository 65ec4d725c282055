// The handler table's filling: every touch handler there is, put into the table of the touch
// dispatch by kind, and the input controls' hooks into the runtime. The program does it at start-up
// (and the tests that touch), so the dispatch itself knows no handler.
#pragma once

void InstallTouchHandlers();
