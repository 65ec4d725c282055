// A shown 200 x 100 form holding a scroll box of its size, for the canvas-like tests.
#pragma once
#include <QScrollArea>
#include <vector>

#include "platform/vcl/Vcl.h"

namespace vcltest {

struct Box {
  Box() {
    vcl::EnsureApplication();
    form = new TForm(nullptr, "Form1");
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->Show();
    box = new TScrollBox(form, "Box");
    box->SetBounds(0, 0, 200, 100);
  }
  ~Box() { delete form; }
  QWidget* Content() const { return static_cast<QScrollArea*>(box->Widget())->widget(); }
  QSize Area() const { return Content()->size(); }
  // The content's child widgets, back to front.
  std::vector<QWidget*> Stack() const {
    std::vector<QWidget*> v;
    for (QObject* o : Content()->children())
      if (o->isWidgetType()) v.push_back(static_cast<QWidget*>(o));
    return v;
  }
  TForm* form;
  TScrollBox* box;
};

}  // namespace vcltest
