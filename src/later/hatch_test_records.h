// Test helper: the groups of HATCH entities built piece by piece (head,
// boundary paths and their edges, pattern), and the entities that a
// conversion wrote, read back.
#ifndef TRAVO_LATER_HATCH_TEST_RECORDS_H_
#define TRAVO_LATER_HATCH_TEST_RECORDS_H_

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/curve_math.h"
#include "later/entity_record.h"

namespace travo {
namespace testing {

// Groups in order, numbers written so that they read back the same.
class HatchGroups {
 public:
  HatchGroups& add(int code, std::string_view value) {
    record_.add(code, value);
    return *this;
  }
  HatchGroups& add(int code, double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;
    return add(code, std::string_view(text, static_cast<std::size_t>(end - text)));
  }
  HatchGroups& add_integer(int code, long value) {
    return add(code, std::string_view(std::to_string(value)));
  }
  HatchGroups& point(int x_code, Point2 p) { return add(x_code, p.x).add(x_code + 10, p.y); }

  // 0 HATCH, layer, the elevation point, the extrusion, the pattern name,
  // the solid flag and the number of paths.
  HatchGroups& head(bool solid, int paths, double elevation = 0, double extrusion_z = 1) {
    add(0, "HATCH").add(5, "2A").add(100, "AcDbEntity").add(8, "HATCHES").add(100, "AcDbHatch");
    add(10, 0.0).add(20, 0.0).add(30, elevation);
    add(210, 0.0).add(220, 0.0).add(230, extrusion_z);
    add(2, solid ? "SOLID" : "USER").add_integer(70, solid ? 1 : 0).add_integer(71, 0);
    return add_integer(91, paths);
  }
  // A polyline path; each vertex (x, y, bulge).
  HatchGroups& polyline_path(std::initializer_list<BulgeVertex> vertices, bool closed = true,
                             long flags = 1) {
    add_integer(92, flags | 2).add_integer(72, 1).add_integer(73, closed ? 1 : 0);
    add_integer(93, static_cast<long>(vertices.size()));
    for (const BulgeVertex& v : vertices) add(10, v.x).add(20, v.y).add(42, v.bulge);
    return add_integer(97, 1).add(330, "1F");
  }
  // An edge path of `edges` edges, which follow.
  HatchGroups& edge_path(int edges, long flags = 1) { return add_integer(92, flags).add_integer(93, edges); }
  HatchGroups& end_path() { return add_integer(97, 0); }
  HatchGroups& line(Point2 a, Point2 b) { return add_integer(72, 1).point(10, a).point(11, b); }
  HatchGroups& arc(Point2 centre, double radius, double start, double end, bool ccw = true) {
    add_integer(72, 2).point(10, centre).add(40, radius).add(50, start).add(51, end);
    return add_integer(73, ccw ? 1 : 0);
  }
  HatchGroups& ellipse(Point2 centre, Point2 major, double ratio, double start, double end, bool ccw = true) {
    add_integer(72, 3).point(10, centre).point(11, major).add(40, ratio).add(50, start).add(51, end);
    return add_integer(73, ccw ? 1 : 0);
  }
  // A spline edge; weights empty for a polynomial spline.
  HatchGroups& spline(int degree, std::initializer_list<double> knots, std::initializer_list<Point2> controls,
                      std::initializer_list<double> weights = {}, std::initializer_list<Point2> fits = {}) {
    add_integer(72, 4).add_integer(94, degree).add_integer(73, weights.size() > 0 ? 1 : 0).add_integer(74, 0);
    add_integer(95, static_cast<long>(knots.size())).add_integer(96, static_cast<long>(controls.size()));
    for (double k : knots) add(40, k);
    const double* weight = weights.begin();
    for (Point2 c : controls) {
      point(10, c);
      if (weight != weights.end()) add(42, *weight++);
    }
    if (fits.size() > 0) {
      add_integer(97, static_cast<long>(fits.size()));
      for (Point2 f : fits) point(11, f);
    }
    return *this;
  }
  // The hatch style, then the pattern lines (none for a solid fill).
  HatchGroups& style(long hatch_style) { return add_integer(75, hatch_style).add_integer(76, 1); }
  HatchGroups& pattern(int lines) {
    return add(52, 0.0).add(41, 1.0).add_integer(77, 0).add_integer(78, lines);
  }
  HatchGroups& pattern_line(double angle, Point2 base, Point2 offset,
                            std::initializer_list<double> dashes = {}) {
    add(53, angle).add(43, base.x).add(44, base.y).add(45, offset.x).add(46, offset.y);
    add_integer(79, static_cast<long>(dashes.size()));
    for (double d : dashes) add(49, d);
    return *this;
  }
  HatchGroups& end() { return add(47, 0.01).add_integer(98, 1).point(10, {0.5, 0.5}).add(1001, "ACAD"); }

  const EntityRecord& record() const { return record_; }

 private:
  EntityRecord record_;
};

// One entity the conversion wrote: its name and groups.
struct WrittenEntity {
  std::string name;
  std::vector<Group> groups;

  double real(int code) const {
    for (const Group& g : groups) {
      if (g.code == code) return std::strtod(g.value().c_str(), nullptr);
    }
    return NAN;
  }
  std::string value(int code) const {
    for (const Group& g : groups) {
      if (g.code == code) return g.value();
    }
    return "(none)";
  }
  Point2 point(int x_code) const { return {real(x_code), real(x_code + 10)}; }
};

// The entities of DXF text as the test output writes it.
inline std::vector<WrittenEntity> written_entities(const std::string& text) {
  std::vector<WrittenEntity> entities;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t code_end = text.find('\n', at);
    std::size_t value_end = text.find('\n', code_end + 1);
    int code = std::atoi(text.substr(at, code_end - at).c_str());
    std::string value = text.substr(code_end + 1, value_end - code_end - 1);
    if (code == 0) {
      entities.push_back({value, {}});
    } else if (!entities.empty()) {
      Group group;
      group.code = code;
      group.set_value(value);
      entities.back().groups.push_back(group);
    }
    at = value_end + 1;
  }
  return entities;
}

}  // namespace testing
}  // namespace travo

#endif  // TRAVO_LATER_HATCH_TEST_RECORDS_H_
