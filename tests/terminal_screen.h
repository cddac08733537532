// A small model of a text screen for tests: feeds it console bytes and reads
// back the lines as a terminal would show them.
#ifndef TRAVO_TESTS_TERMINAL_SCREEN_H_
#define TRAVO_TESTS_TERMINAL_SCREEN_H_

#include <string>
#include <string_view>
#include <vector>

namespace travo::test {

// Rows of characters with a cursor. CR goes to column 0, LF to the next row
// (column 0 as well, as a terminal that turns LF into CR LF); BEL and
// control sequences (ESC [ ... final, ESC O x) move nothing and write
// nothing. A UTF-8 character takes one column. The screen has no width.
class TerminalScreen {
 public:
  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == '\r') {
        column_ = 0;
      } else if (c == '\n') {
        ++row_;
        column_ = 0;
      } else if (c == 0x1B) {
        i = skip_sequence(bytes, i);
      } else if (c == '\a') {
        ++bells_;
      } else {
        std::size_t length = 1;
        if (c >= 0xC0) length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        put(bytes.substr(i, length));
        i += length - 1;
      }
    }
  }

  // The row `r` with its trailing blanks removed.
  std::string row(std::size_t r) const {
    if (r >= rows_.size()) return "";
    std::string text;
    for (const std::string& cell : rows_[r]) text += cell;
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
  }
  // Every row up to the cursor's, each with its newline.
  std::string text() const {
    std::string rows;
    for (std::size_t r = 0; r <= row_; ++r) rows += row(r) + "\n";
    return rows;
  }
  std::size_t cursor_row() const { return row_; }
  std::size_t cursor_column() const { return column_; }
  int bells() const { return bells_; }

 private:
  void put(std::string_view cell) {
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
    std::vector<std::string>& line = rows_[row_];
    if (line.size() <= column_) line.resize(column_ + 1, " ");
    line[column_++] = std::string(cell);
  }

  static std::size_t skip_sequence(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size()) return i;
    if (bytes[i + 1] == 'O') return i + 2;
    if (bytes[i + 1] != '[') return i + 1;
    std::size_t j = i + 2;
    while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E)) ++j;
    return j;
  }

  std::vector<std::vector<std::string>> rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  int bells_ = 0;
};

// The console's bytes as the screen shows them once a run has ended.
inline std::string final_screen(std::string_view console) {
  TerminalScreen screen;
  screen.feed(console);
  return screen.text();
}

}  // namespace travo::test

#endif  // TRAVO_TESTS_TERMINAL_SCREEN_H_
