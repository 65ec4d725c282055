#include <cstdio>

#include "shared/richtext/RichText.h"

namespace tarn {

namespace {

void Escape(std::string* out, uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\'%02x", b);
  *out += buf;
}

bool Lead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool Trail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// A font name as the table holds it: no character that ends or escapes the entry.
void WriteFontName(std::string* out, const std::string& name) {
  for (char c : name) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0x80) Escape(out, b);
    else if (b >= 0x20 && c != ';' && c != '{' && c != '}' && c != '\\') out->push_back(c);
  }
}

// Text bytes: a double-byte character as two escapes (the reader pairs escapes by count, so a lone
// high byte, which is no character, is left out), the RTF symbols escaped, tab as \tab.
// *delimit: the last thing written was a control word, whose ending space must come first.
void WriteText(std::string* out, const std::string& text, bool* delimit) {
  auto plain = [&](const char* s) {
    if (*delimit) out->push_back(' ');
    *delimit = false;
    *out += s;
  };
  for (size_t k = 0; k < text.size(); ++k) {
    const uint8_t b = static_cast<uint8_t>(text[k]);
    if (b >= 0x80) {
      if (Lead(b) && k + 1 < text.size() && Trail(static_cast<uint8_t>(text[k + 1]))) {
        Escape(out, b);
        Escape(out, static_cast<uint8_t>(text[k + 1]));
        *delimit = false;
        ++k;
      }
    } else if (b == '\t') {
      *out += "\\tab";
      *delimit = true;
    } else if (b == '\\' || b == '{' || b == '}') {
      const char s[3] = {'\\', static_cast<char>(b), 0};
      *out += s;
      *delimit = false;
    } else if (b >= 0x20 && b != 0x7F) {
      const char s[2] = {static_cast<char>(b), 0};
      plain(s);
    }
  }
}

}  // namespace

std::string WriteRtfText(const RtfDocument& doc) {
  std::vector<uint16_t> colours;
  for (const RtfParagraph& p : doc.paragraphs) {
    for (const RtfRun& r : p.runs) {
      if (!r.hasColour) continue;
      bool known = false;
      for (uint16_t c : colours) known = known || c == r.colour;
      if (!known) colours.push_back(r.colour);
    }
  }

  std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0";
  if (!doc.fonts.empty()) {
    out += "{\\fonttbl";
    for (size_t k = 0; k < doc.fonts.size(); ++k) {
      out += "{\\f" + std::to_string(k) + "\\fnil\\fcharset134 ";
      WriteFontName(&out, doc.fonts[k]);
      out += ";}";
    }
    out += "}";
  }
  out += "\r\n";
  if (!colours.empty()) {
    out += "{\\colortbl ;";
    for (uint16_t c : colours) {
      out += "\\red" + std::to_string((c >> 11) << 3) + "\\green" + std::to_string(((c >> 5) & 0x3F) << 2) +
             "\\blue" + std::to_string((c & 0x1F) << 3) + ";";
    }
    out += "}\r\n";
  }
  out += "\\viewkind4\\uc1\\pard\\lang2052";

  // What the reader's state holds; -1 where the next run must write its keyword.
  int font = -1, halfPoints = -1, colourIndex = -1, bold = 0, italic = 0, underline = 0;
  bool delimit = true;
  for (size_t pi = 0; pi < doc.paragraphs.size(); ++pi) {
    if (pi > 0) {
      out += "\\par\r\n";
      delimit = true;
    }
    for (const RtfRun& run : JoinRuns(doc, doc.paragraphs[pi])) {
      auto word = [&](const std::string& w) {
        out += "\\" + w;
        delimit = true;
      };
      if (run.font >= 0 && run.font != font) word("f" + std::to_string(font = run.font));
      const int hp = run.halfPoints > 0 ? run.halfPoints : (3 * run.size + 1) / 2;
      if (hp != halfPoints) word("fs" + std::to_string(halfPoints = hp));
      if (run.hasColour) {
        int k = 0;
        while (colours[size_t(k)] != run.colour) ++k;
        if (k + 1 != colourIndex) word("cf" + std::to_string(colourIndex = k + 1));
      }
      if (run.bold != bold) word((bold = run.bold) ? "b" : "b0");
      if (run.italic != italic) word((italic = run.italic) ? "i" : "i0");
      if (run.underline != underline) word((underline = run.underline) ? "ul" : "ulnone");
      WriteText(&out, run.text, &delimit);
    }
  }
  // The reader leaves the piece after the last backslash unread: it closes the file.
  out += "\\par\r\n}\r\n";
  return out;
}

}  // namespace tarn
