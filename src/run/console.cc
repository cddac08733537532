// Console output: plain text, the title screen, the cursor and the status
// line with its bounded redraw rate.
#include "run/console.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "run/keyboard.h"
#include "stream/text_scan.h"
#include "travo_version.h"

namespace travo {

namespace {

bool stdout_is_terminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kShowCursor[] = "\x1b[?25h";

// ---- The status line ----

// The blanking line and the text before the name, both from column 0.
constexpr char kBlankingLine[] = "\r                               Translating:                      ";
constexpr char kStatusPrefix[] = "\r                               Translating: ";
constexpr int kBlankingColumns = sizeof kBlankingLine - 2;  // 65
constexpr int kNameColumn = sizeof kStatusPrefix - 2;       // 44
constexpr int kLineColumns = 79;
constexpr int kMaxShown = kLineColumns - kNameColumn;  // 35
static_assert(kBlankingColumns == 65 && kNameColumn == 44);

static_assert(kMaxShown == kStatusShown && kBlankingColumns - kNameColumn == kStatusBlanked,
              "the status sink's description of the status line fits the line");

long long system_clock_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// A character of the drawing as the console shows it: one outside " " to
// "~" becomes "?", so that no byte of a drawing can act on the terminal.
char shown_char(char c) { return (c >= 0x20 && c <= 0x7E) ? c : '?'; }

// Bit i is set when p[i] is a character shown as it is, " " to "~", for i
// from 0 to 15.
unsigned printable_mask(const char* p) {
#if defined(__SSE2__)
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i offset = _mm_sub_epi8(chunk, _mm_set1_epi8(0x20));
  const __m128i in_range = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(0x7E - 0x20)), offset);
  return static_cast<unsigned>(_mm_movemask_epi8(in_range));
#else
  unsigned mask = 0;
  for (int i = 0; i < 16; ++i)
    mask |= static_cast<unsigned>(static_cast<unsigned char>(p[i] - 0x20) <= 0x7E - 0x20) << i;
  return mask;
#endif
}

// shown_text for a text of at most sixteen characters, as most names are:
// copied into a work area and looked at sixteen bytes at once.
int shown_short_text(std::string_view text, char* shown, bool* as_is) {
  char work[16 + kTextSlack] = {};
  if (!text.empty()) std::memcpy(work, text.data(), text.size());
  const unsigned within = (1u << text.size()) - 1;
  const unsigned line_ends = newline_mask(work) & within;
  const std::size_t n = line_ends != 0 ? static_cast<std::size_t>(__builtin_ctz(line_ends)) : text.size();
  const unsigned counted = (1u << n) - 1;
  copy16(shown, work);
  *as_is = (printable_mask(work) & counted) == counted;
  if (!*as_is) {
    for (std::size_t i = 0; i < n; ++i) shown[i] = shown_char(shown[i]);
  }
  return static_cast<int>(n);
}

// Copies `text` up to its first line end, at most kMaxShown characters,
// into `shown`, each as shown_char shows it. Returns the length; sets
// *as_is when every character is shown as it is.
int shown_text(std::string_view text, char* shown, bool* as_is) {
  static_assert(kMaxShown >= 16, "a short text fits the shown characters");
  if (text.size() <= 16) return shown_short_text(text, shown, as_is);
  const std::size_t limit = text.size() < kMaxShown ? text.size() : kMaxShown;
  std::size_t n = 0;
  bool printable = true;
  for (; n < limit && text[n] != '\n'; ++n) {
    printable &= static_cast<unsigned char>(text[n] - 0x20) <= 0x7E - 0x20;
    shown[n] = text[n];
  }
  if (!printable) {  // rare: a second pass shows the others as "?"
    for (std::size_t i = 0; i < n; ++i) shown[i] = shown_char(shown[i]);
  }
  *as_is = printable;
  return static_cast<int>(n);
}

