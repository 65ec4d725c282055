// Polling of the Modbus table on the runtime thread's tick: each tick visits one record of the
// current page's list and one of the global list. A record with refresh time r > 0 is polled when
// the tick count is a multiple of 2 * r; one with refresh time 0 once, on its first visit after its
// page was shown (page list) or after start (global list).
#pragma once
#include <cstdint>

// Runtime thread, once per tick event, after its tick counter was raised to `tick`.
void ModbusPollStep(uint64_t tick);

// Runtime thread, at every page switch: rebuilds the page list for `page` and makes its refresh-0
// records due again. The page cursor stays (wrapped on the next step).
void ModbusShowPage(int page);

// Start-up (and tests): cursors to 0, every refresh-0 record due again.
void ModbusPollReset();

// Cursors of the page and global lists (the record the next step visits, before wrapping).
int ModbusPageCursor();
int ModbusGlobalCursor();
