// Test helper: the entities of one type in an ASCII drawing, each held whole
// as an EntityRecord, and the encoding of the drawing's text.
#ifndef TRAVO_LATER_CORPUS_RECORDS_H_
#define TRAVO_LATER_CORPUS_RECORDS_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "later/entity_record.h"
#include "translation/text_decoding.h"

namespace travo {
namespace testing {

// A drawing read whole: its entities of the type asked for, in the order
// they stand (blocks first, then the ENTITIES section), and its encoding.
struct DrawingRecords {
  std::vector<EntityRecord> entities;
  DrawingEncoding encoding;
  bool read = false;  // false for a drawing that is missing or binary
};

// Reads the ASCII drawing at `path`, keeping the entities named `name`.
// Line ends (CR LF or LF) are removed from values; code lines are read as
// numbers, blanks allowed.
inline DrawingRecords read_drawing_records(const std::filesystem::path& path, std::string_view name) {
  DrawingRecords drawing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return drawing;
  std::string code_line, value, acadver, dwgcodepage, variable;
  EntityRecord* current = nullptr;
  while (std::getline(in, code_line) && std::getline(in, value)) {
    if (code_line.rfind("AutoCAD Binary DXF", 0) == 0) return drawing;
    if (!value.empty() && value.back() == '\r') value.pop_back();
    int code = std::atoi(code_line.c_str());
    if (code == 9) variable = value;
    if (code == 1 && variable == "$ACADVER") acadver = value;
    if (code == 3 && variable == "$DWGCODEPAGE") dwgcodepage = value;
    if (code == 0) {
      variable.clear();
      current = nullptr;
      if (value == name) current = &drawing.entities.emplace_back();
    }
    if (current != nullptr) current->add(code, value);
  }
  drawing.encoding = drawing_encoding(acadver, dwgcodepage);
  drawing.read = true;
  return drawing;
}

}  // namespace testing
}  // namespace travo

#endif  // TRAVO_LATER_CORPUS_RECORDS_H_
