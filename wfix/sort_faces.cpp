#include "wfix/sort_faces.h"

#include "common/console.h"
#include "wfix/edge_index.h"
#include "wfix/face_rules.h"
#include "wfix/progress_line.h"

namespace {

struct sort_run {
  wfix_object& object;
  edge_index index;
  std::vector<std::uint8_t> spread_done;  // a face's neighbours are all sorted once it is set
  int sorted_count = 0;
};

void mark_sorted(sort_run& run, std::size_t face) {
  run.object.sorted[face] = 1;
  ++run.sorted_count;
}

// Sorts every unsorted edge-neighbour of current, flipping those that run the same way as it.
// Every neighbour lies on one of current's edges; current's indices never change again.
void spread_from_face(sort_run& run, std::size_t current) {
  run.spread_done[current] = 1;
  const wfix_face here = run.object.faces[current];
  static constexpr int EDGES[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  for (const auto& edge : EDGES) {
    if (here[edge[0]] == here[edge[1]]) continue;
    for (std::uint64_t entry : faces_on_edge(run.index, here[edge[0]], here[edge[1]])) {
      std::size_t face = static_cast<std::size_t>(entry & 0xFFFF);
      if (run.object.sorted[face] || !is_edge_neighbour(run.object.faces[face], here)) continue;
      if (runs_same_way(here, run.object.faces[face])) flip_reached_face(run.object, face);
      mark_sorted(run, face);
    }
  }
}

}  // namespace

bool key_pending_on_terminal(const pass_report&, const void*) { return key_pending(); }

bool no_new_face_sorted(const pass_report& report, const void*) {
  return report.sorted_after == report.sorted_before;
}

void sort_faces(wfix_object& object, key_test key_pressed, const void* context) {
  std::optional<std::size_t> seed = find_seed_face(object);
  if (!seed) return;  // nothing to start from: the object stays as read
  orient_seed_face(object, *seed);
  sort_run run{object, build_edge_index(object), std::vector<std::uint8_t>(object.faces.size())};
  mark_sorted(run, *seed);
  spread_from_face(run, *seed);

  const int face_count = static_cast<int>(object.faces.size());
  progress_line line = start_progress_line(object.faces.size());
  for (int pass = 1;; ++pass) {
    const int before = run.sorted_count;
    for (std::size_t i = 0; i < object.faces.size(); ++i) {
      if (!object.sorted[i]) continue;
      write_progress_line(line, run.sorted_count);
      if (!run.spread_done[i]) spread_from_face(run, i);
    }
    if (run.sorted_count == face_count) return;
    if (key_pressed({pass, before, run.sorted_count}, context)) return;
  }
}
