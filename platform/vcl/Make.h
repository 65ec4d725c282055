// Making a control of a form in code: parent, component name, caption and bounds in one call.
#pragma once
#include <string>

#include "platform/vcl/Controls.h"

namespace vcl {

template <class T>
T* Make(TWinControl* parent, const std::string& name, const std::string& caption, int left, int top,
        int width, int height) {
  T* c = new T(parent, name);
  c->SetBounds(left, top, width, height);
  if (!caption.empty()) c->SetCaption(caption);
  return c;
}

}  // namespace vcl
