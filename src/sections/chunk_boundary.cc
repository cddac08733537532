// The entity starts where a stretch of the ENTITIES section may begin or end.
#include "sections/chunk_boundary.h"

#include <cstring>

namespace travo {

bool is_group_zero_line(const Line& code_line) {
  return code_line.length == 4 && std::memcmp(code_line.text, "  0\n", 4) == 0;
}

bool polyline_part_follows(InputSource& file) {
  if (file.peek(6) < 6) return false;
  const char* next = file.cursor();
  return std::memcmp(next, "VERTEX", 6) == 0 || std::memcmp(next, "SEQEND", 6) == 0;
}

}  // namespace travo
