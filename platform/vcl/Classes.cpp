/*
 * Keeps the ownership tree of components and the list, colour and font logic that controls build
 * on. A component enters its owner's list when it is constructed and leaves it when it is
 * destroyed, so deleting the root deletes the whole tree. The list helpers work through the
 * virtual calls of TStrings, so a list that stores its lines elsewhere can use them too. A font
 * reports changes through OnChange.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>
#include <stdexcept>

TObject::~TObject() = default;

TComponent::TComponent(TComponent* owner, const std::string& name) : owner_(owner), name_(name) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) {
    auto& v = owner_->components_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void TComponent::DestroyComponents() {
  // Newest first, so later components that refer to earlier ones go before them.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    // The entry is already off the list, so without an owner the destructor skips its search
    // there. The loop reads the list afresh each time, so a destructor may delete siblings too.
    c->owner_ = nullptr;
    delete c;
  }
}

void TComponent::SetName(const std::string& name) { name_ = name; }

// Names compare exactly. Directly owned components are tried before any deeper level, so a near
// match wins over one inside a container.
TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (c->name_ == name) return c;
  for (TComponent* c : components_)
    if (TComponent* f = c->FindComponent(name)) return f;
  return nullptr;
}

void* TStrings::Objects(int) const { return nullptr; }
void TStrings::SetObjects(int, void*) {}

int TStrings::Add(const std::string& s) {
  int i = Count();
  Insert(i, s);
  return i;
}

int TStrings::AddObject(const std::string& s, void* obj) {
  int i = Add(s);
  SetObjects(i, obj);
  return i;
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (Strings(i) == s) return i;
  return -1;
}

// The last line gets its line feed too: "a" and "b" give "a\nb\n", which SetText splits into the
// same two lines.
std::string TStrings::Text() const {
  std::string out;
  for (int i = 0, n = Count(); i < n; ++i) {
    out += Strings(i);
    out += '\n';
  }
  return out;
}

void TStrings::SetText(const std::string& text) {
  BeginUpdate();
  Clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      Add(text.substr(start));
      break;
    }
    Add(text.substr(start, end - start));
    // A CR LF pair is one break: "a\r\n\r\nb" gives "a", "" and "b".
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  EndUpdate();
}

void TStrings::Assign(const TStrings& other) {
  // Clear would empty the source as well.
  if (&other == this) return;
  BeginUpdate();
  Clear();
  for (int i = 0, n = other.Count(); i < n; ++i) AddObject(other.Strings(i), other.Objects(i));
  EndUpdate();
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> v;
  for (int i = 0, n = Count(); i < n; ++i) v.push_back(Strings(i));
  return v;
}

static void CheckIndex(int i, size_t n) {
  if (i < 0 || static_cast<size_t>(i) >= n) throw std::out_of_range("list index out of bounds");
}

std::string TStringList::Strings(int i) const {
  CheckIndex(i, items_.size());
  return items_[static_cast<size_t>(i)].text;
}

void TStringList::SetStrings(int i, const std::string& s) {
  CheckIndex(i, items_.size());
  items_[static_cast<size_t>(i)].text = s;
}

void TStringList::Insert(int i, const std::string& s) {
  // The bound is one past the size, so i equal to Count() appends, as Add needs.
  CheckIndex(i, items_.size() + 1);
  items_.insert(items_.begin() + i, Item{s, nullptr});
}

void TStringList::Delete(int i) {
  CheckIndex(i, items_.size());
  items_.erase(items_.begin() + i);
}

void* TStringList::Objects(int i) const {
  CheckIndex(i, items_.size());
  return items_[static_cast<size_t>(i)].obj;
}

void TStringList::SetObjects(int i, void* obj) {
  CheckIndex(i, items_.size());
  items_[static_cast<size_t>(i)].obj = obj;
}

TColor ColorToRGB(TColor c) {
  // Only a top byte of 0xFF is looked up; any other is masked off, so clNone (0x1FFFFFFF) gives
  // 0xFFFFFF.
  if ((c & 0xFF000000u) != 0xFF000000u) return c & 0x00FFFFFFu;
  switch (c) {
    case clWindow: case clBtnHighlight: case clHighlightText: return clWhite;
    case clBtnFace: case clScrollBar: return RGBColor(240, 240, 240);
    case clBtnShadow: case clGrayText: return RGBColor(160, 160, 160);
    case clHighlight: return RGBColor(0, 120, 215);
    case clActiveCaption: return RGBColor(153, 180, 209);
    case clBackground: return clBlack;
    default: return clBlack;  // window text, button text
  }
}

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetSize(int points) {
  if (points <= 0 || points == size_) return;
  size_ = points;
  Changed();
}

void TFont::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}

void TFont::SetStyle(unsigned style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

// Calls OnChange once, after all four fields are set, and keeps this font's own handler.
void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  size_ = other.size_;
  color_ = other.color_;
  style_ = other.style_;
  Changed();
}
