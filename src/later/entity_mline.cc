// MLINE written as the LINEs of its elements.
#include "later/entity_mline.h"

#include <cmath>

#include "later/curve_output.h"
#include "later/record_points.h"

namespace travo {
namespace {

// Reads the vertices and the element offsets; false when a vertex lacks
// one of its points or does not give every element its parameters.
bool read_vertices(const EntityRecord& entity, long elements, MlineWork& work) {
  // The storage still holds the previous MLINE, and the counts below are only right from empty
  // vectors.
  work.locations.clear();
  work.miters.clear();
  work.offsets.clear();
  long offsets_of_vertex = 0;
  bool expect_offset = false;
  for (std::size_t i = 0; i < entity.size(); ++i) {
    const Group& group = entity[i];
    if (group.code == 11) {
      // A new location closes the vertex before it, which must have given all its elements by now.
      // The last vertex has no 11 after it and is checked after the loop.
      if (!work.locations.empty() && offsets_of_vertex != elements) return false;
      work.locations.push_back(point_at(entity, i));
      offsets_of_vertex = 0;
    } else if (group.code == 13 && work.miters.size() + 1 == work.locations.size()) {
      // Taken only while the miters are one behind the locations, so a second 13 in a vertex is
      // ignored, and a vertex without one leaves the counts unequal to the end.
      work.miters.push_back(point_at(entity, i));
    } else if (group.code == 74 && !work.locations.empty()) {
      ++offsets_of_vertex;
      // A count of 0 has no 41 to follow, so the offset is stored as 0 at once; otherwise the
      // first 41 supplies it.
      expect_offset = group_number(group) > 0;
      if (!expect_offset) work.offsets.push_back(0);
    } else if (group.code == 41 && expect_offset) {
      work.offsets.push_back(group_number(group));
      expect_offset = false;
    }
  }
  const std::size_t count = work.locations.size();
  // The offsets are counted too, because a 74 may promise values that no 41 delivers.
  return count >= 2 && offsets_of_vertex == elements && work.miters.size() == count &&
         work.offsets.size() == count * static_cast<std::size_t>(elements);
}

bool all_finite(const MlineWork& work) {
  for (std::size_t i = 0; i < work.locations.size(); ++i) {
    if (!is_finite(work.locations[i]) || !is_finite(work.miters[i])) return false;
  }
  for (double offset : work.offsets) {
    if (!std::isfinite(offset)) return false;
  }
  return true;
}

}  // namespace

bool convert_mline(const EntityRecord& entity, MlineWork& work, LaterOutput& out) {
  if (entity.name() != "MLINE") return false;
  const long elements = entity.integer(73, 0);
  // The order matters: all_finite indexes the miters by the number of locations, which
  // read_vertices has made equal.
  if (elements < 1 || !read_vertices(entity, elements, work) || !all_finite(work)) return false;
  take_style(entity, work.style);
  const bool closed = (entity.integer(71, 0) & kMlineClosed) != 0;
  const std::size_t count = work.locations.size();
  for (std::size_t e = 0; e < static_cast<std::size_t>(elements); ++e) {
    work.chain.clear();
    for (std::size_t v = 0; v < count; ++v) {
      // With two elements, element 1 at vertex 1 is offset number 1 * 2 + 1 = 3.
      const double offset = work.offsets[v * static_cast<std::size_t>(elements) + e];
      work.chain.push_back(work.locations[v] + offset * work.miters[v]);
    }
    if (closed) work.chain.push_back(work.chain.front());
    write_line_chain(work.style, work.chain, out);
  }
  return true;
}

}  // namespace travo
