#include "tools/zminfo/object_health.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <string>
#include <utility>

#include "wfix/edge_index.h"
#include "wfix/face_rules.h"
#include "wfix/object_records.h"

namespace zm::tools::zminfo {

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

namespace {

// The faces' corners, one after another, with repeats in a row (the fourth index of a
// triangle stored as four) removed.
struct face_corners {
  std::vector<std::uint16_t> corners;
  std::vector<std::uint32_t> first{0};  // face f's corners start at first[f]
  std::span<const std::uint16_t> of(std::size_t f) const {
    return {corners.data() + first[f], corners.data() + first[f + 1]};
  }
};

// Appends face f's corners; false when one lies outside the vertices.
bool add_face_corners(const zm_object& o, std::size_t f, face_corners& faces) {
  const std::uint16_t* index = o.face_indices.data() + f * o.vertices_per_face;
  std::size_t start = faces.corners.size();
  bool sound = true;
  for (std::size_t c = 0; c < o.vertices_per_face; ++c) {
    if (index[c] >= o.vertices.size()) sound = false;
    if (faces.corners.size() == start || faces.corners.back() != index[c])
      faces.corners.push_back(index[c]);
  }
  while (faces.corners.size() > start + 1 && faces.corners.back() == faces.corners[start])
    faces.corners.pop_back();
  faces.first.push_back(static_cast<std::uint32_t>(faces.corners.size()));
  return sound;
}

// The corners sorted into sorted (which holds 256).
std::size_t sorted_corners(std::span<const std::uint16_t> corners, std::uint16_t* sorted) {
  std::size_t n = corners.size();
  std::copy(corners.begin(), corners.end(), sorted);
  if (n > 8) {
    std::sort(sorted, sorted + n);
    return n;
  }
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && sorted[j - 1] > sorted[j]; --j)
      std::swap(sorted[j - 1], sorted[j]);
  return n;
}

bool repeats_a_vertex(std::span<const std::uint16_t> corners) {
  if (corners.size() < 3) return true;
  if (corners.size() == 3)
    return corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2];
  std::uint16_t sorted[256];
  std::size_t n = sorted_corners(corners, sorted);
  return std::adjacent_find(sorted, sorted + n) != sorted + n;
}

// Orders edge entries by their upper 32 bits (the two vertices): two passes of 16 bits.
void sort_by_vertices(std::vector<std::uint64_t>& entries) {
  std::vector<std::uint64_t> other(entries.size());
  std::vector<std::uint32_t> count(1 << 16);
  for (int shift : {32, 48}) {
    std::fill(count.begin(), count.end(), 0);
    for (std::uint64_t e : entries) ++count[e >> shift & 0xFFFF];
    std::uint32_t at = 0;
    for (std::uint32_t& c : count) at += std::exchange(c, at);
    for (std::uint64_t e : entries) other[count[e >> shift & 0xFFFF]++] = e;
    entries.swap(other);
  }
}

struct parts_of_faces {
  std::vector<std::uint32_t> parent;
  std::uint32_t find(std::uint32_t f) {
    while (parent[f] != f) f = parent[f] = parent[parent[f]];
    return f;
  }
  void join(std::uint32_t a, std::uint32_t b) {
    a = find(a), b = find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
};

// Six times the signed volume of the fan over the face's corners, and whether its area is zero.
std::int64_t six_volume(const zm_object& o, std::span<const std::uint16_t> corners, bool& flat) {
  std::int64_t sum = 0;
  flat = true;
  const zm_triple& a = o.vertices[corners[0]];
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    const zm_triple &b = o.vertices[corners[i]], &c = o.vertices[corners[i + 1]];
    std::int64_t u[3], v[3], cross[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = b[k] - a[k];
      v[k] = c[k] - a[k];
    }
    cross[0] = u[1] * v[2] - u[2] * v[1];
    cross[1] = u[2] * v[0] - u[0] * v[2];
    cross[2] = u[0] * v[1] - u[1] * v[0];
    if (cross[0] != 0 || cross[1] != 0 || cross[2] != 0) flat = false;
    sum += a[0] * (std::int64_t{b[1]} * c[2] - std::int64_t{b[2]} * c[1]) -
           a[1] * (std::int64_t{b[0]} * c[2] - std::int64_t{b[2]} * c[0]) +
           a[2] * (std::int64_t{b[0]} * c[1] - std::int64_t{b[1]} * c[0]);
  }
  return sum;
}

