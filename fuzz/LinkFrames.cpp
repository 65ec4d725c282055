// Frames the editor sends over the link: the reassembler on the bytes of each read, then the
// panel's frame handler, with and without CRC.
//
// Input: a flag byte (bit 0 CRC on, bit 1 CRCs made valid, bits 2-7 the read size less one), then
// the byte stream. With bit 1 every frame the stream's length bytes mark out gets its CRC
// recomputed, so the fuzzer reaches the commands behind the check.
#include <algorithm>

#include "emulator/link/EditorLink.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/SendFifo.h"
#include "fuzz/Fuzz.h"
#include "fuzz/SampleProject.h"
#include "shared/link/Crc16.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/link/LinkStream.h"

namespace fuzz {
namespace {

bool g_staged = false;

void FixCrcs(Bytes* stream) {
  for (size_t at = 0; at + 3 <= stream->size();) {
    const size_t length = (*stream)[at + 2];
    if (length < 3 || at + 3 + length > stream->size()) break;
    CalcFrameCrc16(stream->data() + at + 3, length - 2, stream->data() + at + length + 1);
    at += length + 3;
  }
}

void Run(const uint8_t* data, size_t size) {
  Prepare();
  if (!g_staged) g_staged = Stage(kProjectFile, SampleProject(3, true));
  ResetEmulator();
  EmuLoadProject(kEmuProjectPath);
  if (size == 0) return;
  const bool crc = data[0] & 1;
  const size_t read = size_t(data[0] >> 2) + 1;
  Bytes stream(data + 1, data + size);
  if (crc && (data[0] & 2)) FixCrcs(&stream);
  if (crc) SetPanelConfigByte(1, PanelConfigByte(1) | 0x10);

  emulink::FrameReassembler::Options options;
  options.crc = crc;
  emulink::FrameReassembler reassembler(options);
  for (size_t at = 0; at < stream.size(); at += read)
    reassembler.Feed(stream.data() + at, std::min(read, stream.size() - at),
                     [](const uint8_t* frame, size_t n) { EmuLinkHandleFrame(frame, n); });
  // The page switches and redraws the frames asked for, then the replies taken off the queue.
  HandleEvents(256);
  uint8_t reply[512];
  while (EmuSendPending() > 0 && EmuSendPop(reply) > 0) {
  }
}

void Seeds(std::vector<Bytes>* out) {
  for (bool crc : {false, true}) {
    emulink::LinkFormat f;
    f.crc = crc;
    Bytes s = {uint8_t((crc ? 3 : 0) | (7 << 2))};
    auto add = [&](const Bytes& frame) { s.insert(s.end(), frame.begin(), frame.end()); };
    add(emulink::MakeVarWrite(f, 0x1000, {1, 2, 3, 0xFFFF, 0x8000}));
    add(emulink::MakeVarRead(f, 0x1000, 5));
    add(emulink::MakeRegWrite(f, 0x03, {0x00, 0x01}));  // page 1
    add(emulink::MakeRegRead(f, 0x00, 16));
    add(emulink::MakeCurveWrite(f, 0x05, {0, 100, 200, 0xFFFF}));
    add(emulink::MakeRegWrite(f, 0x80, {0x5A}));
    out->push_back(s);
  }
  // One frame of each command, read a byte at a time.
  emulink::LinkFormat f;
  Bytes s = {0};
  for (const Bytes& frame : {emulink::MakeVarWrite(f, 0xFFFE, {7, 8, 9}), emulink::MakeVarRead(f, 0xFFF0, 0x7F),
                             emulink::MakeRegWrite(f, 0xF0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})})
    s.insert(s.end(), frame.begin(), frame.end());
  out->push_back(s);
}

}  // namespace

extern const Harness kLinkHarness = {"link", Run, Seeds};

}  // namespace fuzz
