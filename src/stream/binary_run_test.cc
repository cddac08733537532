// Tests that runs of binary groups come out as the group-by-group reads
// write them, and stop where those must take over.
#include "stream/binary_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/stream_fixture.h"
#include "tests/translation_harness.h"

namespace travo {
namespace {

using test::to_binary;

// One way the groups of a case are coded: what each code becomes.
struct CodeRules {
  std::vector<int> dropped;
  std::vector<std::pair<int, int>> renumbered;
  std::vector<int> stops;

  BinaryRunCodes run_codes() const {
    BinaryRunCodes codes;
    for (auto [from, to] : renumbered) codes.renumber(from, to);
    for (int code : dropped) codes.drop(code);
    for (int code : stops) codes.stop_at(code);
    return codes;
  }
  // The code line that the group of `code` is written with; "" when it is
  // left out.
  std::string code_line_of(int code, const std::string& line) const {
    for (int d : dropped) {
      if (d == code) return "";
    }
    for (auto [from, to] : renumbered) {
      if (from == code) {
        char text[8];
        std::snprintf(text, sizeof text, "%3d\n", to);
        return text;
      }
    }
    return line;
  }
};

class BinaryRunTest : public test::StreamTest {
 protected:
  // Reads one group the plain way and appends it to `text` as `rules`
  // have it; returns its code.
  int read_group(const CodeRules& rules, std::string& text) {
    Line code_line, value_line;
    const int code = t().reader.read_code(code_line);
    if (code == 0) return 0;
    t().reader.read_value(value_line, code);
    const std::string line = rules.code_line_of(code, std::string(code_line.view()));
    if (!line.empty()) text += line + std::string(value_line.view());
    return code;
  }

  // The text of the groups up to the next group 0, read group by group.
  std::string read_plainly(const CodeRules& rules) {
    std::string text;
    while (read_group(rules, text) != 0) {
    }
    return text;
  }

  // The same text, read in runs with a group read the plain way between
  // them, as the entity filter reads binary input; each run has `room`
  // bytes to fill. With `crlf` the runs are read by read_binary_run_crlf
  // and their CR LF line ends made LF again, for the text to compare.
  std::string read_in_runs(const CodeRules& rules, std::size_t room, bool crlf = false) {
    const BinaryRunCodes codes = rules.run_codes();
    std::string text;
    std::vector<char> buffer(room + kTextSlack);
    for (;;) {
      char* end = (crlf ? read_binary_run_crlf : read_binary_run)(t().reader, buffer.data(),
                                                                  buffer.data() + room, codes);
      const std::string run(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
      text += crlf ? lf_of(run) : run;
      if (read_group(rules, text) == 0) return text;
    }
  }

  // `text` with each CR LF made LF; a CR LF run written with LF line ends
  // would keep a CR and fail the comparison.
  static std::string lf_of(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      out += text[i];
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'))
        << "every line end a CR LF";
    return out;
  }
};

struct RunCase {
  const char* name;
  const char* groups;  // ASCII groups, the last a group 0
  CodeRules rules;
  int real_precision = 4;
};

// Binary input read in runs gives the text of the group-by-group reads,
// and leaves the reader at the same group 0, whatever the values and the
// codes' rules.
TEST_F(BinaryRunTest, RunsWriteWhatTheGroupReadsWrite) {
  const std::vector<RunCase> cases = {
      {"strings, reals and integers", "8\nWALLS\n10\n1.5\n20\n-2.25\n62\n5\n70\n-1\n71\n1234\n0\nEOF\n", {}},
      {"a handle dropped, Z renumbered",
       "5\n1F\n8\n0\n10\n3\n20\n4\n30\n7.125\n40\n0.5\n0\nEOF\n",
       {{5}, {{30, 38}}, {}}},
      {"a code renumbered twice keeps its first", "30\n1\n0\nEOF\n", {{}, {{30, 38}, {30, 39}}, {}}},
      {"a stop code", "8\nA\n62\n3\n6\nDASHED\n10\n1\n0\nEOF\n", {{}, {}, {62}}},
      {"a long string", "8\nA_LAYER_NAME_LONGER_THAN_SIXTEEN\n10\n1\n1\n\n0\nEOF\n", {}},
      {"reals the quick path declines", "10\n1e300\n20\n-1e20\n40\n0.000049\n0\nEOF\n", {}},
      {"codes 64 and up", "66\n1\n75\n2\n100\nABC\n210\n0.5\n0\nEOF\n", {}},
      {"eight decimals", "10\n45035996.5\n20\n0.123456785\n0\nEOF\n", {}, 8},
      {"no decimals", "10\n2.5\n20\n3.5\n30\n-0.4\n0\nEOF\n", {}, 0},
  };
  for (const RunCase& c : cases) {
    for (std::size_t room : {4096, 64, 100}) {
      load(to_binary(c.groups));
      t().reader.real_precision = c.real_precision;
      const std::string expected = read_plainly(c.rules);
      for (bool crlf : {false, true}) {
        load(to_binary(c.groups));
        t().reader.real_precision = c.real_precision;
        EXPECT_EQ(expected, read_in_runs(c.rules, room, crlf))
            << c.name << ", room " << room << ", CR LF " << crlf;
        Line line;
        t().reader.read_value(line, 0);
        EXPECT_EQ("EOF\n", std::string(line.view())) << c.name;
      }
    }
  }
}

// Groups of the usual form all come in one run, up to the group 0.
TEST_F(BinaryRunTest, ARunTakesEveryGroupOfTheUsualForm) {
  load(to_binary("5\n2A\n8\nWALLS\n30\n-2.25\n62\n5\n71\n1234\n0\nEOF\n"));
  BinaryRunCodes codes;
  codes.drop(5);
  codes.renumber(30, 38);
  char text[256];
  char* end = read_binary_run(t().reader, text, text + 200, codes);
  EXPECT_EQ("  8\nWALLS\n 38\n-2.2500\n 62\n5\n 71\n1234\n", std::string(text, end));
  Line line;
  EXPECT_EQ(0, t().reader.read_code(line));
}

// A run stops before the reader's diverted code, whose group the plain
// read passes to the non-compatible file.
TEST_F(BinaryRunTest, RunsStopAtTheFilteredCode) {
  load(to_binary("8\nA\n62\n3\n10\n1\n0\nEOF\n"));
  t().reader.filtered_code = 62;
  char text[256];
  char* end = read_binary_run(t().reader, text, text + 200, BinaryRunCodes());
  EXPECT_EQ("  8\nA\n", std::string(text, end));
}

// A run writes nothing where it has less room than one group may take,
// and takes a group only when its bytes are all held.
TEST_F(BinaryRunTest, RunsTakeNothingWithoutRoomOrBytes) {
  load(to_binary("10\n1\n0\nEOF\n"));
  char text[256];
  EXPECT_EQ(text, read_binary_run(t().reader, text, text + kBinaryRunGroupRoom - 1, BinaryRunCodes()));
  const std::string data = to_binary("10\n1\n");
  load(data.substr(0, data.size() - 1));  // the real's last byte missing
  ASSERT_EQ(8u, t().reader.translate_file.held());
  EXPECT_EQ(text, read_binary_run(t().reader, text, text + 200, BinaryRunCodes()));
}

}  // namespace
}  // namespace travo
