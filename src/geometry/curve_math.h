// Points, vectors and the object coordinate system of curved entities.
#ifndef TRAVO_GEOMETRY_CURVE_MATH_H_
#define TRAVO_GEOMETRY_CURVE_MATH_H_

#include <cmath>
#include <cstdint>

namespace travo {

// A point or a vector in a plane.
struct Point2 {
  double x = 0;
  double y = 0;
  bool operator==(const Point2&) const = default;
};

// A point or a vector in space (world or object coordinates).
struct Point3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline Point2 operator+(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
inline Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
inline Point2 operator*(double s, Point2 a) { return {s * a.x, s * a.y}; }
inline double dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
// The z component of the cross product: positive when b turns left of a.
inline double cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
inline double length(Point2 a) { return std::sqrt(dot(a, a)); }
inline double distance(Point2 a, Point2 b) { return length(a - b); }
inline bool is_finite(Point2 a) { return std::isfinite(a.x) && std::isfinite(a.y); }

// The x and y of a point side by side in one register: each operation on
// two lanes works out each lane exactly as it would alone, so that a kernel
// may treat both coordinates at once and keep every bit.
typedef double Lanes2 __attribute__((vector_size(16)));
inline Lanes2 lanes_of(Point2 a) { return Lanes2{a.x, a.y}; }
inline Lanes2 lanes_of(double both) { return Lanes2{both, both}; }
inline Point2 point_of(Lanes2 a) { return {a[0], a[1]}; }
// The bits of two doubles side by side, for masks on Lanes2.
typedef long long LaneBits2 __attribute__((vector_size(16)));
// Each lane's magnitude, its sign bit cleared.
inline Lanes2 abs_lanes(Lanes2 a) {
  return reinterpret_cast<Lanes2>(reinterpret_cast<LaneBits2>(a) & LaneBits2{INT64_MAX, INT64_MAX});
}

inline Point3 operator+(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 operator*(double s, const Point3& a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 cross(const Point3& a, const Point3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Point3& a) { return std::sqrt(dot(a, a)); }
inline double distance(const Point3& a, const Point3& b) { return length(a - b); }
inline bool is_finite(const Point3& a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// A vertex of a 2D polyline: its position and the bulge of the segment to
// the next vertex, the tangent of a quarter of the segment's included
// angle; positive turns counterclockwise, 0 is straight, 1 a half circle.
struct BulgeVertex {
  double x = 0;
  double y = 0;
  double bulge = 0;
};

// Distance from p to the segment from a to b (to a itself when a == b).
double distance_to_segment(const Point3& p, const Point3& a, const Point3& b);
double distance_to_segment(Point2 p, Point2 a, Point2 b);

// The axes of the object coordinate system of an extrusion direction, as
// unit vectors in world coordinates; z_axis is the extrusion made unit.
struct Ocs {
  Point3 x_axis{1, 0, 0};
  Point3 y_axis{0, 1, 0};
  Point3 z_axis{0, 0, 1};
};

// Builds the object coordinate system of `extrusion` by the arbitrary axis
// rule: when both the X and Y components of the unit extrusion are below
// 1/64, the X axis is world Y cross extrusion, else world Z cross extrusion;
// the Y axis is extrusion cross X axis. Returns false, leaving `out` as it
// was, when the extrusion is not finite or has zero length.
bool make_ocs(const Point3& extrusion, Ocs& out);

// World coordinates of a point given in object coordinates, and back.
Point3 ocs_to_wcs(const Ocs& ocs, const Point3& p);
Point3 wcs_to_ocs(const Ocs& ocs, const Point3& p);

// How far from the Z axis (X and Y components of the unit extrusion) an
// extrusion may lean and still count as +Z or -Z. Drawings written by
// later releases carry values such as 0.9999999999999998 for 1.
inline constexpr double kZExtrusionTolerance = 1e-9;

// Returns +1 when `extrusion` points along world +Z, -1 along -Z (both
// within kZExtrusionTolerance), and 0 otherwise, also for a zero-length or
// non-finite extrusion.
int z_extrusion_sign(const Point3& extrusion);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_CURVE_MATH_H_
