/*
 * Builds image libraries from pictures made in memory, reads them back and checks both the bytes
 * and the records. A written library is a 1024-byte head (TARN, a count, then an offset and a
 * length per entry) followed by the entries, each a 40-byte header and its pixels. Writer tests
 * pass a LibraryBuildInput to the build or save call, or add records directly; reader tests parse
 * an index and then fetch entries by position, from memory or through a file. Records handed back
 * belong to the test, which frees them with ReleaseImage.
 */
#include "shared/image/ImageLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "platform/fs/Fs.h"

namespace {

using fx::Le32;

// Keeps the order of the paths, which matters because colour keys and skipped entries are given by
// position.
LibraryBuildInput Pictures(const std::vector<std::string>& paths) {
  LibraryBuildInput in;
  for (const std::string& p : paths) in.entries.push_back({plat::FileNameOf(p), p});
  return in;
}

TEST(LibraryWriter, TenByTenJpegSizeAndTable) {
  const std::string dir = fx::Folder("jpeg10");
  fx::Write(dir + "a.jpg", fx::Jpeg(10, 10, 255, 0, 0, 100));
  LibraryBuildInput in = Pictures({dir + "a.jpg"});
  in.settingsFolder = dir;
  // Folder hands out an empty folder, so the save has to make Tarn_Res itself.
  LibraryWriteResult r = SaveImageReportery(dir + "Tarn_Res/0_iconlib.ilib", in);
  EXPECT_TRUE(r.written);
  EXPECT_EQ(r.entries, 1);
  EXPECT_TRUE(r.skipped.empty());
  fx::Bytes f = fx::Read(dir + "Tarn_Res/0_iconlib.ilib");
  // Ten pixels of 2 bytes give a stride of 20, already a multiple of 4, so ten rows take 200 bytes
  // after the head and the record header.
  ASSERT_EQ(f.size(), 1024u + 40 + 200);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "TARN");
  EXPECT_EQ(Le32(f, 4), 1u);
  EXPECT_EQ(Le32(f, 8), 1024u);
  EXPECT_EQ(Le32(f, 12), 240u);
  // The other 126 pairs of offset and length stay zero, which readers take as no entry.
  for (size_t i = 16; i < 1024; ++i) ASSERT_EQ(f[i], 0) << i;
  EXPECT_EQ(Le32(f, 1024 + 8), 0u);    // kind
  EXPECT_EQ(Le32(f, 1024 + 12), 10u);  // width
  EXPECT_EQ(Le32(f, 1024 + 20), 2u);   // bytes per pixel
  EXPECT_EQ(Le32(f, 1024 + 24), 20u);  // stride
  EXPECT_EQ(Le32(f, 1024 + 28), 200u);
  EXPECT_EQ(Le32(f, 1024 + 36), 0u);   // no pointer in the file

  // The letter case differs from the path written above, so the look-up must find the file
  // whatever its case.
  ImageRecord* e = ReadLibraryEntry(dir + "tarn_res/0_ICONLIB.ilib", LibraryFormat::kIlib, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->width, 10);
  // The mask keeps red's five bits only, as JPEG does not promise exact colours.
  EXPECT_EQ(e->cptr[1] & 0xF8, 0xF8);  // red, low byte first
  ReleaseImage(&e);
}

