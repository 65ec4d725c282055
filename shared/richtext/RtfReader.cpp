/*
 * Turns RTF text into paragraphs of formatted runs. ReadRtfText cuts the input, finds the header,
 * fills the font and colour tables and then hands the body to Reader::Token, one
 * backslash-delimited piece at a time. Token updates the shared RtfState and adds runs to the
 * current paragraph. The tables must be complete before the first token, because AddRun checks
 * font and colour numbers against them. Plain text makes one run per byte, and JoinRuns merges
 * neighbours of equal format afterwards.
 */
#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "shared/richtext/RichText.h"

namespace tarn {

namespace {

constexpr std::string_view npos_view{};
constexpr size_t npos = std::string_view::npos;
constexpr int kNumberLimit = 1000000;  // larger numbers are held at this (no overflow)
constexpr size_t kHeaderLatest = 9;    // "{\rtf" must start at or before this offset

// 0..35 for '0'-'9', 'a'-'z', 'A'-'Z'; -1 for other characters.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

// The byte of two escape characters: first x 16 + second, other characters skipped.
uint8_t EscapeByte(std::string_view two) {
  int v = 0;
  for (size_t k = 0; k < two.size() && k < 2; ++k) {
    const int d = DigitValue(two[k]);
    if (d >= 0) v = v * 16 + d;
  }
  return static_cast<uint8_t>(v);
}

// The decimal number at the start of `s` (0 when none), held at kNumberLimit.
int LeadingNumber(std::string_view s) {
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // The limit is applied at each digit, so v * 10 + 9 is at most 10000009 and fits an int
    // however long the number is.
    v = std::min(v * 10 + (c - '0'), kNumberLimit);
  }
  return v;
}

// The spacing as the share beyond 240: 240 gives "0.00", 360 gives "0.50" and 480 gives "1.00".
std::string SpacingText(int spacing) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0.2f", (spacing - 240) / 240.0);
  return buf;
}

// The text of a token: what follows its first space; none without a space.
std::string_view AfterSpace(std::string_view token) {
  const size_t sp = token.find(' ');
  return sp == npos ? npos_view : token.substr(sp + 1);
}

std::string_view DropOneSpace(std::string_view s) { return !s.empty() && s[0] == ' ' ? s.substr(1) : s; }

bool Starts(std::string_view token, std::string_view keyword) { return token.substr(0, keyword.size()) == keyword; }

// The RTF control symbols \\, \{ and \} stand for their character; inside a token split at
// backslashes they become these keywords.
std::string_view SymbolKeyword(char c) {
  switch (c) {
    case '\\': return "xx";
    case '{': return "[[";
    case '}': return "]]";
    default: return npos_view;
  }
}

// The state of one pass over a body. ReadRtfText puts a first paragraph into doc before it calls
// Token, because Current() indexes the list without a check.
struct Reader {
  RtfDocument doc;
  std::vector<uint16_t> colours;
  RtfState st;
  std::string pair;  // the escape pair buffer
  int escapes = 0;
  size_t current = 0;  // the paragraph that takes the runs (not always the last: see "sl")

  RtfParagraph* Current() { return &doc.paragraphs[current]; }
  // The new paragraph copies the alignment and spacing in force now. Later changes of st do not
  // reach it, except through "pard", which also resets the current paragraph.
  void Append(bool makeCurrent) {
    RtfParagraph p;
    p.alignment = st.alignment;
    p.spacing = SpacingText(st.spacing);
    doc.paragraphs.push_back(std::move(p));
    if (makeCurrent) current = doc.paragraphs.size() - 1;
  }
  void Chars(std::string_view text) { AddCharRuns(doc, colours, Current(), text, st); }
  void Run(std::string_view text) { AddRun(doc, colours, Current(), text, st); }

