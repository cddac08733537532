// Truncation at every byte of the sample and of small public drawings, as
// ASCII and as binary: every cut before the final EOF group stops with
// "UNEXPECTED END OF FILE"; no cut crashes, hangs or completes early.
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

struct Drawing {
  const char* path;  // relative to its folder
  bool in_corpus;    // a public drawing (skipped where the corpus is absent)
};

void PrintTo(const Drawing& d, std::ostream* os) { *os << d.path; }

std::string drawing_path(const Drawing& d) {
  return std::string(d.in_corpus ? TRAVO_CORPUS_DIR : TRAVO_SAMPLE_DIR) + "/" + d.path;
}

bool is_binary(const std::string& text) { return text.rfind("AutoCAD Binary DXF", 0) == 0; }

// The length of the shortest cut that still holds the whole final EOF
// group: its value line without the line end (ASCII), or with its NUL
// (binary, where a string ends only there).
std::size_t whole_length(const std::string& text) {
  if (is_binary(text)) {
    std::size_t at = text.rfind(std::string("\0EOF\0", 5));
    return at == std::string::npos ? text.size() : at + 5;
  }
  std::size_t at = text.rfind("\nEOF");
  return at == std::string::npos ? text.size() : at + 4;
}

void sweep(const std::string& whole, const char* form) {
  ASSERT_EQ(0, translate_text(whole).status) << form << ": the whole drawing must translate";
  const std::size_t complete = whole_length(whole);
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    RunResult r = translate_text(std::string_view(whole).substr(0, cut));
    if (cut >= complete) {
      ASSERT_EQ(0, r.status) << form << " cut at " << cut << " keeps the EOF group";
      continue;
    }
    ASSERT_EQ(2, r.status) << form << " cut at " << cut << r.console;
    ASSERT_NE(std::string::npos, r.console.find("\nERROR - UNEXPECTED END OF FILE\n"))
        << form << " cut at " << cut << r.console;
  }
}

class TruncationSweep : public testing::TestWithParam<Drawing> {};

TEST_P(TruncationSweep, EveryCutStopsAtTheEndOfFile) {
  const std::string text = read_file(drawing_path(GetParam()));
  if (text.empty() && GetParam().in_corpus) GTEST_SKIP() << "no drawing " << drawing_path(GetParam());
  ASSERT_FALSE(text.empty());
  if (is_binary(text)) {
    sweep(text, "binary");
    return;
  }
  sweep(text, "ascii");
  std::string lf_only = text;  // the binary form holds no line end
  std::erase(lf_only, '\r');
  sweep(to_binary(lf_only), "binary");
}

INSTANTIATE_TEST_SUITE_P(Drawings, TruncationSweep,
                         testing::Values(Drawing{"house.dxf", false},
                                         Drawing{"r10_bourke_3d_entities.dxf", true},
                                         Drawing{"r10_ezdxf_minimal_3dface.dxf", true},
                                         Drawing{"r10_openscad_far_out_shape.dxf", true},
                                         Drawing{"r10_assimp_vision3d_crlf.dxf", true},
                                         Drawing{"r10_ixmilia_teigha_converted.dxf", true},
                                         Drawing{"bin_r12_ezdxf.dxf", true}),
                         [](const testing::TestParamInfo<Drawing>& info) {
                           std::string name = info.param.path;
                           name = name.substr(0, name.find('.'));
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace travo::test
