// A small writer of .xls workbooks for tests: BIFF8 records (number and text cells) in the
// "Workbook" stream of a compound file, enough for a spreadsheet reader to open.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace xlstest {

// `text` decides which value SheetStream writes, `utf8` or `number`; the other one is ignored.
struct Cell {
  bool text = false;
  double number = 0;
  std::string utf8;
};

// Setting a position twice keeps the later value. The map's order makes SheetStream write the
// cells row by row, and by column within a row.
struct Sheet {
  std::string name = "Sheet1";
  std::map<std::pair<int, int>, Cell> cells;  // (row, column), both 1-based
  void Number(int row, int column, double v) { cells[{row, column}] = Cell{false, v, {}}; }
  void Text(int row, int column, const std::string& s) { cells[{row, column}] = Cell{true, 0, s}; }
};

// Grows a byte buffer in little-endian order whatever the host's order, as each wider write is
// split into U8 calls, low byte first.
class Bytes {
 public:
  void U8(unsigned v) { b.push_back(uint8_t(v)); }
  void U16(unsigned v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
  void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
  void F64(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    U32(uint32_t(u)), U32(uint32_t(u >> 32));
  }
  void Put(const std::vector<uint8_t>& more) { b.insert(b.end(), more.begin(), more.end()); }
  // A record is its type, the length of its body and the body. The length has 16 bits, and BIFF8
  // allows a body of at most 8224 bytes; longer ones are not split here.
  void Record(unsigned type, const Bytes& body) { U16(type), U16(unsigned(body.b.size())), Put(body.b); }
  std::vector<uint8_t> b;
};

inline Bytes Bof(unsigned kind) {
  Bytes r;
  r.U16(0x0600), r.U16(kind), r.U16(0x0DBB), r.U16(0x07CC), r.U32(0), r.U32(6);
  return r;
}

inline Bytes SheetStream(const Sheet& s) {
  Bytes out;
  out.Record(0x0809, Bof(0x0010));
  int rows = 0, columns = 0;
  for (const auto& [at, cell] : s.cells) rows = std::max(rows, at.first), columns = std::max(columns, at.second);
  Bytes dim;
  // The end row and column are exclusive and 0-based, so the largest 1-based position fits as it
  // is: a last cell at (3, 2) is stored as row 2, column 1 and gives 3 and 2 here. An empty sheet
  // gives zeros.
  dim.U32(0), dim.U32(uint32_t(rows)), dim.U16(0), dim.U16(unsigned(columns)), dim.U16(0);
  out.Record(0x0200, dim);
  for (const auto& [at, cell] : s.cells) {
    Bytes r;
    r.U16(unsigned(at.first - 1)), r.U16(unsigned(at.second - 1)), r.U16(15);
    if (cell.text) {
      const std::u16string u = plat::Utf8ToUtf16(cell.utf8);
      // The length counts UTF-16 units, not bytes; the flag 1 says that each unit takes two bytes.
      r.U16(unsigned(u.size())), r.U8(1);
      for (char16_t c : u) r.U16(c);
      out.Record(0x0204, r);
    } else {
      r.F64(cell.number);
      out.Record(0x0203, r);
    }
  }
  out.Record(0x000A, Bytes{});
  return out;
}

// The BIFF8 stream: globals with one sheet entry per sheet, then the sheets.
inline std::vector<uint8_t> WorkbookStream(const std::vector<Sheet>& sheets) {
  std::vector<Bytes> bodies;
  for (const Sheet& s : sheets) bodies.push_back(SheetStream(s));
  const auto globals = [&](const std::vector<uint32_t>& at) {
    Bytes g;
    g.Record(0x0809, Bof(0x0005));
    Bytes cp;
    cp.U16(1200);
    g.Record(0x0042, cp);
    for (size_t i = 0; i < sheets.size(); ++i) {
      Bytes bs;
      // The flag 0 after the length means one byte per character, so a sheet name should be ASCII
      // and at most 255 long.
      bs.U32(at[i]), bs.U8(0), bs.U8(0), bs.U8(unsigned(sheets[i].name.size())), bs.U8(0);
      for (char c : sheets[i].name) bs.U8(uint8_t(c));
      g.Record(0x0085, bs);
    }
    g.Record(0x000A, Bytes{});
    return g;
  };
  std::vector<uint32_t> at(sheets.size(), 0);
  // The globals hold the sheets' offsets, which depend on the globals' length. Offsets have a
  // fixed width, so a first pass with zeros gives the final length. Two empty sheets named
  // "Sheet1" make 66 bytes of globals and 42 per sheet, hence offsets 66 and 108.
  uint32_t pos = uint32_t(globals(at).b.size());
  for (size_t i = 0; i < sheets.size(); ++i) at[i] = pos, pos += uint32_t(bodies[i].b.size());
  Bytes all = globals(at);
  for (const Bytes& body : bodies) all.Put(body.b);
  return all.b;
}

// The compound file holding `stream` as "Workbook" (padded to the 4096 bytes that keep it out of
// the mini stream).
inline std::vector<uint8_t> CompoundFile(std::vector<uint8_t> stream) {
  constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD;
  const uint32_t size = uint32_t(stream.size());
  stream.resize(std::max<size_t>(4096, (stream.size() + 511) / 512 * 512), 0);
  const uint32_t dataSectors = uint32_t(stream.size() / 512);
  // A FAT sector has 128 entries and the table must also cover itself and the directory sector:
  // 126 data sectors need one FAT sector, 127 need two.
  uint32_t fatSectors = 1;
  while (fatSectors * 128 < fatSectors + dataSectors + 1) ++fatSectors;
  // Sectors count from 0 after the 512-byte header: FAT, data, directory. Eight data sectors take
  // 1 to 8 and the directory 9.
  const uint32_t dirSector = fatSectors + dataSectors;
  Bytes f;
  const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (uint8_t c : sig) f.U8(c);
  for (int i = 0; i < 16; ++i) f.U8(0);
  f.U16(0x003E), f.U16(3), f.U16(0xFFFE), f.U16(9), f.U16(6);
  for (int i = 0; i < 6; ++i) f.U8(0);
  f.U32(0), f.U32(fatSectors), f.U32(dirSector), f.U32(0), f.U32(4096), f.U32(kEnd), f.U32(0), f.U32(kEnd), f.U32(0);
  // The header has room for 109 FAT sector numbers and no further list is written, which limits
  // the file to 109 * 128 sectors.
  for (uint32_t i = 0; i < 109; ++i) f.U32(i < fatSectors ? i : kFree);
  Bytes fat;
  for (uint32_t i = 0; i < fatSectors; ++i) fat.U32(kFat);
  // Each entry names the sector that follows it in the chain.
  for (uint32_t i = 0; i < dataSectors; ++i) fat.U32(i + 1 < dataSectors ? fatSectors + i + 1 : kEnd);
  fat.U32(kEnd);
  while (fat.b.size() < fatSectors * 512) fat.U32(kFree);
  f.Put(fat.b);
  f.Put(stream);
  // An entry must be exactly 128 bytes, so a name has at most 31 characters. Its length is in
  // bytes with the terminator: 18 for "Workbook".
  const auto entry = [&](const std::string& name, unsigned type, uint32_t child, uint32_t start, uint32_t bytes) {
    Bytes e;
    for (char c : name) e.U16(uint8_t(c));
    for (size_t i = name.size(); i < 32; ++i) e.U16(0);
    e.U16(name.empty() ? 0 : unsigned(2 * (name.size() + 1))), e.U8(type), e.U8(1);
    e.U32(kFree), e.U32(kFree), e.U32(child);
    for (int i = 0; i < 16 + 4 + 16; ++i) e.U8(0);
    e.U32(start), e.U32(bytes), e.U32(0);
    f.Put(e.b);
  };
  entry("Root Entry", 5, 1, kEnd, 0);
  entry("Workbook", 2, kFree, fatSectors, size);
  // Two unused entries fill the directory's 512-byte sector.
  entry("", 0, kFree, 0, 0);
  entry("", 0, kFree, 0, 0);
  return f.b;
}

inline bool WriteWorkbook(const std::string& path, const std::vector<Sheet>& sheets) {
  return plat::WriteFile(path, CompoundFile(WorkbookStream(sheets)));
}

}  // namespace xlstest