  // Keywords match by prefix and the first hit wins, so a longer one must be tested before a
  // shorter one that begins it: "fs" before "f", "pard" before "par". For "cf2 Hi" the state takes
  // colour 2 first, and then "Hi" is added with it. A keyword that matches nothing here, such as
  // "viewkind4", adds nothing.
  void Token(std::string_view t) {
    static constexpr struct {
      std::string_view keyword;
      const char* gb;  // the GB2312 character of a quote or dash keyword
    } kQuotes[] = {{"ldblquote", "\xA1\xB0"}, {"rdblquote", "\xA1\xB1"}, {"lquote", "\xA1\xAE"},
                   {"rquote", "\xA1\xAF"},    {"emdash", "\xA1\xAA"}};
    auto number = [&](std::string_view keyword) { return LeadingNumber(t.substr(keyword.size())); };
    if (Starts(t, "uc")) {
      Chars(AfterSpace(t));
    } else if (Starts(t, "tab")) {
      Run("\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1");
      Chars(AfterSpace(t));
    } else if (Starts(t, "cf")) {
      st.colourIndex = number("cf");
      Chars(AfterSpace(t));
    } else if (Starts(t, "lang2052")) {
      Chars(AfterSpace(t));
    } else if (Starts(t, "fs")) {
      st.halfPoints = number("fs");
      // Multiplying first keeps the precision: 23 gives 46 / 3 = 15, while 23 / 3 * 2 would give
      // 14.
      st.size = st.halfPoints * 2 / 3;  // half points / 1.5, truncated
      Chars(AfterSpace(t));
    } else if (Starts(t, "f")) {
      st.font = number("f");
      Chars(AfterSpace(t));
    } else if (Starts(t, "b")) {
      st.bold = Starts(t, "b0") ? 0 : 1;
      Chars(AfterSpace(t));
    } else if (Starts(t, "i")) {
      st.italic = Starts(t, "i0") ? 0 : 1;
      Chars(AfterSpace(t));
    } else if (Starts(t, "ul")) {
      st.underline = Starts(t, "ulnone") ? 0 : 1;
      Chars(AfterSpace(t));
    } else if (Starts(t, "pard")) {
      st.alignment = 0;
      st.spacing = 240;
      Current()->alignment = 0;
      Current()->spacing = SpacingText(240);
      Chars(AfterSpace(t));
    } else if (Starts(t, "par")) {
      Append(true);
      Chars(DropOneSpace(t.substr(3)));
    } else if (Starts(t, "qc") || Starts(t, "qr")) {
      st.alignment = t[1] == 'c' ? 1 : 2;
      Chars(AfterSpace(t));
    } else if (Starts(t, "slmult")) {
      // This must not reach the "sl" case, which would read a spacing of 0 from "mult1" and add a
      // paragraph.
      Chars(AfterSpace(t));
    } else if (Starts(t, "sl")) {
      st.spacing = number("sl");
      Append(false);  // an empty paragraph; later runs still go to the current one
      Chars(AfterSpace(t));
    } else if (Starts(t, "xx") || Starts(t, "[[") || Starts(t, "]]")) {
      Run(t[0] == 'x' ? "\\" : t[0] == '[' ? "{" : "}");
      Chars(t.substr(2));
    } else if (Starts(t, "'")) {
      // Two escapes make one double-byte character. In "\'c4\'e3ok" the first token stores C4; the
      // second adds E3, makes one run of both bytes and then adds "o" and "k". The count carries
      // on across other tokens, so the pairing depends on every escape before this one.
      pair.push_back(static_cast<char>(EscapeByte(t.substr(1, 2))));
      if (++escapes % 2 == 0) {
        Run(pair);
        // The min keeps the start inside a token shorter than the quote and two digits; substr
        // throws when it starts past the end.
        Chars(t.substr(std::min<size_t>(3, t.size())));
        pair.clear();
      }
    } else {
      for (const auto& q : kQuotes) {
        if (!Starts(t, q.keyword)) continue;
        Run(q.gb);
        // A control word's delimiting space is not text.
        Chars(DropOneSpace(t.substr(q.keyword.size())));
        return;
      }
    }
  }
};

}  // namespace

// The result refers to the document's own table or to a static empty string, so it holds as long
// as fonts is left unchanged. A font of -1 gives the empty name.
const std::string& RtfDocument::FontName(const RtfRun& run) const {
  static const std::string none;
  return run.font >= 0 && size_t(run.font) < fonts.size() ? fonts[size_t(run.font)] : none;
}

