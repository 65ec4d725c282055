// Variable memory as the host writes it, driving a page with one control of every display kind
// whose description block lies in variable memory: the blocks, the values they point at, the
// command blocks of the graphics, the list tables and the curve channels are all the input's.
//
// Input: ops (fuzz::VarOp) until the end: 0 address (2 bytes, high first), n, n big-endian words
// written; 1 n, a frame body of n bytes handled by the link (CRC off); 2 a panel tick (the page's
// controls refreshed; the first kMaxTicks only). The page is shown once more at the end.
#include <algorithm>
#include <cstring>

#include "emulator/link/EditorLink.h"
#include "emulator/state/EventQueue.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/project/SpBlock.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "fuzz/Fuzz.h"
#include "fuzz/SampleProject.h"
#include "shared/core/GenericList.h"
#include "shared/project/ControlRecord.h"
#include "shared/project/Records.h"
#include "tests/emulator/render/StallInputs.h"

namespace fuzz {
namespace {

// The display kinds with a description block.
constexpr uint8_t kSpKinds[] = {kVarIcon,  kPicMotion, kSliderBlock, kArtWord,   kAnimoIcon, kIconRotate,
                                kBitIcon,  kValueDisp, kTextDisp,    kRtcDisp,   kRollDisp,  kCurveDisp,
                                kBaseGraphic, kListDisp, kQrBarDisp, kRtcClock};
constexpr uint16_t kSpBase = 0xFC00;  // kind i's block at kSpBase + 0x20 i
constexpr uint16_t kGraphicBlock = stall::kBlock;
// Each tick may draw the whole page again; a few keep one input's work well inside the timeout.
constexpr int kMaxTicks = 4;
// The items a graphics seed keeps, and the most words an item of those seeds takes.
constexpr int kSeedItems = 8;
constexpr int kMostItemWords = 8;

int SpIndex(uint8_t kind) {
  for (size_t i = 0; i < sizeof kSpKinds; ++i)
    if (kSpKinds[i] == kind) return int(i);
  return -1;
}

bool g_staged = false;

void Load() {
  BeginInput();
  if (!g_staged) {
    const Bytes file = SampleProjectOf(
        1, false,
        [](uint16_t code) { return (code >> 8) == tarn::kDisplayGroup && SpIndex(uint8_t(code)) >= 0; },
        [](tarn::ControlRecord* r) {
          tarn::WriteField(r->bytes, &tarn::DisplayHead::descriptionPointer,
                           uint16_t(kSpBase + 0x20 * SpIndex(r->Kind())));
          if (r->Kind() == kBaseGraphic) tarn::WriteField(r->bytes, &tarn::DisplayHead::varAddress, kGraphicBlock);
        });
    g_staged = Stage(kProjectFile, file);
  }
  EmuLoadProject(kEmuProjectPath);
}

EmuRecord* PageRecord(uint8_t kind) {
  EmuPage* page = EmuGetPage(0);
  if (page == nullptr) return nullptr;
  for (int i = 0; i < ListCount(page->displayList); ++i) {
    auto* r = static_cast<EmuRecord*>(ListGet(page->displayList, i));
    if (uint8_t(FieldOf(r, &tarn::DisplayHead::typeCode)) == kind) return r;
  }
  return nullptr;
}

void Run(const uint8_t* data, size_t size) {
  Load();
  size_t at = 0;
  int ticks = 0;
  while (at < size) {
    const uint8_t op = data[at++] % 3;
    if (op == kOpWrite) {
      if (at + 3 > size) break;
      const uint16_t address = uint16_t(data[at] << 8 | data[at + 1]);
      const size_t words = std::min<size_t>(data[at + 2], (size - at - 3) / 2);
      WriteVarBytes(address, data + at + 3, words * 2);
      at += 3 + words * 2;
    } else if (op == kOpFrame) {
      if (at >= size) break;
      const size_t n = std::min<size_t>(data[at], size - at - 1);
      uint8_t frame[3 + 255] = {0x5A, 0xA5, uint8_t(n)};
      std::memcpy(frame + 3, data + at + 1, n);
      EmuLinkHandleFrame(frame, n + 3);
      at += 1 + n;
    } else if (ticks < kMaxTicks) {
      ++ticks;
      PostEBMessage(nullptr, EB_TICK, 0, 10);
      HandleEvents(64);
    }
  }
  ShowPage(0, 0);
  HandleEvents(256);
  FinishInput();
}


// ---- The renderers' stall inputs in this harness's form ----

using StallWriter = void (*)(EmuRecord* r, bool extreme, const RectU16& box);

// The generator's variable memory and curve channels as ops, its control moved onto the page's
// control of its kind: the description block (the generator's, or the record it set up) is stored
// at that control's address.
Bytes Recorded(uint8_t kind, StallWriter writer, bool extreme) {
  Load();
  EmuRecord* target = PageRecord(kind);
  if (target == nullptr) return {};
  const RectU16 box{uint16_t(FieldOf(target, &tarn::DisplayHead::x1)), uint16_t(FieldOf(target, &tarn::DisplayHead::y1)),
                    uint16_t(FieldOf(target, &tarn::DisplayHead::x2)), uint16_t(FieldOf(target, &tarn::DisplayHead::y2))};
  ZeroVarMemory();
  CurveChannelsReset();
  EmuRecord scratch;
  writer(&scratch, extreme, box);
  if (FieldOf(&scratch, &tarn::DisplayHead::descriptionPointer) != kNoSp)
    LoadSpBlock(scratch.data(), scratch.bytes.size());
  SetFieldOf(&scratch, &tarn::DisplayHead::descriptionPointer, FieldOf(target, &tarn::DisplayHead::descriptionPointer));
  StoreSpBlock(scratch.data(), scratch.bytes.size());
  // A seed's command block keeps its first few items: the thousands of the ordinary values draw
  // nothing the first few do not, and cost every input mutated from the seed as much again.
  if (!extreme && kind == kBaseGraphic && ReadVarUInt16(uint16_t(kGraphicBlock + 1)) > kSeedItems) {
    WriteVarInt16(uint16_t(kGraphicBlock + 1), kSeedItems);
    const size_t from = size_t(kGraphicBlock + 2 + kSeedItems * kMostItemWords) * 2;
    const std::vector<uint8_t> zero(size_t(kSpBase) * 2 - from, 0);
    WriteVarBytes(uint16_t(from / 2), zero.data(), zero.size());
  }

  Bytes input;
  std::vector<uint8_t> memory(kVarBytes);
  ReadVarBytes(memory.data(), 0, kVarBytes);
  for (size_t w = 0; w < kVarWords;) {
    if (memory[2 * w] == 0 && memory[2 * w + 1] == 0) {
      ++w;
      continue;
    }
    size_t end = w;
    while (end < kVarWords && end - w < 255 && (memory[2 * end] != 0 || memory[2 * end + 1] != 0)) ++end;
    AddWrite(&input, uint16_t(w), memory.data() + 2 * w, end - w);
    w = end;
  }
  for (int c = 0; c < kCurveChannels; ++c) {
    const uint32_t count = std::min<uint32_t>(CurveWriteCount(c), kCurveSamples);
    for (uint32_t i = 0; i < count; i += 100) {
      Bytes body = {emulink::kWriteCurves, uint8_t(1 << c)};
      for (uint32_t k = i; k < std::min<uint32_t>(count, i + 100); ++k) {
        const uint16_t v = CurveSample(c, int(CurveWriteCount(c) - count + k));
        body.push_back(uint8_t(v >> 8));
        body.push_back(uint8_t(v));
      }
      AddFrame(&input, body.data(), body.size());
    }
  }
  return input;
}

struct StallCase {
  const char* name;
  uint8_t kind;
  StallWriter writer;
};
constexpr StallCase kStallCases[] = {{"list-grid-0xFF", kListDisp, stall::ListGrid},
                                     {"curve-scale-0xFFFF", kCurveDisp, stall::CurveScale},
                                     {"graphic-12800-lines", kBaseGraphic, stall::GraphicLines},
                                     {"graphic-16000-circles", kBaseGraphic, stall::GraphicCircles},
                                     {"graphic-10600-arcs", kBaseGraphic, stall::GraphicArcs},
                                     {"graphic-21759-floods", kBaseGraphic, stall::GraphicFloods},
                                     {"graphic-13055-xors", kBaseGraphic, stall::GraphicXors},
                                     {"graphic-10879-copies", kBaseGraphic, stall::GraphicCopies},
                                     {"graphic-9325-patterns", kBaseGraphic, stall::GraphicPatterns},
                                     {"graphic-13055-fills", kBaseGraphic, stall::GraphicFills},
                                     {"graphic-21759-icons", kBaseGraphic, stall::GraphicIcons}};

void Seeds(std::vector<Bytes>* out) {
  // The blocks as the loader stores them, with the ordinary stall inputs' values, then ticks.
  Load();
  Bytes base;
  for (uint8_t kind : kSpKinds) {
    EmuRecord* r = PageRecord(kind);
    if (r == nullptr) continue;
    uint8_t block[2 * kMaxSpBlockLength];
    const uint16_t sp = FieldOf(r, &tarn::DisplayHead::descriptionPointer);
    ReadVarBytes(block, sp, sizeof block);
    AddWrite(&base, sp, block, kMaxSpBlockLength);
  }
  base.push_back(kOpDraw);
  out->push_back(base);
  // The stall inputs' controls with ordinary values.
  for (const StallCase& c : kStallCases) out->push_back(Recorded(c.kind, c.writer, false));
}

// The stall inputs of the renderers: each control with the values that cost the most.
std::vector<std::pair<std::string, Bytes>> StallInputs() {
  std::vector<std::pair<std::string, Bytes>> out;
  for (const StallCase& c : kStallCases) out.emplace_back(c.name, Recorded(c.kind, c.writer, true));
  return out;
}

}  // namespace

extern const Harness kVarMemHarness = {"varmem", Run, Seeds, nullptr, StallInputs, 1, true};

}  // namespace fuzz