// The faces WFIX's sort reaches: those it spreads to over the edge index from the seed, as
// often as a pass finds more. Flips change no face's set of indices, so none is made here.
// From a seed with three different indices this is the seed's part: faces with three
// different indices are edge-neighbours exactly when they share an edge.
std::size_t faces_reached(const wfix_object& object, std::size_t seed) {
  edge_index index = build_edge_index(object);
  std::vector<std::uint8_t> reached(object.faces.size());
  std::vector<std::size_t> pending{seed};
  reached[seed] = 1;
  std::size_t count = 1;
  static constexpr int EDGES[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  while (!pending.empty()) {
    const wfix_face here = object.faces[pending.back()];
    pending.pop_back();
    for (const auto& edge : EDGES) {
      if (here[edge[0]] == here[edge[1]]) continue;
      const std::uint16_t a = here[edge[0]], b = here[edge[1]];
      for (std::uint32_t i = index.first[a]; i < index.first[a + 1]; ++i) {
        const vertex_face& entry = index.faces[i];
        if (entry.other[0] != b && entry.other[1] != b) continue;  // not on the edge a-b
        const std::size_t face = entry.face;
        if (reached[face] || !is_edge_neighbour(object.faces[face], here)) continue;
        reached[face] = 1;
        ++count;
        pending.push_back(face);
      }
    }
  }
  return count;
}

void examine_for_wfix(const std::vector<unsigned char>& bytes, object_health& health,
                      const std::vector<std::uint32_t>& part_of_face,
                      const std::vector<part_health>& parts) {
  wfix_object object;
  std::string problem;
  if (parse_object_records(bytes, object, problem) != parse_result::ok) return;
  health.wfix.rewritable = true;
  health.wfix.seed = find_seed_face(object);
  if (!health.wfix.seed) return;
  std::size_t seed = *health.wfix.seed;
  if (part_of_face[seed] != UINT32_MAX) health.wfix.seed_part = part_of_face[seed];
  wfix_face before = object.faces[seed];
  orient_seed_face(object, seed);
  health.wfix.seed_flipped = object.faces[seed] != before;
  health.wfix.reached =
      health.wfix.seed_part ? parts[*health.wfix.seed_part].faces : faces_reached(object, seed);
}

// The vertices no face names, and whether one of them sets show's distance (three times the
// largest positive coordinate).
void count_unused_vertices(const zm_object& o, std::size_t faces, object_health& health) {
  std::vector<std::uint8_t> used(o.vertices.size());
  for (std::size_t i = 0; i < faces * o.vertices_per_face; ++i)
    if (o.face_indices[i] < used.size()) used[o.face_indices[i]] = 1;
  int used_largest = 0, unused_largest = 0;
  for (std::size_t v = 0; v < used.size(); ++v) {
    int& largest = used[v] ? used_largest : unused_largest;
    for (std::int16_t c : o.vertices[v]) largest = std::max(largest, int(c));
    if (!used[v]) ++health.unused_vertices;
  }
  health.unused_sets_distance = unused_largest > used_largest;
}

}  // namespace