// Packs an entry into 5-6-5 bits: "\red255\green128\blue0" gives 0xF800 | 0x0400 | 0 = 0xFC00. The
// fields are told apart by their place between backslashes. With no backslash the result is
// 0xFFFF; with one, red and green stay 255; with two, green does.
uint16_t ParseRtfColour(std::string_view entry) {
  const size_t b1 = entry.find('\\');
  if (b1 == npos) return 0xFFFF;
  auto field = [&](size_t from, size_t to, std::string_view name) {
    std::string_view s = entry.substr(from, to == npos ? npos : to - from);
    if (Starts(s, name)) s.remove_prefix(name.size());
    return LeadingNumber(s);
  };
  int red = 255, green = 255;
  const size_t b2 = entry.find('\\', b1 + 1);
  if (b2 != npos) {
    red = field(b1 + 1, b2, "red");
    const size_t b3 = entry.find('\\', b2 + 1);
    if (b3 != npos) green = field(b2 + 1, b3, "green");
  }
  const int blue = field(entry.rfind('\\') + 1, npos, "blue");
  // The masks also drop what lies above the low byte, so a number over 255 cannot spill into a
  // neighbouring field.
  return static_cast<uint16_t>((red & 0xF8) << 8 | (green & 0xFC) << 3 | (blue & 0xFF) >> 3);
}

// Each piece runs from behind one escape mark to the next: its first two characters give a byte
// and the rest is copied. "A\'cb\'ceB" becomes the bytes 41 CB CE 42. Escapes are not counted in
// pairs here, unlike in the body.
std::string DecodeRtfHexEscapes(std::string_view text) {
  size_t at = text.find("\\'");
  if (at == npos) return std::string(text);
  std::string out(text.substr(0, at));
  while (at != npos) {
    const size_t from = at + 2;
    const size_t next = text.find("\\'", from);
    const std::string_view part = text.substr(from, next == npos ? npos : next - from);
    const uint8_t b = EscapeByte(part.substr(0, 2));
    if (b != 0) {
      out.push_back(static_cast<char>(b));
      if (part.size() > 2) out.append(part.substr(2));
    }
    at = next;
  }
  return out;
}

void AddRun(const RtfDocument& doc, const std::vector<uint16_t>& colours, RtfParagraph* paragraph,
            std::string_view text, const RtfState& state) {
  RtfRun run;
  run.font = state.font >= 0 && size_t(state.font) < doc.fonts.size() ? state.font : -1;
  run.size = state.size;
  run.halfPoints = state.halfPoints;
  run.bold = state.bold;
  run.italic = state.italic;
  run.underline = state.underline;
  if (!colours.empty()) {
    // Colour 1 is colours[0], because the automatic colour is not stored; 0 is raised to that same
    // entry. An index past the table leaves the run's colour fields at their defaults.
    const int k = std::max(state.colourIndex - 1, 0);
    if (size_t(k) < colours.size()) {
      run.hasColour = true;
      run.colour = colours[size_t(k)];
    }
  }
  // The text is a NUL-terminated string: an escaped 0 byte ends it.
  run.text.assign(text.substr(0, text.find('\0')));
  paragraph->runs.push_back(std::move(run));
}

void AddCharRuns(const RtfDocument& doc, const std::vector<uint16_t>& colours,
                 RtfParagraph* paragraph, std::string_view text, const RtfState& state) {
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\0') AddRun(doc, colours, paragraph, text.substr(k, 1), state);
  }
}

