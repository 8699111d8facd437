#include "wfix/sort_faces.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "common/console.h"
#include "wfix/edge_index.h"
#include "wfix/face_rules.h"
#include "wfix/progress_line.h"

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

namespace {

// Faces whose first visit is pending, as bits in words, with a second level of bits saying
// which words are not zero: the next pending face at or after a place is found in a few steps.
struct pending_faces {
  std::vector<std::uint64_t> words;
  std::vector<std::uint64_t> summary;

  explicit pending_faces(std::size_t faces)
      : words((faces + 63) / 64), summary((words.size() + 63) / 64) {}

  void add(std::size_t face) {
    words[face >> 6] |= std::uint64_t{1} << (face & 63);
    summary[face >> 12] |= std::uint64_t{1} << ((face >> 6) & 63);
  }
  void remove(std::size_t face) {
    std::uint64_t& w = words[face >> 6];
    w &= ~(std::uint64_t{1} << (face & 63));
    if (w == 0) summary[face >> 12] &= ~(std::uint64_t{1} << ((face >> 6) & 63));
  }
  // The lowest pending face at or after from; none when there is none.
  std::size_t next(std::size_t from) const {
    std::size_t w = from >> 6;
    if (w >= words.size()) return NONE;
    std::uint64_t bits = words[w] & (~std::uint64_t{0} << (from & 63));
    if (bits != 0) return (w << 6) + static_cast<std::size_t>(std::countr_zero(bits));
    ++w;
    std::size_t s = w >> 6;
    if (s >= summary.size()) return NONE;
    std::uint64_t used = (w & 63) == 0 ? summary[s] : summary[s] & (~std::uint64_t{0} << (w & 63));
    while (used == 0) {
      if (++s == summary.size()) return NONE;
      used = summary[s];
    }
    w = (s << 6) + static_cast<std::size_t>(std::countr_zero(used));
    return (w << 6) + static_cast<std::size_t>(std::countr_zero(words[w]));
  }
  static constexpr std::size_t NONE = ~std::size_t{0};
};

// A pass visits, in index order, every face sorted when the scan reaches it: the faces sorted
// before the pass, and those reached during it from a face with a lower number. A face reached
// from a higher number is passed over and waits for the next pass. Only a face's first visit
// can sort anything; every later visit finds its neighbours sorted already and only writes
// its row. So a pass need only visit the faces whose first visit is pending, in number order.
struct sort_run {
  wfix_object& object;
  edge_index index;
  std::vector<std::uint32_t> unsorted_end;  // per vertex, the end of its faces not yet sorted
  pending_faces pending;
  int sorted_count = 0;
  std::size_t highest_sorted = 0;
  std::uint64_t reached_ahead = 0;  // faces this pass reached ahead of the scan
};

void mark_sorted(sort_run& run, std::size_t face) {
  run.object.sorted[face] = 1;
  ++run.sorted_count;
  run.highest_sorted = std::max(run.highest_sorted, face);
  run.pending.add(face);
}

// Whether vertex is one of the face's indices; without branches, as is the test it is used in:
// which faces at a vertex are neighbours follows no pattern a branch could learn.
bool uses(const wfix_face& face, std::uint16_t vertex) {
  const int first = vertex == face[0], second = vertex == face[1], third = vertex == face[2];
  return (first | second | third) != 0;
}

// runs_same_way for a neighbour at vertex, from its entry alone: only the edge it shares with
// here can run the same way as one of here's, and the entry gives its direction, since a face
// keeps the order it was read in until it is sorted.
bool shared_edge_runs_same_way(const wfix_face& here, std::uint16_t vertex, vertex_face entry) {
  const bool ahead = uses(here, entry.other[0]);  // the face runs from vertex to other[0]
  const std::uint16_t from = ahead ? vertex : entry.other[1];
  const std::uint16_t to = ahead ? entry.other[0] : vertex;
  return (here[0] == from && here[1] == to) || (here[1] == from && here[2] == to) ||
         (here[2] == from && here[0] == to);
}

// Sorts every unsorted edge-neighbour of current, flipping those that run the same way as it.
// A neighbour shares exactly two of current's indices, so it is among the faces at current's
// first or second index and shares one more index with current. Which neighbours are sorted
// in what order within one spread changes nothing, so each vertex's list keeps only faces not
// yet sorted: those found sorted are dropped as the list is read, so a sorted face is read at
// most once more at each of its vertices.
void spread_from_face(sort_run& run, std::size_t current) {
  const wfix_face here = run.object.faces[current];
  const std::uint8_t* sorted = run.object.sorted.data();
  for (int corner = 0; corner < 2; ++corner) {
    if (corner == 1 && here[1] == here[0]) break;
    const std::uint16_t vertex = here[corner];
    vertex_face* const first = run.index.faces.data() + run.index.first[vertex];
    vertex_face* const last = run.index.faces.data() + run.unsorted_end[vertex];
    vertex_face* kept = first;
    for (const vertex_face* at = first; at != last; ++at) {
      // Kept or dropped without a branch: whether a face is sorted follows no pattern.
      const vertex_face entry = *at;
      const bool unsorted = sorted[entry.face] == 0;
      const bool neighbour = uses(here, entry.other[0]) != uses(here, entry.other[1]);
      *kept = entry;
      kept += unsorted & !neighbour;
      if (!(unsorted & neighbour)) continue;
      if (shared_edge_runs_same_way(here, vertex, entry)) flip_reached_face(run.object, entry.face);
      mark_sorted(run, entry.face);
      run.reached_ahead += entry.face > current;
    }
    run.unsorted_end[vertex] = static_cast<std::uint32_t>(kept - run.index.faces.data());
  }
}

// One pass; returns the count its last row shows. That row is written before the visit of
// the highest sorted face: before its spread when this is its first visit.
int run_pass(sort_run& run) {
  run.reached_ahead = 0;
  int shown_by_last = run.sorted_count;
  std::size_t last_first_visit = run.object.faces.size();
  for (std::size_t face = run.pending.next(0); face != pending_faces::NONE;
       face = run.pending.next(face + 1)) {
    run.pending.remove(face);
    shown_by_last = run.sorted_count;
    last_first_visit = face;
    spread_from_face(run, face);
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

bool key_pending_on_terminal(const pass_report&, const void*) { return key_pending_when_due(); }

bool no_new_face_sorted(const pass_report& report, const void*) {
  return report.sorted_after == report.sorted_before;
}

void sort_faces(wfix_object& object, key_test key_pressed, const void* context) {
  std::optional<std::size_t> seed = find_seed_face(object);
  if (!seed) return;  // nothing to start from: the object stays as read
  orient_seed_face(object, *seed);
  sort_run run{object, build_edge_index(object), {}, pending_faces(object.faces.size())};
  run.unsorted_end.assign(run.index.first.begin() + 1, run.index.first.end());
  mark_sorted(run, *seed);
  run.pending.remove(*seed);
  spread_from_face(run, *seed);  // what the seed reaches is visited in pass 1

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

}  // namespace zm::wfix
