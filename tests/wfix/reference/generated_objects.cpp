/*
 * Builds vertex and face lists from a few numbers and keeps the arrays faces, face_normals and
 * sorted at equal length, one entry per face. The builders place vertices in a fixed index order
 * first, then add faces by index, because each normal is computed from vertices already stored.
 * The other functions append to a finished object or reorder its faces in place. Random choices
 * come from the caller's generator, so the order of calls affects the result.
 */
#include "tests/wfix/reference/generated_objects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

namespace {

// Rounds to the nearest whole number, then narrows to 16 bits, so callers must keep values within
// -32768 to 32767. The default torus reaches 8000 + 3000 = 11000.
std::int16_t to_coordinate(double v) { return static_cast<std::int16_t>(std::lround(v)); }

void add_vertex(wfix_object& object, double x, double y, double z) {
  object.vertices.push_back({to_coordinate(x), to_coordinate(y), to_coordinate(z)});
}

// The three corners must already be in object.vertices, since the normal is worked out here. One
// entry goes into each per-face array to keep them in step.
void add_face(wfix_object& object, int a, int b, int c) {
  wfix_face face{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                 static_cast<std::uint16_t>(c)};
  object.faces.push_back(face);
  object.face_normals.push_back(right_hand_normal(object, face));
  object.sorted.push_back(0);
}

wfix_object empty_object() {
  wfix_object object;
  object.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  object.vertices_per_face = 3;
  return object;
}

// Gives 0 to n - 1 by remainder, so n must be at least 1.
int pick(object_random& random, int n) {
  return static_cast<int>(random() % static_cast<unsigned>(n));
}

}  // namespace

// Takes the cross product of the two edges leaving corner 0 and scales it to length 256. Corners
// (100,0,0), (0,100,0), (0,0,100) give (10000,10000,10000), which becomes (148,148,148);
// exchanging two corners negates it.
zm_triple right_hand_normal(const wfix_object& object, const wfix_face& face) {
  double p[3][3];
  for (int c = 0; c < 3; ++c)
    for (int a = 0; a < 3; ++a) p[c][a] = object.vertices[face[c]][a];
  double u[3], v[3];
  for (int a = 0; a < 3; ++a) {
    u[a] = p[1][a] - p[0][a];
    v[a] = p[2][a] - p[0][a];
  }
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A repeated index or three corners in a line span no area; returning zeros avoids dividing by
  // zero.
  if (length == 0) return {0, 0, 0};
  return {to_coordinate(256 * n[0] / length), to_coordinate(256 * n[1] / length),
          to_coordinate(256 * n[2] / length)};
}

wfix_object torus_object(int rings, int segments, double major_radius, double minor_radius,
                         double z_offset) {
  wfix_object object = empty_object();
  const double pi = std::numbers::pi;
  for (int r = 0; r < rings; ++r) {
    double around = 2 * pi * r / rings;
    for (int s = 0; s < segments; ++s) {
      double tube = 2 * pi * s / segments;
      double radius = major_radius + minor_radius * std::cos(tube);
      add_vertex(object, radius * std::cos(around), radius * std::sin(around),
                 minor_radius * std::sin(tube) + z_offset);
    }
  }
  // Both directions wrap round, which closes the surface. With 12 rings and 9 segments, at(12, 9)
  // is vertex 0 again.
  auto at = [&](int r, int s) { return (r % rings) * segments + (s % segments); };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // The two triangles of a quad run their shared diagonal in opposite directions, which keeps
      // their windings consistent.
      add_face(object, at(r, s), at(r + 1, s), at(r + 1, s + 1));
      add_face(object, at(r, s), at(r + 1, s + 1), at(r, s + 1));
    }
  }
  return object;
}

