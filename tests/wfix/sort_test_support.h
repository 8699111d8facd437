#pragma once
// Running either sort on an object with the console captured, and the stop rules the tests use
// for a key press.

#include <string>
#include <vector>

#include "common/console.h"
#include "tests/wfix/reference/literal_sort.h"
#include "wfix/object_records.h"
#include "wfix/sort_faces.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

using sort_method = void (*)(wfix_object&, key_test, const void*);

// A key test and what it saw at the end of each pass it was asked after.
struct pass_seen {
  pass_report report;
  std::string row;  // the progress row as the console held it
  bool operator==(const pass_seen& o) const {
    return report.pass == o.report.pass && report.sorted_before == o.report.sorted_before &&
           report.sorted_after == o.report.sorted_after && report.rows == o.report.rows &&
           row == o.row;
  }
};

struct sort_outcome {
  wfix_object object;
  std::vector<std::string> rows;  // every row put on the console
  std::string output;             // what plain mode writes: the last row, ended
  std::vector<pass_seen> passes;  // one per key test
};

struct recording_test {
  key_test test;
  const void* context;
  std::vector<pass_seen>* passes;
};

inline bool record_pass(const pass_report& report, const void* context) {
  const recording_test& r = *static_cast<const recording_test*>(context);
  r.passes->push_back({report, console_rows().empty() ? "" : console_rows().back()});
  return r.test(report, r.context);
}

inline sort_outcome run_sort(sort_method method, wfix_object object,
                             key_test key_pressed = no_new_face_sorted,
                             const void* context = nullptr) {
  std::vector<pass_seen> passes;
  recording_test recording{key_pressed, context, &passes};
  console_open(console_mode::capture);
  method(object, record_pass, &recording);
  console_finish();
  return {std::move(object), console_rows(), console_output(), std::move(passes)};
}

// The rows the indexed sort puts on a capturing console, given every row the straightforward
// one writes and how many it has written at the end of each pass: the last row of each pass.
inline std::vector<std::string> pass_end_rows(const std::vector<std::string>& every_row,
                                              const std::vector<std::size_t>& rows_after_pass) {
  std::vector<std::string> rows;
  for (std::size_t n : rows_after_pass) rows.push_back(every_row.at(n - 1));
  return rows;
}

// Whether every row of part appears in whole, in the same order.
inline bool is_subsequence(const std::vector<std::string>& part,
                           const std::vector<std::string>& whole) {
  std::size_t at = 0;
  for (const std::string& row : part) {
    while (at < whole.size() && whole[at] != row) ++at;
    if (at == whole.size()) return false;
    ++at;
  }
  return true;
}

// A key pressed during pass *context (1 is the first pass).
inline bool key_during_pass(const pass_report& report, const void* context) {
  return report.pass >= *static_cast<const int*>(context);
}

inline wfix_object make_object(const std::vector<zm_triple>& vertices,
                               const std::vector<wfix_face>& faces,
                               const std::vector<zm_triple>& normals) {
  wfix_object object;
  object.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  object.vertices = vertices;
  object.faces = faces;
  object.face_normals = normals;
  object.sorted.assign(faces.size(), 0);
  return object;
}
