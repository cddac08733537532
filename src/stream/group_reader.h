// Reads the TRANSLATE file as a stream of DXF groups in text form, from
// ASCII or binary DXF input.
#ifndef TRAVO_STREAM_GROUP_READER_H_
#define TRAVO_STREAM_GROUP_READER_H_

#include <cstdint>
#include <string_view>

#include "stream/input_source.h"
#include "stream/line.h"

namespace travo {

// Reader state for the whole run; each thread that translates has its own.
struct ReaderState {
  InputSource translate_file;
  // Set by detect_binary_input: the TRANSLATE file is binary DXF.
  bool binary_input = false;
  // Complete ASCII lines read so far; an even count means the next line
  // stands where a group code stands.
  std::uint64_t lines_read = 0;
};
extern thread_local constinit ReaderState reader;

// Clears the reader state and closes the TRANSLATE file.
void reset_reader();
// The same, freeing the storage of this thread's reader.
void release_reader();

// Tells ASCII from binary input by the file's first three words and leaves
// the file positioned at its first group (byte 0, or byte 22 for binary).
// Overwrites code_line.
void detect_binary_input();

// Reads the next group code into `line` and returns it. Groups whose code is
// options.filtered_code are written to the non-compatible file and skipped.
int read_code(Line& line);

// Reads the value of a group with `code` into `line`, typed by the code.
// With -1 it reads the next group code line instead (without diverting).
void read_value(Line& line, int code);

// Reads an integer value into `line` and returns it.
int read_int_value(Line& line);

// Reads a real value into `line`.
void read_real_value(Line& line);

// Reads a string value into `line`.
void read_string_value(Line& line);

// Advances until code_line begins with `marker`. With `read_first` a line is
// read before the first test; with `copy_match` the matching line is copied
// to the CREATE file. Lines passed over go to the non-compatible file (ASCII
// input); with binary input a line that does not match stops the run with
// "INVALID BINARY FORMAT". `value_code` types the reads of binary input: -1
// reads group codes, 0 the string value of a group 0.
void scan_to_marker(std::string_view marker, bool read_first, bool copy_match,
                    int value_code);

// Formats `value` with `precision` decimals and a newline into `line`.
void format_real_line(Line& line, double value, int precision);

}  // namespace travo

#endif  // TRAVO_STREAM_GROUP_READER_H_
