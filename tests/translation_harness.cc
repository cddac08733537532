// In-process whole translations for the tests.
#include "tests/translation_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "run/run_driver.h"

namespace travo::test {
namespace {

// Runs whole translations inside the test process and builds the drawings they are fed.
// translate_text writes its input to a fresh TempDir and hands over to run_in, which enters that
// folder, calls run_travo with a captured console and this fixed clock, then reads the outputs
// back into a RunResult. The results are strings, so they outlive the folder. to_binary and groups
// make input text and touch no files.
std::tm fixed_time() {
  std::tm t{};
  t.tm_wday = 2;  // Tuesday
  t.tm_mon = 2;   // March
  t.tm_mday = 7;
  t.tm_hour = 15;
  t.tm_min = 15;
  t.tm_sec = 42;
  return t;
}

// Turns CR LF into "\n"; clears `ok` when a newline lacks its CR.
std::string from_crlf(const std::string& text, bool& ok) {
  // Only a CR directly before a newline is dropped; a lone CR stays. `ok` is never set back to
  // true, so one flag can gather the verdict on several texts: "a\r\nb\n" gives "a\nb\n" and
  // clears it.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ok = false;
    out.push_back(text[i]);
  }
  return out;
}

// Keeps the working directory of the test process around a run.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  // Restoring in the destructor also covers a run that leaves by an exception.
  ~WorkingDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

}  // namespace

TempDir::TempDir() {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/travo-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw a filesystem error out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::string& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::vector<std::string> corpus_drawing_names() {
  const std::string corpus = TRAVO_CORPUS_DIR;
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(corpus)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() == ".dxf") names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

RunResult run_in(const TempDir& dir, const std::vector<std::string>& args, const std::string& create_path,
                 const std::string& noncompatible_path, const ParallelSettings& parallel) {
  RunResult result;
  std::vector<const char*> argv = {"travo"};
  // The pointers refer to the strings in `args`, which must stay unchanged until the run ends.
  for (const std::string& a : args) argv.push_back(a.c_str());
  RunEnvironment environment;
  environment.console.capture = &result.console;
  environment.console.retry_pause_ms = 0;
  environment.log.path = "travo.log";
  environment.log.local_time = fixed_time;
  environment.parallel = parallel;
  {
    // The relative log path and relative names in `args` resolve here. The output paths are opened
    // after the old directory is back, so callers pass them in full.
    WorkingDirectory cwd(dir.path());
    result.status = run_travo(static_cast<int>(argv.size()), argv.data(), environment);
  }
  result.create_exists = file_exists(create_path);
  result.noncompatible_exists = file_exists(noncompatible_path);
  // A missing file gives empty text and leaves crlf_ok alone; create_exists tells it from an empty
  // one.
  result.create = from_crlf(read_file(create_path), result.crlf_ok);
  result.noncompatible = from_crlf(read_file(noncompatible_path), result.crlf_ok);
  result.log = read_file(dir.file("travo.log"));
  return result;
}

RunResult translate_text(std::string_view input, const std::vector<std::string>& switches,
                         const ParallelSettings& parallel) {
  TempDir dir;
  write_file(dir.file("in.dxf"), input);
  std::vector<std::string> args = {"in.dxf", "out.dxf"};
  args.insert(args.end(), switches.begin(), switches.end());
  return run_in(dir, args, dir.file("out.dxf"), dir.file("out.del"), parallel);
}

std::string to_binary(std::string_view ascii) {
  // The explicit length counts 18 characters, CR, LF and 0x1A; the NUL below makes 22 bytes.
  std::string out("AutoCAD Binary DXF\r\n\x1a", 21);
  out.push_back('\0');
  std::istringstream in{std::string(ascii)};
  std::string code_text, value;
  // Only the newline is stripped, so a CR would stay in a string value; pass text with bare
  // newlines.
  while (std::getline(in, code_text) && std::getline(in, value)) {
    int code = std::atoi(code_text.c_str());
    if (code < 0 || code > 255) continue;  // comments (999) have no binary form
    out.push_back(static_cast<char>(code));
    if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239)) {
      double d = std::strtod(value.c_str(), nullptr);
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof d);
      // Shifting writes the low byte first on any host: 1.0 becomes six zero bytes, then F0 3F.
      for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
    } else if (code >= 60 && code <= 79) {
      // Negative values keep their two's complement form: -1 is written FF FF, and 62 as 3E 00.
      auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::atoi(value.c_str())));
      out.push_back(static_cast<char>(v & 0xFF));
      out.push_back(static_cast<char>(v >> 8));
    } else {
      out += value;
      out.push_back('\0');
    }
  }
  return out;
}

std::string groups(const std::vector<std::string>& code_value_pairs) {
  std::string out;
  // A last code without a value is left out, so a list ending in "0", "LINE", "8" ends after LINE.
  for (std::size_t i = 0; i + 1 < code_value_pairs.size(); i += 2) {
    const std::string& code_text = code_value_pairs[i];
    if (!code_text.empty() && code_text[0] == ' ') {
      out += code_text + "\n";  // a code line written exactly as given
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "%3d\n", std::atoi(code_text.c_str()));
      out += code;
    }
    out += code_value_pairs[i + 1];
    out += '\n';
  }
  return out;
}

}  // namespace travo::test
