/*
 * Maps the parser's returned result to an exit status, without exceptions; -2 stands apart from
 * STOPPED_NORMALLY, which is -1.
 */
#include <string>

#include "tests/robust/stop_outcomes.h"
#include "wfix/object_records.h"

int wfix_read_outcome(const std::vector<unsigned char>& bytes) {
  wfix_object object;
  std::string problem;
  switch (parse_object_records(bytes, object, problem)) {
    case parse_result::ok:
      return STOPPED_NORMALLY;
    case parse_result::truncated:
      return 100;
    case parse_result::refused:
      return 1;
  }
  return -2;
}
