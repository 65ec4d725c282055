// An INI file in memory: "[section]" headings and "key=value" lines, names matched without regard
// to ASCII case. Lines the reader does not understand, other sections and keys no longer written
// stay as they were; UpdateFile replaces the whole file (the old one stays on failure).
#pragma once
#include <string>
#include <vector>

class TIniFile {
 public:
  // Reads `path` when it exists (an unreadable or missing file gives an empty one).
  explicit TIniFile(std::string path);

  const std::string& FileName() const { return path_; }
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // The value with its surrounding blanks removed; `def` when the key is missing.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // A decimal value (leading sign allowed); `def` when missing or not a number.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  // Sets the key in memory; a new key goes to the end of its section, a new section to the end.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  // Writes every line to the file; on failure the old file stays and *error gets the reason.
  bool UpdateFile(std::string* error = nullptr) const;

 private:
  struct Line {
    std::string text;     // the whole line as read or made
    std::string section;  // heading of a section line
    std::string key;      // key of a key line (empty for other lines)
    std::string value;
  };
  // Index of the heading line of `section`, -1 when none.
  int FindSection(const std::string& section) const;
  // Index of the key line, -1 when none.
  int FindKey(const std::string& section, const std::string& key) const;
  std::string path_;
  std::vector<Line> lines_;
};