object_health examine_object(const std::vector<unsigned char>& bytes, const zm_object& o) {
  object_health health;
  health.file_bytes = bytes.size();
  health.bytes_after =
      bytes.size() - zm_file_size(o.flags, o.vertices.size(), o.face_count, o.vertices_per_face);
  for (std::size_t v = 0; v < o.vertices.size(); ++v) {
    for (int k = 0; k < 3; ++k) {
      health.low[k] = v == 0 ? o.vertices[v][k] : std::min(health.low[k], o.vertices[v][k]);
      health.high[k] = v == 0 ? o.vertices[v][k] : std::max(health.high[k], o.vertices[v][k]);
    }
  }

  // Each edge of each sound face: lower index << 48 | higher << 32 | face << 1 | direction.
  const std::size_t faces = has_flag(o.flags, FLAG_FACES) ? o.face_count : 0;
  face_corners corners;
  corners.corners.reserve(faces * o.vertices_per_face);
  corners.first.reserve(faces + 1);
  std::vector<std::uint8_t> sound(faces);
  std::vector<std::uint64_t> edges;
  parts_of_faces parts{std::vector<std::uint32_t>(faces)};
  std::iota(parts.parent.begin(), parts.parent.end(), 0u);
  for (std::size_t f = 0; f < faces; ++f) {
    if (!add_face_corners(o, f, corners)) {
      ++health.bad_index_faces;
    } else if (repeats_a_vertex(corners.of(f))) {
      ++health.repeating_faces;
    } else {
      sound[f] = 1;
      std::span<const std::uint16_t> c = corners.of(f);
      for (std::size_t i = 0; i < c.size(); ++i) {
        std::uint64_t a = c[i], b = c[(i + 1) % c.size()];
        std::uint64_t turned = a > b;
        if (turned) std::swap(a, b);
        edges.push_back(a << 48 | b << 32 | std::uint64_t(f) << 1 | turned);
      }
    }
  }
  count_unused_vertices(o, faces, health);
  sort_by_vertices(edges);
  for (std::size_t i = 0, j; i < edges.size(); i = j) {
    for (j = i + 1; j < edges.size() && edges[j] >> 32 == edges[i] >> 32; ++j)
      parts.join(std::uint32_t(edges[i] >> 1 & 0x7FFFFFFF),
                 std::uint32_t(edges[j] >> 1 & 0x7FFFFFFF));
  }

  // The parts, numbered by their first face, then ordered largest first.
  std::vector<std::uint32_t> part_of_face(faces, UINT32_MAX), number_of_root(faces, UINT32_MAX);
  std::vector<part_health> found;
  for (std::size_t f = 0; f < faces; ++f) {
    if (!sound[f]) continue;
    std::uint32_t root = parts.find(std::uint32_t(f));
    if (number_of_root[root] == UINT32_MAX) {
      number_of_root[root] = std::uint32_t(found.size());
      found.emplace_back();
    }
    part_of_face[f] = number_of_root[root];
  }
  for (std::size_t f = 0; f < faces; ++f) {
    if (!sound[f]) continue;
    part_health& part = found[part_of_face[f]];
    ++part.faces;
    bool flat = false;
    part.six_volume += six_volume(o, corners.of(f), flat);
    if (flat) ++part.flat_faces;
  }
  // Doubled faces: the sorted corners of each sound face (four at most, 15 bits each, under
  // their count) looked up in an open table; every face whose key is already there is a copy.
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * faces) ++bits;
  std::vector<std::uint64_t> seen(std::size_t{1} << bits, 0);  // 0: empty; keys are not 0
  for (std::size_t f = 0; f < faces; ++f) {
    if (!sound[f] || corners.of(f).size() > 4) continue;
    std::uint16_t key[4];
    std::size_t n = corners.of(f).size();
    std::copy_n(corners.of(f).begin(), n, key);
    for (std::size_t i = 1; i < n; ++i)
      for (std::size_t j = i; j > 0 && key[j - 1] > key[j]; --j) std::swap(key[j - 1], key[j]);
    std::uint64_t packed = n;
    for (std::size_t k = 0; k < n; ++k) packed = packed << 15 | key[k];
    std::size_t slot = (packed * 0x9E3779B97F4A7C15u) >> (64 - bits);
    while (seen[slot] != 0 && seen[slot] != packed) slot = (slot + 1) & (seen.size() - 1);
    if (seen[slot] == packed) ++found[part_of_face[f]].duplicate_faces;
    seen[slot] = packed;
  }
  for (std::size_t i = 0, j; i < edges.size(); i = j) {
    for (j = i + 1; j < edges.size() && edges[j] >> 32 == edges[i] >> 32; ++j) {
    }
    part_health& part = found[part_of_face[edges[i] >> 1 & 0x7FFFFFFF]];
    ++part.edges;
    if (j - i == 1) ++part.boundary_edges;
    if (j - i >= 3) ++part.crowded_edges;
    if (j - i == 2 && (edges[i] & 1) == (edges[i + 1] & 1)) ++part.same_way_edges;
  }

  examine_for_wfix(bytes, health, part_of_face, found);
  std::vector<std::uint32_t> order(found.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return found[a].faces > found[b].faces;
  });
  std::vector<std::uint32_t> place(found.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) {
    place[order[i]] = i;
    health.parts.push_back(found[order[i]]);
  }
  if (health.wfix.seed_part) health.wfix.seed_part = place[*health.wfix.seed_part];
  return health;
}

}  // namespace zm::tools::zminfo
