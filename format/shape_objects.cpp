/*
 * Turns cube, sphere and torus shapes into ZM objects held in memory. Each builder makes a
 * sample_model in double precision, and outward_object splits its faces into triangles, rounds the
 * vertices and derives one normal per triangle. The builder supplies a function from triangle
 * number to an inner point, so the order of the faces matters wherever that function uses the
 * number, as it does for the torus.
 */
#include "format/shape_objects.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "format/sample_shapes.h"

namespace zm::format {

namespace {

constexpr double PI = std::numbers::pi;

using point = std::array<double, 3>;

// The cast does not check the range: sizes must keep every coordinate within -32768..32767.
std::int16_t rounded(double value) { return static_cast<std::int16_t>(std::lround(value)); }

// n may have any length: (1, 2, 2) has length 3 and becomes (85, 171, 171). A zero vector has no
// direction and stays zero, which avoids dividing by zero.
zm_triple outward_normal(const point& n) {
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length == 0) return {0, 0, 0};
  return {rounded(n[0] / length * 256), rounded(n[1] / length * 256), rounded(n[2] / length * 256)};
}

// The model's faces as triangles (triangles_of), the normal of triangle t pointing away from
// inner_of(t).
template <typename inner_point>
zm_object outward_object(const sample_model& model, inner_point inner_of) {
  zm_object object;
  object.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  object.vertices_per_face = 3;
  for (const point& p : model.vertices)
    object.vertices.push_back({rounded(p[0]), rounded(p[1]), rounded(p[2])});
  const std::vector<std::array<int, 3>> triangles = triangles_of(model);
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const point& p = model.vertices[static_cast<std::size_t>(triangles[t][0])];
    const point& q = model.vertices[static_cast<std::size_t>(triangles[t][1])];
    const point& r = model.vertices[static_cast<std::size_t>(triangles[t][2])];
    // Taken from the unrounded positions, so rounding the stored vertices does not tilt the
    // normal.
    const point centre{(p[0] + q[0] + r[0]) / 3, (p[1] + q[1] + r[1]) / 3,
                       (p[2] + q[2] + r[2]) / 3};
    const point inner = inner_of(t);
    for (int corner : triangles[t])
      object.face_indices.push_back(static_cast<std::uint16_t>(corner));
    // The direction comes from the inner point alone, not from the corner order, and need not be
    // perpendicular to the face. In cube_object(50), triangle 1, 5, 7 has its centre at (50,
    // -16.7, 16.7) and gets (232, -77, 77).
    object.face_normals.push_back(
        outward_normal({centre[0] - inner[0], centre[1] - inner[1], centre[2] - inner[2]}));
    ++object.face_count;
  }
  return object;
}

point origin(std::size_t) { return {0, 0, 0}; }

// Each side: the four corners that share one coordinate of cube_corners.
zm_object cube_of(std::vector<point> corners) {
  sample_model cube{"CUBE", std::move(corners), {}};
  // The bits of the corner index show the side: 0, 2, 6 and 4 all lack bit 0, so they share the
  // low x. Turning the cube keeps the numbering, so one list serves both cubes.
  cube.faces = {quad_face(0, 2, 6, 4), quad_face(1, 5, 7, 3), quad_face(0, 4, 5, 1),
                quad_face(2, 3, 7, 6), quad_face(0, 1, 3, 2), quad_face(4, 6, 7, 5)};
  return outward_object(cube, origin);
}

}  // namespace

zm_object cube_object(int half) { return cube_of(cube_corners(half)); }

zm_object standing_cube_object(int half) { return cube_of(standing_cube_corners(half)); }

zm_object sphere_object(int radius, int segments, int bands) {
  sample_model sphere{"SPHERE", {}, {}};
  sphere.vertices.push_back({0, 0, static_cast<double>(radius)});  // north pole
  for (int band = 1; band < bands; ++band) {
    const double theta = PI * band / bands;
    for (int s = 0; s < segments; ++s) {
      const double phi = 2 * PI * s / segments;
      sphere.vertices.push_back({radius * std::sin(theta) * std::cos(phi),
                                 radius * std::sin(theta) * std::sin(phi),
                                 radius * std::cos(theta)});
    }
  }
  const int north = 0;
  // The south pole follows the last ring: with 40 segments and 26 bands the rings take 1 to 1000
  // and the pole is 1001.
  const int south = static_cast<int>(sphere.vertices.size());
  sphere.vertices.push_back({0, 0, -static_cast<double>(radius)});
  // Valid for bands 1 to bands - 1, so the sphere needs at least 2 bands. The remainder joins the
  // last segment to the first: ring(1, 40) is 1 with 40 segments.
  auto ring = [&](int band, int s) { return 1 + (band - 1) * segments + (s % segments); };
  for (int s = 0; s < segments; ++s) {
    sphere.faces.push_back(triangle_face(north, ring(1, s), ring(1, s + 1)));
    // The ring corners run the other way than at the north pole, so that both caps wind
    // counter-clockwise seen from outside.
    sphere.faces.push_back(triangle_face(south, ring(bands - 1, s + 1), ring(bands - 1, s)));
  }
  for (int band = 1; band + 1 < bands; ++band) {
    for (int s = 0; s < segments; ++s)
      sphere.faces.push_back(
          quad_face(ring(band, s), ring(band + 1, s), ring(band + 1, s + 1), ring(band, s + 1)));
  }
  return outward_object(sphere, origin);
}

zm_object sample_torus_object(int major, int minor, int segments, int sides) {
  const sample_model torus = torus_model("TORUS", major, minor, segments, sides);
  // The tube's centre line in the middle of the triangle's segment: each segment holds
  // 2 x sides triangles.
  return outward_object(torus, [&](std::size_t t) {
    // Whole-number division gives the segment, as torus_model lists all quads of one segment
    // before the next. With 100 sides, triangles 0 to 199 give 0, and with 150 segments the angle
    // is 1.2 degrees.
    const double s = static_cast<double>(t / (2 * static_cast<std::size_t>(sides)));
    const double phi = 2 * PI * (s + 0.5) / segments;
    return point{major * std::cos(phi), major * std::sin(phi), 0};
  });
}

// Names must match exactly, in lower case; any other gives nullopt.
std::optional<zm_object> ready_made_object(std::string_view name) {
  if (name == "cube") return standing_cube_object(50);
  if (name == "sphere") return sphere_object(100, 40, 26);
  if (name == "torus") return sample_torus_object(70, 30, 150, 100);
  return std::nullopt;
}

}  // namespace zm::format
