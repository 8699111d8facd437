/*
 * Turns angle steps into fixed-point rotations, as one matrix for the vertices and directly on
 * single vectors. The vector path applies the axes in the matrix's reverse order, so given
 * opposite angles it roughly undoes the matrix.
 */
#include "viewer/geometry.h"

#include "viewer/fixed_point.h"
#include "viewer/trig_tables.h"

namespace zm::viewer {

namespace {
struct cosine_sine {
  std::int32_t cosine, sine;
};

// The table entries of an angle step.
inline cosine_sine trig_of(int angle) {
  // No wrapping here: a negative angle would become a huge index.
  const auto i = static_cast<std::size_t>(angle);
  return {cosine_table[i], sine_table[i]};
}
}  // namespace

rotation_matrix build_rotation(int ax, int ay, int az) {
  const auto [cA, sA] = trig_of(ax);
  const auto [cB, sB] = trig_of(ay);
  const auto [cC, sC] = trig_of(az);
  rotation_matrix m;
  // The inner shift returns sA * sC to scale 4096; three unshifted factors could reach 2^36, past
  // 32 bits.
  m[0] = add32(mul32(cC, cB), mul32(mul32(sA, sC) >> 12, sB)) >> 12;
  m[1] = add32(mul32(-cB, sC), mul32(mul32(cC, sA) >> 12, sB)) >> 12;
  m[2] = mul32(cA, sB) >> 12;
  m[3] = mul32(sC, cA) >> 12;
  m[4] = mul32(cC, cA) >> 12;
  // A single factor, already at scale 4096.
  m[5] = -sA;
  m[6] = add32(mul32(-sB, cC), mul32(mul32(sC, sA) >> 12, cB)) >> 12;
  m[7] = add32(mul32(sC, sB), mul32(mul32(cC, sA) >> 12, cB)) >> 12;
  m[8] = mul32(cA, cB) >> 12;
  return m;
}

void rotate_vector(vec3& v, int a, int b, int c) {
  const auto [ca, sa] = trig_of(a);
  const auto [cb, sb] = trig_of(b);
  const auto [cc, sc] = trig_of(c);
  const std::int32_t x1 = add32(mul32(v.x, cb), mul32(v.z, sb)) >> 12;
  const std::int32_t z1 = sub32(mul32(v.z, cb), mul32(v.x, sb)) >> 12;
  const std::int32_t y1 = sub32(mul32(v.y, ca), mul32(z1, sa)) >> 12;
  // Needs the old v.y, so v is overwritten only at the end.
  const std::int32_t z2 = add32(mul32(v.y, sa), mul32(z1, ca)) >> 12;
  const std::int32_t x2 = sub32(mul32(x1, cc), mul32(y1, sc)) >> 12;
  const std::int32_t y2 = add32(mul32(x1, sc), mul32(y1, cc)) >> 12;
  v = {x2, y2, z2};
}

}  // namespace zm::viewer