TEST(LibraryWriter, RgbaPngEntryAndKeyedBmp) {
  const std::string dir = fx::Folder("png3");
  fx::Write(dir + "a.PNG", fx::Png(3, 3, 6, std::vector<uint32_t>(9, 0xFF000080)));
  fx::Write(dir + "b.bmp", fx::Bmp24(2, 1, {0xFF0000, 0x00FF00}));
  LibraryBuildInput in = Pictures({dir + "a.PNG", dir + "b.bmp"});
  // A key is a position and a colour with red in the low byte, so 0x0000FF is red and packs to
  // 0xF800.
  in.colourKeys = {{1, 0x0000FF}, {1, 0x00FF00}, {0, 0x0000FF}};  // the PNG takes no key
  std::vector<uint8_t> bytes;
  LibraryWriteResult r = BuildImageLibrary(in, &bytes);
  ASSERT_EQ(r.entries, 2);
  EXPECT_EQ(Le32(bytes, 8), 1024u);
  // Alpha records take 3 bytes per pixel: a row of 9 bytes is padded to 12, and three rows make
  // 36.
  EXPECT_EQ(Le32(bytes, 12), 40u + 12 * 3);
  EXPECT_EQ(Le32(bytes, 16), 1024u + 76);
  EXPECT_EQ(Le32(bytes, 20), 40u + 4);
  LibraryIndex idx;
  ASSERT_TRUE(ParseLibraryIndex(bytes.data(), bytes.size(), bytes.size(), LibraryFormat::kIlib, &idx));
  ImageRecord* png = LibraryEntryFromBytes(idx, 0, bytes.data(), bytes.size());
  ImageRecord* bmp = LibraryEntryFromBytes(idx, 1, bytes.data(), bytes.size());
  ASSERT_NE(png, nullptr);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(png->kind, kImageAlpha);
  EXPECT_EQ(png->key, 0u);
  // Alpha and keyed records hold RGB565 high byte first, the opposite of plain ones: red 0xF800 is
  // F8 00, and the alpha byte 80 follows.
  EXPECT_EQ(std::vector<uint8_t>(png->cptr, png->cptr + 3), (std::vector<uint8_t>{0xF8, 0x00, 0x80}));
  EXPECT_EQ(bmp->kind, kImageKeyed);
  EXPECT_EQ(bmp->key, 0xF800u);  // the first key of position 1
  EXPECT_EQ(std::vector<uint8_t>(bmp->cptr, bmp->cptr + 4), (std::vector<uint8_t>{0xF8, 0x00, 0x07, 0xE0}));
  ReleaseImage(&png);
  ReleaseImage(&bmp);
}

TEST(LibraryWriter, GifFramesAreEntriesAndCutAtTheLimit) {
  const std::string dir = fx::Folder("gif");
  auto frames = [](int n) {
    std::vector<fx::GifFrame> f;
    // Frame i is a single pixel in the top row at column i % 4, red for even i and blue for odd i.
    for (int i = 0; i < n; ++i) f.push_back({i % 4, 0, 1, 1, {uint8_t(1 + i % 2)}});
    return f;
  };
  fx::Write(dir + "five.gif", fx::Gif(4, 2, {0, 0xFF0000, 0x0000FF}, frames(5)));
  fx::Write(dir + "many.gif", fx::Gif(4, 2, {0, 0xFF0000, 0x0000FF}, frames(130)));
  fx::Write(dir + "x.bmp", fx::Bmp24(1, 1, {0}));

  std::vector<uint8_t> bytes;
  LibraryBuildInput in = Pictures({dir + "five.gif", dir + "x.bmp"});  // the other entries are ignored
  LibraryWriteResult r = BuildImageLibrary(in, &bytes);
  EXPECT_EQ(r.entries, 5);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(Le32(bytes, 4), 5u);
  // The length of entry k is at 12 + 8k. A 4 x 2 canvas at 2 bytes per pixel has a stride of 8, so
  // 16 bytes follow the header even though a frame draws one pixel.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Le32(bytes, 12 + 8 * k), 40u + 8 * 2) << k;  // full canvas
  // The last canvas holds every frame: red at 0 and 2 (frames 0, 4 and 2), blue at 1 and 3.
  const size_t last = Le32(bytes, 8 + 8 * 4) + 40;
  // These are plain records, low byte first: red 0xF800 puts F8 in the second byte of its pair,
  // and blue 0x001F puts 1F in the first.
  EXPECT_EQ(bytes[last + 1], 0xF8);
  EXPECT_EQ(bytes[last + 2], 0x1F);
  EXPECT_EQ(bytes[last + 5], 0xF8);
  EXPECT_EQ(bytes[last + 6], 0x1F);

  // The head has room for 127 pairs, since 8 + 127 x 8 = 1024. The last three of the 130 frames
  // are dropped with one message, and the library is still built.
  r = BuildImageLibrary(Pictures({dir + "many.gif"}), &bytes);
  EXPECT_EQ(r.entries, 127);
  EXPECT_EQ(Le32(bytes, 4), 127u);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_STREQ(r.messages[0].zh, "一个图标库中最多存储127个图标！");
  EXPECT_STREQ(r.messages[0].en, "The maximum number of icons stored in an icon library is 127!");

  // ".GIF" is not the GIF form: the file is one picture.
  fx::Write(dir + "five.GIF", fx::Read(dir + "five.gif"));
  r = BuildImageLibrary(Pictures({dir + "five.GIF"}), &bytes);
  EXPECT_EQ(r.entries, 1);
}

