/*
 * Reduces the endings of two readers to one scale of int results: the viewer's stop arrives as an
 * exception, WFIX's as a returned parse_result.
 */
#include "tests/robust/stop_outcomes.h"

#include <string>

#include "common/console.h"
#include "tests/support/stop_as_exception.h"
#include "viewer/load_object.h"
#include "wfix/object_records.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;
using namespace zm::viewer;
using namespace zm::test_support;

int viewer_load_outcome(const std::vector<unsigned char>& bytes) {
  // Must be in place before loading, so that a stop reaches the catch below.
  stops_as_exception stops;
  console_open(console_mode::capture);
  viewer_object object;
  try {
    load_object_bytes(bytes, object);
  } catch (const program_stopped& stop) {
    return stop.status;
  }
  return STOPPED_NORMALLY;
}

int wfix_read_outcome(const std::vector<unsigned char>& bytes) {
  wfix_object object;
  std::string problem;
  switch (parse_object_records(bytes, object, problem)) {
    case parse_result::ok: return STOPPED_NORMALLY;
    case parse_result::truncated: return 100;
    case parse_result::refused: return 1;
  }
  // Matches none of the results above, so an unexpected parse_result cannot pass for one.
  return -2;
}
