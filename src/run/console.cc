// Console screens: title box, status line and name-field prompts.
#include "run/console.h"

#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

#include "run/fatal_error.h"

namespace travo {

ConsoleEnvironment console_environment;

namespace {

constexpr int kFieldWidth = 8;
constexpr char kFieldTemplate[] = "        .DXF";  // 8 blanks and ".DXF"

bool stdout_is_terminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal && console_environment.capture == nullptr;
}

// UTF-8 forms of the code-page-437 box characters.
constexpr const char kFullBlock[] = "\u2588";
constexpr const char kUpperHalf[] = "\u2580";
constexpr const char kLightShade[] = "\u2591";
constexpr const char kDoubleLine[] = "\u2550";

void repeat(std::string& out, const char* glyph, int count) {
  for (int i = 0; i < count; ++i) out += glyph;
}

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

int default_read_key() {
  unsigned char c;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

}  // namespace

void console_write(std::string_view text) {
  if (console_environment.capture != nullptr) {
    console_environment.capture->append(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void console_printf(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    console_write(std::string_view(small, static_cast<std::size_t>(n)));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<std::size_t>(n));
  console_write(big);
}

void console_flush() {
  if (console_environment.capture == nullptr) std::fflush(stdout);
}

void console_finish() {
  show_cursor();
  console_flush();
}

void show_banner() {
  if (stdout_is_terminal()) console_write("\x1b[2J\x1b[H");
  const char* notices[4] = {"  Translates Release 10 drawings", "  for Release 9 or Release 2.6",
                            "  Switches: /C /D /E /F /G /L", "  /UCS /V26      Help: --help"};
  std::string box;
  const std::string margin(12, ' ');
  auto line = [&](auto&& body) {
    box += margin;
    body();
    box += '\n';
  };
  auto panel_line = [&](std::string_view inner) {
    line([&] {
      repeat(box, kFullBlock, 11);
      box += padded(inner, 33);
      box += kLightShade;
      repeat(box, kFullBlock, 11);
    });
  };
  line([&] {
    repeat(box, kFullBlock, 11);
    repeat(box, kUpperHalf, 33);
    repeat(box, kFullBlock, 12);
  });
  panel_line("        T R A V O   v1.1         ");
  line([&] {
    repeat(box, kFullBlock, 11);
    repeat(box, kDoubleLine, 33);
    box += kLightShade;
    repeat(box, kFullBlock, 11);
  });
  for (const char* notice : notices) panel_line(notice);
  panel_line("");
  line([&] {
    repeat(box, kFullBlock, 12);
    repeat(box, kLightShade, 33);
    repeat(box, kFullBlock, 11);
  });
  line([&] { repeat(box, kUpperHalf, 56); });
  box += "                 An AutoCAD(tm) Release 10 DXF File Translator\n\n";
  console_write(box);
}

void hide_cursor() {
  if (stdout_is_terminal()) console_write("\x1b[?25l");
}

void show_cursor() {
  if (stdout_is_terminal()) console_write("\x1b[?25h");
}

void show_status(std::string_view text) {
  hide_cursor();
  console_write("\r                               Translating:                      ");
  std::string shown(text.substr(0, 79));
  std::size_t newline = shown.find('\n');
  if (newline != std::string::npos) shown.resize(newline);
  console_write("\r                               Translating: ");
  console_write(shown);
  show_cursor();
}

void edit_name_field(const char* prompt, std::string& field) {
  field.clear();
  int (*read_key)() = console_environment.read_key ? console_environment.read_key : default_read_key;
  for (;;) {
    hide_cursor();
    console_printf("%s%s%s", prompt, field.c_str(), kFieldTemplate + field.size());
    console_printf("%s%s", prompt, field.c_str());
    show_cursor();
    console_flush();
    int key = read_key();
    if (key < 0) fatal_error(false, "End of input: no file name entered.");
    if (key >= 0x21 && key <= 0x7F) {
      if (field.size() < kFieldWidth) {
        field.push_back(static_cast<char>(key));
      } else {
        console_write("\a\a");
      }
    } else if (key == 0x08 && !field.empty()) {
      field.pop_back();
    }
    if (key == 0x0D || key == 0x0A) return;
  }
}

int prompt_file_name(const char* prompt, std::string& name, const char* extension) {
  std::string field;
  edit_name_field(prompt, field);
  name = field + extension;
  return 0;
}

void retry_pause() {
  console_flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(console_environment.retry_pause_ms));
}

}  // namespace travo
