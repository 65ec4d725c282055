#include "platform/fs/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/fs/Fs.h"

namespace {

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path_, bytes)) return;
  std::string section;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = from;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    Line line;
    line.text.assign(reinterpret_cast<const char*>(bytes.data()) + from, end - from);
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    const std::string t = Trim(line.text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      section = Trim(t.substr(1, t.size() - 2));
      line.section = section;
    } else if (const size_t eq = t.find('='); eq != std::string::npos && eq > 0 && t[0] != ';') {
      line.section = section;
      line.key = Trim(t.substr(0, eq));
      line.value = Trim(t.substr(eq + 1));
    }
    lines_.push_back(std::move(line));
    from = end + 1;
  }
}

int TIniFile::FindSection(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].key.empty() && !lines_[i].section.empty() && SameName(lines_[i].section, section)) return int(i);
  return -1;
}

int TIniFile::FindKey(const std::string& section, const std::string& key) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (!lines_[i].key.empty() && SameName(lines_[i].section, section) && SameName(lines_[i].key, key)) return int(i);
  return -1;
}

bool TIniFile::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindKey(section, key) >= 0;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const int i = FindKey(section, key);
  return i < 0 ? def : lines_[size_t(i)].value;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  const std::string s = ReadString(section, key, "");
  if (s.empty()) return def;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return def;
  return int(v);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A value is one line; line breaks would start new keys when read back.
  std::string v;
  for (char c : value) v += (c == '\n' || c == '\r') ? ' ' : c;
  Line line{key + "=" + v, section, key, Trim(v)};
  if (const int i = FindKey(section, key); i >= 0) {
    line.key = lines_[size_t(i)].key;
    line.text = line.key + "=" + v;
    lines_[size_t(i)] = std::move(line);
    return;
  }
  int at = FindSection(section);
  if (at < 0) {
    lines_.push_back({"[" + section + "]", section, "", ""});
    lines_.push_back(std::move(line));
    return;
  }
  // After the section's last key line.
  size_t pos = size_t(at) + 1;
  for (size_t i = pos; i < lines_.size(); ++i) {
    if (lines_[i].key.empty() && !lines_[i].section.empty() && !SameName(lines_[i].section, section)) break;
    if (!lines_[i].key.empty()) pos = i + 1;
  }
  lines_.insert(lines_.begin() + long(pos), std::move(line));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

bool TIniFile::UpdateFile(std::string* error) const {
  std::string text;
  for (const Line& l : lines_) text += l.text + "\n";
  return plat::WriteFile(path_, text.data(), text.size(), error);
}
