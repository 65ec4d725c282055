/*
 * Turns a project's font records into the font table and the per-font gap tables, then writes them
 * to disk. BuildFontResFiles copies each record into the table, takes the font's name from it and,
 * for low-numbered fonts, fetches the file through the callback. The name's extension then picks
 * the gap builder, and for a .TMK the record's packed bit decides between decoded glyphs and plain
 * rows. Nothing is written until WriteFontResFiles receives the finished result.
 */
#include "shared/fonts/FontResFiles.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/fonts/GlyphDecoder.h"

namespace fonts {

namespace {

bool EndsWithNoCase(const std::string& s, const char* ext) {
  const size_t n = std::char_traits<char>::length(ext);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char a = s[s.size() - n + i], b = ext[i];
    if (a >= 'a' && a <= 'z') a = char(a - 32);
    if (b >= 'a' && b <= 'z') b = char(b - 32);
    if (a != b) return false;
  }
  return true;
}

FontResRecord Blank() { return FontResRecord(kFontResRecordSize, 0); }

}  // namespace

bool IsTmkName(const std::string& fileName) { return EndsWithNoCase(fileName, ".TMK"); }

FontResRecord ProgramFontRecord(const std::string& fileName, const uint8_t* header) {
  FontResRecord r = Blank();
  // Without a header even a .TMK is described by the number in its name.
  const bool tmk = IsTmkName(fileName) && header != nullptr;
  MakeFontResRecord(r.data(), fileName, FontNumberOfName(fileName.c_str()), tmk, header);
  return r;
}

FontResRecord ImportedFontRecord(const std::string& fileName, const uint8_t header[4]) {
  FontResRecord r = ProgramFontRecord(fileName, header);
  // These two bytes must be set last, because MakeFontResRecord clears the record and puts 1 and 0
  // there.
  r[0] = header[3];
  r[1] = 1;
  return r;
}

// "12_a" gives 12 and "7abc" gives 7, while "05_a" gives 5 and so still counts as a number below
// 10.
int GapFontNumber(const std::string& name) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.size() >= 3 && name[2] == '_' && digit(name[0]) && digit(name[1]))
    return (name[0] - '0') * 10 + (name[1] - '0');
  if (!name.empty() && digit(name[0])) return name[0] - '0';
  return -1;
}

std::string GapFileName(const std::string& fontFileName) {
  const size_t dot = fontFileName.find('.');
  if (dot == std::string::npos) return fontFileName + ".gap";
  return fontFileName.substr(0, dot + 1) + "gap";
}

std::vector<uint8_t> DzkGapTable(const std::vector<uint8_t>& font) {
  return BuildAsciiGapTable(font.data(), font.size());
}

bool HasPackedGlyphs(const uint8_t* record) {
  return record != nullptr && (record[kResKind] & 0x80) != 0;
}

std::vector<uint8_t> TmkGapTable(const uint8_t* record, const std::vector<uint8_t>& font) {
  // Plain glyphs are 1-bit rows in the headerless layout, which is how the panel reads a font
  // whose set code has bit 7 clear: its gap table is that layout's.
  if (!HasPackedGlyphs(record)) return DzkGapTable(font);
  std::vector<uint8_t> table(kGapTableSize, 0);
  for (int s = 4; s <= 64; ++s)
    for (int c = 32; c <= 127; ++c) {
      // Position of the 6-byte index entry after the 4-byte header: size 4, character 33 gives 4 +
      // 6 = 10.
      const int64_t index = 4 + 6 * (int64_t(s - 4) * 96 + c - 32);
      const std::vector<uint8_t> g = ReadFontGlyph(record, font, index, s, 2 * s);
      if (g.size() != size_t(s) * size_t(2 * s)) continue;  // unreadable: no entry
      int first = -1, last = 0;
      for (int y = 0; y < 2 * s; ++y)
        for (int x = 0; x < s; ++x)
          if (g[size_t(y) * s + x]) {
            if (first < 0 || x < first) first = x;
            last = std::max(last, x);
          }
      if (first < 0 || last == 0) continue;  // blank, or inked in column 0 only
      // The indexed table has 96 pairs, or 192 bytes, per size, unlike the 256 of the headerless
      // one. Size 5, character 33 lands at 192 + 2 = 194; the end of the table stays zero.
      const size_t at = size_t(s - 4) * 192 + 2 * size_t(c - 32);
      table[at] = uint8_t(first);
      // Columns count from the left here, and the second byte is one past the last inked column:
      // ink in columns 2 to 9 stores 2 and 10.
      table[at + 1] = uint8_t(last + 1);
    }
  return table;
}

FontResFiles BuildFontResFiles(
    const std::vector<FontResRecord>& records,
    const std::function<bool(const std::string&, std::vector<uint8_t>*)>& readFont) {
  FontResFiles out;
  for (const FontResRecord& r : records) {
    if (r.size() != kFontResRecordSize) continue;
    // The record is kept before any gap table is tried, so a font with an unreadable file or a
    // higher number still appears in the table. Only records of the wrong size are dropped.
    out.table.insert(out.table.end(), r.begin(), r.end());
    const std::string name = FontResName(r.data());
    const int number = GapFontNumber(name);
    if (number < 0 || number >= 10) continue;
    std::vector<uint8_t> font;
    if (!readFont || !readFont(name, &font)) continue;
    out.gaps.emplace_back(GapFileName(name),
                          IsTmkName(name) ? TmkGapTable(r.data(), font) : DzkGapTable(font));
  }
  return out;
}

bool WriteFontResFiles(const std::string& resFolder, const FontResFiles& files,
                       std::string* error) {
  // Gap files already replaced before a failure are not rolled back.
  for (const auto& [name, bytes] : files.gaps)
    if (!plat::WriteFile(resFolder + name, bytes, error)) return false;
  return plat::WriteFile(resFolder + "fontfile.res", files.table, error);
}

}  // namespace fonts
