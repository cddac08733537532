// Helpers for whole translations of one section's body, run on ASCII input
// and on the same drawing as binary DXF.
#ifndef TRAVO_TESTS_TRANSLATION_FIXTURE_H_
#define TRAVO_TESTS_TRANSLATION_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/translation_harness.h"

namespace travo::test {

// One case: a section body in, the bodies both output files should hold.
struct BodyCase {
  const char* name;
  std::string input;
  std::string create;
  std::string noncompatible;
  std::vector<std::string> switches = {};
  bool ascii_only = false;  // the input has lines binary DXF cannot hold
};

inline std::string section(const std::string& name, const std::string& body) {
  return "  0\nSECTION\n  2\n" + name + "\n" + body + "  0\nENDSEC\n";
}

// The TABLES frame of the non-compatible file holds its own group-0 lines.
inline std::string drawing(const std::string& name, const std::string& body) {
  return section(name, body) + "  0\nEOF\n";
}

// Translates `c.input` as the body of section `name` with /C and the case's
// switches, as ASCII and (unless ascii_only) as binary, and compares both
// files byte for byte.
inline void expect_body_translation(const std::string& name, const BodyCase& c) {
  std::vector<std::string> switches = c.switches;
  switches.push_back("/C");
  std::string input = drawing(name, c.input);
  std::string create = drawing(name, c.create);
  std::string noncompatible = name == "TABLES"
                                  ? "  0\nSECTION\n  2\nTABLES\n" + c.noncompatible + "ENDSEC\n  0\nEOF\n"
                                  : drawing(name, c.noncompatible);
  for (bool binary : {false, true}) {
    if (binary && c.ascii_only) continue;
    RunResult r = translate_text(binary ? to_binary(input) : input, switches);
    const char* form = binary ? " (binary)" : " (ascii)";
    EXPECT_EQ(0, r.status) << c.name << form << r.console;
    EXPECT_EQ(create, r.create) << c.name << form;
    EXPECT_EQ(noncompatible, r.noncompatible) << c.name << form;
    EXPECT_TRUE(r.crlf_ok) << c.name << form;
  }
}

}  // namespace travo::test

#endif  // TRAVO_TESTS_TRANSLATION_FIXTURE_H_
