// Test helper: later-release entity records built group by group from
// numbers and points.
#ifndef TRAVO_LATER_RECORD_BUILDING_H_
#define TRAVO_LATER_RECORD_BUILDING_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "geometry/curve_math.h"
#include "later/entity_record.h"

namespace travo::test {

// `value` as a text that reads back as the same double.
inline std::string real_text(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Appends the groups of one entity record as its groups are written.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string_view name) { record_.add(0, name); }

  RecordBuilder& text(int code, std::string_view value) {
    record_.add(code, value);
    return *this;
  }
  RecordBuilder& real(int code, double value) { return text(code, real_text(value)); }
  RecordBuilder& integer(int code, long value) { return text(code, std::to_string(value)); }
  // Groups x_code, x_code + 10 and x_code + 20.
  RecordBuilder& point(int x_code, const Point3& p) {
    return real(x_code, p.x).real(x_code + 10, p.y).real(x_code + 20, p.z);
  }

  const EntityRecord& record() const { return record_; }

 private:
  EntityRecord record_;
};

}  // namespace travo::test

#endif  // TRAVO_LATER_RECORD_BUILDING_H_
