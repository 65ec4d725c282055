// User data files: numbered files "<n>.dat" of 131072 bytes (the size of the variable memory) in
// the emulator's working folder, into which a host or the panel script keeps blocks of variables
// and from which it fetches them back, word for word, through one in-memory buffer.
//
// Every transfer loads file n first (a file that does not exist yet reads as zeros), so a write
// changes only its own words and never carries another file's bytes; a write then saves the
// whole buffer through a temporary file and a rename, so a failed save leaves the old file. A
// transfer of 0 words, or whose file range passes 131072 bytes or whose variable range passes the
// end of the variable memory, is refused and copies nothing (nor makes or saves a file). Register 0x56 gets the status: 0 done, 0xFF
// refused or failed. Runtime thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kUserDataBytes = 131072;
constexpr int kUserFileStatus = 0x56;  // register

// Request registers of a transfer (each pair high byte first).
constexpr int kUserFileCommand = 0x57;  // 0x50 write to the file, 0xA0 read from it
constexpr int kUserFileNumber = 0x58;
constexpr int kUserFileOffset = 0x5A;   // word offset in the file
constexpr int kUserFileAddress = 0x5C;  // word address in the variable memory
constexpr int kUserFileCount = 0x5E;    // words
constexpr int kUserFileLastRegister = 0x5F;
constexpr int kUserFileWrite = 0x50;
constexpr int kUserFileRead = 0xA0;

// The path of file n ("%d.dat" in the working folder).
std::string UserDatFilePath(int n);

// Loads file n into the buffer and copies byteCount bytes from buffer byte 2 x wordOffset into
// the variable memory from word `address`. A missing file gives 0xFF and leaves the variable
// memory as it was.
void ReadUserDatFile(int n, int wordOffset, uint16_t address, size_t byteCount);
// Loads file n (zeros when it does not exist), puts byteCount bytes of the variable memory from
// word `address` at buffer byte 2 x wordOffset and saves the whole buffer as file n.
void WriteUserDatFile(int n, int wordOffset, uint16_t address, size_t byteCount);

// The buffer and file n: ReadUserDataBuffer clears the buffer and reads up to 131072 bytes of the
// file into it: 1, or -1 when the file cannot be opened. WriteUserDataBuffer replaces the file with
// the whole buffer: 1, or 0 with a console line naming the path.
int ReadUserDataBuffer(const std::string& path);
int WriteUserDataBuffer(const std::string& path);

// The request of registers 0x57-0x5F, run when register 0x56 is written (event 410).
void RunUserFileRequest();