wfix_object sphere_object(int bands, int segments, double radius) {
  wfix_object object = empty_object();
  const double pi = std::numbers::pi;
  add_vertex(object, 0, 0, radius);  // the north pole; the rings follow, then the south pole
  for (int b = 1; b < bands; ++b) {
    const double down = pi * b / bands;
    for (int s = 0; s < segments; ++s) {
      const double around = 2 * pi * s / segments;
      add_vertex(object, radius * std::sin(down) * std::cos(around),
                 radius * std::sin(down) * std::sin(around), radius * std::cos(down));
    }
  }
  const int south = static_cast<int>(object.vertices.size());
  add_vertex(object, 0, 0, -radius);
  // Rings count from 1 because index 0 is the north pole: with 12 segments, at(2, 0) is 13. Only s
  // wraps round, since the rings end at the poles.
  auto at = [&](int ring, int s) { return 1 + (ring - 1) * segments + s % segments; };
  for (int s = 0; s < segments; ++s) {
    add_face(object, 0, at(1, s), at(1, s + 1));
    // Takes s + 1 before s, the reverse of the north fan, so that the south faces also point
    // outward.
    add_face(object, south, at(bands - 1, s + 1), at(bands - 1, s));
  }
  // Joins each ring to the next one down. With two bands there is a single ring, and the two fans
  // alone close the shape.
  for (int ring = 1; ring + 1 < bands; ++ring) {
    for (int s = 0; s < segments; ++s) {
      add_face(object, at(ring, s), at(ring + 1, s), at(ring + 1, s + 1));
      add_face(object, at(ring, s), at(ring + 1, s + 1), at(ring, s + 1));
    }
  }
  return object;
}

wfix_object one_sided_strip(int segments) {
  wfix_object object = empty_object();
  const double pi = std::numbers::pi;
  for (int i = 0; i < segments; ++i) {
    double t = 2 * pi * i / segments;
    for (int side = 0; side < 2; ++side) {
      double w = side ? 1500.0 : -1500.0;
      // The half angle turns the strip over once per round: side 0 starts at radius 4500 and would
      // arrive at 7500, where side 1 started.
      double radius = 6000 + w * std::cos(t / 2);
      add_vertex(object, radius * std::cos(t), radius * std::sin(t), w * std::sin(t / 2));
    }
  }
  for (int i = 0; i < segments; ++i) {
    int a0 = 2 * i, a1 = 2 * i + 1;
    // The last quad closes the strip on the first pair, sides exchanged: the half twist.
    int b0 = i + 1 < segments ? 2 * (i + 1) : 1;
    int b1 = i + 1 < segments ? 2 * (i + 1) + 1 : 0;
    add_face(object, a0, b0, b1);
    add_face(object, a0, b1, a1);
  }
  return object;
}

wfix_object reversed_strip(int segments) {
  wfix_object object = empty_object();
  // One pair of vertices more than there are quads, because the strip is open and its last quad
  // needs a far edge.
  for (int i = 0; i <= segments; ++i) {
    add_vertex(object, 100 + 2 * i, -100, 50);
    add_vertex(object, 100 + 2 * i, 100, 50);
  }
  for (int i = 0; i < segments; ++i) {
    int a0 = 2 * i, a1 = 2 * i + 1, b0 = 2 * i + 2, b1 = 2 * i + 3;
    // Along the strip: (a0 b1 a1) shares a0-b1 with (a0 b0 b1), which shares b0-b1 with the
    // next quad's second face; the face with two far corners is the farther one.
    if (i % 2 == 0) {
      // Both faces run the diagonal from a0 to b1, so they are wound against each other; in odd
      // quads both run it from b1 to a0.
      add_face(object, a0, b1, a1);
      add_face(object, a0, b1, b0);
    } else {
      add_face(object, a0, a1, b1);
      add_face(object, a0, b0, b1);
    }
  }
  return object;
}

wfix_object random_soup(int vertex_count, int face_count, object_random& random) {
  wfix_object object = empty_object();
  for (int i = 0; i < vertex_count; ++i)
    add_vertex(object, pick(random, 2001) - 1000, pick(random, 2001) - 1000,
               pick(random, 2001) - 1000);
  // The corners are drawn independently, so one face can name a vertex twice. vertex_count must be
  // at least 1 if any faces are wanted.
  for (int i = 0; i < face_count; ++i)
    add_face(object, pick(random, vertex_count), pick(random, vertex_count),
             pick(random, vertex_count));
  return object;
}

