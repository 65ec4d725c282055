/*
 * Checks the text conversions of the communication window as pure functions: bytes read from the
 * link to display lines, a received block to hex or text, and the send box's text to bytes. The
 * link cases are a table of LinkRow values run by one parameterized test, so a new case is just a
 * new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/comm/CommText.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct LinkRow {
  const char* what;
  Bytes read;
  std::vector<std::string> lines;
};

class LinkLines : public testing::TestWithParam<LinkRow> {};

// A frame is 5A A5, a length byte and that many bytes; it prints in upper case, other bytes in
// lower case. With length 03, 82 4F 4B belong to the frame and the next byte starts a new line.
TEST_P(LinkLines, OneLinePerFrameOrRest) {
  const LinkRow& r = GetParam();
  EXPECT_EQ(LinkLinesOf(r.read.data(), r.read.size()), r.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LinkLines,
    testing::Values(
        LinkRow{"frame", {0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01}, {"5A A5 04 83 00 10 01 "}},
        LinkRow{"not a frame", {0x01, 0xab}, {"01 ab "}},
        LinkRow{"length promises more", {0x5A, 0xA5, 0x06, 0x83, 0x00}, {"5A A5 06 83 00 "}},
        LinkRow{"two frames together",
                {0x5A, 0xA5, 0x03, 0x82, 0x4F, 0x4B, 0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01},
                {"5A A5 03 82 4F 4B ", "5A A5 04 83 00 10 01 "}},
        LinkRow{"frame then other bytes", {0x5A, 0xA5, 0x01, 0x80, 0xDE, 0xAD},
                {"5A A5 01 80 ", "de ad "}},
        LinkRow{"header later is not looked for", {0x00, 0x5A, 0xA5, 0x01, 0x80},
                {"00 5a a5 01 80 "}},
        LinkRow{"header alone", {0x5A, 0xA5}, {"5A A5 "}},
        LinkRow{"first header byte alone", {0x5A}, {"5a "}}),
    [](const testing::TestParamInfo<LinkRow>& i) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "not a
      // frame" becomes not_a_frame.
      std::string n = i.param.what;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(ReceiveDisplay, BlockAsHexOrAsTextUpToItsFirstZero) {
  const Bytes block = {0x41, 0x42, 0x00, 0x43};
  EXPECT_EQ(BytesToHex(block.data(), block.size()), "41 42 00 43 ");
  EXPECT_EQ(BlockTextLine(block.data(), block.size()), "AB");
  const Bytes gbk = {0xD6, 0xD0, 0xCE, 0xC4};  // GBK for the two characters below
  EXPECT_EQ(BlockTextLine(gbk.data(), gbk.size()), "中文");
  EXPECT_EQ(BytesToHex(nullptr, 0), "");
}

struct SendRow {
  const char* text;
  Bytes bytes;
};

// Tokens are hex with or without 0x: "123" is 0x123 and keeps 0x23. Runs of blanks and commas
// yield no bytes.
TEST(SendBox, TokensBecomeTheirLowByte) {
  const SendRow rows[] = {
      {"5A A5 04 83 00 10 01", {0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01}},
      {"0x5A,0xA5", {0x5A, 0xA5}},
      {"123", {0x23}},
      {" 5a  a5 ", {0x5A, 0xA5}},
      {"", {}},
      {",,  ", {}},
      {"FFFF 7", {0xFF, 0x07}},
  };
  for (const SendRow& r : rows) EXPECT_EQ(SendBoxBytes(r.text), r.bytes) << "\"" << r.text << "\"";
}

}  // namespace