TEST(LibraryWriter, FullIcoBecomesTheFirst127Entries) {
  const std::string dir = fx::Folder("ico");
  std::vector<fx::IcoSlot> slots;
  // Each slot is filled with its own number, so a record shows which slot it came from.
  for (int s = 0; s < 128; ++s) slots.push_back({s, 2, 1, uint16_t(s), 0xFFFF});
  fx::Write(dir + "lib.ICO", fx::Ico(slots));
  LibraryBuildInput in;
  in.sourceLibrary = dir + "lib.ICO";
  // Entries without a path take their pictures from sourceLibrary.
  for (int s = 0; s < 128; ++s) in.entries.push_back({std::to_string(s), ""});
  std::vector<uint8_t> bytes;
  LibraryWriteResult r = BuildImageLibrary(in, &bytes);
  EXPECT_EQ(r.entries, 127);
  EXPECT_EQ(r.messages.size(), 1u);
  LibraryIndex idx;
  ASSERT_TRUE(ParseLibraryIndex(bytes.data(), bytes.size(), bytes.size(), LibraryFormat::kIlib, &idx));
  EXPECT_EQ(idx.count, 127);
  ImageRecord* e = LibraryEntryFromBytes(idx, 126, bytes.data(), bytes.size());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, 0);  // stored again as plain RGB565, low byte first
  // Value 126 is 0x007E: the ICO file holds 00 7E, while the new entry holds 7E 00.
  EXPECT_EQ(e->cptr[0], 126 & 0xFF);
  ReleaseImage(&e);
}

TEST(IcoReader, SlotsKeepTheirNumbers) {
  // Slot 1 stays unused between two used ones; the reader must not close the gap, or slot 2 would
  // be found under another number.
  fx::Bytes f = fx::Ico({{0, 3, 2, 0x1234, 0xF800}, {2, 1, 1, 0xABCD, 0x0001}});
  LibraryIndex idx;
  ASSERT_TRUE(ParseLibraryIndex(f.data(), f.size(), f.size(), LibraryFormat::kIco, &idx));
  // The count is the fixed number of slots and storedCount the number in use, so a position below
  // count still has to be checked with Usable.
  EXPECT_EQ(idx.count, 128);
  EXPECT_EQ(idx.storedCount, 2u);
  EXPECT_TRUE(idx.Usable(0));
  EXPECT_FALSE(idx.Usable(1));
  EXPECT_TRUE(idx.Usable(2));
  EXPECT_FALSE(idx.Usable(128));
  ImageRecord* a = LibraryEntryFromBytes(idx, 0, f.data(), f.size());
  ImageRecord* b = LibraryEntryFromBytes(idx, 2, f.data(), f.size());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->kind, kImageKeyed);
  EXPECT_EQ(a->nchannels, 2);
  // ICO rows carry no padding: 3 pixels of 2 bytes give 6, where CreatImage would round the stride
  // up to 8.
  EXPECT_EQ(a->stride, 6);
  EXPECT_EQ(a->size, 12);
  EXPECT_EQ(a->key, 0xF800u);
  EXPECT_EQ(a->cptr[0], 0x12);
  EXPECT_EQ(b->cptr[0], 0xAB);
  EXPECT_EQ(b->cptr[1], 0xCD);
  ReleaseImage(&a);
  ReleaseImage(&b);
}

