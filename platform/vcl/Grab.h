// Renders a control to a picture (offscreen works), for visual checks.
#pragma once
#include <string>

class TControl;
class QImage;

namespace vcl {

// A form is drawn with a title strip holding its caption above the client area; a form
// that is not shown is shown first.
QImage GrabImage(TControl& control);
bool GrabToPng(TControl& control, const std::string& path);

}  // namespace vcl
