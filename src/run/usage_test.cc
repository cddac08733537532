// Tests that the usage text, the manual page and the README's usage section
// name the same switches and statuses, and that the usage fits a terminal.
#include "run/usage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace travo {
namespace {

// Reads a file two directories above the fixture directory. One that cannot be opened comes back
// as an empty string, not an error, so callers must check for that.
std::string source_file(const std::string& relative) {
  std::ifstream in(std::string(TRAVO_FIXTURE_DIR) + "/../../" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The manual page with roff's escaped hyphens made plain.
std::string manual_page() {
  std::string page = source_file("doc/travo.1");
  std::string plain;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // compare() clips its count at the end of the page, so a lone final backslash matches nothing
    // and is copied as it is. The extra step skips the hyphen: "\-\-jobs" becomes "--jobs".
    if (page.compare(i, 2, "\\-") == 0) {
      plain += '-';
      ++i;
    } else {
      plain += page[i];
    }
  }
  return plain;
}

// The README between its usage markers.
std::string readme_usage() {
  std::string readme = source_file("README.md");
  std::size_t begin = readme.find("<!-- usage:begin -->");
  std::size_t end = readme.find("<!-- usage:end -->");
  // A lost marker gives the same empty result as a lost file, and the switch test stops on either.
  if (begin == std::string::npos || end == std::string::npos) return "";
  return readme.substr(begin, end - begin);
}

TEST(Usage, UsageManualPageAndReadmeNameTheSameSwitches) {
  const std::string usage = usage_text();
  const std::string manual = manual_page();
  const std::string readme = readme_usage();
  ASSERT_FALSE(manual.empty()) << "doc/travo.1 missing";
  ASSERT_FALSE(readme.empty()) << "README usage section missing";
  // This list is kept by hand: a new switch is compared across the three texts only once it is
  // added here.
  const char* words[] = {
      "/C", "/D", "/E:",       "/F:", "/G:",       "/L",     "/T:",         "/UCS",     "/V26", "--help",
      "-h", "/?", "--version", "--",  "--out-dir", "--jobs", "--recursive", "--report", "--del"};
  for (const char* word : words) {
    EXPECT_NE(std::string::npos, usage.find(word)) << word << " in the usage";
    EXPECT_NE(std::string::npos, manual.find(word)) << word << " in the manual page";
    EXPECT_NE(std::string::npos, readme.find(word)) << word << " in the README";
  }
}

TEST(Usage, UsageAndManualPageGiveTheExitStatuses) {
  const std::string usage = usage_text();
  const std::string manual = manual_page();
  for (const char* status : {"0", "1", "2", "130"}) {
    // The characters around the status keep short ones from matching inside longer ones: ".B 1"
    // and a newline is not found in ".B 130".
    EXPECT_NE(std::string::npos, usage.find(std::string("\n  ") + status + "  ")) << status;
    EXPECT_NE(std::string::npos, manual.find(std::string(".B ") + status + "\n")) << status;
  }
}

TEST(Usage, TextsFitAnEightyColumnTerminal) {
  for (const std::string& text : {usage_text(), version_text()}) {
    std::istringstream lines(text);
    // getline drops the newline, so 79 counts the text alone and leaves the last column free.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    // The loop reads a last line the same with or without its newline, so that is checked here.
    EXPECT_EQ('\n', text.back());
  }
  EXPECT_EQ("travo 1.1\n", version_text());
}

}  // namespace
}  // namespace travo