TEST(ResourceList, BytesNamesAndCopies) {
  const std::string dir = fx::Folder("ires");
  fx::Write(dir + "a.png", fx::Png(1, 1, 2, {0}));
  fx::Write(dir + "b.JPG", fx::Jpeg(1, 1, 0, 0, 0));
  LibraryBuildInput in = Pictures({dir + "a.png", dir + "b.JPG"});
  // Without a path there is no extension to keep and no file to copy. The list then shows the bare
  // position, 2, and not the entry's own name, 7.
  in.entries.push_back({"7", ""});
  in.resourceListOnly = true;
  in.settingsFolder = dir;
  LibraryWriteResult r = SaveImageReportery(dir + "Tarn_Res/a.ilib", in);
  EXPECT_TRUE(r.written);
  EXPECT_EQ(r.path, dir + "Tarn_Res/a.ires");
  fx::Bytes f = fx::Read(dir + "Tarn_Res/a.ires");
  fx::Bytes want(1024, 0);
  std::memcpy(want.data(), "TARN", 4);
  // The count is the one number set in the head; offsets and lengths stay zero because names
  // follow it instead of records.
  want[4] = 3;
  for (const char* name : {"0.png", "1.JPG", "2"}) {
    want.insert(want.end(), name, name + std::strlen(name));
    // Ten zero bytes close each name, including the last.
    want.insert(want.end(), 10, 0);
  }
  EXPECT_EQ(f, want);
  // Sources are copied byte for byte under their list names, with the letter case of the extension
  // kept.
  EXPECT_EQ(fx::Read(dir + "Tarn_Res/ires/0.png"), fx::Read(dir + "a.png"));
  EXPECT_EQ(fx::Read(dir + "Tarn_Res/ires/1.JPG"), fx::Read(dir + "b.JPG"));

  EXPECT_EQ(IResPathFor("/p/x.y/a.ilib"), "/p/x.y/a.ires");
  // The dot belongs to the folder x.y, so the new ending is added to the name and nothing is cut
  // off.
  EXPECT_EQ(IResPathFor("/p/x.y/a"), "/p/x.y/a.ires");
  EXPECT_EQ(IResPathFor("/p/a.ires"), "/p/a.ires");
}

TEST(LibraryWriter, UnwritableFileIsNotReportedWritten) {
  const std::string dir = fx::Folder("unwritable");
  fx::Write(dir + "a.bmp", fx::Bmp24(1, 1, {0}));
  LibraryBuildInput in = Pictures({dir + "a.bmp"});
  // The save does not make these two missing folders. Building still succeeds, so entries is 1
  // while written is false: a caller has to look at written to know that a file exists.
  LibraryWriteResult r = SaveImageReportery(dir + "missing/folder/x.ilib", in);
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.entries, 1);
  in.resourceListOnly = true;
  r = SaveImageReportery(dir + "missing/folder/x.ilib", in);
  EXPECT_FALSE(r.written);
}

