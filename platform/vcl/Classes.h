// Base types of the forms layer: objects, components with owners, string lists, colours, fonts.
// Texts are UTF-8 at this interface.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject;

using TNotifyEvent = std::function<void(TObject* sender)>;

// Key and mouse modifier set.
using TShiftState = unsigned;
enum : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// Virtual key codes handed to the key events and the message hook.
enum : uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
  VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
  VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
  VK_F1 = 112, VK_F12 = 123,
};

// Modal results.
enum : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();
};

// A component belongs to its owner, which deletes it (newest first) when it is deleted itself.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner, const std::string& name = {});
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<size_t>(i)); }
  // The component of this name owned by this one or, below it, by its components (controls
  // belong to their container); null when none.
  TComponent* FindComponent(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const { return dynamic_cast<T*>(FindComponent(name)); }

 protected:
  // Deletes the owned components now, newest first.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::string name_;
  int tag_ = 0;
  std::vector<TComponent*> components_;
};

// A list of texts, each with an optional object pointer. Text joins the lines with "\n";
// SetText splits at "\r\n", "\n" or "\r".
class TStrings : public TObject {
 public:
  virtual int Count() const = 0;
  virtual std::string Strings(int i) const = 0;
  virtual void SetStrings(int i, const std::string& s) = 0;
  virtual void Insert(int i, const std::string& s) = 0;
  virtual void Delete(int i) = 0;
  virtual void Clear() = 0;
  virtual void* Objects(int i) const;
  virtual void SetObjects(int i, void* obj);

  std::string operator[](int i) const { return Strings(i); }
  int Add(const std::string& s);
  int AddObject(const std::string& s, void* obj);
  int IndexOf(const std::string& s) const;
  std::string Text() const;
  void SetText(const std::string& text);
  void Assign(const TStrings& other);
  std::vector<std::string> ToVector() const;
  // Bracket several changes; controls may defer their repaint.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
};

class TStringList : public TStrings {
 public:
  TStringList() = default;
  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Strings(int i) const override;
  void SetStrings(int i, const std::string& s) override;
  void Insert(int i, const std::string& s) override;
  void Delete(int i) override;
  void Clear() override { items_.clear(); }
  void* Objects(int i) const override;
  void SetObjects(int i, void* obj) override;

 private:
  struct Item {
    std::string text;
    void* obj = nullptr;
  };
  std::vector<Item> items_;
};

// Colours as 0x00BBGGRR; values with the top byte 0xFF name a system colour.
using TColor = uint32_t;
enum : TColor {
  clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
  clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
  clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
  clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
  clScrollBar = 0xFF000000, clBackground = 0xFF000001, clActiveCaption = 0xFF000002,
  clWindow = 0xFF000005, clWindowText = 0xFF000008, clHighlight = 0xFF00000D,
  clHighlightText = 0xFF00000E, clBtnFace = 0xFF00000F, clBtnShadow = 0xFF000010,
  clGrayText = 0xFF000011, clBtnText = 0xFF000012, clBtnHighlight = 0xFF000014,
  clNone = 0x1FFFFFFF, clDefault = 0x20000000,
};
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The RGB value of a colour, system colours resolved: 0x00BBGGRR.
TColor ColorToRGB(TColor c);

enum : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font description; a control applies it whenever it changes.
class TFont {
 public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  int Size() const { return size_; }
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  unsigned Style() const { return style_; }
  void SetStyle(unsigned style);
  void Assign(const TFont& other);

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::string name_;  // empty: the layer's default family
  int size_ = 9;
  TColor color_ = clWindowText;
  unsigned style_ = 0;
};
