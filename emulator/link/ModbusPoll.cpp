/*
 * Walks two lists of Modbus records, one for the shown page and one global, visiting one record of
 * each per tick and turning a due record into a ModbusMaster request. Each list has its own cursor
 * and its own marks for records polled once. A register request blocks while it waits for its
 * reply, so a step can take as long as its two requests together.
 */
#include "emulator/link/ModbusPoll.h"

#include <vector>

#include "emulator/project/DataFiles.h"
#include "emulator/link/ModbusMaster.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"

namespace {

// The cursor outlives a rebuilt list, so Step checks it against the list's size before using it.
struct PollList {
  int cursor = 0;
  std::vector<uint8_t> doneOnce;  // refresh-0 records already polled, by list index
};

PollList g_page;
PollList g_global;

enum class Dispatch { kPage, kGlobal };

void Poll(const ModbusRecord& r, Dispatch list) {
  const int station = r.station & 0xFF;
  // Taken as signed: a length of 65535 becomes -1, which the reads refuse and the writes treat as
  // a single write.
  const int count = int16_t(r.dataLength);
  const int code = r.functionCode;
  uint8_t data[kSendMessageBytes];
  const bool write = code == 5 || code == 6 || code == 16;
  // Fills the whole buffer, whatever the count. ModbusMaster asserts that a send message holds 255
  // bytes, so the 246 bytes of the largest write are covered.
  if (write) ReadVarBytes(data, r.storageAddress, sizeof data);
  switch (code) {
    case 1: ModBusReadBit(code, r.storageAddress, station, r.modbusAddress, count); break;
    // Code 2 is polled from the global list only; in a page list the visit passes without a
    // request.
    case 2:
      if (list == Dispatch::kGlobal) ModBusReadBit(code, r.storageAddress, station, r.modbusAddress, count);
      break;
    case 3: ModBusReadWord(code, r.storageAddress, station, r.modbusAddress, count); break;
    case 5: ModBusWriteCoil(code, data, station, r.modbusAddress, count); break;
    case 6:
      // The global list writes one register whatever the record's length says.
      ModBusWriteWord(code, data, station, r.modbusAddress, list == Dispatch::kGlobal ? 1 : count);
      break;
    case 16: ModBusWriteWord(code, data, station, r.modbusAddress, count); break;
    default: break;
  }
}

void Step(PollList& state, const std::vector<const ModbusRecord*>& list, Dispatch kind, uint64_t tick) {
  if (list.empty()) return;
  // A list rebuilt behind our back starts with every refresh-0 record due.
  if (state.doneOnce.size() != list.size()) state.doneOnce.assign(list.size(), 0);
  if (state.cursor < 0 || size_t(state.cursor) >= list.size()) state.cursor = 0;
  const size_t at = size_t(state.cursor);
  const ModbusRecord& r = *list[at];
  if (r.refreshTime == 0) {
    if (!state.doneOnce[at]) {
      // Marked before the poll and whatever its result, so an unanswered request is not repeated.
      state.doneOnce[at] = 1;
      Poll(r, kind);
    }
  } else if (tick % (2 * uint64_t(r.refreshTime)) == 0) {
    Poll(r, kind);
  }
  if (size_t(++state.cursor) >= list.size()) state.cursor = 0;
}

}  // namespace

void ModbusPollStep(uint64_t tick) {
  Step(g_page, ModbusPageList(), Dispatch::kPage, tick);
  Step(g_global, ModbusGlobalList(), Dispatch::kGlobal, tick);
}

void ModbusShowPage(int page) {
  ModBusSelectPageItems(page);
  // Follows the selection because the marks are sized to the new list. Step notices only a changed
  // size, so a page with equally many records needs this clearing.
  g_page.doneOnce.assign(ModbusPageList().size(), 0);
}

void ModbusPollReset() {
  g_page = PollList{};
  g_global = PollList{};
}

int ModbusPageCursor() { return g_page.cursor; }
int ModbusGlobalCursor() { return g_global.cursor; }
