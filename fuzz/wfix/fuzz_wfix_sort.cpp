// Any bytes as a WFIX input: reading must never go out of bounds, what it accepts writes back
// to the same bytes, swapping twice changes nothing, and the indexed sort must give what the
// straightforward one gives (bytes, the counts and row of every pass, the final row, only rows
// it writes), with the passes ended by the no-terminal rule or by a key during some pass.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/wfix/sort_test_support.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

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
    sort_outcome fast = run_sort(sort_faces, object, test, &pass);
    sort_outcome reference = run_sort(literal_sort_faces, object, test, &pass);
    if (object_record_bytes(fast.object) != object_record_bytes(reference.object) ||
        fast.passes != reference.passes || fast.output != reference.output ||
        !is_subsequence(fast.rows, reference.rows))
      std::abort();
  }
  return 0;
}
