// Tests of the fuzz inputs' groups: reading ASCII and binary drawings into
// groups, writing them back, and changing codes and values in either form.
#include "fuzz/dxf_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/translation_harness.h"

namespace travo::fuzz {
namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// The length is spelled out because the text ends in a NUL that a plain literal would lose: 18
// letters and blanks plus CR, LF, 0x1A and NUL make 22 bytes, the same 22 that drawing_inputs()
// cuts off.
std::string binary_sentinel() { return std::string("AutoCAD Binary DXF\r\n\x1a\0", 22); }

// `count` bytes of a real, little-endian.
std::string real_bytes(double d) {
  // The eight bytes are copied in the host's own order, so they come out little-endian on a
  // little-endian host.
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}

// The result of the parse is dropped on purpose, so that inputs holding no group still give a body
// whose form and tail can be checked. Many callers pass a temporary string and read the body
// afterwards, so the body must not point into the input.
DxfBody parsed(const std::string& input) {
  DxfBody body;
  parse_dxf_body(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), body);
  return body;
}

// The groups of `body` as codes and value texts.
Groups groups_of(const DxfBody& body) {
  Groups out;
  // One string serves all groups; value_text() has to replace its content, not append to it, or
  // each value would begin with the ones before it.
  std::string text;
  for (const DxfGroup& g : body.groups) {
    value_text(body, g, text);
    out.emplace_back(g.code, text);
  }
  return out;
}

// The output is the whole fuzz input again, with the lead bytes in front of the drawing, so it can
// be compared with an input or parsed once more.
std::string written(const DxfBody& body) {
  std::string out;
  write_dxf_body(body, out);
  return out;
}

// The sample, the public drawings, and each of them in binary, as fuzz
// inputs of both layouts of a binary drawing.
std::vector<std::string> drawing_inputs() {
  std::vector<std::string> paths = {std::string(TRAVO_SAMPLE_DIR) + "/house.dxf"};
  for (const std::string& name : test::corpus_drawing_names()) {
    paths.push_back(std::string(TRAVO_CORPUS_DIR) + "/" + name);
  }
  std::vector<std::string> inputs;
  for (const std::string& path : paths) {
    std::string drawing = test::read_file(path);
    // A drawing that is binary already cannot go through the text conversion below, so it is used
    // as it stands and without its sentinel.
    if (drawing.starts_with("AutoCAD Binary DXF")) {
      inputs.push_back(std::string("\x00\x00", 2) + drawing);
      inputs.push_back("\x03\x00" + drawing.substr(22));
    } else {
      inputs.push_back(std::string("\x00\x00", 2) + drawing);
      std::string binary = test::to_binary(drawing);
      inputs.push_back(std::string("\x00\x00", 2) + binary);
      // Without the 22 bytes of the sentinel nothing in the drawing tells that it is binary; the
      // lead byte 1 has to say so.
      inputs.push_back(std::string("\x01\x00", 2) + binary.substr(22));
    }
  }
  return inputs;
}

TEST(DxfGroups, WritingBackGivesTheInputByteForByte) {
  for (const std::string& input : drawing_inputs()) {
    // Equality of the whole input covers the lead bytes, any sentinel, each line end and the tail,
    // not just the groups. The message is cut to 80 bytes because a drawing can be very long.
    EXPECT_EQ(written(parsed(input)), input) << input.substr(0, 80);
  }
}

// The drawing is given without the two lead bytes, which the test puts in front. The tail is what
// must be left unread after the groups.
struct AsciiCase {
  const char* drawing;
  Groups groups;
  const char* tail;
};

