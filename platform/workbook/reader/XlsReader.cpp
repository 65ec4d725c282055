// tarnXlsRead <workbook>: opens an .xls workbook with the workbook library and answers a
// Workbook's questions about it on its standard input and output (platform/workbook/WorkbookWire.h).
// It runs as a process of its own because the library trusts the file's lengths: a damaged file
// may make it read or write past its buffers, which then ends this process and nothing else.
#include <freexl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/workbook/WorkbookWire.h"

namespace {

using namespace plat::wire;

std::string Reason(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND: return "file not found";
    case FREEXL_INSUFFICIENT_MEMORY: return "out of memory";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "the file holds no workbook";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_CRAFTED_FILE: return "not an .xls workbook, or a damaged one";
    default: return "the workbook cannot be read (error " + std::to_string(code) + ")";
  }
}

bool WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(1, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool ReadAll(uint8_t* out, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(0, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

std::string Refusal(const std::string& why) {
  std::string out(1, char(kRefused));
  PutText(&out, why);
  return out;
}

}  // namespace

// The library loses a few small blocks on some damaged files it refuses; this process ends right
// after, so a leak check built in (the sanitizer builds) leaves them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfreexl.so\n"; }

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const void* h = nullptr;
  const int rc = freexl_open(argv[1], &h);
  unsigned int count = 0;
  if (rc != FREEXL_OK) {
    if (h) freexl_close(h);
    return WriteAll(Refusal(Reason(rc))) ? 0 : 1;
  }
  if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
    freexl_close(h);
    return WriteAll(Refusal("the workbook lists no worksheets")) ? 0 : 1;
  }
  std::string reply(1, char(kOk));
  PutU32(&reply, count);
  if (!WriteAll(reply)) return 1;
  for (;;) {
    uint8_t op = 0, args[8];
    if (!ReadAll(&op, 1) || op == kOpQuit) break;
    reply.clear();
    if (op == kOpSheet && ReadAll(args, 4)) {
      const uint32_t number = GetU32(args);
      unsigned int rows = 0;
      unsigned short columns = 0;
      if (number < 1 || number > count || freexl_select_active_worksheet(h, static_cast<unsigned short>(number - 1)) != FREEXL_OK ||
          freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK) {
        reply = Refusal("sheet " + std::to_string(number) + " cannot be read");
      } else {
        reply.push_back(char(kOk));
        PutU32(&reply, rows);
        PutU32(&reply, columns);
      }
    } else if (op == kOpCell && ReadAll(args, 8)) {
      FreeXL_CellValue v;
      const uint32_t row = GetU32(args), column = GetU32(args + 4);
      if (column > 0xFFFF || freexl_get_cell_value(h, row, static_cast<unsigned short>(column), &v) != FREEXL_OK) {
        reply.push_back(char(kCellEmpty));
      } else {
        switch (v.type) {
          case FREEXL_CELL_INT:
            reply.push_back(char(kCellInteger));
            PutU64(&reply, uint64_t(int64_t(v.value.int_value)));
            break;
          case FREEXL_CELL_DOUBLE: {
            uint64_t bits = 0;
            std::memcpy(&bits, &v.value.double_value, sizeof bits);
            reply.push_back(char(kCellNumber));
            PutU64(&reply, bits);
            break;
          }
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            reply.push_back(char(kCellText));
            PutText(&reply, v.value.text_value ? v.value.text_value : "");
            break;
          default: reply.push_back(char(kCellEmpty)); break;
        }
      }
    } else {
      break;
    }
    if (!WriteAll(reply)) break;
  }
  freexl_close(h);
  return 0;
}