RtfDocument ReadRtfText(std::string_view raw) {
  // Without a NUL, find returns npos, the largest size_t, and the other two bounds decide.
  raw = raw.substr(0, std::min({raw.size(), kMaxRtfBytes, raw.find('\0')}));
  std::string buf;
  buf.reserve(raw.size());
  // Line ends are not text in RTF (a break in the text is \par or \line): every CR and LF goes.
  for (const char c : raw)
    if (c != '\r' && c != '\n') buf.push_back(c);
  const std::string_view s(buf);

  Reader r;
  // The window of 9 + 5 bytes just holds a header that starts at offset 9.
  const size_t head = s.substr(0, kHeaderLatest + 5).find("{\\rtf");
  // doc is a member of r, so without std::move the return would copy it.
  if (head == npos) return std::move(r.doc);
  size_t body = s.find("\\viewkind4");
  const size_t limit = body == npos ? s.size() : body;  // the tables lie before the body

  size_t pos = head;
  const size_t fontTable = s.find("{\\fonttbl", head);
  if (fontTable != npos && fontTable < limit) {
    // Skips the nine characters of "{\fonttbl", which would otherwise match "{\f" and be taken for
    // the first entry.
    pos = fontTable + 9;
    while (pos < limit) {
      const size_t entry = s.find("{\\f", pos);
      if (entry == npos || entry >= limit) break;
      size_t end = s.find(";}", entry);
      if (end == npos || end > limit) end = limit;
      const std::string_view e = s.substr(entry, end - entry);
      const size_t sp = e.find(' ');
      // A font's number is its place in this list; the digits after "\f" are not read. An entry
      // without a name must therefore still be stored, or the later fonts would move down by one.
      r.doc.fonts.push_back(DecodeRtfHexEscapes(sp == npos ? npos_view : e.substr(sp + 1)));
      pos = end + 2;
    }
  }

  const size_t colourTable = s.find("{\\colortbl", std::min(pos, s.size()));
  if (colourTable != npos && colourTable < limit) {
    // The table ends at its closing brace, so that a ';' in a later group adds no colour.
    const size_t tableEnd = std::min(s.find('}', colourTable), limit);
    size_t at = s.find(';', colourTable);  // the automatic colour is not stored
    while (at != npos && at < tableEnd) {
      const size_t next = s.find(';', at + 1);
      if (next == npos || next >= tableEnd) break;
      r.colours.push_back(ParseRtfColour(s.substr(at + 1, next - at - 1)));
      at = next;
    }
  }

  // Token needs a current paragraph from its first call. A text with a header but no body also
  // returns with this one empty paragraph.
  r.doc.paragraphs.emplace_back();
  if (body == npos) return std::move(r.doc);

  // Tokens between backslashes; the piece after the last backslash is not read.
  size_t at = body;
  while (at < s.size()) {
    const size_t start = at + 1;
    std::string_view symbol = start < s.size() ? SymbolKeyword(s[start]) : npos_view;
    // After a symbol the search starts behind the escaped character; otherwise the second
    // backslash of "\\" would start the next token. "\{a\par" gives the token "[[a", which becomes
    // a run "{" and a run "a".
    const size_t textFrom = symbol.empty() ? start : start + 1;
    const size_t next = s.find('\\', textFrom);
    if (next == npos) break;
    if (symbol.empty()) {
      r.Token(s.substr(start, next - start));
    } else {
      std::string token(symbol);
      token.append(s.substr(textFrom, next - textFrom));
      r.Token(token);
    }
    at = next;
  }
  return std::move(r.doc);
}

// A file that cannot be opened gives a default document, as a text without a header does. Input
// past kMaxRtfBytes is not read.
RtfDocument ReadRtfFile(const std::string& path) {
  FILE* f = plat::OpenFile(path, "rb");
  if (f == nullptr) return {};
  std::string data(kMaxRtfBytes, '\0');
  const size_t n = std::fread(data.data(), 1, data.size(), f);
  std::fclose(f);
  data.resize(n);
  return ReadRtfText(data);
}

// Fonts are compared by name, so runs with different table numbers but the same name are joined
// and keep the first run's number. Colours are compared just when both runs have one.
std::vector<RtfRun> JoinRuns(const RtfDocument& doc, const RtfParagraph& paragraph) {
  std::vector<RtfRun> out;
  for (const RtfRun& run : paragraph.runs) {
    if (!out.empty()) {
      RtfRun& last = out.back();
      if (doc.FontName(last) == doc.FontName(run) && last.size == run.size &&
          last.halfPoints == run.halfPoints && last.bold == run.bold && last.italic == run.italic &&
          last.underline == run.underline && last.hasColour == run.hasColour &&
          (!run.hasColour || last.colour == run.colour)) {
        last.text += run.text;
        continue;
      }
    }
    out.push_back(run);
  }
  return out;
}

}  // namespace tarn
