#include "wfix/sort_faces.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "common/console.h"
#include "wfix/edge_index.h"
#include "wfix/face_rules.h"
#include "wfix/progress_line.h"

namespace {

// A pass visits, in index order, every face sorted when the scan reaches it: the faces sorted
// before the pass, and those reached during it from a face with a lower number. A face reached
// from a higher number is passed over and waits for the next pass. Only a face's first visit
// can sort anything; every later visit finds its neighbours sorted already and only writes
// its row.
struct sort_run {
  wfix_object& object;
  edge_index index;
  int sorted_count = 0;
  std::size_t highest_sorted = 0;
  std::vector<std::uint16_t> first_visits{};  // of this pass, a heap by face number
  std::vector<std::uint16_t> waiting{};       // first visited in the next pass
  std::uint64_t reached_ahead = 0;            // faces this pass reached ahead of the scan
};

void mark_sorted(sort_run& run, std::size_t face) {
  run.object.sorted[face] = 1;
  ++run.sorted_count;
  run.highest_sorted = std::max(run.highest_sorted, face);
}

// A face of three different indices sharing exactly two of here's indices.
bool shares_two(const wfix_face& here, const wfix_face& candidate) {
  int shared = 0;
  for (std::uint16_t v : candidate) shared += v == here[0] || v == here[1] || v == here[2];
  return shared == 2;
}

// Sorts every unsorted edge-neighbour of current, flipping those that run the same way as it.
// A neighbour shares two of current's indices, so it uses current's first or second one.
void spread_from_face(sort_run& run, std::size_t current, bool during_pass) {
  const wfix_face here = run.object.faces[current];
  for (int corner = 0; corner < 2; ++corner) {
    if (corner == 1 && here[1] == here[0]) break;
    for (std::uint16_t face : faces_at_vertex(run.index, here[corner])) {
      if (run.object.sorted[face] || !shares_two(here, run.object.faces[face])) continue;
      if (runs_same_way(here, run.object.faces[face])) flip_reached_face(run.object, face);
      mark_sorted(run, face);
      if (during_pass && face > current) {
        run.first_visits.push_back(face);
        std::push_heap(run.first_visits.begin(), run.first_visits.end(), std::greater<>());
        ++run.reached_ahead;
      } else {
        run.waiting.push_back(face);
      }
    }
  }
}

// One pass; returns the count its last row shows. That row is written before the visit of
// the highest sorted face: before its spread when this is its first visit.
int run_pass(sort_run& run) {
  run.first_visits.swap(run.waiting);
  run.waiting.clear();
  std::make_heap(run.first_visits.begin(), run.first_visits.end(), std::greater<>());
  run.reached_ahead = 0;
  int shown_by_last = run.sorted_count;
  std::size_t last_first_visit = run.object.faces.size();
  while (!run.first_visits.empty()) {
    std::pop_heap(run.first_visits.begin(), run.first_visits.end(), std::greater<>());
    const std::size_t face = run.first_visits.back();
    run.first_visits.pop_back();
    shown_by_last = run.sorted_count;
    last_first_visit = face;
    spread_from_face(run, face, true);
  }
  return last_first_visit == run.highest_sorted ? shown_by_last : run.sorted_count;
}

// The passes after one that sorted nothing new: each the same, sorted rows showing sorted,
// until a key. One pass is counted per redraw; the row drawn lies within that pass, as far
// on as turns the spinner one character since the row drawn before.
void repeat_until_key(progress_line& line, int pass, int sorted, key_test key_pressed,
                      const void* context) {
  const std::uint64_t rows = static_cast<std::uint64_t>(sorted);
  std::uint64_t turned = line.shown;  // one more than the row drawn for the spinner last
  for (;;) {
    ++pass;
    if (console_wait_for_redraw()) {
      const std::uint64_t target = (turned + 3) % 16;  // four rows on: the next character
      const std::uint64_t row = line.rows + (target + 16 - line.rows % 16) % 16;
      show_progress_row(line, std::min(row, line.rows + rows - 1), sorted);
      turned = line.shown;
    }
    count_progress_rows(line, rows, sorted);
    offer_progress_line(line);
    if (key_pressed({pass, sorted, sorted, line.rows}, context)) return;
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
  sort_run run{object, build_edge_index(object)};
  mark_sorted(run, *seed);
  spread_from_face(run, *seed, false);  // what the seed reaches is visited in pass 1

  const int face_count = static_cast<int>(object.faces.size());
  progress_line line = start_progress_line(object.faces.size());
  for (int pass = 1;; ++pass) {
    const int before = run.sorted_count;
    const int last_shown = run_pass(run);
    count_progress_rows(line, static_cast<std::uint64_t>(before) + run.reached_ahead, last_shown);
    offer_progress_line(line);
    if (run.sorted_count == face_count) break;
    if (key_pressed({pass, before, run.sorted_count, line.rows}, context)) break;
    if (run.sorted_count == before) {
      repeat_until_key(line, pass, before, key_pressed, context);
      break;
    }
  }
  show_progress_line(line);
}