TEST(DxfGroups, ReadsAsciiGroupsUpToTheFirstLineThatIsNoCode) {
  // A code may have a sign and blanks or tabs around it, and a value may be empty. A group is
  // taken whole or not at all: where the value has no line end, the tail begins at the code line
  // before it, as in "  8\nno line end".
  const AsciiCase cases[] = {
      {"  0\r\nLINE\r\n 10\n1.5\n", {{0, "LINE"}, {10, "1.5"}}, ""},
      {"  +8 \t\n0\n-1\n\n", {{8, "0"}, {-1, ""}}, ""},
      {"  0\nLINE\n 1x\nfoo\n", {{0, "LINE"}}, " 1x\nfoo\n"},
      {"  0\nLINE\n  8\nno line end", {{0, "LINE"}}, "  8\nno line end"},
      {"LINE\n  0\n", {}, "LINE\n  0\n"},
      {"\n\n", {}, "\n\n"},
      {"", {}, ""},
  };
  for (const AsciiCase& c : cases) {
    // The lead needs its explicit length, since a literal of NUL bytes alone would make an empty
    // string.
    DxfBody body = parsed(std::string("\x00\x00", 2) + c.drawing);
    EXPECT_EQ(body.form, GroupForm::kAscii) << c.drawing;
    EXPECT_EQ(groups_of(body), c.groups) << c.drawing;
    EXPECT_EQ(body.text(body.tail), c.tail) << c.drawing;
  }
}

TEST(DxfGroups, KeepsEachLineEnd) {
  DxfBody body = parsed(std::string("\x00\x00", 2) + "  0\r\nLINE\n  8\nA\r\r\n");
  // An assertion that stops the test, because the lines below index both groups.
  ASSERT_EQ(body.groups.size(), 2u);
  EXPECT_TRUE(body.groups[0].code_crlf);
  EXPECT_FALSE(body.groups[0].value_crlf);
  EXPECT_FALSE(body.groups[1].code_crlf);
  EXPECT_TRUE(body.groups[1].value_crlf);
  // Only the last CR before the LF belongs to the line end. Of "A\r\r\n" the first CR is therefore
  // part of the value, and writing the group back gives both again.
  EXPECT_EQ(body.value(body.groups[1]), "A\r");
}

TEST(DxfGroups, ReadsBinaryValuesTypedByTheirCode) {
  // Each code is one byte, and its value follows in the type of that code: eight bytes for 10 and
  // 210, two for 70, where FE FF is -2, and text up to a NUL for the others. The literals are
  // split after "\x8c" because the digit 2 would otherwise be read as part of the escape.
  std::string drawing = std::string("\x00LINE\0", 6) + "\x0a" + real_bytes(1.5) +
                        std::string("\x46\xfe\xff", 3) + std::string("\xffx\0", 3) +
                        std::string(
                            "\x8c"
                            "2.5\0",
                            5) +
                        std::string("\xd2", 1) + real_bytes(-0.0);
  DxfBody body = parsed(std::string("\x01\x00", 2) + drawing);
  EXPECT_EQ(body.form, GroupForm::kBinary);
  // 255 is a string code like any other and 140 a string, as the reader
  // takes them.
  Groups expected = {{0, "LINE"}, {10, "1.5"}, {70, "-2"}, {255, "x"}, {140, "2.5"}, {210, "-0"}};
  EXPECT_EQ(groups_of(body), expected);
  // An empty tail shows that each value was given its right width; one byte too many or too few
  // would put the later codes out of step.
  EXPECT_EQ(body.tail.length, 0u);
}

TEST(DxfGroups, BinaryStringEndsWhereTheReaderLooksForItsEnd) {
  struct Case {
    std::size_t length;
    bool whole;
  };
  // The NUL is looked for in the first 256 bytes of the value, so 255 characters still fit and 256
  // do not.
  for (Case c : {Case{255, true}, Case{256, false}, Case{300, false}}) {
    std::string drawing = "\x01" + std::string(c.length, 'a') + std::string(1, '\0');
    DxfBody body = parsed(std::string("\x01\x00", 2) +
                          std::string("\x00"
                                      "EOF\0",
                                      5) +
                          drawing);
    EXPECT_EQ(body.groups.size(), c.whole ? 2u : 1u) << c.length;
    // A string without its end in reach leaves the code byte in the tail too: for 256 characters
    // that is 1 + 256 + 1 = 258 bytes.
    EXPECT_EQ(body.tail.length, c.whole ? 0u : drawing.size()) << c.length;
  }
}

