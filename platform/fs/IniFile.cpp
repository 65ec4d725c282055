/*
 * Keeps an INI text as a list of blocks, each a heading with its lines, and finds keys and
 * sections through two hash maps of folded names. Parse fills the blocks through AddLine; readers
 * go through FindKey, and WriteString changes a line in place or appends one. The maps hold
 * positions and not pointers, which stay right because blocks and body lines are only ever
 * appended. Text joins the blocks again in order, and UpdateFile saves the result.
 */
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

// A name folded to lower case for ASCII, so names match without regard to case.
std::string Fold(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Parsed lines contain no newline, so it parts the two names without doubt: "a" with "bc" and "ab"
// with "c" get different ids.
std::string KeyId(const std::string& section, const std::string& key) {
  return Fold(section) + '\n' + Fold(key);
}

}  // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
  // The block without a heading must be there before Parse runs: AddLine appends to the last
  // block, and keys ahead of the first heading are stored under an empty section name.
  blocks_.emplace_back();
  std::vector<uint8_t> bytes;
  switch (plat::ReadFileAtMost(path_, kMaxBytes, bytes)) {
    case plat::ReadLimit::kRead:
      Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      return;
    case plat::ReadLimit::kTooLong:
      unreadable_ = "is larger than " + std::to_string(kMaxBytes) + " bytes";
      return;
    case plat::ReadLimit::kFailed:
      // A missing file leaves unreadable_ empty, so UpdateFile may create it; one that exists but
      // failed to read is protected from being replaced.
      if (plat::FileExists(path_)) unreadable_ = "cannot be read";
      return;
  }
}

TIniFile::TIniFile(std::string path, const std::string& text) : path_(std::move(path)) {
  blocks_.emplace_back();
  Parse(text.data(), text.size());
}

void TIniFile::Parse(const char* data, size_t size) {
  size_t lines = 0;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  // One more than the newlines, for a last line that has none.
  keys_.reserve(lines + 1);
  size_t from = 0;
  while (from < size) {
    size_t end = from;
    while (end < size && data[end] != '\n') ++end;
    Line line;
    line.text.assign(data + from, end - from);
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    const std::string t = Trim(line.text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      Block b;
      b.name = Trim(t.substr(1, t.size() - 2));
      b.heading = true;
      b.headingText = std::move(line.text);
      // An empty heading names no section that can be asked for.
      if (!b.name.empty()) sections_.emplace(Fold(b.name), blocks_.size());
      blocks_.push_back(std::move(b));
    } else {
      // Splits at the first '=', so "k = a=b" gives key "k" and value "a=b". Comment lines, and
      // lines with nothing before the '=', are kept as text without a key.
      if (const size_t eq = t.find('='); eq != std::string::npos && eq > 0 && t[0] != ';') {
        line.key = Trim(t.substr(0, eq));
        line.value = Trim(t.substr(eq + 1));
      }
      AddLine(std::move(line));
    }
    from = end + 1;
  }
}

// Appends a line read from the file to the last block.
void TIniFile::AddLine(Line line) {
  Block& b = blocks_.back();
  if (line.key.empty()) {
    b.tail.push_back(std::move(line));
    return;
  }
  // The waiting lines now lie between two keys, so they join body ahead of the new one. After a
  // key and one comment, the next key gets position 2; taking the position before this move would
  // point at the wrong line.
  for (Line& l : b.tail) b.body.push_back(std::move(l));
  b.tail.clear();
  // A repeated key keeps its first position, so reads and writes use the first line while later
  // ones stay in the text.
  keys_.emplace(KeyId(b.name, line.key), Place{blocks_.size() - 1, b.body.size()});
  ++b.keys;
  b.body.push_back(std::move(line));
}

const TIniFile::Line* TIniFile::FindKey(const std::string& section, const std::string& key) const {
  const auto it = keys_.find(KeyId(section, key));
  // The pointer is good only until a line or block is added, which may move the storage.
  return it == keys_.end() ? nullptr : &blocks_[it->second.block].body[it->second.line];
}

bool TIniFile::SectionExists(const std::string& section) const {
  return !section.empty() && sections_.count(Fold(section)) != 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindKey(section, key) != nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Line* l = FindKey(section, key);
  return l == nullptr ? def : l->value;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  const std::string s = ReadString(section, key, "");
  if (s.empty()) return def;
  // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // The whole value must be a number that fits an int: "12x" and "0x10" both stop early at the "x"
  // and give def.
  if (end == s.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return def;
  return int(v);
}

size_t TIniFile::KeyCount(const std::string& section) const {
  const std::string name = Fold(section);
  size_t n = 0;
  for (const Block& b : blocks_)
    if (Fold(b.name) == name) n += b.keys;
  return n;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A value is one line; line breaks would start new keys when read back.
  std::string v;
  v.reserve(value.size());
  for (char c : value) v += (c == '\n' || c == '\r') ? ' ' : c;
  const std::string id = KeyId(section, key);
  if (const auto it = keys_.find(id); it != keys_.end()) {
    Line& l = blocks_[it->second.block].body[it->second.line];
    // Writing 5 to "volume" turns "Volume = 3" into "Volume=5".
    l.text = l.key + "=" + v;  // the key keeps the spelling it has in the file
    l.value = Trim(v);
    return;
  }
  size_t at;
  if (const auto s = sections_.find(Fold(section)); !section.empty() && s != sections_.end()) {
    at = s->second;
  } else {
    at = blocks_.size();
    Block b;
    b.name = section;
    b.heading = true;
    b.headingText = "[" + section + "]";
    if (!section.empty()) sections_.emplace(Fold(section), at);
    blocks_.push_back(std::move(b));
  }
  // Taken only after the push_back above, which may move every block.
  Block& b = blocks_[at];
  // The size before the append is the index the new line will get.
  keys_.emplace(id, Place{at, b.body.size()});
  ++b.keys;
  b.body.push_back(Line{key + "=" + v, key, Trim(v)});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

std::string TIniFile::Text() const {
  // Adds up the exact length first, one newline per line, so the text is built without growing.
  size_t size = 0;
  for (const Block& b : blocks_) {
    if (b.heading) size += b.headingText.size() + 1;
    for (const Line& l : b.body) size += l.text.size() + 1;
    for (const Line& l : b.tail) size += l.text.size() + 1;
  }
  std::string text;
  text.reserve(size);
  for (const Block& b : blocks_) {
    if (b.heading) text.append(b.headingText).push_back('\n');
    for (const Line& l : b.body) text.append(l.text).push_back('\n');
    for (const Line& l : b.tail) text.append(l.text).push_back('\n');
  }
  return text;
}

bool TIniFile::UpdateFile(std::string* error) const {
  if (!unreadable_.empty()) {
    // Replacing a file that was not read would lose what it holds.
    if (error) *error = path_ + ": " + unreadable_ + "; it was left as it is";
    return false;
  }
  const std::string text = Text();
  return plat::WriteFile(path_, text.data(), text.size(), error);
}
