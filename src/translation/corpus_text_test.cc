// Text and names of the public drawings through the decoding, the encoding
// for the CREATE file and the name map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "translation/name_map.h"
#include "translation/text_encoding.h"

namespace travo {
namespace {

const std::filesystem::path kCorpus = TRAVO_CORPUS_DIR;

struct Group {
  int code;
  std::string value;
};

// The groups of an ASCII drawing, line ends removed; none for a binary one.
std::vector<Group> read_groups(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Group> groups;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (code.rfind("AutoCAD Binary DXF", 0) == 0) return {};
    if (!value.empty() && value.back() == '\r') value.pop_back();
    groups.push_back({std::atoi(code.c_str()), value});
  }
  return groups;
}

std::string header_value(const std::vector<Group>& groups, std::string_view variable) {
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    if (groups[i].code == 9 && groups[i].value == variable) return groups[i + 1].value;
  }
  return "";
}

DrawingEncoding encoding_of(const std::vector<Group>& groups) {
  return drawing_encoding(header_value(groups, "$ACADVER"), header_value(groups, "$DWGCODEPAGE"));
}

std::vector<Group> drawing(const char* name) {
  const std::filesystem::path path = kCorpus / name;
  if (!std::filesystem::exists(path)) return {};
  return read_groups(path);
}

// r12_ezdxf_ascii.dxf (AC1009, no $DWGCODEPAGE) names a layer with \U+
// escapes for Greek capitals followed by Windows-1252 umlauts.
TEST(CorpusText, EscapedGreekAndWindows1252InOneLayerName) {
  const std::vector<Group> groups = drawing("r12_ezdxf_ascii.dxf");
  if (groups.empty()) GTEST_SKIP() << "no corpus";
  const std::string layer = header_value(groups, "$CLAYER");
  ASSERT_EQ("\\U+039B\\U+0391\\U+0393\\U+0395\\U+03A1\xC4\xDC\xD6", layer);
  NameMap names(encoding_of(groups));
  EXPECT_EQ("_____AUO", names.map(NameKind::layer, layer));
  std::vector<char32_t> code_points;
  std::string out;
  EXPECT_TRUE(translate_text(layer, encoding_of(groups), 255, code_points, out));
  EXPECT_EQ("?????\xC4\xDC\xD6", out);
}

TEST(CorpusText, TextWithUmlautsAndGreekEscapes) {
  const std::vector<Group> groups = drawing("r12_ezdxf_ascii.dxf");
  if (groups.empty()) GTEST_SKIP() << "no corpus";
  const auto text = std::find_if(groups.begin(), groups.end(),
                                 [](const Group& g) { return g.code == 1 && g.value.rfind("ABC", 0) == 0; });
  ASSERT_NE(groups.end(), text);
  std::vector<char32_t> code_points;
  std::string out;
  EXPECT_TRUE(translate_text(text->value, encoding_of(groups), 255, code_points, out));
  EXPECT_EQ("ABC\xC4\xDC\xD6???", out);
}

// Every text value of every ASCII drawing comes out without control
// characters, and every layer name as a valid name that no other layer has:
// as many names as the drawing has layer names, case aside.
TEST(CorpusText, EveryTextAndLayerNameComesOutClean) {
  if (!std::filesystem::exists(kCorpus)) GTEST_SKIP() << "no corpus";
  std::vector<char32_t> code_points;
  std::string out;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (entry.path().extension() != ".dxf") continue;
    const std::vector<Group> groups = read_groups(entry.path());
    const DrawingEncoding encoding = encoding_of(groups);
    NameMap names(encoding);
    std::vector<std::string> given;
    for (const Group& g : groups) {
      if (g.code < 1 || g.code > 9) continue;
      translate_text(g.value, encoding, 255, code_points, out);
      EXPECT_TRUE(std::none_of(out.begin(), out.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
          << entry.path().filename() << ": " << g.value;
      if (g.code != 8) continue;
      const std::string name(names.map(NameKind::layer, g.value));
      EXPECT_TRUE(is_valid_name(name)) << entry.path().filename() << ": " << name;
      given.push_back(name);
    }
    std::sort(given.begin(), given.end());
    given.erase(std::unique(given.begin(), given.end()), given.end());
    // The layer names of these drawings differ in case only in ASCII letters.
    std::vector<std::string> originals;
    for (const Group& g : groups) {
      if (g.code != 8) continue;
      std::string upper = g.value;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      originals.push_back(upper);
    }
    std::sort(originals.begin(), originals.end());
    originals.erase(std::unique(originals.begin(), originals.end()), originals.end());
    EXPECT_EQ(originals.size(), given.size()) << entry.path().filename();
  }
}

}  // namespace
}  // namespace travo
