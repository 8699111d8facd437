/*
 * Runs the viewer's loader in-process; a stop arrives as program_stopped and its status is the
 * result, otherwise STOPPED_NORMALLY.
 */
#include "common/console.h"
#include "tests/robust/stop_outcomes.h"
#include "tests/support/stop_as_exception.h"
#include "viewer/load_object.h"

int viewer_load_outcome(const std::vector<unsigned char>& bytes) {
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
