/*
 * Feeds RTF source to the reader as strings and compares the paragraphs, runs, fonts and colours
 * that come back, then sends documents through the writer and reads them again. Many inputs are
 * kHead, which supplies the font and colour tables, plus a body that starts at \viewkind4 and
 * closes the brace kHead leaves open. The reader gives a run per ordinary character, two bytes for
 * a double-byte one, so tests check style on single runs and use Text or JoinRuns for longer text.
 */
#include "shared/richtext/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/Fs.h"

namespace {

using namespace tarn;

// The colour table opens with an empty entry, then red and blue, so \cf1 gives 0xF800 and \cf2
// gives 0x001F, while \cf3 is already past its end. The CR LF pairs matter to the tests that strip
// or replace them.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
    "{\\f1\\fnil\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n";

std::string Text(const RtfParagraph& p) {
  std::string s;
  for (const RtfRun& r : p.runs) s += r.text;
  return s;
}

TEST(RtfReader, TwoParagraphsOfOneByteRuns) {
  // The space after \fs30 ends the control word and is not text, so the first line makes 8 runs,
  // its inner space included. 30 half points are 15 points, which is 30 * 2 / 3 = 20 pixels. The
  // last \par stands right before the brace and opens no third paragraph.
  const RtfDocument d = ReadRtfText(kHead + "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs30 Line one\\par Line two\\par}");
  ASSERT_EQ(d.paragraphs.size(), 2u);
  ASSERT_EQ(d.fonts.size(), 2u);
  EXPECT_EQ(d.fonts[0], "\xCB\xCE\xCC\xE5");
  EXPECT_EQ(d.fonts[1], "Times New Roman");
  for (const RtfParagraph& p : d.paragraphs) {
    ASSERT_EQ(p.runs.size(), 8u);
    for (const RtfRun& r : p.runs) {
      EXPECT_EQ(r.text.size(), 1u);
      EXPECT_EQ(r.size, 20);
      EXPECT_EQ(r.halfPoints, 30);
      EXPECT_TRUE(r.hasColour);
      EXPECT_EQ(r.colour, 0xF800);
      EXPECT_EQ(d.FontName(r), d.fonts[0]);
    }
  }
  EXPECT_EQ(Text(d.paragraphs[0]), "Line one");
  EXPECT_EQ(Text(d.paragraphs[1]), "Line two");
}

// Shows how body keywords turn into runs: \tab is one run of eight bytes, the quote and dash words
// are two-byte characters, and an escaped backslash or brace is plain text. Text after \lang1033
// is dropped until \lang2052 switches it on again.
TEST(RtfReader, KeywordsOfTheBody) {
  struct Case {
    const char* body;
    std::vector<std::string> texts;  // the runs of the first paragraph
  } cases[] = {
      {"\\viewkind4\\pard\\'d6\\'d0\\par}", {"\xD6\xD0"}},
      {"\\viewkind4\\pard\\'d6\\'d0ab\\par}", {"\xD6\xD0", "a", "b"}},
      // A lone escape waits for its partner; the rest of its token is dropped.
      {"\\viewkind4\\pard\\'d6x\\'d0y\\par}", {"\xD6\xD0", "y"}},
      {"\\viewkind4\\pard\\tab x\\par}", {"\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1", "x"}},
      {"\\viewkind4\\pard\\ldblquote Hi\\rdblquote\\emdash\\par}", {"\xA1\xB0", "H", "i", "\xA1\xB1", "\xA1\xAA"}},
      {"\\viewkind4\\pard\\lquote\\rquote\\par}", {"\xA1\xAE", "\xA1\xAF"}},
      {"\\viewkind4\\pard a\\\\b\\{c\\}\\par}", {"a", "\\", "b", "{", "c", "}"}},
      {"\\viewkind4\\pard\\lang1033 lost\\lang2052 kept\\par}", {"k", "e", "p", "t"}},
      {"\\viewkind4\\pard\\par}", {}},
  };
  for (const Case& c : cases) {
    const RtfDocument d = ReadRtfText(kHead + c.body);
    ASSERT_FALSE(d.paragraphs.empty()) << c.body;
    std::vector<std::string> got;
    for (const RtfRun& r : d.paragraphs[0].runs) got.push_back(r.text);
    EXPECT_EQ(got, c.texts) << c.body;
  }
}

TEST(RtfReader, StyleAndColourState) {
  const RtfDocument d = ReadRtfText(kHead +
                                    "\\viewkind4\\pard\\cf0 a\\cf2\\b\\i\\ul b\\b0\\i0\\ulnone\\cf3 c"
                                    "\\f1\\fs48 d\\f7 e\\par}");
  ASSERT_EQ(d.paragraphs.size(), 1u);
  const auto& r = d.paragraphs[0].runs;
  ASSERT_EQ(r.size(), 5u);
  EXPECT_TRUE(r[0].hasColour);
  EXPECT_EQ(r[0].colour, 0xF800);  // \cf0 takes the first colour
  EXPECT_EQ(r[1].colour, 0x001F);
  EXPECT_EQ(r[1].bold + r[1].italic + r[1].underline, 3);
  EXPECT_EQ(r[2].bold + r[2].italic + r[2].underline, 0);
  EXPECT_FALSE(r[2].hasColour);  // beyond the table
  EXPECT_EQ(d.FontName(r[3]), "Times New Roman");
  EXPECT_EQ(r[3].size, 32);
  // \f7 has no entry in the font table, so the run gets index -1, and FontName must answer that
  // with an empty name instead of indexing the table.
  EXPECT_EQ(r[4].font, -1);
  EXPECT_EQ(d.FontName(r[4]), "");
}

TEST(RtfReader, ParagraphsAlignmentAndSpacing) {
  const RtfDocument d =
      ReadRtfText(kHead + "\\viewkind4\\pard\\qc\\sl360\\slmult1 one\\par two\\pard\\qr\\par dog\\par}");
  // one; the empty paragraph of \sl; two (centred, 0.50); dog (right, spacing reset by \pard).
  ASSERT_EQ(d.paragraphs.size(), 4u);
  EXPECT_EQ(Text(d.paragraphs[0]), "one");
  // Spacing is text with two decimals. \sl360 counts 240 to a line, so it is 1.5 lines, and 0.50
  // is the part above one line.
  EXPECT_EQ(d.paragraphs[0].spacing, "0.00");
  EXPECT_TRUE(d.paragraphs[1].runs.empty());
  EXPECT_EQ(d.paragraphs[1].spacing, "0.50");
  EXPECT_EQ(d.paragraphs[1].alignment, 1);
  EXPECT_EQ(Text(d.paragraphs[2]), "two");
  EXPECT_EQ(d.paragraphs[2].alignment, 0);  // \pard reset the paragraph it was in
  EXPECT_EQ(d.paragraphs[2].spacing, "0.00");
  EXPECT_EQ(Text(d.paragraphs[3]), "dog");
  // \qr stands before the \par that ends "two", yet "two" keeps alignment 0 and "dog" gets 2: the
  // alignment shows on the paragraph opened next, while \pard works on the current one at once.
  EXPECT_EQ(d.paragraphs[3].alignment, 2);
}

TEST(RtfReader, FileFormsAndBrokenHeads) {
  const std::string body = "\\viewkind4\\uc1\\pard\\cf1\\fs24 ab\\par cd\\par}";
  std::string noCrLf = kHead + body;
  for (size_t at; (at = noCrLf.find("\r\n")) != std::string::npos;) noCrLf.erase(at, 2);
  const RtfDocument a = ReadRtfText(kHead + body), b = ReadRtfText(noCrLf);
  ASSERT_EQ(a.paragraphs.size(), 2u);
  ASSERT_EQ(b.paragraphs.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(Text(a.paragraphs[k]), Text(b.paragraphs[k]));
    EXPECT_EQ(a.paragraphs[k].runs.size(), b.paragraphs[k].runs.size());
  }
  EXPECT_EQ(a.paragraphs[0].runs[0].colour, b.paragraphs[0].runs[0].colour);

  EXPECT_TRUE(ReadRtfText("").paragraphs.empty());
  EXPECT_TRUE(ReadRtfText("no rich text here at all").paragraphs.empty());
  EXPECT_TRUE(ReadRtfText("0123456789{\\rtf1" + body).paragraphs.empty());  // header after offset 9
  // Nine characters in front put the brace at offset 9, the last place where a header is still
  // accepted; the ten digits above put it at offset 10.
  EXPECT_EQ(ReadRtfText("012345678{\\rtf1" + body).paragraphs.size(), 2u);
  // No body: the document holds the first paragraph only.
  const RtfDocument none = ReadRtfText("{\\rtf1{\\fonttbl{\\f0 A;}}");
  ASSERT_EQ(none.paragraphs.size(), 1u);
  EXPECT_TRUE(none.paragraphs[0].runs.empty());
  EXPECT_TRUE(ReadRtfFile(std::string(TARN_TEST_OUT) + "/no/such.rtf").paragraphs.empty());
}

// Line ends in an RTF file are not text: the header and paragraph lines of a file written by the
// rich-text control of the system's original platform end with CR LF, one written elsewhere may
// end them with LF or CR alone.
TEST(RtfReader, LineEndsAreNotText) {
  const std::string lines[] = {"\\viewkind4\\uc1 ", "\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs24\\'c4\\'e3 \\b World\\b0\\par",
                               "}"};
  for (const std::string eol : {"\r\n", "\n", "\r", "\r\n\r\n"}) {
    SCOPED_TRACE(eol.size());
    std::string head = kHead;
    // Stepping past the inserted text is required: two of the replacements contain CR LF
    // themselves, and a search from the same place would find it again without end.
    for (size_t at = 0; (at = head.find("\r\n", at)) != std::string::npos; at += eol.size()) head.replace(at, 2, eol);
    const RtfDocument d = ReadRtfText(head + lines[0] + eol + lines[1] + eol + lines[2] + eol);
    // Here a line end separates the last \par from the closing brace, and a second, empty
    // paragraph results; a \par directly before the brace adds none in the tests above.
    ASSERT_EQ(d.paragraphs.size(), 2u);
    EXPECT_EQ(Text(d.paragraphs[0]), "\xC4\xE3 World");
    EXPECT_TRUE(d.paragraphs[1].runs.empty());
    ASSERT_EQ(d.fonts.size(), 2u);  // the tables are read
    EXPECT_EQ(d.paragraphs[0].runs[0].colour, 0xF800);
  }
}

TEST(RtfReader, UnterminatedTablesStopAtTheBody) {
  // A font entry without ";}" and a colour table without its brace end where the body starts.
  const RtfDocument d =
      ReadRtfText("{\\rtf1{\\fonttbl{\\f0\\fnil Arial{\\colortbl ;\\red0\\green255\\blue0;\\viewkind4\\pard\\cf1 x\\par}");
  ASSERT_EQ(d.fonts.size(), 1u);
  EXPECT_EQ(d.fonts[0].rfind("Arial", 0), 0u);
  ASSERT_EQ(d.paragraphs.size(), 1u);
  ASSERT_EQ(d.paragraphs[0].runs.size(), 1u);
  // The colour table inside the unterminated font entry is part of its name, not a table.
  EXPECT_EQ(d.paragraphs[0].runs[0].text, "x");
  EXPECT_FALSE(d.paragraphs[0].runs[0].hasColour);

  // A ';' in a group after the colour table adds no colour.
  const RtfDocument g = ReadRtfText(
      "{\\rtf1{\\colortbl ;\\red0\\green0\\blue0;}{\\*\\generator Riched20 10.0;}\\viewkind4\\pard\\cf2 y\\par}");
  ASSERT_EQ(g.paragraphs[0].runs.size(), 1u);
  // The table has one colour, so \cf2 is past its end. Were the semicolon of the generator group
  // counted as an entry, \cf2 would find a colour.
  EXPECT_FALSE(g.paragraphs[0].runs[0].hasColour);
}

TEST(RtfReader, ColourEntriesAndEscapes) {
  // Five, six and five bits: 31 << 11 is 0xF800, and green 128 >> 2 = 32 gives 32 << 5 = 0x0400,
  // together 0xFC00.
  EXPECT_EQ(ParseRtfColour("\\red255\\green128\\blue0"), 0xFC00);
  EXPECT_EQ(ParseRtfColour("\\red0\\green0\\blue255"), 0x001F);
  EXPECT_EQ(ParseRtfColour("red255"), 0xFFFF);
  EXPECT_EQ(ParseRtfColour("\\blue0"), 0xFFE0);  // red and green stay 255
  EXPECT_EQ(DecodeRtfHexEscapes("\\'cb\\'ce\\'cc\\'e5"), "\xCB\xCE\xCC\xE5");
  EXPECT_EQ(DecodeRtfHexEscapes("Arial"), "Arial");
  // \'00 yields no byte and takes the zz after it along, so the decoded text holds no NUL;
  // decoding resumes at the next escape.
  EXPECT_EQ(DecodeRtfHexEscapes("x\\'41y\\'00zz\\'42"), "xAyB");
}

TEST(RtfWriter, WhatTheWriterWritesReadsBack) {
  RtfDocument doc;
  doc.fonts = {"\xCB\xCE\xCC\xE5", "Arial"};
  auto run = [](int font, int hp, int colour, std::string text, int b = 0, int i = 0, int u = 0) {
    RtfRun r;
    r.font = font;
    r.halfPoints = hp;
    r.size = hp * 2 / 3;
    r.hasColour = true;
    r.colour = uint16_t(colour);
    r.text = std::move(text);
    r.bold = b;
    r.italic = i;
    r.underline = u;
    return r;
  };
  RtfParagraph p1, p2, p3, p4;
  p1.runs = {run(0, 30, 0x0000, "Line one "), run(0, 30, 0xF800, "\xD6\xD0\xCE\xC4"),
             run(1, 48, 0xF800, " big", 1, 1, 1)};
  // Covers what the writer has to escape: backslash, braces and a double-byte character whose
  // second byte, 0x40, is in the ASCII range. The literal is split before 7f because C++ would
  // otherwise read \x407f as one escape. Runs spelled par and pard must stay text and not become
  // control words.
  p2.runs = {run(1, 24, 0x07E0, " a\\b{c}d 'x' \x81\x40" "7f"), run(1, 21, 0x07E0, "par")};
  p4.runs = {run(0, 20, 0x001F, "dog"), run(0, 20, 0x001F, "pard")};
  doc.paragraphs = {p1, p2, p3, p4};

  const RtfDocument back = ReadRtfText(WriteRtfText(doc));
  EXPECT_EQ(back.fonts, doc.fonts);
  ASSERT_EQ(back.paragraphs.size(), doc.paragraphs.size());
  for (size_t k = 0; k < doc.paragraphs.size(); ++k) {
    // Both sides are joined first: the reader returns single characters, while the source runs are
    // whole strings, and "dog" and "pard" share one style and merge.
    const std::vector<RtfRun> want = JoinRuns(doc, doc.paragraphs[k]);
    const std::vector<RtfRun> got = JoinRuns(back, back.paragraphs[k]);
    ASSERT_EQ(got.size(), want.size()) << "paragraph " << k;
    for (size_t j = 0; j < want.size(); ++j) {
      EXPECT_EQ(got[j].text, want[j].text);
      EXPECT_EQ(back.FontName(got[j]), doc.FontName(want[j]));
      EXPECT_EQ(got[j].halfPoints, want[j].halfPoints);
      EXPECT_EQ(got[j].size, want[j].size);
      EXPECT_EQ(got[j].colour, want[j].colour);
      EXPECT_EQ(got[j].bold, want[j].bold);
      EXPECT_EQ(got[j].italic, want[j].italic);
      EXPECT_EQ(got[j].underline, want[j].underline);
    }
  }

  // A pixel size without its point value comes back the same.
  const std::vector<int> sizes = {1, 2, 13, 16, 20, 24};
  RtfDocument px;
  px.paragraphs.resize(1);
  for (int s : sizes) {
    RtfRun r = run(-1, 0, 0, "x");
    // Under the rule hp * 2 / 3, size 13 needs 20 half points, since 19 gives 38 / 3 = 12.
    // Rounding 13 * 3 / 2 = 19.5 down would therefore lose a pixel.
    r.size = s;
    px.paragraphs[0].runs.push_back(r);
  }
  const RtfDocument pxBack = ReadRtfText(WriteRtfText(px));
  ASSERT_EQ(pxBack.paragraphs[0].runs.size(), sizes.size());
  for (size_t k = 0; k < sizes.size(); ++k) EXPECT_EQ(pxBack.paragraphs[0].runs[k].size, sizes[k]);
}

TEST(RtfReader, LargeFilesAreReadOnlyToTheLimit) {
  std::string text = kHead + "\\viewkind4\\pard\\fs24 ";
  // The head comes on top of kMaxRtfBytes letters, so the limit falls among the letters and their
  // text stays unfinished.
  text.append(kMaxRtfBytes, 'a');
  text += "\\par}";
  const RtfDocument d = ReadRtfText(text);
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_TRUE(d.paragraphs[0].runs.empty());  // the closing backslash lies beyond the limit
  plat::CreateFolder(TARN_TEST_OUT);
  const std::string path = std::string(TARN_TEST_OUT) + "/memo.rtf";
  const std::string small = kHead + "\\viewkind4\\pard\\fs24 ab\\par}";
  ASSERT_TRUE(plat::WriteFile(path, small.data(), small.size()));
  const RtfDocument f = ReadRtfFile(path);
  ASSERT_EQ(f.paragraphs.size(), 1u);
  EXPECT_EQ(f.paragraphs[0].runs.size(), 2u);
}

}  // namespace