// True when the `n` bytes at `a` and at `b` are the same; a word or two at
// a time, as names are short.
bool same_chars(const char* a, const char* b, std::size_t n) {
  auto word = [](const char* p, auto w) {
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (word(a + i, std::uint64_t{}) != word(b + i, std::uint64_t{})) return false;
    }
    return word(a + n - 8, std::uint64_t{}) == word(b + n - 8, std::uint64_t{});
  }
  if (n >= 4) {
    return word(a, std::uint32_t{}) == word(b, std::uint32_t{}) &&
           word(a + n - 4, std::uint32_t{}) == word(b + n - 4, std::uint32_t{});
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// UTF-8 forms of the code-page-437 box characters.
constexpr char kFullBlock[] = "\u2588";
constexpr char kUpperHalf[] = "\u2580";
constexpr char kLightShade[] = "\u2591";
constexpr char kDoubleLine[] = "\u2550";

// The four notice lines of the title box, each at most 33 columns.
constexpr const char* kNotices[4] = {
    "  Translates Release 10 drawings",
    "  for Release 9 or Release 2.6",
    "  Switches: /C /D /E /F /G /L",
    "  /UCS /V26      Help: --help",
};

void repeat(std::string& out, const char* glyph, int count) {
  for (int i = 0; i < count; ++i) out += glyph;
}

// One line of the title box: the margin, `runs` of glyphs, the line end.
struct Run {
  const char* glyph;  // nullptr for a text padded with blanks to `count`
  int count;
  const char* text = "";
};

void box_line(std::string& out, std::initializer_list<Run> runs) {
  out.append(12, ' ');
  for (const Run& run : runs) {
    if (run.glyph != nullptr) {
      repeat(out, run.glyph, run.count);
      continue;
    }
    std::string text(run.text);
    text.resize(static_cast<std::size_t>(run.count), ' ');
    out += text;
  }
  out += '\n';
}

}  // namespace

bool Console::is_terminal() const {
  return stdout_is_terminal() && environment_.capture == nullptr && !environment_.to_standard_error;
}

void Console::write_out(std::string_view text) {
  if (environment_.capture != nullptr) {
    environment_.capture->append(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), environment_.to_standard_error ? stderr : stdout);
}

void Console::flush_out() {
  if (environment_.capture == nullptr) std::fflush(environment_.to_standard_error ? stderr : stdout);
}

long long Console::now_ms() const {
  return environment_.clock_ms ? environment_.clock_ms() : system_clock_ms();
}

// Draws the latest text. When nothing was left out since the last draw the
// line is drawn as one status would draw it; otherwise the whole remembered
// line is drawn first, so that the tails of left-out long texts appear as
// they would have, and the cursor is then put after the latest text.
void Console::draw_status() {
  std::string out;
  if (is_terminal()) out += kHideCursor;
  if (status_.skipped) {
    compose_status_screen();
    out += '\r';
    out.append(status_.screen, static_cast<std::size_t>(status_.screen_width));
  } else {
    out += kBlankingLine;
  }
  out += kStatusPrefix;
  out.append(status_.text, static_cast<std::size_t>(status_.text_length));
  if (is_terminal()) out += kShowCursor;
  write_out(out);
  flush_out();
  status_.pending = status_.skipped = false;
}

// Completes the screen line as drawing every status would have left it:
// the blanking and the latest text up to column 64; the columns after it
// are written as each text comes.
void Console::compose_status_screen() {
  std::memcpy(status_.screen, kBlankingLine + 1, kBlankingColumns);
  const int n = status_.text_length < kBlankingColumns - kNameColumn ? status_.text_length
                                                                     : kBlankingColumns - kNameColumn;
  std::memcpy(status_.screen + kNameColumn, status_.text, static_cast<std::size_t>(n));
}

// Draws the latest text if it is not drawn yet.
void Console::settle_status() {
  if (status_.pending) {
    draw_status();
    status_.last_draw_ms = now_ms();
  }
}

// Other output follows: the status line is no longer known.
void Console::leave_status_line() {
  settle_status();
  status_.has_text = false;
  status_.screen_width = 0;
}

void Console::write(std::string_view text) {
  leave_status_line();
  write_out(text);
}

void Console::write_drawing_text(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c != '\n') c = shown_char(c);
  }
  write(shown);
}

void Console::warn(std::string_view text) {
  write(text);
  flush();
  if (environment_.capture != nullptr || environment_.to_standard_error) return;
  struct stat out, error;
  bool separate = fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &error) != 0 ||
                  out.st_dev != error.st_dev || out.st_ino != error.st_ino;
  if (separate) std::fwrite(text.data(), 1, text.size(), stderr);
}

