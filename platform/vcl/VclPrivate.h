// Inside the forms layer only: conversions and the glue between controls and widgets.
#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class QImage;
class TOpenDialog;
class TSaveDialog;
class TFolderDialog;
class TColorDialog;
class TFontDialog;

namespace vcl {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
inline std::string S(const QString& s) {
  QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
QFont ToQFont(const TFont& f);
TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);
uint16_t VirtualKeyOf(int qtKey);
int QtKeyOf(uint16_t vk);

// The control a widget belongs to (its own widget or one of its event widgets); walks up the
// widget parents when `walkUp` is set. Null when none.
TControl* ControlOf(QObject* widget, bool walkUp = false);
void RegisterWidget(QWidget* w, TControl* c);
void UnregisterWidget(QWidget* w);
bool Destroying();
void EnsureApplication();

// The real pickers.
bool RealOpen(TOpenDialog& d);
bool RealSave(TSaveDialog& d);
bool RealFolder(TFolderDialog& d);
bool RealColor(TColorDialog& d);
bool RealFont(TFontDialog& d);

// Encodes the image in memory in `format` ("PNG", "BMP", "JPEG") and replaces the file whole.
bool SaveImageFile(const QImage& image, const std::string& path, const char* format);

// Runs the application-wide key hook; installed once when the application object is made.
void InstallKeyFilter();

}  // namespace vcl

// Mouse, focus, resize and close events of a control's widgets.
class ControlHook : public QObject {
 public:
  explicit ControlHook(TControl* c) : ctl_(c) {}
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  TControl* ctl_;
  bool pressed_ = false;
};

struct TControl::Impl {
  QPointer<QWidget> widget;
  std::vector<QPointer<QWidget>> eventWidgets;
  ControlHook* hook = nullptr;
  QSize lastSize{-1, -1};
  // Until the widget is made: what makes it, and the bounds it will get (a new child widget's).
  TControl::WidgetMaker maker = nullptr;
  QRect bounds{0, 0, 100, 30};
};

// Lets the layer's files reach protected members of the controls.
struct VclAccess {
  static void Click(TControl* c) { c->Click(); }
  static void DblClick(TControl* c) { c->DblClick(); }
  static void MouseDown(TControl* c, TMouseButton b, TShiftState s, int x, int y) { c->MouseDown(b, s, x, y); }
  static void MouseMove(TControl* c, TShiftState s, int x, int y) { c->MouseMove(s, x, y); }
  static void MouseUp(TControl* c, TMouseButton b, TShiftState s, int x, int y) { c->MouseUp(b, s, x, y); }
  static void Resized(TControl* c) { c->Resized(); }
  static bool ClickFromWidget(TControl* c) { return c->clickFromWidget_; }
  static std::weak_ptr<bool> Alive(TControl* c) { return c->alive_; }
  static void KeyDown(TWinControl* c, uint16_t& k, TShiftState s);
  static void KeyUp(TWinControl* c, uint16_t& k, TShiftState s);
  static void KeyPress(TWinControl* c, char& k);
  static void Enter(TWinControl* c);
  static void Exit(TWinControl* c);
};