TEST(LibraryWriter, EntriesWithoutRecordAreSkipped) {
  const std::string dir = fx::Folder("skip");
  fx::Write(dir + "grey.png", fx::Png(2, 2, 0, std::vector<uint32_t>(4, 0x80808080)));
  fx::Write(dir + "bad.jpg", fx::Bytes{0xFF, 0xD8, 0xFF, 0x00});
  fx::Write(dir + "ok.bmp", fx::Bmp24(1, 1, {0xFFFFFF}));
  std::vector<uint8_t> bytes;
  LibraryWriteResult r = BuildImageLibrary(Pictures({dir + "grey.png", dir + "bad.jpg", dir + "none.bmp", dir + "ok.bmp"}), &bytes);
  EXPECT_EQ(r.entries, 1);
  // These are input positions. The picture at input position 3 becomes the library's only entry,
  // so the two numberings part after a skip; no empty record is kept for the others.
  EXPECT_EQ(r.skipped, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(bytes.size(), 1024u + 40 + 4);
}

// One library with two good entries, then damaged copies: each bad entry alone is refused.
TEST(LibraryReader, BadCountsOffsetsAndHeadersAreRefusedPerEntry) {
  ImageLibraryWriter w;
  ImageRecord* a = CreatImage(2, 2, 2);
  ImageRecord* b = CreatImage(3, 1, 3);
  // CreatImage leaves a three-channel record at kind 0, so alpha is set by hand, and the loop
  // below checks that it survives.
  b->kind = kImageAlpha;
  ASSERT_TRUE(w.Add(*a));
  ASSERT_TRUE(w.Add(*b));
  ReleaseImage(&a);
  ReleaseImage(&b);
  const fx::Bytes good = w.Bytes();
  // The first record has two rows of 4 bytes, 48 with its header; the second has one row of 9
  // bytes padded to 12, 52 with its header. The entries therefore start at 1024 and 1072.
  ASSERT_EQ(good.size(), 1024u + 48 + 52);

  auto put = [](fx::Bytes& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  // Word 4 is the count, 8 and 12 are the first entry's offset and length, 16 and 20 the second's.
  // A length of 47 is one short of 40 + 8. In 32 bits 1072 + 0xFFFFFFFF wraps to 1071, which would
  // seem to lie inside the 1124-byte file, so the range check must not wrap.
  struct Case {
    const char* what;
    size_t at;          // patched word (or, with cut, the new length)
    uint32_t value;
    bool cut;
    bool first, second;  // readable afterwards
  } cases[] = {
      {"intact", 0, 0, false, true, true},
      {"count huge", 4, 0xFFFFFFFF, false, true, true},
      {"offset past end", 16, 0xFFFFFF00, false, true, false},
      {"offset + length wraps", 20, 0xFFFFFFFF, false, true, false},
      {"length below header", 12, 39, false, false, true},
      {"length shorter than rows", 12, 47, false, false, true},
      {"zero offset", 8, 0, false, false, true},
      {"stored width huge", 1024 + 12, 0x7FFFFFFF, false, false, true},
      {"stored size past entry", 1024 + 28, 1000, false, false, true},
      {"stored stride negative", 1024 + 48 + 24, 0xFFFFFFF0, false, true, false},
      {"truncated in second entry", 1024 + 48 + 30, 0, true, true, false},
      {"truncated in first entry", 1030, 0, true, false, false},
      {"truncated in head", 12, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fx::Bytes f = good;
    if (c.cut) f.resize(c.at);
    else if (c.at) put(f, c.at, c.value);
    LibraryIndex idx;
    const bool parsed = ParseLibraryIndex(f.data(), f.size(), f.size(), LibraryFormat::kIlib, &idx);
    // Damage past the count does not fail the parse: even 12 bytes, which end halfway through the
    // first pair, give an index, and refusal is left to each entry.
    ASSERT_TRUE(parsed);
    ImageRecord* e0 = LibraryEntryFromBytes(idx, 0, f.data(), f.size());
    ImageRecord* e1 = LibraryEntryFromBytes(idx, 1, f.data(), f.size());
    EXPECT_EQ(e0 != nullptr, c.first);
    EXPECT_EQ(e1 != nullptr, c.second);
    // The third pair is zero, so position 2 gives nothing even when the patched count claims far
    // more entries.
    EXPECT_EQ(LibraryEntryFromBytes(idx, 2, f.data(), f.size()), nullptr);
    EXPECT_EQ(LibraryEntryFromBytes(idx, -1, f.data(), f.size()), nullptr);
    if (e1) {
      EXPECT_EQ(e1->kind, kImageAlpha);
    }
    // A refused entry is a null pointer, which ReleaseImage accepts.
    ReleaseImage(&e0);
    ReleaseImage(&e1);
  }
  LibraryIndex idx;
  // Seven bytes end inside the count word, and here the parse itself fails.
  EXPECT_FALSE(ParseLibraryIndex(good.data(), 7, 7, LibraryFormat::kIlib, &idx));
}

// The same look-up through an open file: a truncated library gives the entries it still holds.
TEST(LibraryReader, TruncatedFileRefusedByLookUp) {
  const std::string dir = fx::Folder("trunc");
  ImageLibraryWriter w;
  for (int i = 0; i < 3; ++i) {
    ImageRecord* r = CreatImage(4, 4, 2);
    r->cptr[0] = uint8_t(i + 1);
    ASSERT_TRUE(w.Add(*r));
    ReleaseImage(&r);
  }
  fx::Bytes f = w.Bytes();
  // Each entry takes 40 + 4 x 8 = 72 bytes, so the whole file is 1240 long. Losing the last byte
  // costs entry 2 alone; the count still says 3.
  f.resize(f.size() - 1);
  fx::Write(dir + "t.ilib", f);
  LibraryIndex idx;
  ASSERT_TRUE(ReadLibraryIndex(dir + "t.ilib", LibraryFormat::kIlib, &idx));
  EXPECT_EQ(idx.count, 3);
  EXPECT_FALSE(idx.Usable(2));
  ImageRecord* e1 = ReadLibraryEntry(dir + "t.ilib", LibraryFormat::kIlib, 1);
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(e1->cptr[0], 2);
  ReleaseImage(&e1);
  EXPECT_EQ(ReadLibraryEntry(dir + "t.ilib", LibraryFormat::kIlib, 2), nullptr);
  EXPECT_EQ(ReadLibraryEntry(dir + "none.ilib", LibraryFormat::kIlib, 0), nullptr);
  fx::Write(dir + "short.ilib", fx::Bytes{'T', 'A', 'R', 'N', 1, 0});
  EXPECT_EQ(ReadLibraryEntry(dir + "short.ilib", LibraryFormat::kIlib, 0), nullptr);
}

TEST(IcoReader, SlotsOutsideTheFileAreRefused) {
  fx::Bytes good = fx::Ico({{0, 2, 2, 1, 0}, {1, 2, 2, 2, 0}});
  // A slot's index record starts with width, height and a 4-byte offset, and the next slot's
  // begins 8 bytes later. The pixels, 8 bytes per slot, start at 1024 and 1032. A second slot of
  // 255 x 255 would need 130050 bytes, far more than the 1040-byte file.
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
    size_t cut;
    bool first, second;
  } cases[] = {
      {"intact", 0, {}, 0, true, true},
      {"offset far past end", 2, {0xFF, 0xFF, 0xFF, 0xFF}, 0, false, true},
      {"second slot grows past end", 8, {0xFF, 0xFF}, 0, true, false},
      {"zero height", 1, {0}, 0, false, true},
      {"cut in second pixels", 0, {}, 1024 + 8 + 7, true, false},
      {"cut in index", 0, {}, 12, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fx::Bytes f = good;
    std::copy(c.bytes.begin(), c.bytes.end(), f.begin() + c.at);
    // A cut of 0 means the length stays as it is; an empty patch likewise copies nothing.
    if (c.cut) f.resize(c.cut);
    LibraryIndex idx;
    ASSERT_TRUE(ParseLibraryIndex(f.data(), f.size(), f.size(), LibraryFormat::kIco, &idx));
    ImageRecord* a = LibraryEntryFromBytes(idx, 0, f.data(), f.size());
    ImageRecord* b = LibraryEntryFromBytes(idx, 1, f.data(), f.size());
    EXPECT_EQ(a != nullptr, c.first);
    EXPECT_EQ(b != nullptr, c.second);
    ReleaseImage(&a);
    ReleaseImage(&b);
  }
}

TEST(LibraryWriter, RefusesRecordsThatDoNotHoldTogether) {
  ImageLibraryWriter w;
  ImageRecord* r = CreatImage(2, 2, 2);
  // This copies the pointer, not the pixels, so bad must not be released: r owns them.
  ImageRecord bad = *r;
  bad.size = 4;  // fewer bytes than stride x height
  EXPECT_FALSE(w.Add(bad));
  bad = *r;
  bad.cptr = nullptr;
  EXPECT_FALSE(w.Add(bad));
  for (int i = 0; i < 127; ++i) ASSERT_TRUE(w.Add(*r));
  // The table is full, and the refused record must leave the count and the bytes as they were.
  EXPECT_FALSE(w.Add(*r));
  EXPECT_EQ(Le32(w.Bytes(), 4), 127u);
  EXPECT_EQ(w.Bytes().size(), 1024u + 127 * 48);
  ReleaseImage(&r);
}

}  // namespace
