// Reading on to the next line that begins with a given text, as the walks
// over sections and entities do between the groups they know.
#ifndef TRAVO_TRANSLATION_MARKER_SCAN_H_
#define TRAVO_TRANSLATION_MARKER_SCAN_H_

#include <cstdint>
#include <string_view>

#include "translation/translation.h"

namespace travo {

// The most stray data one scan passes over. No drawing carries anything
// like it; a file that is no drawing at all (zeros, text) stops there
// instead of filling the non-compatible file's disk.
constexpr std::uint64_t kStrayDataLimit = std::uint64_t{64} << 20;

// Advances until code_line begins with `marker`. With `read_first` a line is
// read before the first test; with `copy_match` the matching line is copied
// to the CREATE file. Lines passed over go to the non-compatible file (ASCII
// input); with binary input a line that does not match stops the run with
// "INVALID BINARY FORMAT". More than kStrayDataLimit bytes passed over stop
// the run with "NO DXF DATA FOUND" while no section has been found
// (t.section_found), else with "TOO MUCH STRAY DATA". `value_code` types the
// reads of binary input: -1 reads group codes, 0 the string value of a
// group 0.
void scan_to_marker(Translation& t, std::string_view marker, bool read_first, bool copy_match,
                    int value_code);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_MARKER_SCAN_H_
