// Plays user input on controls through the widget system's own event delivery, so the
// controls run their handlers as for a real user. Used by tests; coordinates are the
// control's client coordinates.
#pragma once
#include <string>

#include "platform/vcl/Classes.h"

class TControl;
class TWinControl;

namespace vcl {

void SimMouseDown(TControl* c, int x, int y, TMouseButton b = mbLeft, TShiftState s = 0);
void SimMouseMove(TControl* c, int x, int y, TShiftState s = 0);
void SimMouseUp(TControl* c, int x, int y, TMouseButton b = mbLeft, TShiftState s = 0);
// The pointer leaves the control.
void SimMouseLeave(TControl* c);
// Press and release at (x, y); the centre of the control when x < 0 (a check box or radio
// button without caption takes clicks on its box only).
void SimClick(TControl* c, int x = -1, int y = -1, TMouseButton b = mbLeft);
void SimDblClick(TControl* c, int x = -1, int y = -1);
// One key down (with its character, 0 for none) and up, sent to the focused widget when `c` is null.
void SimKey(TWinControl* c, uint16_t vk, TShiftState s = 0, char ch = 0);
// Types ASCII text key by key.
void SimType(TWinControl* c, const std::string& text);
// Picks item i of a combo box or list box as a user does.
void SimSelect(TControl* c, int index);
// Picks tab i of a page control as a user does.
void SimTab(TControl* c, int index);
// Runs pending events (posted repaints, deferred deletes).
void SimProcessEvents();

}  // namespace vcl
