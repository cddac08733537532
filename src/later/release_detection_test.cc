// Tests of recognising a later-release drawing from its first bytes.
#include "later/release_detection.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

using namespace std::string_literals;

// Tables of hand-written drawing starts are run through the ASCII and binary scans, and each row's
// name is printed when its check fails. The ASCII rows are checked twice over: whether the marks
// found mean a later release, and whether the bytes so far settle the question. The binary rows
// check the release together with the layout the scan sets. The parsing of version values is
// tested by itself.
struct AsciiCase {
  const char* name;
  std::string start;
  bool later;
};

TEST(ReleaseDetectionTest, AsciiDrawingsByVersionOrSubclassMarkers) {
  const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n";
  // A version outranks markers: with AC1006 the scan stops at that value and never reaches the
  // 100. Lines go in pairs, so the 100 after code 71 is a value and marks nothing. AC1015 without
  // a line end is no whole line, so no version is seen.
  const AsciiCase cases[] = {
      {"R12", header + "AC1009\n  9\n$INSBASE\n", true},
      {"R2000", header + "AC1015\n", true},
      {"R2018", header + "AC1032\n", true},
      {"a release after all of these", header + "AC1040\n", true},
      {"R10", header + "AC1006\n", false},
      {"R10 with subclass markers", header + "AC1006\n100\nAcDbEntity\n", false},
      {"R2.1", header + "AC2.10\n", false},
      {"version in blanks, CR LF, left-justified codes",
       "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\n AC1014 \r\n", true},
      {"no header, subclass marker", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n100\nAcDbEntity\n", true},
      {"no header, marker left-justified", "0\nSECTION\n2\nENTITIES\n0\nLINE\n100\nAcDbLine\n", true},
      {"no header, 100 only as a value", "  0\nVERTEX\n 71\n100\n 72\n25\n", false},
      {"no header, no marker", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n", false},
      {"version cut off by the end of the bytes", header + "AC1015", false},
      {"marker after a Ctrl-Z", "  0\nSECTION\n\x1a\n100\nAcDbEntity\n", false},
      {"marker after a code line that is no number", "  0\nSECTION\nXX\nY\n100\nAcDbEntity\n", false},
  };
  for (const AsciiCase& c : cases) EXPECT_EQ(c.later, scan_ascii_start(c.start).is_later()) << c.name;
}

struct DecidedCase {
  const char* name;
  std::string start;
  bool decided;
};

// The bytes of a drawing that arrives slowly are looked at only as far as
// they leave its release open.
TEST(ReleaseDetectionTest, FirstBytesDecideAsSoonAsTheyCan) {
  // A layer group decides only in BLOCKS or ENTITIES, so the 8 of a table entry leaves the release
  // open. $ACADVER without its value does too, since the version is taken from the group after it.
  const DecidedCase cases[] = {
      {"at the version", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1006\n", true},
      {"before the version's value", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n", false},
      {"at a subclass marker", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n100\nAcDbEntity\n", true},
      {"at the first entity's layer", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n", true},
      {"at the first block's layer", "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n", true},
      {"not at a table entry's layer",
       "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  8\n0\n", false},
      {"at a Ctrl-Z", "  0\nSECTION\n\x1a", true},
  };
  for (const DecidedCase& c : cases) EXPECT_EQ(c.decided, scan_ascii_start(c.start).decided) << c.name;
}

TEST(ReleaseDetectionTest, VersionNumbers) {
  EXPECT_EQ(1009, acadver_release("AC1009"));
  EXPECT_EQ(1032, acadver_release(" AC1032\t"));
  // The number must reach the end of the value: parsing stops at the dot after 2, which gives 0.
  EXPECT_EQ(0, acadver_release("AC2.10"));
  EXPECT_EQ(0, acadver_release("AC"));
  EXPECT_EQ(0, acadver_release("R12"));
}

struct BinaryCase {
  const char* name;
  // Begins at the first group's code, as the scan expects the sentinel to be passed already.
  std::string after_sentinel;
  bool later;
  BinaryLayout layout;
};

TEST(ReleaseDetectionTest, BinaryDrawingsByLayoutVersionOrSubclassMarkers) {
  // The s suffix keeps the NUL bytes, at which a plain literal would be cut off.
  const std::string one_byte_header = "\0SECTION\0\x02HEADER\0\x09$ACADVER\0\x01"s;
  // Two-byte codes prove a later release even without a header. With one-byte codes and no
  // version, the groups are read a second time in the later layout, where code 100 (\x64) settles
  // it. Literals are split after \x02, \x64 and \x08 where the next character would otherwise be
  // read as a further hex digit.
  const BinaryCase cases[] = {
      {"2-byte codes", "\0\0SECTION\0\x02\0HEADER\0\x09\0$ACADVER\0\x01\0AC1015\0"s, true,
       BinaryLayout::kRelease13},
      {"2-byte codes without a header", "\0\0SECTION\0\x02\0ENTITIES\0\0\0LINE\0"s, true,
       BinaryLayout::kRelease13},
      {"R12", one_byte_header + "AC1009\0"s, true, BinaryLayout::kRelease12},
      {"R13 with 1-byte codes", one_byte_header + "AC1012\0"s, true, BinaryLayout::kRelease13OneByteCodes},
      {"R10", one_byte_header + "AC1006\0"s, false, BinaryLayout::kRelease10},
      {"no header, subclass marker",
       "\0SECTION\0\x02"
       "ENTITIES\0\0LINE\0\x64"
       "AcDbEntity\0"s,
       true, BinaryLayout::kRelease13OneByteCodes},
      {"no header, no marker",
       "\0SECTION\0\x02"
       "ENTITIES\0\0LINE\0\x08"
       "0\0"s,
       false, BinaryLayout::kRelease10},
      {"unknown first group", "\x02SECTION\0\0\0"s, false, BinaryLayout::kUnknown},
  };
  for (const BinaryCase& c : cases) {
    // Needs no initial value, as the scan sets it before reading it; the check of the layout must
    // therefore come after the scan.
    BinaryLayout layout;
    const auto* data = reinterpret_cast<const unsigned char*>(c.after_sentinel.data());
    EXPECT_EQ(c.later, scan_binary_start(data, c.after_sentinel.size(), layout).is_later()) << c.name;
    EXPECT_EQ(c.layout, layout) << c.name;
  }
}

}  // namespace
}  // namespace travo
