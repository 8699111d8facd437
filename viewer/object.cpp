/*
 * Sizes a viewer object's arrays from its two counts and resets their contents, so nothing of a
 * previously held object survives in them.
 */
#include "viewer/object.h"

void allocate_object_arrays(viewer_object& object, int vertex_count, int face_count) {
  // Neither count may be negative: the conversion would turn -1 into an enormous size. Above 32767
  // the 16-bit counts stored below would no longer match the arrays.
  const auto v = static_cast<std::size_t>(vertex_count);
  const auto f = static_cast<std::size_t>(face_count);
  object.vertex_count = static_cast<std::int16_t>(vertex_count);
  object.face_count = static_cast<std::int16_t>(face_count);
  object.vertices.assign(v, vec3{});
  object.view_vertices.assign(v, vec3{});
  object.screen_points.assign(v, screen_point{});
  object.faces.assign(f, face_record{});
  object.face_normals.assign(f, vec3{});
  object.vertex_normals.assign(v, vec3{});
  object.draw_records.assign(f, draw_record{});
  object.vertex_used.assign(v, 0);
  object.vertex_shades.assign(v, vertex_shade{});
  object.low_buckets.fill(NO_RECORD);
  object.depth_buckets.fill(NO_RECORD);
}
