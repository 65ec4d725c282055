// Host inputs that once froze the runtime thread, each written into variable memory (the curve's
// samples into channel 1 through host curve frames) for one display record, beside the same
// control with ordinary values. Shared by the renderer tests and the benchmarks, and kept for
// replaying as fuzzing regressions.
//
//   ListGrid       list display, description block: 0xFF columns, rows, unit words and dots
//   CurveScale     curve, description block: vertical scale 0xFFFF, samples alternating 0 / 0xFFFF
//   GraphicLines   graphics command 0x0A, 12,800 line segments running far past the screen
//   GraphicCircles graphics command 0x05, 16,000 circles of radius 65535
//   GraphicArcs    graphics command 0x0B, 10,600 arcs of radius 65535
//   GraphicFloods, GraphicXors, GraphicCopies, GraphicPatterns, GraphicFills, GraphicIcons
//                  graphics commands 8, 13, 16, 14, 4 and 7, as many items as variable memory
//                  holds from kBlock on, each covering the whole screen: flood fills at (0, 0) of
//                  two alternating colours, inverted rectangles of mask 1 << (i % 16), double-size
//                  copies of the background from column i % 100, bit patterns of colour
//                  kItemColour(i), fills of colour kItemColour(i), icons i % 2 of library 0
//                  (which StageScreenIcons writes)
//
// Each makes `record` a display record of its kind on the rectangle `box` (which must lie on the
// screen) and writes its input; `extreme` false writes ordinary values instead: the same control
// drawing about as much of its box (a full table, a signal over the box's height, circles and arcs
// of radius 40 .. 119, lines across the box; one item over the box for the screen-covering
// commands).
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "emulator/link/EditorLink.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/state/Rect.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/fs/Fs.h"
#include "shared/image/ImageLibrary.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"

