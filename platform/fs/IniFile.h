// An INI file in memory: "[section]" headings and "key=value" lines, names matched without regard
// to ASCII case. Lines the reader does not understand, other sections and keys no longer written
// stay as they were; UpdateFile replaces the whole file (the old one stays on failure).
// Keys are indexed once when read, so reading, writing and saving are linear in the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TIniFile {
 public:
  // The largest file read (a longer one is left alone: it reads as empty and is not replaced).
  static constexpr uint64_t kMaxBytes = uint64_t(16) << 20;

  // Reads `path` when it exists (a missing file gives an empty one; so does an unreadable or
  // too long one, which UpdateFile then refuses to replace).
  explicit TIniFile(std::string path);
  // The file text given (for a reader that already holds the bytes); UpdateFile writes to path.
  TIniFile(std::string path, const std::string& text);

  const std::string& FileName() const { return path_; }
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // The value with its surrounding blanks removed; `def` when the key is missing.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // A decimal value (leading sign allowed); `def` when missing or not a number.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  // Key lines of the section (in every block headed by its name).
  size_t KeyCount(const std::string& section) const;
  // Sets the key in memory; a new key goes after the last key of its section's first block, a new
  // section to the end.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  // The file's text as UpdateFile writes it.
  std::string Text() const;
  // Writes every line to the file; on failure the old file stays and *error gets the reason.
  bool UpdateFile(std::string* error = nullptr) const;

 private:
  struct Line {
    std::string text;  // the whole line as read or made
    std::string key;   // key of a key line (empty for other lines)
    std::string value;
  };
  // A heading and its lines up to the next heading (the first block has no heading). Key lines,
  // with what lies between them, are `body`; the lines after the last key are `tail`, so a new
  // key is appended to body without moving anything.
  struct Block {
    std::string name;
    bool heading = false;
    std::string headingText;
    std::vector<Line> body;
    std::vector<Line> tail;
    size_t keys = 0;  // key lines of body
  };
  struct Place {
    size_t block, line;
  };
  void Parse(const char* data, size_t size);
  void AddLine(Line line);
  const Line* FindKey(const std::string& section, const std::string& key) const;
  std::string path_;
  std::string unreadable_;  // why the existing file was not read; UpdateFile refuses then
  std::vector<Block> blocks_;
  std::unordered_map<std::string, Place> keys_;        // folded "section\nkey": first line
  std::unordered_map<std::string, size_t> sections_;  // folded name: first block
};
