#include "viewer/visibility.h"

#include <algorithm>
#include <array>
#include <utility>

#include "viewer/fixed_point.h"
#include "viewer/geometry.h"

namespace {
inline std::uint8_t map_coordinate(std::int32_t product, std::int32_t centre) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(add32(product >> 2, centre)));
}
}  // namespace

std::int16_t mark_visible_faces(viewer_object& object, const vec3& view_vector,
                                const vec3& u_vector, const vec3& v_vector) {
  std::fill(object.vertex_used.begin(), object.vertex_used.end(), std::uint8_t{0});
  const int face_count = object.face_count;
  std::uint8_t* used = object.vertex_used.data();
  draw_record* records = object.draw_records.data();
  // Every face is written to the next record and counted only when it faces the viewer, and
  // its vertices are marked in vertex_used or else in culled_marks: no branch on a test that a
  // spinning object's faces pass in no order the processor can learn, and no mark waits on
  // the one before.
  const vec3* normals = object.face_normals.data();
  const viewer_face* faces = object.faces.data();
  std::uint8_t* culled = object.culled_marks.data();
  int k = 0;
  for (int f = 0; f < face_count; ++f) {
    const bool front = scaled_dot(normals[f], view_vector) > 0;
    const viewer_face& face = faces[f];
    records[k].face = static_cast<std::int16_t>(f);
    std::uint8_t* marks = front ? used : culled;
    marks[face[0]] = 1;
    marks[face[1]] = 1;
    marks[face[2]] = 1;
    k += front;
  }
  const int vertex_count = object.vertex_count;
  for (int w = 0; w < vertex_count; ++w) {
    if (used[w] != 1) continue;
    const vec3& n = object.vertex_normals[static_cast<std::size_t>(w)];
    object.vertex_maps[static_cast<std::size_t>(w)] = {
        map_coordinate(scaled_dot(n, u_vector), MAP_CENTRE_U),
        map_coordinate(scaled_dot(n, v_vector), MAP_CENTRE_V)};
  }
  return static_cast<std::int16_t>(k);
}

void compute_depth_keys(viewer_object& object, int count) {
  // Every vertex's corner first, in one plain pass (the stale ones of vertices out of use are
  // never read), so each triangle is three 8-byte loads.
  const screen_point* points = object.screen_points.data();
  const vertex_map* maps = object.vertex_maps.data();
  triangle_corner* vertex_corners = object.vertex_corners.data();
  const int vertex_count = object.vertex_count;
  for (int w = 0; w < vertex_count; ++w)
    vertex_corners[w] = {points[w].x, points[w].y, maps[w].u, maps[w].v};
  const vec3* view = object.view_vertices.data();
  const viewer_face* faces = object.faces.data();
  draw_record* records = object.draw_records.data();
  triangle_corners* corners = object.record_corners.data();
  for (int r = 0; r < count; ++r) {
    draw_record& record = records[r];
    const viewer_face& face = faces[record.face];
    const std::int32_t sum = add32(add32(view[face[0]].z, view[face[1]].z), view[face[2]].z);
    record.depth_key = static_cast<std::uint32_t>(sum) & 0xFFFFu;
    corners[r] = {vertex_corners[face[0]], vertex_corners[face[1]], vertex_corners[face[2]]};
  }
}

void sort_by_depth(viewer_object& object, int count) {
  object.sorted_count = count;
  if (count <= 0) return;
  const draw_record* records = object.draw_records.data();
  std::array<std::int32_t, DEPTH_BUCKETS> low{}, high{};
  for (int r = 0; r < count; ++r) {
    ++low[records[r].depth_key & 0xFFu];
    ++high[(records[r].depth_key >> 8) & 0xFFu];
  }
  // Each bucket's first place, the largest keys first; records keep their order within one.
  std::int32_t low_at = 0, high_at = 0;
  for (int b = DEPTH_BUCKETS - 1; b >= 0; --b) {
    const auto i = static_cast<std::size_t>(b);
    low_at += std::exchange(low[i], low_at);
    high_at += std::exchange(high[i], high_at);
  }
  std::int32_t* by_low = object.sort_scratch.data();
  for (int r = 0; r < count; ++r) by_low[low[records[r].depth_key & 0xFFu]++] = r;
  std::int32_t* order = object.draw_order.data();
  for (int n = 0; n < count; ++n) {
    const std::int32_t r = by_low[n];
    order[high[(records[r].depth_key >> 8) & 0xFFu]++] = r;
  }
}

void draw_faces(viewer_object& object, const render_target& target) {
  const triangle_corners* corners = object.record_corners.data();
  const std::int32_t* order = object.draw_order.data();
  for (int n = 0; n < object.sorted_count; ++n) draw_clipped_triangle(target, corners[order[n]]);
  object.sorted_count = 0;
}
