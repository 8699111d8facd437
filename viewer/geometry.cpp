#include "viewer/geometry.h"

#include "viewer/fixed_point.h"
#include "viewer/trig_tables.h"

namespace {
struct cosine_sine {
  std::int32_t cosine, sine;
};

// The table entries of an angle step.
inline cosine_sine trig_of(int angle) {
  const auto i = static_cast<std::size_t>(angle);
  return {cosine_table[i], sine_table[i]};
}
}  // namespace

rotation_matrix build_rotation(int ax, int ay, int az) {
  const auto [cA, sA] = trig_of(ax);
  const auto [cB, sB] = trig_of(ay);
  const auto [cC, sC] = trig_of(az);
  rotation_matrix m;
  m[0] = add32(mul32(cC, cB), mul32(mul32(sA, sC) >> 12, sB)) >> 12;
  m[1] = add32(mul32(-cB, sC), mul32(mul32(cC, sA) >> 12, sB)) >> 12;
  m[2] = mul32(cA, sB) >> 12;
  m[3] = mul32(sC, cA) >> 12;
  m[4] = mul32(cC, cA) >> 12;
  m[5] = -sA;
  m[6] = add32(mul32(-sB, cC), mul32(mul32(sC, sA) >> 12, cB)) >> 12;
  m[7] = add32(mul32(sC, sB), mul32(mul32(cC, sA) >> 12, cB)) >> 12;
  m[8] = mul32(cA, cB) >> 12;
  return m;
}

namespace {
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
}  // namespace

void transform_vertices(const vec3* vertices, vec3* view_vertices, screen_point* screen_points,
                        const std::uint8_t* used, int count, std::int32_t tx, std::int32_t ty,
                        std::int32_t tz, const rotation_matrix& m) {
  for (int i = 0; i < count; ++i) {
    if (used[i] != 1) continue;
    const vec3& p = vertices[i];
    const std::int32_t x = add32(row_product(p, m[0], m[1], m[2]), tx);
    const std::int32_t y = add32(row_product(p, m[3], m[4], m[5]), ty);
    const std::int32_t z = add32(row_product(p, m[6], m[7], m[8]), tz);
    view_vertices[i] = {x, y, z};
    std::int32_t sx, sy;
    if (z != 0) {
      const auto [qx, qy] = divide_pair(mul32(x, 256), mul32(y, 256), z);
      sx = add32(qx, SCREEN_CENTRE_X);
      sy = sub32(SCREEN_CENTRE_Y, qy);
    } else {
      sx = add32(mul32(x, 256), SCREEN_CENTRE_X);
      sy = sub32(SCREEN_CENTRE_Y, mul32(y, 256));
    }
    screen_points[i] = {low16(sx), low16(sy)};
  }
}

void rotate_vector(vec3& v, int a, int b, int c) {
  const auto [ca, sa] = trig_of(a);
  const auto [cb, sb] = trig_of(b);
  const auto [cc, sc] = trig_of(c);
  const std::int32_t x1 = add32(mul32(v.x, cb), mul32(v.z, sb)) >> 12;
  const std::int32_t z1 = sub32(mul32(v.z, cb), mul32(v.x, sb)) >> 12;
  const std::int32_t y1 = sub32(mul32(v.y, ca), mul32(z1, sa)) >> 12;
  const std::int32_t z2 = add32(mul32(v.y, sa), mul32(z1, ca)) >> 12;
  const std::int32_t x2 = sub32(mul32(x1, cc), mul32(y1, sc)) >> 12;
  const std::int32_t y2 = add32(mul32(x1, sc), mul32(y1, cc)) >> 12;
  v = {x2, y2, z2};
}
