// WFIX: gives every face of a three-index ZM object the winding of a seed face turned away
// from the origin, or with -S reverses every face, and writes the object back.

#include <string>
#include <vector>

#include "common/arguments.h"
#include "common/console.h"
#include "common/file_lock.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/version.h"
#include "wfix/object_records.h"
#include "wfix/run_settings.h"
#include "wfix/sort_faces.h"

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

namespace {

void warn_unreached(const wfix_object& object) {
  const std::size_t unreached = unsorted_face_count(object);
  if (unreached == 0) return;
  console_warning(std::to_string(unreached) + " of " + std::to_string(object.faces.size()) +
                  (unreached == 1 ? " faces was not reached over shared edges and keeps its"
                                  : " faces were not reached over shared edges and keep their") +
                  " winding.");
}

}  // namespace

}  // namespace zm::wfix

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

int main(int argc, char** argv) {
  start_program();
  answer_version("WFIX", argc, argv);
  console_line(BANNER);
  run_settings settings;
  if (!read_run_settings(std::vector<std::string>(argv + 1, argv + argc), settings)) {
    for (std::string_view line : USAGE_LINES) console_line(line);
    end_program(0);
  }
  if (!settings.refused.empty())
    stop_with_message(not_an_option_line("WFIX", settings.refused, settings.refused_input));
  if (settings.output_name_empty) stop_with_message(EMPTY_OUTPUT_NAME);
  for (const std::string& warning : {ignored_warning(settings), swap_warning(settings)})
    if (!warning.empty()) console_warning(warning);
  // Rewriting in place: a second run on the same file waits here and reads this one's result.
  // Asked under the lock, which every writer of the name takes, the answer cannot change. Not in
  // place, the lock ends at once (runs from X to Y and from Y to X would wait on each other) and
  // the input is read from the file as opened here, once.
  std::string not_regular;
  input_file locked = lock_for_rewrite(settings.input_name, settings.input_typed, not_regular);
  if (!same_file(settings.input_name, settings.output_name, settings.input_typed,
                 settings.output_typed))
    end_rewrite_lock(locked);
  else if (!not_regular.empty())
    refuse_to_write(not_regular);
  wfix_object object = load_object_records(settings.input_name, settings.input_typed, &locked);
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
    warn_unreached(object);
  }
  save_object_records(settings.output_name, object, settings.output_typed);
  end_program(0);
}
