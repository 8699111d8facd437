#pragma once
// Fixed-point rotation and projection: the rotation matrix of a frame's three angles, the
// transformation and perspective projection of the vertices in use, the rotation of a single
// vector and the scaled dot product. Integer arithmetic only; 4096 stands for 1.0.

#include <array>
#include <cstdint>

#include "viewer/object.h"

// m[0] to m[2] the first row (m11, m12, m13), m[3] to m[5] the second, m[6] to m[8] the third.
using rotation_matrix = std::array<std::int32_t, 9>;

inline constexpr std::int32_t SCREEN_CENTRE_X = 160;
inline constexpr std::int32_t SCREEN_CENTRE_Y = 100;

// The matrix that turns a vertex about z by az, then about x by ax, then about y by ay.
rotation_matrix build_rotation(int ax, int ay, int az);

// For each of the first count vertices whose used byte is 1: rotates it by m, adds the offset,
// stores it in view_vertices and its perspective projection in screen_points (low 16 bits).
// Other entries keep what they held.
void transform_vertices(const vec3* vertices, vec3* view_vertices, screen_point* screen_points,
                        const std::uint8_t* used, int count, std::int32_t tx, std::int32_t ty,
                        std::int32_t tz, const rotation_matrix& m);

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
