/*
 * Checks the in-memory image record: how it is made and released, its 40-byte file header, and the
 * RGB565 packing. Creation tests compare the stride and size worked out from width, height and
 * channels, and catch refusal messages through a sink that SinkScope sets for one case at a time.
 * Without a sink the message goes to the console, which a separate test captures. Header tests
 * encode a record and decode it again, since decoding is where impossible sizes from a file have
 * to be stopped.
 */
#include "shared/image/ImageRecord.h"
#include "tests/support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the messages since the last SinkScope began. Tests compare the whole list, so a message
// sent twice fails as well.
std::vector<std::string> g_said;
void Collect(const ImageMessage& m, void*) { g_said.push_back(m.en); }

// Clears the list and sets the sink for its lifetime. The destructor sets no sink rather than the
// previous one, so scopes must not be nested; the console test relies on none being left behind.
struct SinkScope {
  SinkScope() {
    g_said.clear();
    SetImageMessageSink(Collect, nullptr);
  }
  ~SinkScope() { SetImageMessageSink(nullptr, nullptr); }
};

struct CreatCase {
  int w, h, n;
  bool packed;
  int kind, stride, size;  // expected when made
  const char* message;     // expected when refused
};

// Sides run from 1 to 10240 and channels from 1 to 4. CreatImage rounds the row up to a multiple
// of 4, the packed form does not: 3 pixels of 2 channels give 8 or 6. Each refused row breaks one
// rule only, so the order of the checks is not fixed here.
TEST(ImageRecord, CreatImageArgumentsAndMessages) {
  const CreatCase cases[] = {
      {10240, 1, 1, false, 0, 10240, 10240, nullptr},
      {1, 10240, 2, false, 0, 4, 40960, nullptr},
      {3, 2, 2, false, 0, 8, 16, nullptr},
      {3, 2, 2, true, 0, 6, 12, nullptr},
      {3, 3, 3, false, 0, 12, 36, nullptr},
      {1, 1, 4, false, 1, 4, 4, nullptr},
      {5, 1, 1, false, 0, 8, 8, nullptr},
      {5, 1, 1, true, 0, 5, 5, nullptr},
      {10241, 1, 1, false, 0, 0, 0, "CreatImage width or height error!!"},
      {1, 10241, 1, true, 0, 0, 0, "CreatImage width or height error!!"},
      {0, 5, 2, false, 0, 0, 0, "CreatImage width or height error!!"},
      {5, -1, 2, false, 0, 0, 0, "CreatImage width or height error!!"},
      {5, 5, 5, false, 0, 0, 0, "CreatImage nchannels error!!"},
      {5, 5, 0, true, 0, 0, 0, "CreatImage nchannels error!!"},
  };
  for (const CreatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.n << (c.packed ? " packed" : ""));
    SinkScope sink;
    ImageRecord* r = c.packed ? CreatImagePacked(c.w, c.h, c.n) : CreatImage(c.w, c.h, c.n);
    if (c.message) {
      EXPECT_EQ(r, nullptr);
      EXPECT_EQ(g_said, std::vector<std::string>{c.message});
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(g_said.empty());
    EXPECT_EQ(r->tag[0], 0u);
    EXPECT_EQ(r->tag[1], 0u);
    EXPECT_EQ(r->kind, c.kind);
    EXPECT_EQ(r->width, c.w);
    EXPECT_EQ(r->height, c.h);
    EXPECT_EQ(r->nchannels, c.n);
    EXPECT_EQ(r->stride, c.stride);
    EXPECT_EQ(r->size, c.size);
    EXPECT_EQ(r->key, 0u);
    // New pixels must be zero, row padding included, because size covers the padded rows.
    for (int i = 0; i < r->size; ++i) ASSERT_EQ(r->cptr[i], 0) << i;
    ReleaseImage(&r);
    EXPECT_EQ(r, nullptr);
  }
}

TEST(ImageRecord, ConsoleMessageEndsWithCrLf) {
  ConsoleCapture console;
  EXPECT_EQ(CreatImage(5, 5, 5), nullptr);
  EXPECT_EQ(console.Text(), "CreatImage nchannels error!!\r\n");
}

TEST(ImageRecord, ReleaseIgnoresMissing) {
  ReleaseImage(nullptr);
  ImageRecord* none = nullptr;
  // Both a null argument and a pointer that is already null are accepted, so releasing twice
  // through the same variable does nothing.
  ReleaseImage(&none);
  EXPECT_EQ(none, nullptr);
}

