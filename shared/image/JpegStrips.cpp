/*
 * Drives libjpeg to decode one picture into a JpegSink, at most 16 rows per round. The library's
 * error_exit callback must not return, so OnError, like OnProgress, jumps back to the setjmp in
 * DecodeJpegStrips, and the normal and the failed path then share one clean-up. The callbacks find
 * their Context through cinfo->err. Depending on sink and colour form, rows are decoded straight
 * into the sink's memory, copied there from the strip buffer, or handed over as a strip.
 */
#include "shared/image/JpegStrips.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "shared/image/ImageRecord.h"

namespace {

constexpr int kStripRows = 16;
// A crafted progressive file can otherwise keep the decoder busy for very long.
constexpr long kMaxScans = 1000;

// Everything the jump leaves behind lives here, on the heap, so that it is well defined after it.
struct Context {
  // Must stay the first member: the callbacks cast the jpeg_error_mgr pointer in cinfo->err back
  // to Context.
  jpeg_error_mgr mgr;
  jmp_buf jump;
  jpeg_decompress_struct cinfo;
  jpeg_progress_mgr progress;
  void (*onMessage)(const char*);
  JpegResult failure;
};

void OnMessage(j_common_ptr cinfo) {
  auto* ctx = reinterpret_cast<Context*>(cinfo->err);
  if (ctx->onMessage == nullptr) return;
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  ctx->onMessage(text);
}

void OnError(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::longjmp(reinterpret_cast<Context*>(cinfo->err)->jump, 1);
}

// The library calls this repeatedly while it works. Scan 1000 still passes and 1001 ends the
// decode; the reason is stored in `failure` because the jump itself carries only a 1.
void OnProgress(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    auto* ctx = reinterpret_cast<Context*>(cinfo->err);
    ctx->failure = JpegResult::kTooManyScans;
    std::longjmp(ctx->jump, 1);
  }
}

// CMYK (as stored, inverted by Adobe writers) multiplied out to colour, in place: pixel x moves
// from 4x to 3x, which never overtakes what is still to be read.
void CmykRowToColour(uint8_t* row, int width, bool inverted, bool bgr) {
  for (int x = 0; x < width; ++x) {
    const uint8_t* s = row + 4 * x;
    // All four samples are read before anything is written, because for the first pixels the
    // output bytes overlap the input.
    int c = s[0], m = s[1], y = s[2], k = s[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // After the inversion 255 means no ink. Stored values c = 0 and k = 55 become 255 and 200, and
    // 255 * 200 / 255 gives a red of 200.
    const uint8_t r = uint8_t(c * k / 255), g = uint8_t(m * k / 255), b = uint8_t(y * k / 255);
    uint8_t* o = row + 3 * x;
    o[0] = bgr ? b : r;
    o[1] = g;
    o[2] = bgr ? r : b;
  }
}

}  // namespace

JpegResult DecodeJpegStrips(const JpegInput& input, const JpegOptions& options, JpegSink* sink,
                            std::vector<uint8_t>* strip) {
  if (sink == nullptr || strip == nullptr || (input.file == nullptr && (input.data == nullptr || input.size < 4)))
    return JpegResult::kFailed;
  // Value-initialisation clears cinfo, so the destroy call at the end finds null pointers even if
  // creation itself fails.
  auto* ctx = new (std::nothrow) Context{};
  if (ctx == nullptr) return JpegResult::kFailed;
  jpeg_decompress_struct* cinfo = &ctx->cinfo;
  cinfo->err = jpeg_std_error(&ctx->mgr);
  ctx->mgr.error_exit = OnError;
  ctx->mgr.output_message = OnMessage;
  ctx->onMessage = options.onMessage;
  ctx->failure = JpegResult::kFailed;
  // Volatile, since a plain local changed after setjmp has an indeterminate value once longjmp
  // returns there.
  volatile JpegResult result = JpegResult::kFailed;
  if (setjmp(ctx->jump) == 0) {
    jpeg_create_decompress(cinfo);
    // Set only after jpeg_create_decompress, which clears the struct apart from a few fields such
    // as err.
    ctx->progress.progress_monitor = OnProgress;
    cinfo->progress = &ctx->progress;
    if (input.file != nullptr) jpeg_stdio_src(cinfo, input.file);
    else jpeg_mem_src(cinfo, input.data, static_cast<unsigned long>(input.size));
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width < 1 || cinfo->image_width > unsigned(kImageMaxSide) || cinfo->image_height < 1 ||
        cinfo->image_height > unsigned(kImageMaxSide)) {
      result = JpegResult::kTooLarge;
    } else {
      const bool cmyk =
          options.convertCmyk && (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK);
      const bool bgr = options.order == JpegOrder::kBgr;
      // JCS_EXT_BGR is an extension of libjpeg-turbo. CMYK is requested unconverted and turned
      // into colour by CmykRowToColour.
      cinfo->out_color_space = cmyk ? JCS_CMYK : bgr ? JCS_EXT_BGR : JCS_RGB;
      jpeg_start_decompress(cinfo);
      const int width = int(cinfo->output_width), height = int(cinfo->output_height);
      if (sink->Begin(width, height)) {
        const size_t stride = size_t(width) * (cmyk ? 4 : 3);
        if (strip->size() < stride * kStripRows) strip->resize(stride * kStripRows);
        const bool inverted = cmyk && cinfo->saw_Adobe_marker;
        JSAMPROW rows[kStripRows];
        while (cinfo->output_scanline < cinfo->output_height) {
          const int first = int(cinfo->output_scanline);
          // The last strip may be shorter: 40 rows come as 16, 16 and 8.
          const int count = std::min(kStripRows, height - first);
          // Rows go straight to the sink's own memory when it has it (not for CMYK: 4 bytes a pixel).
          const bool toRows = sink->RowAt(first) != nullptr;
          const bool direct = toRows && !cmyk;
          for (int k = 0; k < count; ++k) rows[k] = direct ? sink->RowAt(first + k) : strip->data() + size_t(k) * stride;
          int done = 0;
          // One call may deliver fewer rows than asked for, so it is repeated until the strip is
          // full.
          while (done < count) {
            const JDIMENSION got = jpeg_read_scanlines(cinfo, rows + done, JDIMENSION(count - done));
            if (got == 0) break;  // a suspending source only; whole inputs never suspend
            done += int(got);
          }
          if (done < count) break;
          if (direct) continue;
          if (cmyk)
            for (int k = 0; k < count; ++k) CmykRowToColour(rows[k], width, inverted, bgr);
          if (toRows) {
            for (int k = 0; k < count; ++k) std::memcpy(sink->RowAt(first + k), rows[k], size_t(width) * 3);
          } else {
            sink->Strip(first, count, strip->data(), stride);
          }
        }
        // jpeg_finish_decompress raises an error if rows are still unread. An error inside it also
        // jumps, so the result is then a failure although the sink has had every row.
        if (cinfo->output_scanline == cinfo->output_height) {
          jpeg_finish_decompress(cinfo);
          result = JpegResult::kDone;
        }
      }
    }
  } else {
    result = ctx->failure;
  }
  jpeg_destroy_decompress(cinfo);
  delete ctx;
  return result;
}
