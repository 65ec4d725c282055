// Rich text of the memo control: the subset of RTF that the editor's rich-text dialog writes into
// Tarn_Res and the emulator's memo reads back, held as a document of paragraphs, each a list of
// styled runs. Texts are bytes in the local code page (GBK); a double-byte character travels in
// the file as a pair of \'hh escapes.
//
// The reader is the panel's own: it knows the keywords below and nothing else of RTF, does not
// interpret braces, and gives most text one run per byte. The writer writes only what the reader
// reads back to the same paragraphs and styled runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// A larger file is read only up to this many bytes: a run per byte would otherwise let one file
// take memory without end, and no memo shows more text than this.
constexpr size_t kMaxRtfBytes = size_t(1) << 20;

struct RtfRun {
  int font = -1;        // entry of RtfDocument::fonts, -1 when the font table has none at the index
  int size = 0;         // the \fs value / 1.5, truncated: the memo's glyph height and font number
  int halfPoints = 0;   // the \fs value itself (0 before any \fs), the point size the editor shows
  int bold = 0;
  int italic = 0;
  int underline = 0;
  bool hasColour = false;  // false when the colour table has no entry for the run's index
  uint16_t colour = 0;     // RGB565
  std::string text;
};

struct RtfParagraph {
  std::vector<RtfRun> runs;
  std::string spacing = "0.00";  // (line spacing - 240) / 240, "%0.2f"; spacing in twips
  int alignment = 0;             // 0 left, 1 centre, 2 right
};

struct RtfDocument {
  std::vector<std::string> fonts;  // the font table, names in the local code page
  std::vector<RtfParagraph> paragraphs;
  // The run's font name, "" when it has none.
  const std::string& FontName(const RtfRun& run) const;
};

// The reading state that every run copies.
struct RtfState {
  int font = 0;
  int size = 0;
  int halfPoints = 0;
  int bold = 0, italic = 0, underline = 0;
  int colourIndex = 0;
  int alignment = 0;
  int spacing = 240;
};

// The document of a file; a file that cannot be read, or whose "{\rtf" is missing or starts after
// offset 9, gives an empty document. Never fails otherwise.
RtfDocument ReadRtfFile(const std::string& path);
RtfDocument ReadRtfText(std::string_view text);

// The RGB565 value of one colour table entry such as \red255\green128\blue0 (0xFC00); 0xFFFF for
// an entry without a backslash.
uint16_t ParseRtfColour(std::string_view entry);
// The text with its \'hh escapes turned into bytes (a byte 0 ends its piece).
std::string DecodeRtfHexEscapes(std::string_view text);

// Run building with the state's font, size, style and colour (colour table entry index - 1, an
// index below 0 taking the first entry). AddRun adds the whole text as one run, AddCharRuns one
// run per byte. `doc` gives the tables the state's indices refer to.
void AddRun(const RtfDocument& doc, const std::vector<uint16_t>& colours, RtfParagraph* paragraph,
            std::string_view text, const RtfState& state);
void AddCharRuns(const RtfDocument& doc, const std::vector<uint16_t>& colours,
                 RtfParagraph* paragraph, std::string_view text, const RtfState& state);

// The paragraph's runs with neighbours of one style (font name, size, \fs, bold, italic,
// underline, colour) joined into one run.
std::vector<RtfRun> JoinRuns(const RtfDocument& doc, const RtfParagraph& paragraph);

// The document as a file the reader reads back to the same paragraphs and (joined) runs: fonts
// and colours by their values, sizes by halfPoints (or by size when halfPoints is 0), texts with
// every byte from 0x80 up as \'hh and a double-byte character always as two escapes. Control
// bytes but tab are left out; alignment and line spacing are not written.
std::string WriteRtfText(const RtfDocument& doc);

}  // namespace tarn
