#pragma once
// Running either sort on an object with the console captured, and the stop rules the tests use
// for a key press.

#include <string>
#include <vector>

#include "common/console.h"
#include "tests/wfix/reference/literal_sort.h"
#include "wfix/object_records.h"
#include "wfix/sort_faces.h"

using sort_method = void (*)(wfix_object&, key_test, const void*);

struct sort_outcome {
  wfix_object object;
  std::vector<std::string> rows;  // every state of the progress row
  std::string output;             // what plain mode writes: the last row, ended
};

inline sort_outcome run_sort(sort_method method, wfix_object object,
                             key_test key_pressed = no_new_face_sorted,
                             const void* context = nullptr) {
  console_open(console_mode::capture);
  method(object, key_pressed, context);
  console_finish();
  return {std::move(object), console_rows(), console_output()};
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