TEST(ImageRecord, HeaderFileFormIsExplicitAndZeroesPointer) {
  ImageRecord* r = CreatImage(3, 2, 2);
  ASSERT_NE(r, nullptr);
  r->kind = kImageKeyed;
  r->key = 0xF800;
  uint8_t h[kImageHeaderBytes];
  EncodeImageHeader(*r, h);
  // Words are low byte first: two tags, kind at 8, width 12, height 16, channels 20, stride 24,
  // size 28, key 32 and pointer 36. The record has pixels, yet the pointer word is zero, as an
  // address means nothing in a file.
  const uint8_t want[kImageHeaderBytes] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 2, 0,
                                           0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 16, 0, 0, 0, 0, 0xF8, 0, 0,
                                           0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(h, h + 40), std::vector<uint8_t>(want, want + 40));
  ImageRecord back;
  ASSERT_TRUE(DecodeImageHeader(h, sizeof h, &back));
  EXPECT_EQ(back.cptr, nullptr);
  EXPECT_EQ(back.kind, 2);
  EXPECT_EQ(back.key, 0xF800u);
  EXPECT_EQ(back.stride, 8);
  ReleaseImage(&r);
}

// A stride must cover width x channels and the size must cover stride x height: 5 is below 6, and
// 15 is below 16. Padded and packed rows both pass. In the last case stride x height wraps to
// -10240 in 32 bits, so the product has to be formed in a wider type, or a huge stride would pass.
TEST(ImageRecord, DecodeRefusesImpossibleGeometry) {
  struct Case {
    int w, h, n, stride, size;
    bool ok;
  } cases[] = {
      {3, 2, 2, 8, 16, true},      {3, 2, 2, 6, 12, true},  {3, 2, 2, 5, 16, false},
      {3, 2, 2, 8, 15, false},     {0, 2, 2, 8, 16, false}, {10241, 1, 1, 10244, 10244, false},
      {3, 2, 5, 16, 32, false},    {3, 2, 2, -8, 16, false}, {3, 2, 2, 8, -1, false},
      {10240, 10240, 4, 40960, 40960 * 10240, true}, {10240, 10240, 4, 0x7FFFFFFF, 0x7FFFFFFF, false},
  };
  for (const Case& c : cases) {
    ImageRecord r{};
    r.width = c.w;
    r.height = c.h;
    r.nchannels = c.n;
    r.stride = c.stride;
    r.size = c.size;
    uint8_t h[kImageHeaderBytes];
    EncodeImageHeader(r, h);
    ImageRecord out;
    EXPECT_EQ(DecodeImageHeader(h, sizeof h, &out), c.ok) << c.w << " " << c.stride << " " << c.size;
  }
  uint8_t shortHeader[39] = {};
  ImageRecord out;
  EXPECT_FALSE(DecodeImageHeader(shortHeader, sizeof shortHeader, &out));
}

// Packing drops low bits and unpacking leaves them zero, so white returns as 248, 252, 248. For
// 0x12, 0x34, 0x56 the parts are 2, 13 and 10, which pack to 0x11AA and come back as 0x10, 0x34,
// 0x50.
TEST(ImageRecord, PackAndUnpack) {
  struct Case {
    uint8_t r, g, b;
    uint8_t hi, lo;
    uint8_t r8, g8, b8;
  } cases[] = {
      {255, 255, 255, 0xFF, 0xFF, 248, 252, 248},
      {0, 0, 0, 0x00, 0x00, 0, 0, 0},
      {255, 0, 0, 0xF8, 0x00, 248, 0, 0},
      {0, 255, 0, 0x07, 0xE0, 0, 252, 0},
      {0, 0, 255, 0x00, 0x1F, 0, 0, 248},
      {0x12, 0x34, 0x56, 0x11, 0xAA, 0x10, 0x34, 0x50},
      {7, 3, 7, 0x00, 0x00, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const uint16_t v = PackRgb565(c.r, c.g, c.b);
    EXPECT_EQ(v >> 8, c.hi) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(v & 0xFF, c.lo);
    uint8_t r, g, b;
    UnpackRgb565(v, &r, &g, &b);
    EXPECT_EQ(r, c.r8);
    EXPECT_EQ(g, c.g8);
    EXPECT_EQ(b, c.b8);
  }
}

}  // namespace