namespace {

// Damaged files: cut anywhere or with bytes replaced, they read without fault; the header decides
// whether there is a paragraph.
TEST(RtfReader, DamagedFilesReadSafely) {
  const std::string good = tarn::WriteRtfText(tarn::ReadRtfText(
      kHead + "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs30 a\\'d6\\'d0\\tab\\ldblquote\\\\\\{\\sl360 b\\par c\\par}"));
  for (size_t cut = 0; cut <= good.size(); ++cut) {
    const tarn::RtfDocument d = tarn::ReadRtfText(good.substr(0, cut));
    // Five characters, {\rtf, are enough for a header: shorter cuts give no paragraph, longer ones
    // at least one, wherever the cut falls, even inside an escape.
    EXPECT_EQ(d.paragraphs.empty(), cut < 5) << cut;
  }
  // A fixed seed makes the damage the same on every run; unsigned overflow wraps by definition.
  // Position and byte come from the higher bits, as the low bits of such a generator repeat
  // quickly.
  uint32_t seed = 12345;
  const char noise[] = "\\'{};0123456789 abcfpr\x81\xff";
  for (int round = 0; round < 2000; ++round) {
    std::string s = good;
    for (int k = 0; k < 8; ++k) {
      seed = seed * 1103515245u + 12345u;
      const size_t at = (seed >> 8) % s.size();
      // sizeof - 1 leaves out the terminating NUL, so the noise puts in no zero byte, and a NUL in
      // a run would have to come from decoding an escape such as \'00.
      s[at] = noise[(seed >> 20) % (sizeof noise - 1)];
    }
    const tarn::RtfDocument d = tarn::ReadRtfText(s);
    for (const tarn::RtfParagraph& p : d.paragraphs)
      for (const tarn::RtfRun& r : p.runs) EXPECT_EQ(r.text.find('\0'), std::string::npos);
  }
}

}  // namespace
