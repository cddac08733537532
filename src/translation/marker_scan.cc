// The scan to a marker line.
#include "translation/marker_scan.h"

#include <string>

#include "stream/fatal_stop.h"
#include "translation/entity_output.h"

namespace travo {

namespace {

[[noreturn]] void stop_stray_data(const Translation& t) {
  fatal_error(true, t.section_found ? "TOO MUCH STRAY DATA" : "NO DXF DATA FOUND");
}

}  // namespace

void scan_to_marker(Translation& t, std::string_view marker, bool read_first, bool copy_match,
                    int value_code) {
  if (read_first) t.reader.read_value(t.code_line, value_code);
  // Taken after the optional first read, so the line already in code_line does not count towards
  // the limit; only the loop's own reads do.
  const std::uint64_t first_stray = t.reader.translate_file.offset();
  while (!begins_with(t.code_line, marker)) {
    if (t.reader.binary_input) {
      fatal_error(true, "INVALID BINARY FORMAT",
                  "read " + printed_text(t.code_line) + "searching for " + std::string(marker) + "\n");
    }
    // Tested before the write, so the line that crosses the limit is not copied; a distance of
    // exactly 67108864 bytes (64 << 20) still passes.
    if (t.reader.translate_file.offset() - first_stray > kStrayDataLimit) stop_stray_data(t);
    write_noncompatible(t, t.code_line);
    t.reader.read_value(t.code_line, value_code);
  }
  // The matching line stays in code_line either way; without copy_match nothing here writes it.
  if (copy_match) t.create_file.write(t.code_line);
}

}  // namespace travo
