// JPEG decoding in strips of up to 16 rows, for every JPEG reader of the editor and the emulator:
// the picture size is bounded by kImageMaxSide before anything is allocated, the scans of a
// progressive file are capped, and a decoder error ends the decode cleanly. The colour output is
// the library's own (3 bytes per pixel with fancy upsampling), so pixels do not depend on who reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// Where the picture comes from: bytes in memory, or an open file read from its current position.
struct JpegInput {
  const uint8_t* data = nullptr;
  size_t size = 0;
  FILE* file = nullptr;
};

enum class JpegOrder { kBgr, kRgb };

enum class JpegResult {
  kDone,
  kFailed,        // not a JPEG, damaged, or refused by the sink's Begin
  kTooLarge,      // a side above kImageMaxSide (or 0)
  kTooManyScans,  // a progressive file with more scans than any real picture has
};

// Receives the picture. Begin() is called once the header is read; then every row, in order,
// either straight into RowAt(y) (when it gives a row of at least width x 3 bytes) or, when RowAt
// gives null, in strips through Strip().
class JpegSink {
 public:
  virtual ~JpegSink() = default;
  virtual bool Begin(int width, int height) = 0;
  virtual uint8_t* RowAt(int) { return nullptr; }
  // Rows first .. first + count - 1, each `stride` bytes after the one before.
  virtual void Strip(int, int, const uint8_t*, size_t) {}
};

struct JpegOptions {
  JpegOrder order = JpegOrder::kBgr;
  // CMYK and YCCK files decoded as CMYK and multiplied out to colour (else the library's colour
  // conversion decides, which refuses them).
  bool convertCmyk = false;
  // The library's warnings and errors, formatted; null keeps them quiet.
  void (*onMessage)(const char* text) = nullptr;
};

// Decodes the picture into the sink. `strip` is the reused strip buffer (grown as needed).
JpegResult DecodeJpegStrips(const JpegInput& input, const JpegOptions& options, JpegSink* sink,
                            std::vector<uint8_t>* strip);
