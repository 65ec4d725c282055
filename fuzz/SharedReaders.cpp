// The file readers the editor and the tools share with no window: the project file (read, built
// again and read back), page and library pictures, font files with their gap tables, rich text and
// .xls workbooks.
//
// Inputs: the file's bytes; the pictures and fonts harnesses take a selector byte first.
#include <png.h>

#include <cstring>
#include <iterator>

#include "fuzz/Fuzz.h"
#include "fuzz/SampleProject.h"
#include "platform/fs/Fs.h"
#include "platform/workbook/Workbook.h"
#include "shared/fonts/FontFile.h"
#include "shared/fonts/FontRes.h"
#include "shared/fonts/FontResFiles.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/ImageRecord.h"
#include "shared/image/PageExport.h"
#include "shared/image/PictureFiles.h"
#include "shared/project/ProjectFile.h"
#include "shared/richtext/RichText.h"
#include "tests/support/XlsWriter.h"

namespace fuzz {
namespace {

using namespace tarn;

// ---- project file: read, build, read the built bytes back ----

void RunProjectFile(const uint8_t* data, size_t size) {
  for (bool keep : {false, true}) {
    ProjectReadOptions options;
    options.keepWhatIsWhole = keep;
    ProjectRoot* root = nullptr;
    if (ReadProjectFile(data, size, &root, nullptr, options) != 1 || root == nullptr) continue;
    std::vector<uint8_t> built;
    if (BuildProjectFile(root, built) == 1) {
      ProjectRoot* again = nullptr;
      if (ReadProjectFile(built.data(), built.size(), &again) == 1 && again != nullptr) DeleteProjectRoot(again);
    }
    DeleteProjectRoot(root);
  }
}

void SeedsProjectFile(std::vector<Bytes>* out) {
  Prepare();
  out->push_back(SampleProject(1, false));
  out->push_back(SampleProject(3, true));
}

// ---- pictures: the page and library picture readers ----

enum PictureKind : uint8_t { kBmp, kJpeg, kPng, kGif, kIlib, kIco, kPictureKinds };

Bytes SmallPng() {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* b = static_cast<Bytes*>(png_get_io_ptr(p));
        b->insert(b->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, 4, 3, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  uint8_t row[16];
  for (int y = 0; y < 3; ++y) {
    for (int i = 0; i < 16; ++i) row[i] = uint8_t(y * 50 + i * 9);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A 2 x 2 two-frame GIF with a global colour table of two entries.
Bytes SmallGif() {
  const uint8_t frame[] = {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,  // graphic control
                           0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
                           0x02, 0x02, 0x44, 0x01, 0x00};
  Bytes g = {'G', 'I', 'F', '8', '9', 'a', 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00,
             0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
  for (int k = 0; k < 2; ++k) g.insert(g.end(), std::begin(frame), std::end(frame));
  g.push_back(0x3B);
  return g;
}

Bytes SmallLibrary() {
  ImageLibraryWriter w;
  for (int k = 0; k < 3; ++k) {
    ImageRecord* rec = CreatImage(3 + k, 2, 2);
    for (int i = 0; i < rec->size; ++i) rec->cptr[i] = uint8_t(k * 31 + i);
    w.Add(*rec);
    ReleaseImage(&rec);
  }
  return w.Bytes();
}

// An ICO icon file: 128 slots of (width, height, offset word, key) and then the pixels.
Bytes SmallIco() {
  const int slots = kIcoSlots;
  Bytes f(size_t(slots) * 8, 0);
  auto put16 = [&](size_t at, unsigned v) {
    f[at] = uint8_t(v >> 8);
    f[at + 1] = uint8_t(v);
  };
  size_t pixels = f.size();
  for (int k = 0; k < 2; ++k) {
    put16(size_t(k) * 8, 4);
    put16(size_t(k) * 8 + 2, 3);
    put16(size_t(k) * 8 + 4, unsigned(pixels / 2));
    put16(size_t(k) * 8 + 6, 0x1234);
    pixels += 4 * 3 * 2;
  }
  f.resize(pixels, 0x5A);
  return f;
}

void RunPictures(const uint8_t* data, size_t size) {
  Prepare();
  if (size == 0) return;
  const auto kind = PictureKind(data[0] % kPictureKinds);
  ++data, --size;
  switch (kind) {
    case kBmp: {
      Bitmap bmp;
      if (DecodeBmp(data, size, &bmp)) (void)EncodeBmp565(bmp);
      break;
    }
    case kJpeg: {
      Bitmap bmp;
      DecodeJpeg(data, size, &bmp);
      break;
    }
    case kPng: {
      PngPicture png;
      DecodePng(data, size, &png);
      break;
    }
    case kGif:
      DecodeGifFrames(data, size, 8, [](const Bitmap&, int) { return true; });
      break;
    case kIlib:
    case kIco: {
      const LibraryFormat format = kind == kIlib ? LibraryFormat::kIlib : LibraryFormat::kIco;
      LibraryIndex index;
      const size_t head = std::min<size_t>(size, kLibraryHeadBytes);
      if (!ParseLibraryIndex(data, head, size, format, &index)) break;
      for (int k = 0; k < index.count && k < kIcoSlots; ++k) {
        ImageRecord* rec = LibraryEntryFromBytes(index, k, data, size);
        if (rec != nullptr) ReleaseImage(&rec);
      }
      break;
    }
    default:
      break;
  }
  // The sniffing every picture open goes through.
  Bitmap any;
  DecodeBitmap(data, size, &any);
}

void SeedsPictures(std::vector<Bytes>* out) {
  Prepare();
  Bitmap small = MakeBitmap(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 15; ++x) small.Row(y)[x] = uint8_t(x * 17 + y * 40);
  Bytes jpeg;
  EncodeJpeg(small, 80, &jpeg);
  const Bytes files[kPictureKinds] = {EncodeBmp24(small), jpeg,           SmallPng(),
                                      SmallGif(),         SmallLibrary(), SmallIco()};
  for (uint8_t k = 0; k < kPictureKinds; ++k) {
    Bytes s = {k};
    s.insert(s.end(), files[k].begin(), files[k].end());
    out->push_back(s);
  }
  Bytes b565 = {kBmp};
  const Bytes f = EncodeBmp565(small);
  b565.insert(b565.end(), f.begin(), f.end());
  out->push_back(b565);
}

// ---- fonts: the font file view, its glyphs and the gap tables the font manager builds ----

void RunFonts(const uint8_t* data, size_t size) {
  Prepare();
  if (size < 2) return;
  const bool asTmk = (data[0] & 1) != 0;
  ++data, --size;
  std::vector<uint8_t> bytes(data, data + size);
  fonts::FontFile font;
  if (font.Load(bytes)) {
    // Every glyph is decoded up to a fixed amount of pixels, as a page of text would.
    size_t pixelsLeft = size_t(1) << 22;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const int entries = font.EntryCount();
    for (int i = 0; i < entries && pixelsLeft > 0; ++i) {
      if (font.EntryOffset(i) == 0) continue;
      if (font.ReadGlyph(i, &width, &height, &pixels)) pixelsLeft -= std::min(pixelsLeft, pixels.size() + 1);
    }
  }
  if (asTmk && size >= 4) {
    const fonts::FontResRecord record = fonts::ImportedFontRecord("1_fuzz.TMK", data);
    (void)fonts::TmkGapTable(record.data(), bytes);
  } else {
    (void)fonts::DzkGapTable(bytes);
  }
}

void SeedsFonts(std::vector<Bytes>* out) {
  Prepare();
  // A headerless 1-bit ASCII font (8 x 16 glyphs of "0".."9").
  Bytes dzk = {0};
  dzk.resize(1 + size_t(fonts::AsciiGlyphOffset(17, 0)), 0);
  for (char c = '0'; c <= '9'; ++c)
    for (int r = 0; r < 16; ++r) dzk[1 + size_t(fonts::AsciiGlyphOffset(8, uint8_t(c)) + r)] = uint8_t(0x3C << (r % 3));
  out->push_back(dzk);
  // Packed indexed and plain .TMK heads with a few entries behind them.
  for (uint8_t set : {fonts::kSetAscii, fonts::kSetCustom, uint8_t(0x01), uint8_t(0x0A)}) {
    Bytes tmk = {1, 8, 16, set, 1};
    tmk.resize(1 + 4 + 64 * 8, 0);
    for (size_t i = 5; i < tmk.size(); ++i) tmk[i] = uint8_t(i * 7);
    out->push_back(tmk);
  }
}

// ---- rich text ----

void RunRichText(const uint8_t* data, size_t size) {
  const RtfDocument doc = ReadRtfText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const RtfParagraph& p : doc.paragraphs)
    for (const RtfRun& r : p.runs) (void)doc.FontName(r);
}

void SeedsRichText(std::vector<Bytes>* out) {
  const char* texts[] = {
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4\\uc1 \r\n"
      "\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs24\\'c4\\'e3 \\b World\\b0\\par\r\n}",
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\qc\\f1\\fs40 centre\\line two\\par\\ql\\i left\\i0\\par}",
  };
  for (const char* t : texts) out->emplace_back(t, t + std::strlen(t));
}

// ---- .xls workbooks: every sheet's used cells as the BACnet point list reads them ----

void RunWorkbook(const uint8_t* data, size_t size) {
  Prepare();
  const std::string relative = "tmpEmu/fuzz.xls";
  if (!Stage(relative, Bytes(data, data + size))) return;
  plat::Workbook book;
  std::string error;
  if (book.Open(Root() + relative, &error)) {
    // A bounded walk: the point list reads at most a few thousand cells.
    int cellsLeft = 1 << 14;
    for (int s = 1; s <= book.SheetCount() && cellsLeft > 0; ++s) {
      if (!book.SelectSheet(s, &error)) continue;
      for (int r = 1; r <= book.UsedRows() && cellsLeft > 0; ++r)
        for (int c = 1; c <= book.UsedColumns() && cellsLeft > 0; ++c, --cellsLeft) {
          plat::WorkbookCell cell;
          int32_t v = 0;
          if (book.Cell(r, c, &cell, &error)) (void)plat::CellInteger(cell, &v, &error);
        }
    }
  }
  Unstage(relative);
}

void SeedsWorkbook(std::vector<Bytes>* out) {
  xlstest::Sheet sheet;
  sheet.Text(1, 1, "点名");
  sheet.Number(1, 2, 3);
  sheet.Number(2, 1, 1.5);
  sheet.Text(2, 2, "AI-1");
  xlstest::Sheet second;
  second.name = "Sheet2";
  second.Number(3, 3, 7);
  out->push_back(xlstest::CompoundFile(xlstest::WorkbookStream({sheet, second})));
}

}  // namespace

extern const Harness kProjectFileHarness = {"projectfile", RunProjectFile, SeedsProjectFile};
extern const Harness kPicturesHarness = {"pictures", RunPictures, SeedsPictures};
extern const Harness kFontsHarness = {"fonts", RunFonts, SeedsFonts};
extern const Harness kRichTextHarness = {"richtext", RunRichText, SeedsRichText};
extern const Harness kWorkbookHarness = {"workbook", RunWorkbook, SeedsWorkbook};

}  // namespace fuzz