TEST(DxfGroups, BinaryValueCutShortIsTail) {
  std::string drawing = std::string(
                            "\x00"
                            "EOF\0",
                            5) +
                        "\x0a" + real_bytes(1.0).substr(0, 5);
  DxfBody body = parsed(std::string("\x01\x00", 2) + drawing);
  EXPECT_EQ(groups_of(body), (Groups{{0, "EOF"}}));
  // The code byte and the five bytes present of the eight that a real needs.
  EXPECT_EQ(body.tail.length, 6u);
}

TEST(DxfGroups, SentinelInTheDrawingIsKeptAsHead) {
  std::string input = std::string("\x10\x07", 2) + binary_sentinel() +
                      std::string(
                          "\x00"
                          "EOF\0",
                          5);
  DxfBody body = parsed(input);
  EXPECT_EQ(body.form, GroupForm::kBinary);
  // The head counts the two lead bytes as well as the sentinel: 2 + 22.
  EXPECT_EQ(body.head, 24u);
  EXPECT_EQ(groups_of(body), (Groups{{0, "EOF"}}));
  // Words alone, cut before the sentinel's end, are ASCII text.
  EXPECT_EQ(parsed(std::string("\x00\x00", 2) + "AutoCAD Binary DXF").form, GroupForm::kAscii);
}

TEST(DxfGroups, InputWithoutGroupsDoesNotParse) {
  // In turn: nothing, less than the lead, the lead alone, a first line that is no code, and a
  // binary string without its NUL.
  for (const std::string& input :
       {std::string(), std::string("\x01"), std::string("\x01\x00", 2), std::string("\x00\x00no groups", 11),
        std::string("\x01\x00\x08no nul", 9)}) {
    DxfBody body;
    // A failed parse still has to fill the body, as the check below gets the full input back from
    // it.
    EXPECT_FALSE(parse_dxf_body(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), body))
        << input;
    EXPECT_EQ(written(body), input);
  }
}

struct RetypeCase {
  int code;
  const char* value;
  int new_code;
  const char* new_value;
};

TEST(DxfGroups, BinaryCodeOfAnotherTypeConvertsTheValue) {
  // A value goes over by its text or number: "abc" holds no number and becomes 0, and "-0" keeps
  // its sign as a real. An integer keeps the low 16 bits, so 70000 becomes 70000 - 65536 = 4464.
  const RetypeCase cases[] = {
      {8, "12.5", 10, "12.5"},     {10, "0.5", 1, "0.5"}, {70, "-3", 40, "-3"},
      {40, "70000", 70, "4464"},   {1, "abc", 10, "0"},   {8, "-0", 10, "-0"},
      {8, "1e308", 220, "1e+308"}, {10, "12", 20, "12"},  {62, "7", 72, "7"},
  };
  for (const RetypeCase& c : cases) {
    DxfBody body = parsed(std::string("\x01\x00", 2) + std::string("\x00"
                                                                   "EOF\0",
                                                                   5));
    DxfGroup& g = body.groups[0];
    // The first code comes before the value, because the code decides the type the value is stored
    // in. Only the second set_code() is the conversion under test.
    set_code(body, g, c.code);
    set_value_text(body, g, c.value);
    set_code(body, g, c.new_code);
    EXPECT_EQ(groups_of(body), (Groups{{c.new_code, c.new_value}})) << c.code << " " << c.value;
    // Parsing the written bytes again proves that the stored value has the width its new code
    // calls for.
    EXPECT_EQ(groups_of(parsed(written(body))), groups_of(body));
  }
}

