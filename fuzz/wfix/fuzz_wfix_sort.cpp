// Any bytes as a WFIX input: reading must never go out of bounds, what it accepts writes back
// to the same bytes, swapping twice changes nothing, and the indexed sort must give what the
// straightforward one gives, bytes and progress rows, with the passes ended by the
// no-terminal rule or by a key during some pass.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/console.h"
#include "tests/wfix/reference/literal_sort.h"
#include "wfix/object_records.h"
#include "wfix/sort_faces.h"

namespace {

bool key_during_pass(const pass_report& report, const void* context) {
  return report.pass >= *static_cast<const int*>(context);
}

struct outcome {
  std::vector<unsigned char> bytes;
  std::vector<std::string> rows;
};

outcome sorted(wfix_object object, void (*method)(wfix_object&, key_test, const void*),
               key_test test, const int* pass) {
  console_open(console_mode::capture);
  method(object, test, pass);
  return {object_record_bytes(object), console_rows()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  wfix_object object;
  std::string problem;
  if (parse_object_records(bytes, object, problem) != parse_result::ok) return 0;
  std::vector<unsigned char> written = object_record_bytes(object);
  if (written.size() > bytes.size() || !std::equal(written.begin(), written.end(), bytes.begin()))
    std::abort();  // what is read writes back to the very bytes it came from
  wfix_object swapped = object;
  swap_normals(swapped);
  swap_normals(swapped);
  if (object_record_bytes(swapped) != written) std::abort();
  if (object.faces.size() > 300) return 0;  // the reference is slow on large objects
  const int pass = 1 + static_cast<int>(size % 4);
  for (key_test test : {no_new_face_sorted, key_during_pass}) {
    outcome fast = sorted(object, sort_faces, test, &pass);
    outcome reference = sorted(object, literal_sort_faces, test, &pass);
    if (fast.bytes != reference.bytes || fast.rows != reference.rows) std::abort();
  }
  return 0;
}
