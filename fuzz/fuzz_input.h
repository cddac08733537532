// How a fuzz input becomes one translation: its first two bytes choose the
// switches and the input form, the rest is the TRANSLATE file.
#ifndef TRAVO_FUZZ_FUZZ_INPUT_H_
#define TRAVO_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stream/format.h"

namespace travo::fuzz {

// Bits of the first byte. The second byte is the parameter of /G, /F and /E.
constexpr std::uint8_t kBinaryBit = 0x01;  // the body follows the binary sentinel
constexpr std::uint8_t kV26Bit = 0x02;
constexpr std::uint8_t kUcsBit = 0x04;
constexpr std::uint8_t kNoNoncompatibleBit = 0x08;  // /D
constexpr std::uint8_t kNoRemarksBit = 0x10;        // /C
constexpr std::uint8_t kFilterCodeBit = 0x20;       // /G:parameter
constexpr std::uint8_t kPrecisionBit = 0x40;        // /F:parameter % 17
constexpr std::uint8_t kRemoveEntityBit = 0x80;     // /E:one of kRemovableNames

// Entity names that /E may remove, picked by the parameter's high nibble.
inline constexpr const char* kRemovableNames[16] = {
    "LINE",  "POLYLINE", "VERTEX", "SEQEND", "ENDBLK", "ENDSEC", "BLOCK",  "3DFACE",
    "POINT", "INSERT",   "TEXT",   "CIRCLE", "3DLINE", "SOLID",  "ATTRIB", "DIMENSION"};

// The 22 bytes that open a binary drawing.
inline std::string binary_sentinel() {
  std::string s(kBinarySentinel);
  s += "\r\n\x1a";
  s.push_back('\0');
  return s;
}

struct FuzzRun {
  std::vector<std::string> switches;
  std::string translate_file;  // the bytes of the TRANSLATE file
};

// Decodes `data`; an input shorter than two bytes is an empty ASCII file
// translated without switches.
inline FuzzRun decode_fuzz_input(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  if (size < 2) return run;
  const std::uint8_t bits = data[0], parameter = data[1];
  if (bits & kV26Bit) run.switches.push_back("/V26");
  if (bits & kUcsBit) run.switches.push_back("/UCS");
  if (bits & kNoNoncompatibleBit) run.switches.push_back("/D");
  if (bits & kNoRemarksBit) run.switches.push_back("/C");
  if (bits & kFilterCodeBit) run.switches.push_back("/G:" + std::to_string(parameter));
  if (bits & kPrecisionBit) run.switches.push_back("/F:" + std::to_string(parameter % 17));
  if (bits & kRemoveEntityBit) {
    run.switches.push_back(std::string("/E:") + kRemovableNames[parameter >> 4]);
  }
  if (bits & kBinaryBit) run.translate_file = binary_sentinel();
  run.translate_file.append(reinterpret_cast<const char*>(data + 2), size - 2);
  return run;
}

}  // namespace travo::fuzz

#endif  // TRAVO_FUZZ_FUZZ_INPUT_H_
