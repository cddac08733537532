// Standard input, output and error made sure to exist before any file is
// opened, so that no file of the run takes their numbers.
#ifndef TRAVO_RUN_STANDARD_STREAMS_H_
#define TRAVO_RUN_STANDARD_STREAMS_H_

namespace travo {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed: input
// then reads as ended, output goes nowhere. Returns false when one could
// not be opened.
bool open_missing_standard_streams();

}  // namespace travo

#endif  // TRAVO_RUN_STANDARD_STREAMS_H_
