#pragma once
// Fixed-point rotation and projection: the rotation matrix of a frame's three angles, the
// rotation and perspective projection of a vertex, the rotation of a single vector and the
// scaled dot product. Integer arithmetic only; 4096 stands for 1.0.

#include <array>
#include <cstdint>

#include "viewer/fixed_point.h"
#include "viewer/object.h"

namespace zm::viewer {

// m[0] to m[2] the first row (m11, m12, m13), m[3] to m[5] the second, m[6] to m[8] the third.
using rotation_matrix = std::array<std::int32_t, 9>;

inline constexpr std::int32_t SCREEN_CENTRE_X = 160;
inline constexpr std::int32_t SCREEN_CENTRE_Y = 100;

// The matrix that turns a vertex about z by az, then about x by ax, then about y by ay.
rotation_matrix build_rotation(int ax, int ay, int az);

// A vertex rotated by m and moved by the offset (x, y, z), and its perspective projection
// (sx, sy), of which a screen point keeps the low 16 bits.
struct projected_vertex {
  std::int32_t x, y, z, sx, sy;
};

inline std::int32_t row_product(const vec3& p, std::int32_t a, std::int32_t b, std::int32_t c) {
  return add32(add32(mul32(p.x, a), mul32(p.y, b)), mul32(p.z, c)) >> 12;
}

struct quotient_pair {
  std::int32_t x, y;
};

// div32(nx, d) and div32(ny, d) (d not 0) in one division of two doubles, cheaper than two
// integer divisions. Truncating the rounded double quotient gives the integer one: a quotient
// that is not whole lies at least 1 / |d| from the next integer, and rounding moves it by at
// most |n| / |d| 2^-53, less than that for |n| <= 2^31. The quotient -2^31 / -1 keeps its low
// 32 bits, as div32 does.
inline quotient_pair divide_pair(std::int32_t nx, std::int32_t ny, std::int32_t d) {
  using two_doubles = double __attribute__((vector_size(16)));
  const two_doubles q =
      two_doubles{static_cast<double>(nx), static_cast<double>(ny)} / static_cast<double>(d);
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(q[0]))),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(q[1])))};
}

inline projected_vertex project_vertex(const vec3& p, const rotation_matrix& m, std::int32_t tx,
                                       std::int32_t ty, std::int32_t tz) {
  const std::int32_t x = add32(row_product(p, m[0], m[1], m[2]), tx);
  const std::int32_t y = add32(row_product(p, m[3], m[4], m[5]), ty);
  const std::int32_t z = add32(row_product(p, m[6], m[7], m[8]), tz);
  std::int32_t sx, sy;
  if (z != 0) {
    const auto [qx, qy] = divide_pair(mul32(x, 256), mul32(y, 256), z);
    sx = add32(qx, SCREEN_CENTRE_X);
    sy = sub32(SCREEN_CENTRE_Y, qy);
  } else {
    sx = add32(mul32(x, 256), SCREEN_CENTRE_X);
    sy = sub32(SCREEN_CENTRE_Y, mul32(y, 256));
  }
  return {x, y, z, sx, sy};
}

// Turns v about y by b, then about x by a, then about z by c, in place.
void rotate_vector(vec3& v, int a, int b, int c);

// (p . q) >> 9, products and sum kept to 32 bits: 512 times the cosine between two vectors
// of length 512.
inline std::int32_t scaled_dot(const vec3& p, const vec3& q) {
  const std::uint32_t sum = static_cast<std::uint32_t>(p.x) * static_cast<std::uint32_t>(q.x) +
                            static_cast<std::uint32_t>(p.y) * static_cast<std::uint32_t>(q.y) +
                            static_cast<std::uint32_t>(p.z) * static_cast<std::uint32_t>(q.z);
  return static_cast<std::int32_t>(sum) >> 9;
}

}  // namespace zm::viewer
