/*
 * Builds each shape directly as a ZM object through a builder that collects vertices and
 * triangles. A shape function first adds its vertices in a fixed order, then names them by
 * computed indices when it adds faces. Each face brings an inner point, and its normal is the
 * direction from there to the middle of the triangle, whatever the order of the corners.
 */
#include "tools/zmshapes/shape_objects.h"

#include <cmath>
#include <numbers>

namespace {

struct point {
  double x, y, z;
};

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. The result must fit 16 bits.
std::int16_t rounded(double value) { return static_cast<std::int16_t>(std::lround(value)); }

// Stores a direction at length 256: (1, 1, 1) becomes (148, 148, 148). The zero test prevents a
// division by zero when the face's middle coincides with the inner point.
zm_triple stored_normal(point n) {
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (length == 0) return {0, 0, 0};
  return {rounded(n.x / length * 256), rounded(n.y / length * 256), rounded(n.z / length * 256)};
}

// Holds the object being built and, in positions, the same vertices before rounding. Both lists
// share one numbering, so vertices must be added through add_vertex only.
struct builder {
  zm_object object;
  std::vector<point> positions;

  builder() {
    object.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
    object.vertices_per_face = 3;
  }
  // Returns the new vertex's index, counted from 0. It is 16 bits wide, so vertex 65536 would come
  // back as 0.
  std::uint16_t add_vertex(point p) {
    positions.push_back(p);
    object.vertices.push_back({rounded(p.x), rounded(p.y), rounded(p.z)});
    return static_cast<std::uint16_t>(object.vertices.size() - 1);
  }
  // A triangle whose normal points away from the given inner point.
  void add_face(std::uint16_t a, std::uint16_t b, std::uint16_t c, point inner) {
    // The three vertices must have been added already, as the indices are not checked. The exact
    // positions keep rounding out of the normal.
    const point& p = positions[a];
    const point& q = positions[b];
    const point& r = positions[c];
    const point centre{(p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3, (p.z + q.z + r.z) / 3};
    // Three indices, one normal and one count per call keep the arrays in step: face f owns
    // indices 3f to 3f + 2.
    object.face_indices.insert(object.face_indices.end(), {a, b, c});
    object.face_normals.push_back(
        stored_normal({centre.x - inner.x, centre.y - inner.y, centre.z - inner.z}));
    ++object.face_count;
  }
};

}  // namespace

zm_object make_cube(int half) {
  builder b;
  const double h = half;
  for (int i = 0; i < 8; ++i) b.add_vertex({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
  // Each side as two triangles: the four corners that share one coordinate.
  const int sides[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& s : sides) {
    const auto at = [&](int k) { return static_cast<std::uint16_t>(s[k]); };
    const point o{0, 0, 0};
    // Splits the side along its diagonal from the first corner: 0, 2, 6, 4 gives 0, 2, 6 and 0, 6,
    // 4.
    b.add_face(at(0), at(1), at(2), o);
    b.add_face(at(0), at(2), at(3), o);
  }
  return b.object;
}

zm_object make_sphere(int radius, int segments, int bands) {
  builder b;
  const double pi = std::numbers::pi;
  const std::uint16_t north = b.add_vertex({0, 0, static_cast<double>(radius)});
  // Goes from north to south, as theta is measured from the north pole. The poles are single
  // vertices outside this loop, which saves a ring of equal points at each.
  for (int band = 1; band < bands; ++band) {
    const double theta = pi * band / bands;
    for (int s = 0; s < segments; ++s) {
      const double phi = 2 * pi * s / segments;
      b.add_vertex({radius * std::sin(theta) * std::cos(phi),
                    radius * std::sin(theta) * std::sin(phi), radius * std::cos(theta)});
    }
  }
  const std::uint16_t south = b.add_vertex({0, 0, -static_cast<double>(radius)});
  // Ring 1 starts at index 1, after the north pole. With 40 segments, ring_vertex(2, 40) wraps to
  // 41, the start of ring 2. bands must be at least 2, since ring 0 does not exist.
  auto ring_vertex = [&](int band, int s) {  // band 1 to bands - 1
    return static_cast<std::uint16_t>(1 + (band - 1) * segments + (s % segments));
  };
  const point o{0, 0, 0};
  for (int s = 0; s < segments; ++s) {
    b.add_face(north, ring_vertex(1, s), ring_vertex(1, s + 1), o);
    b.add_face(south, ring_vertex(bands - 1, s + 1), ring_vertex(bands - 1, s), o);
  }
  // The bands that touch a pole are already closed by the fans above, so 26 bands leave 24 here:
  // 24 x 40 x 2 + 80 = 2,000 faces.
  for (int band = 1; band + 1 < bands; ++band) {
    for (int s = 0; s < segments; ++s) {
      b.add_face(ring_vertex(band, s), ring_vertex(band + 1, s), ring_vertex(band + 1, s + 1), o);
      b.add_face(ring_vertex(band, s), ring_vertex(band + 1, s + 1), ring_vertex(band, s + 1), o);
    }
  }
  return b.object;
}

zm_object make_torus(int major, int minor, int segments, int sides) {
  builder b;
  const double pi = std::numbers::pi;
  for (int s = 0; s < segments; ++s) {
    const double phi = 2 * pi * s / segments;
    for (int t = 0; t < sides; ++t) {
      const double theta = 2 * pi * t / sides;
      // The distance from the z axis, from major - minor to major + minor: 40 to 100 for a torus
      // of 70 and 30.
      const double r = major + minor * std::cos(theta);
      b.add_vertex({r * std::cos(phi), r * std::sin(phi), minor * std::sin(theta)});
    }
  }
  // Follows the order of the loops above, one run of sides vertices per segment. The remainders
  // close both circles: with 150 segments and 100 sides, at(150, 100) is 0 again.
  auto at = [&](int s, int t) {
    return static_cast<std::uint16_t>((s % segments) * sides + (t % sides));
  };
  for (int s = 0; s < segments; ++s) {
    // The tube's centre line near this segment: the faces point away from it.
    const double phi = 2 * pi * (s + 0.5) / segments;
    // The half step puts the point midway between the segment's two rings: 1.2 degrees for segment
    // 0 of 150. The origin would not do, because it lies in the hole, outside the tube.
    const point inner{major * std::cos(phi), major * std::sin(phi), 0};
    for (int t = 0; t < sides; ++t) {
      // Both triangles share the diagonal from (s, t) to (s + 1, t + 1) and so cover the quad
      // without a gap.
      b.add_face(at(s, t), at(s + 1, t), at(s + 1, t + 1), inner);
      b.add_face(at(s, t), at(s + 1, t + 1), at(s, t + 1), inner);
    }
  }
  return b.object;
}