void Console::write_formatted(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    write(std::string_view(small, static_cast<std::size_t>(n)));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<std::size_t>(n));
  write(big);
}

void Console::flush() {
  settle_status();
  flush_out();
}

void Console::finish() {
  settle_status();
  show_cursor();
  release_keyboard();
  flush_out();
}

void Console::show_banner() {
  std::string box;
  if (is_terminal()) box += "\x1b[H\x1b[2J";
  const Run panel_end[] = {{kLightShade, 1}, {kFullBlock, 11}};
  box_line(box, {{kFullBlock, 11}, {kUpperHalf, 33}, {kFullBlock, 12}});
  const std::string title = std::string("        T R A V O   v") + kTravoVersion;
  box_line(box, {{kFullBlock, 11}, {nullptr, 33, title.c_str()}, panel_end[0], panel_end[1]});
  box_line(box, {{kFullBlock, 11}, {kDoubleLine, 33}, panel_end[0], panel_end[1]});
  for (const char* notice : kNotices) {
    box_line(box, {{kFullBlock, 11}, {nullptr, 33, notice}, panel_end[0], panel_end[1]});
  }
  box_line(box, {{kFullBlock, 11}, {nullptr, 33}, panel_end[0], panel_end[1]});
  box_line(box, {{kFullBlock, 12}, {kLightShade, 33}, {kFullBlock, 11}});
  box_line(box, {{kUpperHalf, 56}});
  box += "                 An AutoCAD(tm) Release 10 DXF File Translator\n\n";
  write(box);
}

void Console::hide_cursor() {
  if (is_terminal()) write(kHideCursor);
}

void Console::show_cursor() {
  if (is_terminal()) write(kShowCursor);
}

// True when `text` shows as the latest status text: it begins with that
// text's characters (all of them shown as they are) and is cut right
// after them.
bool Console::shows_as_latest(std::string_view text) const {
  const std::size_t n = static_cast<std::size_t>(status_.text_length);
  if (!status_.has_text || text.size() < n) return false;
  // Where it is cut first: most texts that differ differ in length.
  if (text.size() != n && text[n] != '\n' && n != static_cast<std::size_t>(kMaxShown)) return false;
  return same_chars(text.data(), status_.text, n);
}

// Makes `text` the latest status text, unless it shows as that text
// already: false then, with nothing changed. Of the screen line only the
// columns past the blanking are written now, for a text that reaches them.
bool Console::take_status_text(std::string_view text) {
  char shown[kMaxShown] = {};
  bool as_is;
  const int n = shown_text(text, shown, &as_is);
  // A text shown as it is and not shows_as_latest differs from the latest;
  // one with a character shown as "?" may not.
  if (!as_is && status_.has_text && n == status_.text_length &&
      std::memcmp(shown, status_.text, static_cast<std::size_t>(n)) == 0) {
    return false;
  }
  // The whole work area, of a fixed size that the compiler copies inline;
  // only the first n characters count.
  std::memcpy(status_.text, shown, sizeof status_.text);
  status_.text_length = n;
  const int width = kNameColumn + n;
  if (width > kBlankingColumns) {
    std::memcpy(status_.screen + kBlankingColumns, shown + (kBlankingColumns - kNameColumn),
                static_cast<std::size_t>(width - kBlankingColumns));
  }
  if (status_.screen_width < kBlankingColumns) status_.screen_width = kBlankingColumns;
  if (status_.screen_width < width) status_.screen_width = width;
  if (status_.pending) status_.skipped = true;
  status_.has_text = status_.pending = true;
  return true;
}

void Console::show_status(std::string_view text) {
  // Most entities follow one of their type: the text is looked at once.
  const bool changed = !shows_as_latest(text) && take_status_text(text);
  if (!changed && !status_.pending) return;  // a redraw would change nothing
  // The clock is looked at every kStatusesPerClockLook statuses that may
  // draw; with no interval, at each.
  if (environment_.status_interval_ms > 0 && ++status_.unclocked < kStatusesPerClockLook) return;
  status_.unclocked = 0;
  long long now = now_ms();
  if (now - status_.last_draw_ms < environment_.status_interval_ms) return;
  draw_status();
  status_.last_draw_ms = now;
}

}  // namespace travo