TEST(DxfGroups, AsciiCodeChangeKeepsTheValueAndWritesTheUsualLayout) {
  DxfBody body = parsed(std::string("\x00\x00", 2) + "0\nLINE\n");
  // The input's code has no padding; a changed code is written right-aligned in three columns, and
  // a longer one such as 1071 takes the room it needs. The value line and its LF stay.
  set_code(body, body.groups[0], 8);
  EXPECT_EQ(written(body), std::string("\x00\x00", 2) + "  8\nLINE\n");
  set_code(body, body.groups[0], -1);
  EXPECT_EQ(written(body), std::string("\x00\x00", 2) + " -1\nLINE\n");
  set_code(body, body.groups[0], 1071);
  EXPECT_EQ(written(body), std::string("\x00\x00", 2) + "1071\nLINE\n");
}

struct ValueCase {
  const char* lead;
  std::string value;
  std::string stored;
};

TEST(DxfGroups, NewValuesKeepTheGroupsInStep) {
  // In ASCII a line feed within a value would make the rest of it the next code line, so it
  // becomes a blank. In binary a NUL ends the value early, and 255 characters are the most the
  // reader accepts.
  const ValueCase cases[] = {
      {"\x00", "two\nlines", "two lines"},
      {"\x00", "CR\r", "CR\r"},
      {"\x01", std::string("NUL\0cut", 7), "NUL"},
      {"\x01", std::string(400, 'w'), std::string(255, 'w')},
      {"\x01", "", ""},
  };
  for (const ValueCase& c : cases) {
    std::string drawing = c.lead[0] == 0 ? "  1\nx\n  0\nEOF\n"
                                         : std::string(
                                               "\x01x\0\x00"
                                               "EOF\0",
                                               8);
    DxfBody body = parsed(std::string(1, c.lead[0]) + '\0' + drawing);
    set_value_text(body, body.groups[0], c.value);
    EXPECT_EQ(body.value(body.groups[0]), c.stored);
    DxfBody again = parsed(written(body));
    // A second group follows the changed one in both forms. If the new value broke the layout,
    // that group would be lost or end up in the tail.
    EXPECT_EQ(again.tail.length, 0u) << c.stored;
    EXPECT_EQ(groups_of(again).size(), 2u) << c.stored;
  }
}

TEST(DxfGroups, CopyGroupConvertsBetweenForms) {
  DxfBody ascii = parsed(std::string("\x00\x00", 2) + "999\nnote\n 10\n2.50\n 70\n  -4\n  0\nEOF\n");
  DxfBody binary = parsed(std::string("\x01\x00", 2) + std::string("\x00"
                                                                   "EOF\0",
                                                                   5));
  // Only the binary form of the parsed body is wanted; its EOF group would otherwise stand before
  // the copies.
  binary.groups.clear();
  std::string scratch;
  std::vector<bool> copied;
  for (const DxfGroup& g : ascii.groups) copied.push_back(copy_group(ascii, g, binary, scratch));
  EXPECT_EQ(copied, (std::vector<bool>{false, true, true, true}));  // 999 has no binary form
  EXPECT_EQ(groups_of(binary), (Groups{{10, "2.5"}, {70, "-4"}, {0, "EOF"}}));

  // The lead alone holds no group, but it gives an empty ASCII body to copy into.
  DxfBody back = parsed(std::string("\x00\x00", 2));
  for (const DxfGroup& g : binary.groups) EXPECT_TRUE(copy_group(binary, g, back, scratch));
  // The values come from the stored numbers, so "2.50" returns as 2.5 and "  -4" without its
  // blanks. Groups made new end in CRLF, although the first drawing had LF.
  EXPECT_EQ(written(back), std::string("\x00\x00", 2) + " 10\r\n2.5\r\n 70\r\n-4\r\n  0\r\nEOF\r\n");
}

}  // namespace
}  // namespace travo::fuzz
