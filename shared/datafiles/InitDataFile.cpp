/*
 * The builder sizes the whole file first and then fills a zeroed buffer, while the parser walks it
 * with a moving offset, because payloads make the distance between slots vary. The entry count is
 * big-endian but the fields inside a slot are little-endian. Parsed entries are added to the
 * caller's vector, which is not cleared first.
 */
#include "shared/datafiles/InitDataFile.h"

#include <cstring>

namespace tarn {

namespace {

void PutI32(uint8_t* p, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}

int32_t GetI32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

}  // namespace

bool InitKindHasPayload(int32_t type) { return type == kInitBytes || type == kInitText; }

std::vector<uint8_t> BuildInitDataFile(const std::vector<MyDataInit>& entries) {
  std::vector<uint8_t> out;
  if (entries.empty() || entries.size() > 0xFFFF) return out;
  size_t total = kInitHeaderBytes;
  for (const MyDataInit& e : entries) {
    // One bytes entry with a payload of 5 makes 70 + 128 + 5 = 203 bytes. Testing the limit after
    // each entry stops the sum long before it could overflow.
    total += kInitSlotBytes + (InitKindHasPayload(e.type) ? e.payload.size() : 0);
    if (total > kInitFileLimit) return out;
  }
  out.assign(total, 0);
  memcpy(out.data(), kInitDataMagic, sizeof kInitDataMagic);
  // High byte first: 300 entries are stored as 01 2C.
  out[68] = uint8_t(entries.size() >> 8);
  out[69] = uint8_t(entries.size());
  size_t at = kInitHeaderBytes;
  for (const MyDataInit& e : entries) {
    bool payload = InitKindHasPayload(e.type);
    PutI32(&out[at], e.type);
    PutI32(&out[at + 4], e.address);
    // For kinds with a payload the entry's own count is ignored, since the parser relies on this
    // field to find the next slot.
    PutI32(&out[at + 8], payload ? int32_t(e.payload.size()) : e.count);
    PutI32(&out[at + 12], e.value);
    PutI32(&out[at + 16], e.increment);
    at += kInitSlotBytes;
    if (payload && !e.payload.empty()) {
      memcpy(&out[at], e.payload.data(), e.payload.size());
      at += e.payload.size();
    }
  }
  return out;
}

bool ParseInitDataFile(const uint8_t* data, size_t size, std::vector<MyDataInit>& entries, bool* whole) {
  if (whole) *whole = true;
  if (size < sizeof kInitDataMagic || memcmp(data, kInitDataMagic, sizeof kInitDataMagic) != 0) return false;
  if (size < kInitHeaderBytes) {
    if (whole) *whole = false;
    return true;
  }
  size_t n = (size_t(data[68]) << 8) | data[69];
  size_t at = kInitHeaderBytes;
  for (size_t k = 0; k < n; ++k) {
    // The offset never passes size, so this subtraction cannot wrap.
    if (size - at < kInitSlotBytes) {
      if (whole) *whole = false;
      break;
    }
    MyDataInit e;
    e.type = GetI32(data + at);
    e.address = GetI32(data + at + 4);
    e.count = GetI32(data + at + 8);
    e.value = GetI32(data + at + 12);
    e.increment = GetI32(data + at + 16);
    size_t next = at + kInitSlotBytes;
    if (InitKindHasPayload(e.type)) {
      // A payload that does not fit drops its entry, while the entries read before it stay in the
      // vector.
      if (e.count < 0 || size - next < size_t(e.count)) {
        if (whole) *whole = false;
        break;
      }
      e.payload.assign(data + next, data + next + e.count);
      next += size_t(e.count);
    }
    entries.push_back(std::move(e));
    at = next;
  }
  return true;
}

}  // namespace tarn
