// Tests that MTEXT contents lose their formatting codes and keep their text.
#include "geometry/mtext_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

// Runs strip_mtext_codes over tables that pair MTEXT contents with the plain text expected from
// them. The tables go through one shared loop, while the tests on cut contents, single bytes and
// clearing call the function with strings they build themselves. Table contents are C strings and
// so end at their first NUL; a NUL byte is covered by the loop over byte values instead.
struct StripCase {
  const char* contents;
  const char* plain;
};

std::string stripped(std::string_view contents) {
  std::string plain;
  strip_mtext_codes(contents, plain);
  return plain;
}

// EXPECT_EQ does not stop at a mismatch, so the rest of the table still runs; the contents are
// printed to tell which row failed.
void expect_cases(const StripCase* begin, const StripCase* end) {
  for (const StripCase* c = begin; c != end; ++c) EXPECT_EQ(c->plain, stripped(c->contents)) << c->contents;
}

TEST(MtextCodes, FormattingCodesAreRemoved) {
  const StripCase cases[] = {
      {"plain text", "plain text"},
      {"\\A1;middle", "middle"},
      {"\\C1;red\\C256;", "red"},
      {"\\c16711680;true colour", "true colour"},
      {"\\fArial|b1|i0|c0|p34;bold", "bold"},
      {"\\Ftxt.shx;shape", "shape"},
      {"\\Fromans|c0;x", "x"},
      {"\\H2.5;tall", "tall"},
      {"\\H0.7x;relative", "relative"},
      {"\\H.5X;upper x", "upper x"},
      {"\\Q15;oblique", "oblique"},
      {"\\T1.2;tracked", "tracked"},
      {"\\W0.8;narrow\\W1.25x;", "narrow"},
      {"\\pxqc;centred", "centred"},
      {"\\pi-2.5,l2.5,t2.5;indented", "indented"},
      {"\\Lunder\\l \\Oover\\o \\Kstruck\\k", "under over struck"},
      {"{\\H2;big} small", "big small"},
      {"{\\fArial;{nested}}", "nested"},
      {"a{b}c", "abc"},
      {"\\H3;\\C2;{\\fArial|b1;Title}", "Title"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(MtextCodes, EscapesGiveTheirCharacter) {
  // The literal with the no-break space is split because a hex escape takes in every hex digit
  // after it, and the b of "break" is one.
  const StripCase cases[] = {
      {"back\\\\slash", "back\\slash"},
      {"\\{braced\\}", "{braced}"},
      {"no\\~break",
       "no\xC2\xA0"
       "break"},
      {"%%d %%p %%c %%%", "%%d %%p %%c %%%"},
      {"50%%d\\P%%c12", "50%%d\n%%c12"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(MtextCodes, BreaksEndParagraphs) {
  // ^M is dropped and ^J breaks, so the pair gives one break, not two. A break at the very end is
  // kept.
  const StripCase cases[] = {
      {"one\\Ptwo", "one\ntwo"},  {"one\\Ncolumn", "one\ncolumn"}, {"above\\Xbelow", "above\nbelow"},
      {"one^Jtwo", "one\ntwo"},   {"\\P\\Pthird", "\n\nthird"},    {"last\\P", "last\n"},
      {"one^M^Jtwo", "one\ntwo"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(MtextCodes, StacksAreWrittenAsFractions) {
  // Only the first unescaped separator splits a stack; later ones are copied. In "\S1\/2/3;" the
  // escaped slash is text and the split falls at the second. A blank bottom cuts the output back
  // to before the slash, a blank top takes the slash out with it, and two blank parts leave
  // nothing.
  const StripCase cases[] = {
      {"1 \\S1/2;\"", "1 1/2\""},   {"\\S3^4;", "3/4"},         {"\\S5#8;", "5/8"},
      {"x\\S2^ ;", "x2"},           {"H\\S^2;O", "H2O"},        {"\\S+0.1^-0.2;", "+0.1/-0.2"},
      {"\\S1\\/2/3;", "1/2/3"},     {"\\Sa\\;b/c;d", "a;b/cd"}, {"\\S{1}/{2};", "1/2"},
      {"\\Sno split;", "no split"}, {"\\S1/2/3;", "1/2/3"},     {"\\S ^ ;end", "end"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(MtextCodes, UnicodeCodesBecomeUtf8) {
  // The pair D83D, DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8.
  // Exactly four digits are read: "\U+0007a" is control code 7, which is dropped, and then the
  // letter a.
  const StripCase cases[] = {
      {"\\U+00B0", "\xC2\xB0"},
      {"\\U+00b1x", "\xC2\xB1x"},
      {"\\U+2205", "\xE2\x88\x85"},
      {"\\U+0041\\U+0042", "AB"},
      {"\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
      {"\\U+D83Dx", "?x"},
      {"\\U+DE00", "?"},
      {"\\U+0009", " "},
      {"\\U+0007a", "a"},
      {"\\M+1815C", "?"},
      {"\\M+5A1A1tail", "?tail"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(MtextCodes, CaretCodes) {
  // A caret before a backslash stands for itself and leaves the backslash to begin its own code,
  // so "^\P" gives a caret and a break.
  const StripCase cases[] = {
      {"a^Ib", "a b"},
      {"a\tb", "a b"},
      {"1^ 2", "1^2"},
      {"a^Mb", "ab"},
      {"a^Gb", "ab"},
      {"x^2", "x^2"},
      {"x^a", "x^a"},
      {"end^", "end^"},
      {"a^\\Pb", "a^\nb"},
      {"a\rb\x01"
       "c\x7F",
       "abc"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(MtextCodes, MalformedCodesStayInBounds) {
  // A \U or \M without its full number loses two characters and the rest is read on as text. After
  // a lone high surrogate the cut "\U+00" is handled afresh, hence "?+00". An unknown code drops a
  // whole UTF-8 character: E2 announces three bytes, and with fewer left the cursor goes to the
  // end.
  const StripCase cases[] = {
      {"cut\\", "cut"},
      {"\\H2.5", ""},
      {"\\H", ""},
      {"\\Habc", "abc"},
      {"\\H;text", "text"},
      {"\\fArial|b1", ""},
      {"\\pxqc", ""},
      {"\\S1/2", "1/2"},
      {"\\S1\\", "1"},
      {"\\S", ""},
      {"\\U+12", "+12"},
      {"\\U+12G4", "+12G4"},
      {"\\U", ""},
      {"\\U+D83D\\U+00", "?+00"},
      {"\\M+1", "+1"},
      {"\\M+x1234", "+x1234"},
      {"{{{open", "open"},
      {"close}}}", "close"},
      {"\\zunknown", "unknown"},
      {"\\\xC3\xA9t\xC3\xA9", "t\xC3\xA9"},
      {"\\\xE2\x82", ""},
      {"^", "^"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(MtextCodes, ContentsCutAtEveryByteLeaveNoCodeBehind) {
  // Every prefix of a text dense in codes is a contents cut off mid-code; each
  // prefix is its own allocation, so the sanitizer sees any read past its end.
  const std::string dense = "{\\H2.5x;\\fA|b1;\\S1^2;\\U+D83D\\U+DE00\\M+1815C^J^ \\P\\~\\A1;\\Lu\\l}%%d";
  std::string plain;
  for (std::size_t n = 0; n <= dense.size(); ++n) {
    const std::string prefix = dense.substr(0, n);
    strip_mtext_codes(prefix, plain);
    // The caret is not in this set, since a prefix ending in one rightly keeps it.
    EXPECT_EQ(std::string::npos, plain.find_first_of("\\{};")) << prefix << " gives " << plain;
  }
  // The loop runs up to and including the full size, so plain now holds the result for the whole
  // text.
  EXPECT_EQ("1/2\xF0\x9F\x98\x80?\n^\n\xC2\xA0u%%d", plain);
}

// Every byte but a backslash or caret, alone and amid runs of text: a tab
// is a space, braces and other control bytes are dropped, any other byte
// (UTF-8 bytes too) stands for itself.
TEST(MtextCodes, EachTextByteStandsForItselfOrIsDropped) {
  for (int byte = 0; byte < 0x100; ++byte) {
    const char c = static_cast<char>(byte);
    // These two act on the byte after them: "ab\cd" would give "abd", as \c is a code of its own.
    if (c == '\\' || c == '^') continue;
    std::string expected;
    if (c == '\t') {
      expected = " ";
    } else if (byte >= 0x20 && byte != 0x7F && c != '{' && c != '}') {
      expected = std::string(1, c);
    }
    EXPECT_EQ(expected, stripped(std::string(1, c))) << byte;
    EXPECT_EQ("ab" + expected + "cd", stripped("ab" + std::string(1, c) + "cd")) << byte;
    // Doubled right after a break, the byte is met where a run would begin, with no plain text
    // before it.
    EXPECT_EQ("\n" + expected + expected, stripped("\\P" + std::string(2, c))) << byte;
  }
}

TEST(MtextCodes, OutputIsClearedFirst) {
  std::string plain = "left over";
  strip_mtext_codes("new", plain);
  EXPECT_EQ("new", plain);
}

}  // namespace
}  // namespace travo
