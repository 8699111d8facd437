// Face normals: the average of the unit cross products at two corners of each face.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/console.h"
#include "common/simd.h"
#include "format/mesh.h"

namespace zm::format {

using namespace zm::common;

namespace {

// Each function evaluates its expression in double and stores the result as a float, so that
// every intermediate of the computation is a 32-bit float.
float_triple difference(const float_triple& a, const float_triple& b) {
  return {static_cast<float>(static_cast<double>(a[0]) - b[0]),
          static_cast<float>(static_cast<double>(a[1]) - b[1]),
          static_cast<float>(static_cast<double>(a[2]) - b[2])};
}

float_triple cross(const float_triple& a, const float_triple& b) {
  return {static_cast<float>(static_cast<double>(a[1]) * b[2] - static_cast<double>(a[2]) * b[1]),
          static_cast<float>(static_cast<double>(a[2]) * b[0] - static_cast<double>(a[0]) * b[2]),
          static_cast<float>(static_cast<double>(a[0]) * b[1] - static_cast<double>(a[1]) * b[0])};
}

float length(const float_triple& v) {
  double x = v[0], y = v[1], z = v[2];
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

float_triple divided(const float_triple& v, float d) {
  return {static_cast<float>(static_cast<double>(v[0]) / d),
          static_cast<float>(static_cast<double>(v[1]) / d),
          static_cast<float>(static_cast<double>(v[2]) / d)};
}

float_triple sum(const float_triple& a, const float_triple& b) {
  return {static_cast<float>(static_cast<double>(a[0]) + b[0]),
          static_cast<float>(static_cast<double>(a[1]) + b[1]),
          static_cast<float>(static_cast<double>(a[2]) + b[2])};
}

// (next corner - corner) x (previous corner - corner).
float_triple corner_product(const float_triple& corner, const float_triple& next,
                            const float_triple& previous) {
  return cross(difference(next, corner), difference(previous, corner));
}

#if ZM_SSE2
// Four faces at once, one in each lane. A difference, quotient, sum or half of two floats
// evaluated in double and rounded to a float is the float operation itself (double has more
// than twice the digits of a float, so the second rounding never differs), so those are float
// operations here; the cross products and the lengths are computed in double, two lanes at a
// time. Every result is then the one of the plain functions above, to the bit.
struct four_points {
  __m128 x, y, z;
};

__m128 as_float_lanes(__m128d low, __m128d high) {
  return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
}

// The cross product of u and v, each product and difference in double, stored as floats.
four_points cross_four(const four_points& u, const four_points& v) {
  four_points r;
  __m128d ux[2], uy[2], uz[2], vx[2], vy[2], vz[2], rx[2], ry[2], rz[2];
  auto halves = [](__m128 f, __m128d* d) {
    d[0] = _mm_cvtps_pd(f);
    d[1] = _mm_cvtps_pd(_mm_movehl_ps(f, f));
  };
  halves(u.x, ux), halves(u.y, uy), halves(u.z, uz);
  halves(v.x, vx), halves(v.y, vy), halves(v.z, vz);
  for (int h = 0; h < 2; ++h) {
    rx[h] = _mm_sub_pd(_mm_mul_pd(uy[h], vz[h]), _mm_mul_pd(uz[h], vy[h]));
    ry[h] = _mm_sub_pd(_mm_mul_pd(uz[h], vx[h]), _mm_mul_pd(ux[h], vz[h]));
    rz[h] = _mm_sub_pd(_mm_mul_pd(ux[h], vy[h]), _mm_mul_pd(uy[h], vx[h]));
  }
  r.x = as_float_lanes(rx[0], rx[1]);
  r.y = as_float_lanes(ry[0], ry[1]);
  r.z = as_float_lanes(rz[0], rz[1]);
  return r;
}

__m128 length_four(const four_points& v) {
  __m128d l[2];
  for (int h = 0; h < 2; ++h) {
    auto half = [h](__m128 f) { return _mm_cvtps_pd(h == 0 ? f : _mm_movehl_ps(f, f)); };
    const __m128d x = half(v.x), y = half(v.y), z = half(v.z);
    l[h] =
        _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z)));
  }
  return as_float_lanes(l[0], l[1]);
}

four_points difference_four(const four_points& a, const four_points& b) {
  return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}

four_points divided_four(const four_points& v, __m128 d) {
  return {_mm_div_ps(v.x, d), _mm_div_ps(v.y, d), _mm_div_ps(v.z, d)};
}

