/*
 * Checks the serial link layer from the checksum up: frame building, cutting a byte stream back
 * into frames, the greeting exchange and the download frames. An ordinary frame is two header
 * bytes, a length byte, a command and data, with an optional CRC at the end; the length counts
 * everything after itself. Expected frames are mostly written out byte by byte, so the builders
 * are not tested against themselves. The reassembler and the greeting collector keep state between
 * calls, so their tests feed the same bytes in different cuts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/link/Crc16.h"
#include "shared/link/DownloadFrame.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/link/LinkStream.h"
#include "tests/support/ConsoleCapture.h"

using namespace emulink;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes B(std::initializer_list<int> v) {
  Bytes b;
  for (int x : v) b.push_back(static_cast<uint8_t>(x));
  return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The third vector is the body of the read frame used below, so its 0xA0E5 comes back there as the
// trailing bytes E5 A0. No input leaves the start value 0xFFFF.
TEST(Crc16, KnownVectors) {
  const struct {
    Bytes data;
    uint16_t crc;
  } cases[] = {
      {Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
      {B({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}), 0xCDC5},
      {B({0x83, 0x00, 0x10, 0x01}), 0xA0E5},
      {Bytes{}, 0xFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc16Modbus(c.data.data(), c.data.size()), c.crc);
    uint8_t out[2];
    CalcFrameCrc16(c.data.data(), c.data.size(), out);
    // The CRC goes out low byte first, while addresses and words in the frames are high byte
    // first.
    EXPECT_EQ(out[0], c.crc & 0xFF);
    EXPECT_EQ(out[1], c.crc >> 8);
  }
}

TEST(EmuLinkFrame, GreetingsAreFixedAsciiTexts) {
  for (std::string_view g : {kClientGreeting, kServerGreeting})
    for (char c : g) EXPECT_TRUE(c >= 0x20 && c < 0x7F);
  EXPECT_NE(kClientGreeting, kServerGreeting.substr(0, 20));
}

TEST(EmuLinkFrame, BuildersGiveTheExactBytes) {
  // A default format has header 5A A5 and no CRC. With the CRC on, the length grows by two, from
  // 04 to 06 for the same read, and the checksum covers the command and data but not the header or
  // length.
  const LinkFormat plain, crc{0x5A, 0xA5, true}, other{0x11, 0x22, false};
  const uint8_t regs[] = {0xAA, 0xBB, 0xCC};
  // Four bytes are needed even for the odd case that passes 3: the count rounds up to 2 words and
  // the fourth byte, 0x78, is taken from here. The source must hold the rounded-up size.
  const uint8_t vars[] = {0x12, 0x34, 0x56, 0x78};
  // The reply cases share this buffer. Each one copies its frame into its own vector before the
  // next builder overwrites it.
  uint8_t buf[300];
  const struct {
    const char* what;
    Bytes got, want;
  } cases[] = {
      {"var read", MakeVarRead(plain, 0x0010, 1), B({0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01})},
      {"var read crc", MakeVarRead(crc, 0x0010, 1),
       B({0x5A, 0xA5, 0x06, 0x83, 0x00, 0x10, 0x01, 0xE5, 0xA0})},
      {"var write", MakeVarWrite(plain, 0x1234, {0xABCD, 0x0001}),
       B({0x5A, 0xA5, 0x07, 0x82, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01})},
      {"reg write", MakeRegWrite(other, 0x03, {0x01, 0x02}),
       B({0x11, 0x22, 0x04, 0x80, 0x03, 0x01, 0x02})},
      {"reg read", MakeRegRead(plain, 0x20, 3), B({0x5A, 0xA5, 0x03, 0x81, 0x20, 0x03})},
      {"curves", MakeCurveWrite(plain, 0x05, {1, 2}),
       B({0x5A, 0xA5, 0x06, 0x84, 0x05, 0x00, 0x01, 0x00, 0x02})},
      {"reg reply", Bytes(buf, buf + BuildRegReadReply(buf, sizeof buf, plain, 0x20, regs, 3)),
       B({0x5A, 0xA5, 0x06, 0x81, 0x20, 0x03, 0xAA, 0xBB, 0xCC})},
      {"var reply", Bytes(buf, buf + BuildVarReadReply(buf, sizeof buf, other, 0x83, 0x10, vars, 4)),
       B({0x11, 0x22, 0x08, 0x83, 0x00, 0x10, 0x02, 0x12, 0x34, 0x56, 0x78})},
      // An odd byte count goes out as whole words.
      {"var reply odd", Bytes(buf, buf + BuildVarReadReply(buf, sizeof buf, plain, 0x83, 0x10, vars, 3)),
       B({0x5A, 0xA5, 0x08, 0x83, 0x00, 0x10, 0x02, 0x12, 0x34, 0x56, 0x78})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EmuLinkFrame, RefusesWhatDoesNotFit) {
  uint8_t data[255] = {};
  uint8_t out[300];
  const LinkFormat plain, crc{0x5A, 0xA5, true};
  // The length byte tops out at 255: command 1 + data 254. With the three bytes before it the
  // frame is 258 long. One more data byte, or 253 with the two CRC bytes, would make 256 and gives
  // 0.
  EXPECT_EQ(BuildFrame(out, sizeof out, plain, 0x82, data, 254), 258u);  // L = 255
  EXPECT_EQ(BuildFrame(out, sizeof out, plain, 0x82, data, 255), 0u);
  EXPECT_EQ(BuildFrame(out, sizeof out, crc, 0x82, data, 253), 0u);
  // Seven data bytes need 3 + 1 + 7 = 11 bytes, one more than the buffer is said to hold.
  EXPECT_EQ(BuildFrame(out, 10, plain, 0x82, data, 7), 0u);
  // A variable reply spends 4 bytes on command, address and word count, so 250 data bytes give
  // length 254 and 257 in all. The CRC would bring the length to 256.
  EXPECT_EQ(BuildVarReadReply(out, sizeof out, plain, 0x83, 0, data, 250), 257u);
  EXPECT_EQ(BuildVarReadReply(out, sizeof out, crc, 0x83, 0, data, 250), 0u);
  // Command, register and count take 3 bytes, so 253 data bytes also reach 256.
  EXPECT_EQ(BuildRegReadReply(out, sizeof out, plain, 0, data, 253), 0u);
}

TEST(EmuLinkFrame, CrcCheckOfAWholeFrame) {
  Bytes good = MakeVarWrite(LinkFormat{0x5A, 0xA5, true}, 0x10, {0x1234});
  EXPECT_TRUE(FrameCrcOk(good.data(), good.size()));
  // Starts at the command, the first byte the CRC covers, and goes on through the checksum itself.
  // Flipping a single bit in any of these must be noticed.
  for (size_t i = 3; i < good.size(); ++i) {
    Bytes bad = good;
    bad[i] ^= 0x40;
    EXPECT_FALSE(FrameCrcOk(bad.data(), bad.size())) << i;
  }
  EXPECT_FALSE(FrameCrcOk(good.data(), good.size() - 1));
}

struct Collected {
  std::vector<Bytes> frames;
  std::vector<Bytes> junk;
};

// Feeds the segments in order into one reassembler and copies out what the callbacks receive. The
// bytes are copied because the pointers are used only during the call.
Collected FeedAll(FrameReassembler& r, const std::vector<Bytes>& segments) {
  Collected c;
  for (const Bytes& s : segments)
    r.Feed(
        s.data(), s.size(), [&](const uint8_t* f, size_t n) { c.frames.emplace_back(f, f + n); },
        [&](const uint8_t* j, size_t n) { c.junk.emplace_back(j, j + n); });
  return c;
}

TEST(FrameReassembler, EveryCutOfTwoFramesGivesBothFrames) {
  const Bytes a = B({0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01});
  const Bytes b = B({0x5A, 0xA5, 0x05, 0x82, 0x00, 0x20, 0x12, 0x34});
  const Bytes stream = Cat(a, b);
  // The 15 bytes are split at every pair of places, 136 in all, including cuts that leave a
  // segment empty. Neither frame may depend on where a read happened to end.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    for (size_t cut2 = cut; cut2 <= stream.size(); ++cut2) {
      FrameReassembler r;
      Collected c = FeedAll(r, {Bytes(stream.begin(), stream.begin() + cut),
                                Bytes(stream.begin() + cut, stream.begin() + cut2),
                                Bytes(stream.begin() + cut2, stream.end())});
      EXPECT_EQ(c.frames, (std::vector<Bytes>{a, b})) << cut << " " << cut2;
      EXPECT_EQ(r.Pending(), 0u);
    }
  }
}

TEST(FrameReassembler, KeepsAPartialTailForTheNextRead) {
  FrameReassembler r;
  const Bytes a = B({0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01});
  Collected c = FeedAll(r, {Cat(a, B({0x5A, 0xA5, 0x05, 0x82}))});
  EXPECT_EQ(c.frames, std::vector<Bytes>{a});
  // The second frame announces length 5, so it needs 8 bytes and the 4 that came are held. The
  // next feed supplies only the other 4.
  EXPECT_EQ(r.Pending(), 4u);
  c = FeedAll(r, {B({0x00, 0x20, 0x12, 0x34})});
  EXPECT_EQ(c.frames, std::vector<Bytes>{B({0x5A, 0xA5, 0x05, 0x82, 0x00, 0x20, 0x12, 0x34})});
  // Five of seven bytes complete no frame, so there is nothing to hand to the empty callback.
  // Reset then forgets them, as a new connection would need.
  r.Feed(a.data(), 5, {});
  r.Reset();
  EXPECT_EQ(r.Pending(), 0u);
}

TEST(FrameReassembler, DropsFramesShorterThanTheirCommandNeeds) {
  const Bytes good = B({0x5A, 0xA5, 0x03, 0x81, 0x00, 0x02});
  const struct {
    bool crc;
    Bytes shortFrame;
  } cases[] = {
      {false, B({0x5A, 0xA5, 0x03, 0x83, 0x00, 0x10})},        // no word count
      {false, B({0x5A, 0xA5, 0x02, 0x82, 0x00})},              // half an address
      {false, B({0x5A, 0xA5, 0x02, 0x81, 0x00})},              // no count
      {false, B({0x5A, 0xA5, 0x01, 0x80})},                    // no register
      {false, B({0x5A, 0xA5, 0x01, 0x84})},                    // no mask
      {false, B({0x5A, 0xA5, 0x00})},                          // no command
      {true, B({0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01})},   // no room for the CRC
  };
  // Must exist before the frames are fed, because the message about dropped frames is looked for
  // in what it captures.
  ConsoleCapture console;
  for (const auto& c : cases) {
    FrameReassembler r({false, 0x5A, 0xA5, c.crc});
    // A complete frame follows each short one. Receiving exactly that frame shows that the short
    // one was skipped by its own length and the stream stayed in step.
    Bytes okFrame = c.crc ? MakeRegRead(LinkFormat{0x5A, 0xA5, true}, 0x00, 2) : good;
    Collected got = FeedAll(r, {Cat(c.shortFrame, okFrame)});
    EXPECT_EQ(got.frames, std::vector<Bytes>{okFrame});
  }
  const std::string out = console.Text();
  EXPECT_NE(out.find("dropped"), std::string::npos);
}

TEST(FrameReassembler, HeaderBytesAreTakenAsTheyComeUnlessChecked) {
  const Bytes odd = B({0x01, 0x02, 0x03, 0x81, 0x00, 0x02});
  // With default options the header is not compared: 01 02 passes as a header and the third byte
  // is still used as the length.
  FrameReassembler panel;
  EXPECT_EQ(FeedAll(panel, {odd}).frames, std::vector<Bytes>{odd});

  FrameReassembler host({true, 0x5A, 0xA5, false});
  const Bytes frame = B({0x5A, 0xA5, 0x03, 0x81, 0x00, 0x02});
  // The first read ends in 5A, which may begin a header, so only 01 AB is given out as junk. The
  // next byte is 00, which settles it: 5A 00 is junk, and so is the following 5A, since another 5A
  // comes after it and not A5.
  Collected c = FeedAll(host, {B({0x01, 0xAB, 0x5A}), Cat(B({0x00, 0x5A}), frame)});
  EXPECT_EQ(c.frames, std::vector<Bytes>{frame});
  EXPECT_EQ(c.junk, (std::vector<Bytes>{B({0x01, 0xAB}), B({0x5A, 0x00, 0x5A})}));
}

TEST(GreetingCollector, CollectsUntilItsLengthHasArrived) {
  const std::string text(kClientGreeting);
  const Bytes frame = MakeVarRead(LinkFormat{}, 0x10, 1);
  // Splits the greeting at every place and puts a frame right behind it. The collector must take
  // only the greeting's bytes and report how many, so the caller can pass the rest to the
  // reassembler.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    GreetingCollector g(kClientGreeting);
    Bytes second(text.begin() + cut, text.end());
    second = Cat(second, frame);
    EXPECT_EQ(g.Feed(reinterpret_cast<const uint8_t*>(text.data()), cut), cut);
    EXPECT_EQ(g.GetState(), cut == text.size() ? GreetingCollector::State::Matched
                                               : GreetingCollector::State::Collecting);
    // If the greeting was already complete, this call takes 0 bytes and the state stays matched.
    const size_t took = g.Feed(second.data(), second.size());
    EXPECT_EQ(took, text.size() - cut);
    EXPECT_EQ(g.GetState(), GreetingCollector::State::Matched);
    EXPECT_EQ(Bytes(second.begin() + took, second.end()), frame);
  }
  GreetingCollector wrong(kServerGreeting);
  const std::string other = "TarnusEdit link reaDY and more";
  // The collector takes as many bytes as the expected greeting has, 21, even when the text
  // differs, and leaves the remaining characters to the caller.
  EXPECT_EQ(wrong.Feed(reinterpret_cast<const uint8_t*>(other.data()), other.size()), 21u);
  EXPECT_EQ(wrong.GetState(), GreetingCollector::State::Mismatched);
  EXPECT_EQ(wrong.Received(), other.substr(0, 21));
}

TEST(DownloadFrame, FileIsAHeaderAndNumberedPackets) {
  // A packet carries up to 250 file bytes, and the number of packets is length / 250 + 1. An exact
  // multiple such as 500 therefore ends with an empty packet, and an empty file still sends one.
  const struct {
    size_t length;
    std::vector<size_t> packets;  // file bytes per packet
  } cases[] = {
      {600, {250, 250, 100}},
      {500, {250, 250, 0}},
      {100, {100}},
      {0, {0}},
  };
  for (const auto& c : cases) {
    Bytes file(c.length);
    // The step of 3 wraps at 256 and repeats only after 256 bytes, so a packet taken from a wrong
    // nearby offset would show.
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 3);
    auto frames = BuildDownloadFile(kSendFont, "a.dzk", file);
    ASSERT_EQ(frames.size(), c.packets.size() + 1) << c.length;
    Bytes head = B({0x5A, 0xA5, 0x49, 0x96, 0x00, 0x00, 'a', '.', 'd', 'z', 'k'});
    // The name field is 64 bytes after the 6 leading ones, filled with zeros. With command 1,
    // packet number 2, name 64, file length 4 and count 2, the length byte is 73, or 0x49.
    head.resize(70, 0);
    // The count includes the header frame, which is number 0; the data packets are numbered from
    // 1.
    const uint32_t count = static_cast<uint32_t>(c.packets.size() + 1);
    head = Cat(head, B({int(c.length >> 24), int(c.length >> 16 & 0xFF), int(c.length >> 8 & 0xFF),
                        int(c.length & 0xFF), int(count >> 8), int(count & 0xFF)}));
    EXPECT_EQ(frames[0], head);
    size_t offset = 0;
    for (size_t i = 0; i < c.packets.size(); ++i) {
      const size_t n = c.packets[i];
      Bytes want = B({0x5A, 0xA5, int(n + 3), 0x96, 0x00, int(i + 1)});
      want.insert(want.end(), file.begin() + offset, file.begin() + offset + n);
      EXPECT_EQ(frames[i + 1], want) << c.length << " packet " << i + 1;
      offset += n;
    }
  }
}

TEST(DownloadFrame, NameAndBareFrames) {
  Bytes name = B({0x5A, 0xA5, 0x41, 0x9A, 'a', '.', 'm', 'p', '3'});
  // Four leading bytes and the 64-byte name field make 68, whatever the name's length.
  name.resize(68, 0);
  EXPECT_EQ(BuildDownloadName(kDeleteMp3, "a.mp3"), name);
  EXPECT_EQ(BuildDownloadBare(kClearUserData), B({0x5A, 0xA5, 0x01, 0x9C}));
  EXPECT_EQ(BuildDownloadBare(kDeleteResources), B({0x5A, 0xA5, 0x01, 0x98}));
  // 63 characters is the longest name accepted, which leaves a zero at the end of the field; 64 is
  // refused below.
  EXPECT_EQ(BuildDownloadName(kDeletePicture, std::string(63, 'x')).size(), 68u);
}

TEST(DownloadFrame, RefusesWhatTheFrameCannotCarry) {
  EXPECT_TRUE(BuildDownloadName(kDeleteMp3, std::string(64, 'x')).empty());
  EXPECT_TRUE(BuildDownloadHeader(kSendPicture, std::string(64, 'x'), 10).empty());
  EXPECT_TRUE(BuildDownloadHeader(kSendPicture, "p.jpg", kMaxDownloadFile + 1).empty());
  // The largest file reaches the highest count that fits in the header's two bytes, so one byte
  // more is refused.
  EXPECT_EQ(DownloadPacketCount(kMaxDownloadFile), 0xFFFFu);
  // 251 bytes is over the packet limit and is refused on the length alone; the null data must not
  // be read.
  EXPECT_TRUE(BuildDownloadPacket(kSendMp3, 1, nullptr, 251).empty());
  // A command used with the wrong kind of frame.
  EXPECT_TRUE(BuildDownloadBare(kSendPicture).empty());
  EXPECT_TRUE(BuildDownloadName(kClearUserData, "a").empty());
  EXPECT_TRUE(BuildDownloadHeader(kDeleteFont, "a", 1).empty());
  EXPECT_TRUE(BuildDownloadFile(0x91, "a", Bytes(3)).empty());
}

}  // namespace
