// Page picture files written into a buffer reused from picture to picture.
#include <gtest/gtest.h>

#include <vector>

#include "shared/image/PageExport.h"

namespace {

Bitmap Pattern(int w, int h, int bits) {
  Bitmap b = MakeBitmap(w, h, bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * bits / 8; ++x) b.Row(y)[x] = static_cast<uint8_t>(x * 7 + y * 13);
  return b;
}

TEST(PageExport, AReusedBufferHoldsTheSameFileAsAFreshOne) {
  // A large picture leaves its bytes in the buffer; the next, smaller one with odd widths (row
  // padding) must not show any of them.
  std::vector<uint8_t> buffer;
  for (int bits : {24, 32}) {
    for (int w : {1, 2, 3, 5, 7}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, width " << w);
      const Bitmap big = Pattern(64, 40, bits), small = Pattern(w, 3, bits);
      ASSERT_TRUE(EncodeBmp24(big, &buffer));
      ASSERT_TRUE(EncodeBmp24(small, &buffer));
      EXPECT_EQ(buffer, EncodeBmp24(small));
      ASSERT_TRUE(EncodeBmp565(big, &buffer));
      ASSERT_TRUE(EncodeBmp565(small, &buffer));
      EXPECT_EQ(buffer, EncodeBmp565(small));
      // Padding bytes are zero: row 0 of the file is the picture's last row.
      const size_t row24 = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
      const std::vector<uint8_t> file = EncodeBmp24(small);
      for (size_t i = static_cast<size_t>(w) * 3; i < row24; ++i) EXPECT_EQ(file[54 + i], 0) << i;
    }
  }
  Bitmap bad;
  EXPECT_FALSE(EncodeBmp24(bad, &buffer));
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