namespace stall {

constexpr uint16_t kBlock = 0x0100;  // command block, or the list's table
constexpr uint16_t kSp = 0xFF00;     // description block
constexpr uint16_t kInk = 0xF800;    // colour of every stroke

inline void Record(EmuRecord* r, int kind, const RectU16& box, uint16_t sp) {
  r->list = tarn::ControlList::Display;
  r->kind = uint8_t(kind);
  r->bytes.assign(256, 0);
  uint8_t* d = r->data();
  tarn::PutU16(d, layout::place::x1, box.left);
  tarn::PutU16(d, layout::place::y1, box.top);
  tarn::PutU16(d, layout::place::x2, box.right);
  tarn::PutU16(d, layout::place::y2, box.bottom);
  tarn::PutU16(d, layout::display::typeCode, uint16_t(0x5A00 | kind));
  tarn::PutU16(d, layout::display::descriptionPointer, sp);
  tarn::PutU16(d, layout::display::varAddress, kBlock);
}

// Big-endian words and bytes of a description block, written from word kSp on.
inline void WriteBlock(const std::vector<uint8_t>& bytes) { WriteVarBytes(kSp, bytes.data(), bytes.size()); }
inline void Word(std::vector<uint8_t>* b, int v) {
  b->push_back(uint8_t(v >> 8));
  b->push_back(uint8_t(v));
}

inline void ListGrid(EmuRecord* r, bool extreme, const RectU16& box) {
  Record(r, kListDisp, box, kSp);
  // Ordinary: a table that fills the box, in cells 6 words (96 pixels) wide and 18 high.
  const int dotsX = extreme ? 0xFF : 16, dotsY = extreme ? 0xFF : 16, unit = extreme ? 0xFF : 6;
  const int columns = extreme ? 0xFF : (box.right - box.left) / (unit * dotsX) + 1;
  const int rows = extreme ? 0xFF : (box.bottom - box.top) / (dotsY + 2) + 1;
  std::vector<uint8_t> b;
  Word(&b, kBlock);
  for (int v : {columns, rows, 0, 0, unit, 0}) b.push_back(uint8_t(v));
  for (int v : {int(box.left), int(box.top), int(box.right), int(box.bottom), int(kInk), 0x07E0}) Word(&b, v);
  for (int v : {0, 10, dotsX, dotsY, 1, 1}) b.push_back(uint8_t(v));
  WriteBlock(b);
  // Every cell holds "AB" (the extreme table's first row is all of variable memory from kBlock).
  for (uint32_t w = kBlock; w < kSp && (extreme || w < uint32_t(kBlock) + uint32_t(columns * rows * unit)); w += unit)
    WriteVarInt16(uint16_t(w), 0x4142);
}

// Host curve frames for channel 1 (bit 0 of the mask), with the link's frame header and CRC off.
inline void SendSamples(const std::vector<uint16_t>& samples) {
  for (size_t at = 0; at < samples.size(); at += 100) {
    const size_t n = std::min<size_t>(100, samples.size() - at);
    std::vector<uint8_t> f = {0x5A, 0xA5, uint8_t(2 + 2 * n), 0x84, 0x01};
    for (size_t i = 0; i < n; ++i) {
      f.push_back(uint8_t(samples[at + i] >> 8));
      f.push_back(uint8_t(samples[at + i]));
    }
    EmuLinkHandleFrame(f.data(), f.size());
  }
}

inline void CurveScale(EmuRecord* r, bool extreme, const RectU16& box) {
  Record(r, kCurveDisp, box, kSp);
  const int centre = (box.top + box.bottom) / 2;
  std::vector<uint8_t> b;
  Word(&b, kBlock);
  for (int v : {int(box.left), int(box.top), int(box.right), int(box.bottom), centre, 0x8000, int(kInk),
                extreme ? 0xFFFF : 0x0100})
    Word(&b, v);
  b.push_back(1);  // channel 1
  b.push_back(1);  // one pixel per sample
  WriteBlock(b);
  // Ordinary: one pixel a unit, a signal swinging over nearly the whole height of the box.
  const int swing = (box.bottom - box.top) / 2 - 4;
  std::vector<uint16_t> samples(kCurveSamples);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = extreme ? (i % 2 ? 0xFFFF : 0) : uint16_t(0x8000 + (i % 2 ? swing : -swing));
  SendSamples(samples);
}

// A command block at kBlock: command word, item count, then the items' words.
inline void WriteCommands(int command, int count, const std::vector<int>& items) {
  WriteVarInt16(kBlock, int16_t(command));
  WriteVarInt16(uint16_t(kBlock + 1), int16_t(count));
  for (size_t i = 0; i < items.size() && kBlock + 2 + i < kVarWords; ++i)
    WriteVarInt16(uint16_t(kBlock + 2 + i), int16_t(uint16_t(items[i])));
}

inline void GraphicLines(EmuRecord* r, bool extreme, const RectU16& box) {
  Record(r, kBaseGraphic, box, 0xFFFF);
  const int h = box.bottom - box.top;
  std::vector<int> items;
  for (int i = 0; i < 12800; ++i) {
    const int y0 = box.top + i % h, y1 = box.top + (i * 7) % h;
    // Extreme: from the left end of the coordinates to their right end, across the box.
    items.insert(items.end(), {kInk, extreme ? 0 : box.left, y0, extreme ? 0xFFFF : box.right - 1, y1});
  }
  WriteCommands(0x000A, 12800, items);
}

// The extreme circles and arcs stand on the bottom edge of the coordinates, so that their tops
// run along the screen's first rows: a box from row 0 shows them. The ordinary ones stand in the
// middle of the box.
inline void Rounds(EmuRecord* r, bool extreme, const RectU16& box, int command, int count, bool arc) {
  Record(r, kBaseGraphic, box, 0xFFFF);
  const int w = box.right - box.left, h = box.bottom - box.top;
  std::vector<int> items;
  for (int i = 0; i < count; ++i) {
    const int x = box.left + i % w, y = extreme ? 0xFFFF : box.top + h / 2;
    const int radius = extreme ? 0xFFFF : 40 + i % 80;
    if (arc)
      items.insert(items.end(), {kInk, x, y, radius, 0, 719});
    else
      items.insert(items.end(), {x, y, radius, kInk});
  }
  WriteCommands(command, count, items);
}
inline void GraphicCircles(EmuRecord* r, bool extreme, const RectU16& box) {
  Rounds(r, extreme, box, 0x0005, 16000, false);
}
inline void GraphicArcs(EmuRecord* r, bool extreme, const RectU16& box) {
  Rounds(r, extreme, box, 0x000B, 10600, true);
}

// ---- Commands whose every item may cover the whole screen ----

constexpr uint16_t kFloodA = 0x001F, kFloodB = 0x07E0;  // the flood fills' alternating colours
inline uint16_t ItemColour(int i) { return uint16_t(0x1000 + i); }
// Items of `words` words that fit between word kBlock + 2 and the end of variable memory (and in
// the signed item count).
inline int MemoryItems(int words) { return std::min(32767, int(kVarWords - kBlock - 2) / words); }

// Extreme: MemoryItems items of item(i); ordinary: the one item `one`.
template <typename Item>
void ScreenItems(EmuRecord* r, bool extreme, const RectU16& box, int command, int words, Item item,
                 const std::vector<int>& one) {
  Record(r, kBaseGraphic, box, 0xFFFF);
  if (!extreme) {
    WriteCommands(command, 1, one);
    return;
  }
  const int n = MemoryItems(words);
  std::vector<int> items;
  items.reserve(size_t(n * words));
  for (int i = 0; i < n; ++i) {
    const std::vector<int> v = item(i);
    items.insert(items.end(), v.begin(), v.end());
  }
  WriteCommands(command, n, items);
}

inline void GraphicFloods(EmuRecord* r, bool extreme, const RectU16& box) {
  ScreenItems(r, extreme, box, 0x0008, 3, [](int i) { return std::vector<int>{0, 0, i % 2 ? kFloodB : kFloodA}; },
              {box.left, box.top, kFloodA});
}
inline void GraphicXors(EmuRecord* r, bool extreme, const RectU16& box) {
  ScreenItems(r, extreme, box, 0x000D, 5, [](int i) { return std::vector<int>{0, 0, 0xFFFF, 0xFFFF, 1 << (i % 16)}; },
              {box.left, box.top, box.right, box.bottom, 0xFFFF});
}
inline void GraphicCopies(EmuRecord* r, bool extreme, const RectU16& box) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  ScreenItems(r, extreme, box, 0x0010, 6, [](int i) { return std::vector<int>{0, 0, i % 100, 0, 0xFFFF, 0xFFFF}; },
              {box.left, box.top, box.left, box.top, box.left + w / 2, box.top + h / 2});
}
inline void GraphicPatterns(EmuRecord* r, bool extreme, const RectU16& box) {
  ScreenItems(r, extreme, box, 0x000E, 7,
              [](int i) { return std::vector<int>{0, 0, 0xFFFF, 0xFFFF, ItemColour(i), 0, 0xFFFF}; },
              {box.left, box.top, box.right - box.left, box.bottom - box.top, kInk, 0, 0xFFFF});
}
inline void GraphicFills(EmuRecord* r, bool extreme, const RectU16& box) {
  ScreenItems(r, extreme, box, 0x0004, 5, [](int i) { return std::vector<int>{0, 0, 0xFFFF, 0xFFFF, ItemColour(i)}; },
              {box.left, box.top, box.right, box.bottom, kInk});
}
inline void GraphicIcons(EmuRecord* r, bool extreme, const RectU16& box) {
  ScreenItems(r, extreme, box, 0x0007, 3, [](int i) { return std::vector<int>{0, 0, i % 2}; },
              {box.left, box.top, 0});
}

// Library 0 of the running project: icons 0 and 1, each of the screen's size, of colours
// kFloodA and kFloodB, written into the staging folder under the emulator's root.
inline bool StageScreenIcons() {
  ImageLibraryWriter w;
  for (uint16_t colour : {kFloodA, kFloodB}) {
    ImageRecord* rec = CreatImage(ScreenWidth(), ScreenHeight(), 2);
    if (rec == nullptr) return false;
    for (int y = 0; y < rec->height; ++y)
      for (int x = 0; x < rec->width; ++x) {
        rec->cptr[y * rec->stride + x * 2] = uint8_t(colour);
        rec->cptr[y * rec->stride + x * 2 + 1] = uint8_t(colour >> 8);
      }
    const bool added = w.Add(*rec);
    ReleaseImage(&rec);
    if (!added) return false;
  }
  if (!plat::WriteFile(EmuPath("tmpEmu\\Tarn_Set\\Tarn_Res\\stall_icons.ilib"), w.Bytes())) return false;
  IconLibSetList({"stall_icons.ilib"});
  return true;
}

}  // namespace stall
