/*
 * Orients one seed face, then spreads from sorted faces to their unsorted edge neighbours in
 * repeated passes. A literal_run carries the object, a reusable neighbour list and the running
 * count through the steps.
 */
#include "tests/wfix/reference/literal_sort.h"

#include <vector>

#include "wfix/face_rules.h"
#include "wfix/progress_line.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

namespace {

struct literal_run {
  wfix_object& object;
  std::vector<std::size_t> neighbours;
  int sorted_count = 0;
};

void literal_spread_from_face(literal_run& run, std::size_t current) {
  run.neighbours.clear();
  for (std::size_t j = 0; j < run.object.faces.size(); ++j) {
    if (run.object.sorted[j] == 0 &&
        is_edge_neighbour(run.object.faces[j], run.object.faces[current]))
      run.neighbours.push_back(j);
  }
  // The current face is already marked sorted, so it is never in this list and its winding stays
  // fixed meanwhile.
  for (std::size_t j : run.neighbours) {
    if (runs_same_way(run.object.faces[current], run.object.faces[j]))
      flip_reached_face(run.object, j);
    run.object.sorted[j] = 1;
    ++run.sorted_count;
  }
}

}  // namespace

void literal_sort_faces(wfix_object& object, key_test key_pressed, const void* context) {
  std::optional<std::size_t> seed = find_seed_face(object);
  if (!seed) return;
  orient_seed_face(object, *seed);
  literal_run run{object, {}};
  run.neighbours.reserve(object.faces.size());
  object.sorted[*seed] = 1;
  run.sorted_count = 1;
  literal_spread_from_face(run, *seed);

  const int face_count = static_cast<int>(object.faces.size());
  progress_line line = start_progress_line(object.faces.size());
  for (int pass = 1;; ++pass) {
    const int before = run.sorted_count;
    for (std::size_t i = 0; i < object.faces.size(); ++i) {
      // A higher-numbered face sorted during this pass is still spread from in it; a
      // lower-numbered one waits for the next pass.
      if (object.sorted[i] != 1) continue;
      write_progress_line(line, run.sorted_count);
      literal_spread_from_face(run, i);
    }
    if (run.sorted_count == face_count) return;
    // A pass without progress does not end the loop by itself: the test receives the counts before
    // and after and decides.
    if (key_pressed({pass, before, run.sorted_count, line.rows}, context)) return;
  }
}
