#include "tools/zmimport/collapse_edges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "tools/zmimport/surface_check.h"

namespace zm::tools::zmimport {

namespace {

using vec = std::array<double, 3>;

vec to_vec(const position& p) { return {p[0], p[1], p[2]}; }
double dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec sub(const vec& a, const vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
vec cross(const vec& a, const vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A face's plane as a quadric: the area times the squared distance from the plane, as
// x A x + 2 b x + c with A symmetric (xx, xy, xz, yy, yz, zz).
struct quadric {
  double a[6] = {};
  double b[3] = {};
  double c = 0;
  double area = 0;
};

void add(quadric& q, const quadric& r) {
  for (int i = 0; i < 6; ++i) q.a[i] += r.a[i];
  for (int i = 0; i < 3; ++i) q.b[i] += r.b[i];
  q.c += r.c;
  q.area += r.area;
}

// The mean squared distance of p from the planes of q.
inline double squared_error(const quadric& q, const vec& p) {
  if (q.area <= 0) return 0;
  double x = p[0], y = p[1], z = p[2];
  double e = q.a[0] * x * x + q.a[3] * y * y + q.a[5] * z * z +
             2 * (q.a[1] * x * y + q.a[2] * x * z + q.a[4] * y * z) +
             2 * (q.b[0] * x + q.b[1] * y + q.b[2] * z) + q.c;
  return std::max(e, 0.0) / q.area;
}

quadric plane_quadric(const vec& p0, const vec& n2) {
  double length = std::sqrt(dot(n2, n2));
  quadric q;
  if (length == 0) return q;
  vec n = {n2[0] / length, n2[1] / length, n2[2] / length};
  double d = -dot(n, p0), w = length / 2;
  q.a[0] = w * n[0] * n[0], q.a[1] = w * n[0] * n[1], q.a[2] = w * n[0] * n[2];
  q.a[3] = w * n[1] * n[1], q.a[4] = w * n[1] * n[2], q.a[5] = w * n[2] * n[2];
  for (int i = 0; i < 3; ++i) q.b[i] = w * n[i] * d;
  q.c = w * d * d;
  q.area = w;
  return q;
}

constexpr std::uint32_t NONE = 0xFFFFFFFF;

// Each vertex's cheapest collapse, the cheapest first (then the lowest vertex number): a heap
// of vertices with the place of each, so that a vertex holds one entry, replaced in place.
struct collapse_queue {
  std::vector<double> cost;
  std::vector<std::uint32_t> to;
  std::vector<std::uint32_t> heap;
  std::vector<std::uint32_t> place;  // NONE where the vertex is not queued

  bool before(std::uint32_t a, std::uint32_t b) const {
    return cost[a] != cost[b] ? cost[a] < cost[b] : a < b;
  }
  void put(std::size_t i, std::uint32_t v) {
    heap[i] = v;
    place[v] = static_cast<std::uint32_t>(i);
  }
  void sift_up(std::size_t i) {
    const std::uint32_t v = heap[i];
    for (; i > 0 && before(v, heap[(i - 1) / 2]); i = (i - 1) / 2) put(i, heap[(i - 1) / 2]);
    put(i, v);
  }
  void sift_down(std::size_t i) {
    const std::uint32_t v = heap[i];
    for (std::size_t child; (child = 2 * i + 1) < heap.size(); i = child) {
      if (child + 1 < heap.size() && before(heap[child + 1], heap[child])) ++child;
      if (!before(heap[child], v)) break;
      put(i, heap[child]);
    }
    put(i, v);
  }
  void set(std::uint32_t v, double c, std::uint32_t target) {
    cost[v] = c;
    to[v] = target;
    if (place[v] == NONE) {
      heap.push_back(v);
      sift_up(heap.size() - 1);
    } else {
      sift_up(place[v]);
      sift_down(place[v]);
    }
  }
  void remove(std::uint32_t v) {
    const std::uint32_t i = place[v];
    if (i == NONE) return;
    place[v] = NONE;
    const std::uint32_t last = heap.back();
    heap.pop_back();
    if (last == v) return;
    put(i, last);
    sift_up(i);
    sift_down(place[last]);
  }
};

// The living faces around each vertex, each vertex's list in one pool with room to grow; a
// list that outgrows its room moves to the pool's end with twice the room.
struct face_lists {
  std::vector<std::uint32_t> pool, first, size, room;

  std::span<std::uint32_t> operator[](std::uint32_t v) { return {&pool[first[v]], size[v]}; }
  void push_back(std::uint32_t v, std::uint32_t f) {
    if (size[v] == room[v]) {
      const auto moved = static_cast<std::uint32_t>(pool.size());
      pool.resize(pool.size() + 2 * room[v]);
      std::copy_n(pool.begin() + first[v], size[v], pool.begin() + moved);
      first[v] = moved, room[v] *= 2;
    }
    pool[first[v] + size[v]++] = f;
  }
  void remove(std::uint32_t v, std::uint32_t f) {
    std::uint32_t* list = &pool[first[v]];
    *std::find(list, list + size[v], f) = list[size[v] - 1];
    --size[v];
  }
};

struct collapser {
  const triangle_mesh& mesh;
  std::vector<triangle> faces;
  std::vector<bool> face_alive;
  face_lists faces_at;
  std::vector<std::uint32_t> collapsing;  // scratch: the faces of the vertex that moves
  std::vector<quadric> quadrics;
  const std::vector<vec>& normals;  // the original surface at each vertex
  std::vector<bool> movable;
  std::vector<bool> checked;         // the vertex's queued collapse was checked to keep the surface
  std::vector<std::uint32_t> marks;  // scratch: mark_round where a vertex is marked
  std::uint32_t mark_round = 0;
  collapse_queue queue;
  std::vector<std::pair<double, std::uint32_t>> targets;  // scratch: u's neighbours by cost
  double largest = 0;

  collapser(const triangle_mesh& m, const std::vector<vec>& n) : mesh(m), normals(n) {}

  vec at(std::uint32_t v) const { return to_vec(mesh.positions[v]); }

  vec face_normal(const triangle& t) const {
    vec p0 = at(t[0]);
    return cross(sub(at(t[1]), p0), sub(at(t[2]), p0));
  }

  bool has(const triangle& t, std::uint32_t v) const { return t[0] == v || t[1] == v || t[2] == v; }

  void mark_neighbours(std::uint32_t v) {
    ++mark_round;
    for (std::uint32_t f : faces_at[v])
      for (std::uint32_t w : faces[f]) marks[w] = mark_round;
  }

  // Whether moving u onto v keeps the surface around them and turns no face.
  bool keeps_surface(std::uint32_t u, std::uint32_t v) {
    std::uint32_t opposite[2], shared = 0;
    for (std::uint32_t f : faces_at[u]) {
      const triangle& t = faces[f];
      if (!has(t, v)) continue;
      if (shared == 2) return false;
      for (std::uint32_t w : t)
        if (w != u && w != v) opposite[shared] = w;
      ++shared;
    }
    if (shared != 2 || opposite[0] == opposite[1]) return false;
    mark_neighbours(v);
    bool u_has_both = false;
    for (std::uint32_t f : faces_at[u]) {
      const triangle& t = faces[f];
      if (has(t, v)) continue;
      for (std::uint32_t w : t)
        if (w != u && w != opposite[0] && w != opposite[1] && marks[w] == mark_round) return false;
      u_has_both |= has(t, opposite[0]) && has(t, opposite[1]);
      triangle moved = t;
      for (std::uint32_t& w : moved)
        if (w == u) w = v;
      vec n = face_normal(moved);
      if (n[0] == 0 && n[1] == 0 && n[2] == 0) return false;
      if (dot(n, face_normal(t)) <= 0) return false;
      if (dot(n, surface_normal(normals, moved)) <= 0) return false;
    }
    if (u_has_both) {
      for (std::uint32_t f : faces_at[v]) {
        const triangle& t = faces[f];
        if (!has(t, u) && has(t, opposite[0]) && has(t, opposite[1])) return false;
      }
    }
    return true;
  }

  // Queues u's cheapest collapse; with check, the cheapest that keeps the surface, if any.
  // Unchecked, it is checked when its turn comes (most are never taken).
  void queue_best(std::uint32_t u, bool check) {
    if (!movable[u] || faces_at[u].empty()) return queue.remove(u);
    if (!check) {
      // Each neighbour once: the cheapest, then the lowest, is the same in any order.
      double best = 0;
      std::uint32_t to = NONE;
      ++mark_round;
      marks[u] = mark_round;
      for (std::uint32_t f : faces_at[u]) {
        for (std::uint32_t w : faces[f]) {
          if (marks[w] == mark_round) continue;
          marks[w] = mark_round;
          double cost = squared_error(quadrics[u], at(w));
          if (to == NONE || cost < best || (cost == best && w < to)) best = cost, to = w;
        }
      }
      checked[u] = false;
      return queue.set(u, best, to);
    }
    targets.clear();
    for (std::uint32_t f : faces_at[u])
      for (std::uint32_t w : faces[f])
        if (w != u) targets.push_back({squared_error(quadrics[u], at(w)), w});
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    checked[u] = true;
    for (const auto& [cost, v] : targets)
      if (keeps_surface(u, v)) return queue.set(u, cost, v);
    queue.remove(u);
  }

  // Requeues w once gone has moved onto joined: w's quadric is as it was, and of its
  // neighbours only gone left and joined came, so an unchecked cheapest collapse that was not
  // onto gone stays the cheapest unless the one onto joined costs less.
  void requeue(std::uint32_t w, std::uint32_t gone, std::uint32_t joined) {
    if (w == joined || queue.place[w] == NONE || checked[w] || queue.to[w] == gone)
      return queue_best(w, false);
    double cost = squared_error(quadrics[w], at(joined));
    if (cost < queue.cost[w] || (cost == queue.cost[w] && joined < queue.to[w]))
      queue.set(w, cost, joined);
  }

  void collapse(std::uint32_t u, std::uint32_t v) {
    const std::span<std::uint32_t> at_u = faces_at[u];
    collapsing.assign(at_u.begin(), at_u.end());  // v's list may move in the pool
    for (std::uint32_t f : collapsing) {
      triangle& t = faces[f];
      if (has(t, v)) {
        face_alive[f] = false;
        for (std::uint32_t w : t)
          if (w != u) faces_at.remove(w, f);
      } else {
        for (std::uint32_t& w : t)
          if (w == u) w = v;
        faces_at.push_back(v, f);
      }
    }
    faces_at.size[u] = 0;
    add(quadrics[v], quadrics[u]);
  }
};

// The vertices that may move: every edge at them lies on two faces that run it opposite
// ways, and their faces make one fan.
std::vector<bool> movable_vertices(const triangle_mesh& mesh,
                                   const std::vector<std::uint64_t>& edges, face_lists& faces_at) {
  std::vector<bool> movable(mesh.positions.size(), true);
  for (std::size_t first = 0, end; first < edges.size(); first = end) {
    std::size_t forward = 0;
    for (end = first; end < edges.size() && edges[end] >> 1 == edges[first] >> 1; ++end)
      forward += edges[end] & 1;
    if (end - first != 2 || forward != 1) {
      movable[edges[first] >> 33] = false;
      movable[edges[first] >> 1 & 0xFFFFFFFFu] = false;
    }
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> fan;
  for (std::uint32_t v = 0; v < movable.size(); ++v) {
    if (!movable[v] || faces_at[v].empty()) continue;
    fan.clear();
    for (std::uint32_t f : faces_at[v]) {
      const triangle& t = mesh.triangles[f];
      int i = t[0] == v ? 0 : t[1] == v ? 1 : 2;
      fan.push_back({t[(i + 1) % 3], t[(i + 2) % 3]});
    }
    // Walk from face to face around v: one fan comes back after all of them.
    std::size_t steps = 0;
    std::uint32_t next = fan[0].second;
    do {
      auto it =
          std::find_if(fan.begin(), fan.end(), [&](const auto& p) { return p.first == next; });
      if (it == fan.end()) break;
      next = it->second;
      ++steps;
    } while (next != fan[0].second && steps <= fan.size());
    movable[v] = next == fan[0].second && steps == fan.size();
  }
  return movable;
}

}  // namespace

collapse_result collapse_edges(const triangle_mesh& mesh, const std::vector<std::uint64_t>& edges,
                               const std::vector<std::array<double, 3>>& normals,
                               std::size_t max_faces, std::size_t max_vertices) {
  const std::size_t n = mesh.positions.size();
  collapser c(mesh, normals);
  c.faces = mesh.triangles;
  c.face_alive.assign(c.faces.size(), true);
  c.quadrics.resize(n);
  // Room for a few more faces than each vertex has to start with.
  constexpr std::uint32_t SLACK = 4;
  c.faces_at.first.resize(n);
  c.faces_at.size.assign(n, 0);
  c.faces_at.room.assign(n, SLACK);
  for (const triangle& t : c.faces)
    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
      for (std::uint32_t v : t) ++c.faces_at.room[v];
  std::uint32_t end = 0;
  for (std::uint32_t v = 0; v < n; ++v) c.faces_at.first[v] = end, end += c.faces_at.room[v];
  c.faces_at.pool.resize(end);
  std::size_t faces = 0, vertices = 0;
  for (std::uint32_t f = 0; f < c.faces.size(); ++f) {
    const triangle& t = c.faces[f];
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
      c.face_alive[f] = false;
      continue;
    }
    ++faces;
    quadric q = plane_quadric(c.at(t[0]), c.face_normal(t));
    for (std::uint32_t v : t) {
      c.faces_at.push_back(v, f);
      add(c.quadrics[v], q);
    }
  }
  c.movable = movable_vertices(mesh, edges, c.faces_at);
  c.marks.assign(n, 0);
  c.checked.assign(n, false);
  c.queue.cost.resize(n);
  c.queue.to.resize(n);
  c.queue.place.assign(n, NONE);
  for (std::uint32_t v = 0; v < n; ++v) {
    if (c.faces_at[v].empty()) continue;
    ++vertices;
    c.queue_best(v, false);
  }
  std::vector<std::uint32_t> around;
  while ((faces > max_faces || vertices > max_vertices) && !c.queue.heap.empty()) {
    const std::uint32_t from = c.queue.heap[0], to = c.queue.to[from];
    if (!c.keeps_surface(from, to)) {
      c.queue_best(from, true);
      continue;
    }
    c.largest = std::max(c.largest, c.queue.cost[from]);
    c.queue.remove(from);
    c.collapse(from, to);
    faces -= 2;
    --vertices;
    // The vertices around the collapse, each once.
    ++c.mark_round;
    around.clear();
    for (std::uint32_t f : c.faces_at[to])
      for (std::uint32_t w : c.faces[f])
        if (c.marks[w] != c.mark_round) c.marks[w] = c.mark_round, around.push_back(w);
    for (std::uint32_t w : around) c.requeue(w, from, to);
  }
  collapse_result r;
  r.vertices = vertices;
  for (std::uint32_t f = 0; f < c.faces.size(); ++f)
    if (c.face_alive[f]) r.triangles.push_back(c.faces[f]);
  float lo[3] = {}, hi[3] = {};
  for (std::size_t i = 0; i < n; ++i) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = i == 0 ? mesh.positions[i][a] : std::min(lo[a], mesh.positions[i][a]);
      hi[a] = i == 0 ? mesh.positions[i][a] : std::max(hi[a], mesh.positions[i][a]);
    }
  }
  double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  r.error = extent > 0 ? static_cast<float>(std::sqrt(c.largest) / extent) : 0.0f;
  return r;
}

}  // namespace zm::tools::zmimport
