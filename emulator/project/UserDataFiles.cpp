/*
 * Moves blocks of variables between VarMemory and numbered files. RunUserFileRequest turns the
 * request registers into a read or a write; both first pass Refused, then load the file into
 * g_buffer and copy the asked range between that buffer and VarMemory. A write finally saves the
 * whole buffer back. Both transfers share the one buffer, so one must finish before the next
 * starts.
 */
#include "emulator/project/UserDataFiles.h"
#include "platform/console/Console.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "emulator/state/EmuPaths.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/state/VarMemory.h"
#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"

namespace {

// Keeps this size for good: Fits checks ranges against kUserDataBytes, and load and save use the
// buffer's full length.
std::vector<uint8_t> g_buffer(kUserDataBytes, 0);

void Status(bool ok) { RegSet(kUserFileStatus, ok ? 0x00 : 0xFF); }

// Both ranges inside their stores.
bool Fits(int wordOffset, uint16_t address, size_t byteCount) {
  // Has to come before the cast below, which would turn a negative offset into a huge unsigned
  // one.
  if (wordOffset < 0) return false;
  const size_t at = size_t(wordOffset) * 2;
  // Compares with the room left instead of adding, so the sum cannot wrap. Word 65535 starts at
  // byte 131070 and leaves room for one word.
  if (at > kUserDataBytes || byteCount > kUserDataBytes - at) return false;
  return size_t(address) * 2 + byteCount <= kVarBytes;
}

// True means the transfer is over: the status is already set and the caller just returns.
bool Refused(int n, int wordOffset, uint16_t address, size_t byteCount) {
  if (byteCount == 0) {  // nothing to move: no file is made or rewritten for it
    ConsolePrintf("user data file %d: 0 words, refused\n", n);
    Status(false);
    return true;
  }
  if (Fits(wordOffset, address, byteCount)) return false;
  ConsolePrintf("user data file %d: %zu bytes at word %d to or from variable 0x%04X pass the file or the "
              "variables, refused\n",
              n, byteCount, wordOffset, address);
  Status(false);
  return true;
}

}  // namespace

std::string UserDatFilePath(int n) { return EmuPath(std::to_string(n) + ".dat"); }

// Clearing comes before the open, because WriteUserDatFile relies on zeros when the file is
// missing. A short file is no failure: its missing tail stays zero.
int ReadUserDataBuffer(const std::string& path) {
  std::memset(g_buffer.data(), 0, g_buffer.size());
  FILE* f = plat::OpenFile(path, "rb");
  if (f == nullptr) return -1;
  std::fread(g_buffer.data(), 1, g_buffer.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return failed ? -1 : 1;
}

int WriteUserDataBuffer(const std::string& path) {
  std::string error;
  if (plat::SaveWholeFile(path, g_buffer.data(), g_buffer.size(), &error)) return 1;
  ConsolePrintf("user data file not saved: %s\n", error.c_str());
  return 0;
}

void ReadUserDatFile(int n, int wordOffset, uint16_t address, size_t byteCount) {
  if (Refused(n, wordOffset, address, byteCount)) return;
  if (ReadUserDataBuffer(UserDatFilePath(n)) < 0) {
    Status(false);
    return;
  }
  // Runs only after a good load, so a failed one leaves the variables alone.
  WriteVarBytes(address, g_buffer.data() + size_t(wordOffset) * 2, byteCount);
  Status(true);
}

void WriteUserDatFile(int n, int wordOffset, uint16_t address, size_t byteCount) {
  if (Refused(n, wordOffset, address, byteCount)) return;
  const std::string path = UserDatFilePath(n);
  // A file that is there but cannot be read is not overwritten with zeros around the new words.
  if (ReadUserDataBuffer(path) < 0 && plat::FileExists(path)) {
    ConsolePrintf("user data file %s cannot be read, not written\n", path.c_str());
    Status(false);
    return;
  }
  // Must follow the load, which would otherwise overwrite the new words.
  ReadVarBytes(g_buffer.data() + size_t(wordOffset) * 2, address, byteCount);
  Status(WriteUserDataBuffer(path) == 1);
}

void RunUserFileRequest() {
  const int command = RegGet(kUserFileCommand);
  const int n = RegGet16(kUserFileNumber);
  const int offset = RegGet16(kUserFileOffset);
  const uint16_t address = RegGet16(kUserFileAddress);
  // Words to bytes: the largest count, 65535, gives 131070 bytes.
  const size_t bytes = size_t(RegGet16(kUserFileCount)) * 2;
  // Any other command value does nothing and leaves the status register unchanged.
  if (command == kUserFileWrite) WriteUserDatFile(n, offset, address, bytes);
  else if (command == kUserFileRead) ReadUserDatFile(n, offset, address, bytes);
}
