#pragma once
// Once per frame: the screen points and phong-map coordinates of the vertices, which faces
// face the viewer with their depth keys and triangles, the bucket sort far to near, and the
// drawing in that order.

#include <cstdint>

#include "viewer/geometry.h"
#include "viewer/object.h"
#include "viewer/rasterizer.h"

namespace zm::viewer {

inline constexpr std::int32_t MAP_CENTRE_U = 128;
inline constexpr std::int32_t MAP_CENTRE_V = 128;

// For every vertex, from its view point (as project_vertex gives it, moved by
// depth_offset along z): the low 16 bits of its view z in vertex_depths, and in vertex_corners
// its screen point with its map coordinates from the scaled dot products of its normal with
// u_vector and v_vector. A vertex no front face uses is projected all the same, and never read.
void project_vertices(viewer_object& object, const rotation_matrix& rotation, const vec3& u_vector,
                      const vec3& v_vector);

// Culls back faces against view_vector: front_bits tells which faces face the viewer.
void cull_faces(viewer_object& object, const vec3& view_vector);

// Fills one draw record per front face of front_bits, in face order: the face, its depth_key
// (the low 16 bits of the sum of its corners' view z, from vertex_depths) and in
// record_corners its triangle (its vertices' corners in vertex_corners, as project_vertices
// left them). Returns the number of front faces (visible_count).
std::int16_t gather_front_faces(viewer_object& object);

// Orders the first count records far to near (depth_key from the largest) into draw_order,
// counting one bucket a key where all keys lie within 4096, else in two passes of 256
// buckets; equal keys keep face order.
void sort_by_depth(viewer_object& object, int count);

// Draws the sorted records far to near into the target, leaving none to draw.
void draw_faces(viewer_object& object, const render_target& target);

}  // namespace zm::viewer
