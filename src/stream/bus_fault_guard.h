// The SIGBUS guard of the input mappings: a fault on a page of a live
// mapping of the TRANSLATE file puts a page of zeros in its place and is
// recorded for the reader; any other SIGBUS ends the process as it would
// without the guard.
#ifndef TRAVO_STREAM_BUS_FAULT_GUARD_H_
#define TRAVO_STREAM_BUS_FAULT_GUARD_H_

#include <cstddef>

namespace travo {

// Guards the bytes [begin, begin + length), a live mapping; installs the
// handler on first use. Returns the range's slot, or -1 when the handler
// cannot be installed or every slot is taken (the range is not guarded).
int guard_range(const char* begin, std::size_t length);
// Ends the guard of the range in `slot`; call before the range is unmapped.
void unguard_range(int slot);
// The start of the lowest page of the range in `slot` that faulted since
// it was guarded, or nullptr when none did.
const char* first_fault_in_range(int slot);

}  // namespace travo

#endif  // TRAVO_STREAM_BUS_FAULT_GUARD_H_
