#include "tools/zmexport/export_object.h"

#include <cstring>

#include "common/console.h"
#include "common/files.h"
#include "common/names.h"
#include "common/runtime_error.h"
#include "format/file_kind.h"
#include "format/zm.h"
#include "tools/output_names/output_names.h"
#include "tools/zmexport/obj_text.h"
#include "tools/zmexport/object_check.h"

namespace {
constexpr error_site READ_SITE{0x0E01, 0x0010};
constexpr error_site SECTION_SITE{0x0E01, 0x0020};
constexpr error_site WRITE_SITE{0x0E01, 0x0030};
// True when name exists and is not a file that zmexport wrote (a directory never is).
bool holds_other_data(const std::string& name) {
  int error = 0;
  input_file file = open_entry(name, error, name);
  if (!file.is_open()) return false;
  std::vector<unsigned char> start;
  std::size_t mark = std::strlen(OBJ_MARK);
  return file.first_bytes(mark, start) != 0 || start.size() != mark ||
         std::memcmp(start.data(), OBJ_MARK, mark) != 0;
}

}  // namespace

void export_object(const export_options& options) {
  std::vector<unsigned char> bytes;
  if (int error = read_file(options.input_name, bytes, options.input_name))
    runtime_error(error, READ_SITE);
  const std::string found = resolve_for_reading(options.input_name, options.input_name);
  if (std::string kind = not_a_zm_object_line(bytes, found); !kind.empty()) stop_with_message(kind);
  zm_object object;
  switch (read_zm_object(bytes, object)) {
    case zm_read_result::ok: break;
    case zm_read_result::truncated:
      runtime_error(100, SECTION_SITE, failure_line(found, ends_too_soon(bytes.size())));
    case zm_read_result::negative_count:
      stop_with_message(options.input_name + " holds a count above 32767.");
  }
  std::string problem = object_problem(object, options.input_name);
  if (!problem.empty()) stop_with_message(problem);
  if (output_is_input(options.output_name, options.input_name, options.output_name))
    stop_with_message("The output " + options.output_name + " would replace the input.");
  if (!options.output_given && holds_other_data(options.output_name))
    stop_with_message(options.output_name + " exists and was not written by zmexport; -o " +
                      options.output_name + " replaces it.");

  std::string text = export_obj_text(object, options.input_name);
  if (int error =
          write_file_atomically(options.output_name, text.data(), text.size(), options.output_name))
    runtime_error(error, WRITE_SITE);
  console_line("Wrote " + options.output_name + ": " + object_counts(object));
}
