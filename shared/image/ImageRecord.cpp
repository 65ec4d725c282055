/*
 * Creates, copies, frees and serialises image records. CreatImage and CreatImagePacked both go
 * through Make, which checks the arguments before it allocates and treats the two differently only
 * in the row stride. A record is two heap blocks from the C allocator, the struct and the pixels
 * behind cptr, and ReleaseImage frees both. Make reports its failures through a process-wide sink
 * kept in two atomics, while CloneImage and DecodeImageHeader signal failure by their return value
 * alone.
 */
#include "shared/image/ImageRecord.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/console/Console.h"

namespace {

const ImageMessage kMessages[] = {
    {ImageMsg::kCreatSize, "CreatImage width or height error!!", "CreatImage width or height error!!"},
    {ImageMsg::kCreatChannels, "CreatImage nchannels error!!", "CreatImage nchannels error!!"},
    {ImageMsg::kCreatHeaderAlloc, "CreatImage image malloc_ps error NULL !!",
     "CreatImage image malloc_ps error NULL !!"},
    {ImageMsg::kCreatPixelAlloc, "CreatImage image cptr malloc_ps error NULL !!",
     "CreatImage image cptr malloc_ps error NULL !!"},
    {ImageMsg::kLibraryFull, "一个图标库中最多存储127个图标！",
     "The maximum number of icons stored in an icon library is 127!"},
};

std::atomic<ImageMessageSink> g_sink{nullptr};
std::atomic<void*> g_sinkContext{nullptr};

void Report(ImageMsg code) {
  const ImageMessage& m = ImageMessageOf(code);
  ImageMessageSink sink = g_sink.load(std::memory_order_acquire);
  if (sink) {
    sink(m, g_sinkContext.load(std::memory_order_acquire));
  } else {
    ConsolePrintf("%s\r\n", m.en);
  }
}

ImageRecord* Make(int width, int height, int nchannels, bool padded) {
  if (width < 1 || width > kImageMaxSide || height < 1 || height > kImageMaxSide) {
    Report(ImageMsg::kCreatSize);
    return nullptr;
  }
  if (nchannels < 1 || nchannels > 4) {
    Report(ImageMsg::kCreatChannels);
    return nullptr;
  }
  // Zeroing leaves tag and key, which are not assigned below, at 0.
  auto* rec = static_cast<ImageRecord*>(std::calloc(1, sizeof(ImageRecord)));
  if (!rec) {
    Report(ImageMsg::kCreatHeaderAlloc);
    return nullptr;
  }
  int32_t stride = width * nchannels;
  // Rounds up to a multiple of 4: 5 pixels of 3 bytes give 15, stored as 16, while 16 stays 16.
  if (padded) stride = (stride + 3) & ~3;
  // Three-byte records start as kind 0, so a caller that wants the keyed or the 3/1 form has to
  // set kind itself.
  rec->kind = nchannels == 4 ? kImageAlpha : kImageRgb565;
  rec->width = width;
  rec->height = height;
  rec->nchannels = nchannels;
  rec->stride = stride;
  rec->size = stride * height;  // at most 40960 * 10240, within int32
  rec->cptr = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(rec->size), 1));
  if (!rec->cptr) {
    std::free(rec);
    Report(ImageMsg::kCreatPixelAlloc);
    return nullptr;
  }
  return rec;
}

// Assembled byte by byte, so the result depends neither on the host's byte order nor on the
// alignment of `p`.
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

}  // namespace

// A code without an entry falls back to the first message, so the returned reference is valid for
// any value.
const ImageMessage& ImageMessageOf(ImageMsg code) {
  for (const ImageMessage& m : kMessages)
    if (m.code == code) return m;
  return kMessages[0];
}

void SetImageMessageSink(ImageMessageSink sink, void* context) {
  // The context is stored before the function. Report loads them in the opposite order, so a
  // thread that sees the new sink also sees the context stored with it.
  g_sinkContext.store(context, std::memory_order_release);
  g_sink.store(sink, std::memory_order_release);
}

ImageRecord* CreatImage(int width, int height, int nchannels) { return Make(width, height, nchannels, true); }

ImageRecord* CreatImagePacked(int width, int height, int nchannels) {
  return Make(width, height, nchannels, false);
}

void ReleaseImage(ImageRecord** holder) {
  if (!holder || !*holder) return;
  std::free((*holder)->cptr);
  std::free(*holder);
  *holder = nullptr;
}

ImageRecord* CloneImage(const ImageRecord* src) {
  if (!src) return nullptr;
  auto* rec = static_cast<ImageRecord*>(std::malloc(sizeof(ImageRecord)));
  if (!rec) return nullptr;
  *rec = *src;
  // The struct copy above also brought over the source's pointer, which is replaced here so that
  // the two records never share pixels. At least one byte is requested because malloc(0) may
  // return null, which would look like a failed allocation.
  rec->cptr = static_cast<uint8_t*>(std::malloc(src->size > 0 ? static_cast<size_t>(src->size) : 1));
  if (!rec->cptr) {
    std::free(rec);
    return nullptr;
  }
  if (src->size > 0 && src->cptr) std::memcpy(rec->cptr, src->cptr, static_cast<size_t>(src->size));
  return rec;
}

// Each field goes to a fixed offset instead of the struct being copied whole, since a 64-bit cptr
// makes the struct larger than the 40 bytes of the file form.
void EncodeImageHeader(const ImageRecord& rec, uint8_t out[kImageHeaderBytes]) {
  Put32(out + 0, rec.tag[0]);
  Put32(out + 4, rec.tag[1]);
  Put32(out + 8, static_cast<uint32_t>(rec.kind));
  Put32(out + 12, static_cast<uint32_t>(rec.width));
  Put32(out + 16, static_cast<uint32_t>(rec.height));
  Put32(out + 20, static_cast<uint32_t>(rec.nchannels));
  Put32(out + 24, static_cast<uint32_t>(rec.stride));
  Put32(out + 28, static_cast<uint32_t>(rec.size));
  Put32(out + 32, rec.key);
  Put32(out + 36, 0);
}

bool DecodeImageHeader(const uint8_t* in, size_t bytes, ImageRecord* rec) {
  if (!in || bytes < static_cast<size_t>(kImageHeaderBytes)) return false;
  // Decoded into a local first, so `rec` keeps its old contents when a check fails. The tag, kind
  // and key words are taken over unchecked.
  ImageRecord r{};
  r.tag[0] = Get32(in + 0);
  r.tag[1] = Get32(in + 4);
  r.kind = static_cast<int32_t>(Get32(in + 8));
  r.width = static_cast<int32_t>(Get32(in + 12));
  r.height = static_cast<int32_t>(Get32(in + 16));
  r.nchannels = static_cast<int32_t>(Get32(in + 20));
  r.stride = static_cast<int32_t>(Get32(in + 24));
  r.size = static_cast<int32_t>(Get32(in + 28));
  r.key = Get32(in + 32);
  r.cptr = nullptr;
  if (r.width < 1 || r.width > kImageMaxSide || r.height < 1 || r.height > kImageMaxSide) return false;
  if (r.nchannels < 1 || r.nchannels > 4) return false;
  // The side and channel checks have to come first: they hold the product to 10240 * 4 = 40960,
  // well within int.
  if (r.stride < r.width * r.nchannels || r.size < 0) return false;
  // Stride is bounded only from below, so the product needs 64 bits: a stride of 2000000000 with 2
  // rows would overflow int32.
  if (static_cast<int64_t>(r.stride) * r.height > r.size) return false;
  *rec = r;
  return true;
}
