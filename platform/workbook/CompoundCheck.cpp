/*
 * Walks the directory of a compound file and checks the stated length of each entry's name. It
 * first gathers the places of the allocation table's sectors, from the header and then from a
 * linked list, and uses that table to follow the directory from sector to sector. Sector numbers
 * are tested against the file's size and the walks have a hop limit, so a damaged file ends in an
 * error rather than an endless loop. Files that cannot be opened or do not look like compound
 * files pass, being left to the reader.
 */
#include "platform/workbook/CompoundCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace plat {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
// The table places held in the header itself: 109 words from 0x4C end exactly at byte 512.
constexpr uint32_t kHeaderDifat = 109;
constexpr size_t kEntryBytes = 128;
constexpr size_t kNameSizeAt = 0x40;
constexpr unsigned kNameBytes = 64;

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Owns the descriptor and closes it once, hence no copying. The size stays 0 when it cannot be
// found out, which the caller treats as a file too short to check.
class File {
 public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = uint64_t(st.st_size);
  }
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool Open() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }
  // Exactly out->size() bytes at `offset`, or false.
  bool Read(uint64_t offset, std::vector<uint8_t>* out) const {
    size_t done = 0;
    while (done < out->size()) {
      const ssize_t n = ::pread(fd_, out->data() + done, out->size() - done, off_t(offset + done));
      // pread may return fewer bytes than asked, so the loop goes on; 0 means the file ended
      // before the buffer was full.
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_ = 0;
};

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool CompoundDirectoryFits(const std::string& path, std::string* error) {
  File file(path);
  if (!file.Open()) return true;  // the reader says why it cannot open it
  std::vector<uint8_t> header(512);
  static const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (file.Size() < header.size() || !file.Read(0, &header)) return true;
  for (int i = 0; i < 8; ++i)
    if (header[size_t(i)] != kSignature[i]) return true;
  const unsigned shift = U16(&header[0x1E]);
  if (shift != 9 && shift != 12) return true;  // a sector size the reader refuses
  const uint64_t sectorBytes = uint64_t(1) << shift;
  // Sector n lies at (n + 1) sectors into the file; no chain can be longer than the file's sectors.
  const uint64_t sectors = file.Size() / sectorBytes;
  // A table entry is 4 bytes, so a sector of 512 bytes holds 128 of them and one of 4096 holds
  // 1024.
  const uint32_t perFatSector = uint32_t(sectorBytes / 4);
  const uint32_t fatSectors = U32(&header[0x2C]);
  // Tested before the reserve below, so that a false count cannot ask for far more memory than the
  // file could justify.
  if (fatSectors > sectors) return Fail(error, "the workbook's allocation table is damaged");

  // The sectors of the allocation table: the header's list, then the list's own chain.
  std::vector<uint32_t> fatAt;
  fatAt.reserve(fatSectors);
  for (uint32_t i = 0; i < kHeaderDifat && fatAt.size() < fatSectors; ++i) fatAt.push_back(U32(&header[0x4C + 4 * i]));
  uint32_t difat = U32(&header[0x44]);
  std::vector<uint8_t> sector(sectorBytes);
  // The last word of each list sector leads to the next, leaving 127 places in a 512-byte sector.
  // With 200 table sectors, 109 come from the header and 91 from one list sector. The hop limit
  // stops a list that loops.
  for (uint64_t hops = 0; fatAt.size() < fatSectors; ++hops) {
    if (hops > sectors || difat >= sectors || !file.Read((uint64_t(difat) + 1) * sectorBytes, &sector))
      return Fail(error, "the workbook's allocation table is damaged");
    for (uint32_t i = 0; i + 1 < perFatSector && fatAt.size() < fatSectors; ++i) fatAt.push_back(U32(&sector[4 * i]));
    difat = U32(&sector[4 * (perFatSector - 1)]);
  }

  // The directory chain, each of its entries checked; one table sector is kept at a time.
  int64_t loadedFat = -1;
  std::vector<uint8_t> fat(sectorBytes);
  uint32_t at = U32(&header[0x30]);
  for (uint64_t hops = 0; at != kEndOfChain; ++hops) {
    // More hops than sectors means the chain loops. `sectors` counts the header's space too, so
    // the highest number let through here lies past the last whole sector and is caught by the
    // failing read.
    if (hops >= sectors || at >= sectors || !file.Read((uint64_t(at) + 1) * sectorBytes, &sector))
      return Fail(error, "the workbook's directory is damaged");
    for (size_t e = 0; e + kEntryBytes <= sector.size(); e += kEntryBytes)
      if (U16(&sector[e + kNameSizeAt]) > kNameBytes)
        return Fail(error, "the workbook's directory names an entry longer than its field");
    // Sector 300 with 128 entries per table sector has its link in table sector 2, entry 44.
    const uint32_t index = at / perFatSector;
    if (index >= fatAt.size() || fatAt[index] >= sectors) return Fail(error, "the workbook's allocation table is damaged");
    // Neighbouring directory sectors often share a table sector, which is then not read again. The
    // signed 64-bit type keeps the starting -1 apart from every index.
    if (int64_t(index) != loadedFat) {
      if (!file.Read((uint64_t(fatAt[index]) + 1) * sectorBytes, &fat))
        return Fail(error, "the workbook's allocation table is damaged");
      loadedFat = index;
    }
    at = U32(&fat[4 * (at % perFatSector)]);
  }
  return true;
}

}  // namespace plat
