// WFIX: gives every face of a three-index ZM object the winding of a seed face turned away
// from the origin, or with -S reverses every face, and writes the object back.

#include <string>
#include <vector>

#include "common/console.h"
#include "common/runtime_error.h"
#include "common/version.h"
#include "wfix/object_records.h"
#include "wfix/run_settings.h"
#include "wfix/sort_faces.h"

int main(int argc, char** argv) {
  start_program();
  answer_version("WFIX", argc, argv);
  console_line(BANNER);
  run_settings settings;
  if (!read_run_settings(std::vector<std::string>(argv + 1, argv + argc), settings)) {
    for (std::string_view line : USAGE_LINES) console_line(line);
    end_program(0);
  }
  wfix_object object = load_object_records(settings.input_name, settings.input_typed);
  console_end_line();
  if (settings.swap_mode) {
    console_line("Swapping normals.");
    swap_normals(object);
  } else {
    console_line("This may take some time.");
    console_line("Press any key to abort.");
    console_end_line();
    bool keys = key_watch_begin();
    console_set_throttle(true);
    sort_faces(object, keys ? key_pending_on_terminal : no_new_face_sorted);
    console_set_throttle(false);
    key_watch_end();
  }
  save_object_records(settings.output_name, object, settings.output_typed);
  end_program(0);
}