// Where mask is set a, else b.
__m128 choose(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// The normals of faces f to f + 3, whose indices are all below the vertex count.
void four_normals(converter_mesh& mesh, std::size_t f, degenerate_faces report) {
  const float_triple* p[6][4];  // per lane: corner, next, previous of both products
  for (int lane = 0; lane < 4; ++lane) {
    const std::array<std::uint16_t, 4>& face = mesh.mesh_faces[f + lane];
    const int n = mesh.corners_per_face == 4 && face[3] != face[2] ? 4 : 3;
    const std::uint16_t corners[6] = {face[0],     face[1],     face[n - 1],
                                      face[n - 2], face[n - 1], face[n - 3]};
    for (int r = 0; r < 6; ++r) p[r][lane] = &mesh.mesh_vertices[corners[r]];
  }
  four_points points[6];
  for (int r = 0; r < 6; ++r) {
    const float_triple* const* q = p[r];
    points[r] = {_mm_setr_ps((*q[0])[0], (*q[1])[0], (*q[2])[0], (*q[3])[0]),
                 _mm_setr_ps((*q[0])[1], (*q[1])[1], (*q[2])[1], (*q[3])[1]),
                 _mm_setr_ps((*q[0])[2], (*q[1])[2], (*q[2])[2], (*q[3])[2])};
  }
  const four_points n1 =
      cross_four(difference_four(points[1], points[0]), difference_four(points[2], points[0]));
  const four_points n2 =
      cross_four(difference_four(points[4], points[3]), difference_four(points[5], points[3]));
  const __m128 l1 = length_four(n1), l2 = length_four(n2);
  const __m128 zero = _mm_setzero_ps(), half = _mm_set1_ps(0.5f);
  const __m128 has1 = _mm_cmpneq_ps(l1, zero), has2 = _mm_cmpneq_ps(l2, zero);
  const __m128 both = _mm_and_ps(has1, has2);
  const four_points q1 = divided_four(n1, l1), q2 = divided_four(n2, l2);
  __m128 out[3];
  const __m128 q1s[3] = {q1.x, q1.y, q1.z}, q2s[3] = {q2.x, q2.y, q2.z};
  for (int k = 0; k < 3; ++k) {
    const __m128 average = _mm_mul_ps(_mm_add_ps(q1s[k], q2s[k]), half);
    out[k] = choose(both, average, choose(has1, q1s[k], _mm_and_ps(has2, q2s[k])));
  }
  float x[4], y[4], z[4];
  _mm_storeu_ps(x, out[0]), _mm_storeu_ps(y, out[1]), _mm_storeu_ps(z, out[2]);
  const int degenerate = 15 & ~_mm_movemask_ps(_mm_or_ps(has1, has2));
  for (int lane = 0; lane < 4; ++lane) {
    mesh.mesh_normals[f + lane] = {x[lane], y[lane], z[lane]};
    if ((degenerate >> lane & 1) != 0 && report == degenerate_faces::warn)
      console_warning("Could not normalize normal vector.");
  }
}
#endif

}  // namespace

void compute_face_normals(converter_mesh& mesh, degenerate_faces report) {
  mesh.mesh_normals.assign(mesh.mesh_faces.size(), float_triple{0.0f, 0.0f, 0.0f});
  std::size_t f = 0;
#if ZM_SSE2
  // Four faces at a time while their indices are sound; the face loop below takes the rest,
  // and stops at a bad index where face by face would.
  for (; mesh.mesh_faces.size() - f >= 4; f += 4) {
    std::uint16_t highest = 0;
    for (std::size_t i = f; i < f + 4; ++i) {
      const std::array<std::uint16_t, 4>& face = mesh.mesh_faces[i];
      highest = std::max({highest, face[0], face[1], face[2]});
      if (mesh.corners_per_face == 4) highest = std::max(highest, face[3]);
    }
    if (highest >= mesh.mesh_vertices.size()) break;
    four_normals(mesh, f, report);
  }
#endif
  for (; f < mesh.mesh_faces.size(); ++f) {
    const std::array<std::uint16_t, 4>& face = mesh.mesh_faces[f];
    int n = mesh.corners_per_face == 4 && face[3] != face[2] ? 4 : 3;
    // The corners are read in place: copies of them would cost more than the arithmetic.
    const float_triple* p[4];
    for (int c = 0; c < n; ++c) {
      if (face[c] >= mesh.mesh_vertices.size())
        throw std::out_of_range("face index not below the vertex count");
      p[c] = &mesh.mesh_vertices[face[c]];
    }

    float_triple n1 = corner_product(*p[0], *p[1], *p[n - 1]);
    float l1 = length(n1);
    float_triple n2 = corner_product(*p[n - 2], *p[n - 1], *p[n - 3]);
    float l2 = length(n2);

    float_triple normal{0.0f, 0.0f, 0.0f};
    if (l1 != 0.0f && l2 != 0.0f) {
      float_triple s = sum(divided(n1, l1), divided(n2, l2));
      normal = divided(s, 2.0f);
    } else if (l1 != 0.0f) {
      normal = divided(n1, l1);
    } else if (l2 != 0.0f) {
      normal = divided(n2, l2);
    } else if (report == degenerate_faces::warn) {
      console_warning("Could not normalize normal vector.");
    }
    mesh.mesh_normals[f] = normal;
  }
}

}  // namespace zm::format