void append_part(wfix_object& object, const wfix_object& part) {
  // Taken before the insertion, as the part's indices shift by the old vertex count: after 48
  // vertices, its index 3 becomes 51. The sums must fit in 16 bits, and part must not be object
  // itself.
  std::size_t offset = object.vertices.size();
  object.vertices.insert(object.vertices.end(), part.vertices.begin(), part.vertices.end());
  for (std::size_t i = 0; i < part.faces.size(); ++i) {
    wfix_face face = part.faces[i];
    for (std::uint16_t& index : face) index = static_cast<std::uint16_t>(index + offset);
    object.faces.push_back(face);
    object.face_normals.push_back(part.face_normals[i]);
    object.sorted.push_back(0);
  }
}

void add_fins(wfix_object& object, int count, object_random& random) {
  // Fixed before the loop, so that fins grow from the original faces and not from earlier fins.
  std::size_t existing = object.faces.size();
  for (int i = 0; i < count && existing > 0; ++i) {
    wfix_face base =
        object.faces[static_cast<std::size_t>(pick(random, static_cast<int>(existing)))];
    // These references are good only until add_vertex adds to the same vector, which may move its
    // contents.
    const zm_triple& a = object.vertices[base[0]];
    const zm_triple& b = object.vertices[base[1]];
    add_vertex(object, (a[0] + b[0]) / 2.0 + pick(random, 200) - 100,
               (a[1] + b[1]) / 2.0 + pick(random, 200) - 100, (a[2] + b[2]) / 2.0 + 150);
    int tip = static_cast<int>(object.vertices.size()) - 1;
    // Either direction along the edge is equally likely, so some fins agree with the base face's
    // winding and others oppose it.
    if (pick(random, 2)) {
      add_face(object, base[0], base[1], tip);
    } else {
      add_face(object, base[1], base[0], tip);
    }
  }
}

void add_repeats_and_duplicates(wfix_object& object, int count, object_random& random) {
  std::size_t existing = object.faces.size();
  for (int i = 0; i < count && existing > 0; ++i) {
    wfix_face f = object.faces[static_cast<std::size_t>(pick(random, static_cast<int>(existing)))];
    add_face(object, f[0], f[0], f[1]);
    wfix_face g = object.faces[static_cast<std::size_t>(pick(random, static_cast<int>(existing)))];
    // A draw of 1 gives g1, g1, g2 and a draw of 2 gives g2, g1, g2, both with a repeated index.
    add_face(object, g[pick(random, 3)], g[1], g[2]);  // an exact copy one time in three
    object.faces.push_back(g);
    object.face_normals.push_back(right_hand_normal(object, g));
    object.sorted.push_back(0);
  }
}

void scramble_faces(wfix_object& object, double flip_chance, object_random& random) {
  std::vector<std::size_t> order(object.faces.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Shuffles positions rather than faces, so that each face and its normal can be moved together.
  std::shuffle(order.begin(), order.end(), random);
  std::vector<wfix_face> faces;
  std::vector<zm_triple> normals;
  for (std::size_t i : order) {
    wfix_face f = object.faces[i];
    std::rotate(f.begin(), f.begin() + pick(random, 3), f.end());
    zm_triple n = object.face_normals[i];
    // The drawn number is at least 0 and below 1, so a chance of 0 flips no face and a chance of 1
    // flips every face.
    if (std::generate_canonical<double, 32>(random) < flip_chance) {
      std::swap(f[1], f[2]);
      for (std::int16_t& c : n) c = static_cast<std::int16_t>(-c);
    }
    faces.push_back(f);
    normals.push_back(n);
  }
  // The sorted flags are not reordered, so they still fit their faces only while they are all
  // equal, as in a newly built object.
  object.faces = std::move(faces);
  object.face_normals = std::move(normals);
}
