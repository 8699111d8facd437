#pragma once
// The vertex projection and the culling of the frame's stages eight at a time with AVX2,
// built on x86-64 only (ZM_AVX2) and called only where the processor has AVX2.

#include <cstdint>

#include "viewer/geometry.h"
#include "viewer/object.h"
#include "viewer/rasterizer.h"

namespace zm::viewer {

// What a frame's projection reads: count vertices and their normals, the rotation, the map
// vectors and the offset along z.
struct vertex_projection {
  const vec3* vertices;
  const vec3* normals;
  int count;
  rotation_matrix rotation;
  vec3 u, v;
  std::int32_t depth_offset;
};

// Projects the first count / 8 * 8 vertices as project_vertices does into depths and corners;
// returns how many.
int project_eights_avx2(const vertex_projection& job, std::uint16_t* depths,
                        triangle_corner* corners);

// front_bits for the first face_count / 8 * 8 faces, as cull_faces culls them; returns
// how many.
int cull_eights_avx2(const vec3* normals, int face_count, const vec3& view, std::uint8_t* fronts);

}  // namespace zm::viewer
