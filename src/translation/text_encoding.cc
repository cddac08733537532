// Encoding of text for the CREATE file: Windows-1252 with the %% codes of
// Release 9 for the degree, plus-minus and diameter signs.
#include "translation/text_encoding.h"

namespace travo {
namespace {

constexpr char kUnknownCharacter = '?';

// The signs that Release 9 text writes as %% codes.
struct SignCode {
  char32_t sign;
  std::string_view code;
};
constexpr SignCode kSignCodes[] = {
    {0x00B0, "%%d"},  // Degree sign.
    {0x00B1, "%%p"},  // Plus-minus sign.
    {0x2300, "%%c"},  // Diameter sign.
};

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Sets `bytes` to what stands for `c` in the CREATE file; `byte` is its
// storage for a one-byte result.
void encode_character(char32_t c, char& byte, std::string_view& bytes) {
  if (c >= 0x20 && c < 0x7F) {  // Printable ASCII, the common case.
    byte = static_cast<char>(c);
    bytes = std::string_view(&byte, 1);
    return;
  }
  for (const SignCode& sign : kSignCodes) {
    if (c == sign.sign) {
      bytes = sign.code;
      return;
    }
  }
  const int code = is_control(c) ? -1 : byte_for(ansi_1252(), c);
  byte = code < 0 ? kUnknownCharacter : static_cast<char>(code);
  bytes = std::string_view(&byte, 1);
}

}  // namespace

bool encode_text(std::span<const char32_t> text, std::size_t max_length, std::string& out) {
  out.clear();
  for (char32_t c : text) {
    char byte = 0;
    std::string_view bytes;
    encode_character(c, byte, bytes);
    if (out.size() + bytes.size() > max_length) return false;
    if (bytes.size() == 1) {
      out.push_back(bytes[0]);
    } else {
      out.append(bytes);
    }
  }
  return true;
}

bool translate_text(std::string_view text, const DrawingEncoding& encoding, std::size_t max_length,
                    std::vector<char32_t>& code_points, std::string& out) {
  decode_text(text, encoding, code_points);
  return encode_text(code_points, max_length, out);
}

}  // namespace travo
