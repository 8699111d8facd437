// zminfo: what each ZM object holds and how sound its surface is.
#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/names.h"
#include "common/runtime_error.h"
#include "common/shown_name.h"
#include "common/text.h"
#include "format/file_kind.h"
#include "format/zm.h"
#include "format/zm_file.h"
#include "tools/command_line/command_line.h"
#include "tools/output_names/output_names.h"
#include "tools/zmimport/model_object.h"
#include "tools/zminfo/health_report.h"
#include "tools/zminfo/info_options.h"
#include "tools/zminfo/object_health.h"

namespace zm::tools::zminfo {

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::command_line;
using namespace zm::tools::output_names;
using namespace zm::tools::zmimport;

namespace {

// The report on one file, or false with problem set.
bool report_on(const std::string& typed, bool json, std::string& report, std::string& problem) {
  std::string name = zm_input_name(typed);
  tool_working_on(resolve_for_reading(name, typed));
  int error = 0;
  input_file file = open_input(name, error, typed);
  zm_file held;
  if (file.is_open()) error = read_zm_file(file, held);
  // Holds either the error from opening or the one from reading; a failed open skips the read, so
  // its error is kept.
  if (error != 0) {
    problem = tool_reason(error);
    return false;
  }
  // A file that already holds a whole ZM object is read as one, even if it also passes for a model
  // of some kind.
  if (model_kind kind = model_kind_of(held);
      kind != model_kind::none && !holds_whole_zm_object(held)) {
    if (!object_made_of(kind)) {
      problem = other_kind_reason(kind);
      return false;
    }
    // From here on the object in held is read like that of any ZM file.
    hold_object_of_model(held, file.path(), kind);
  }
  zm_object object;
  switch (read_zm_object(held.bytes, object)) {
    case zm_read_result::ok: break;
    case zm_read_result::truncated: problem = ends_too_soon(held.bytes.size()); return false;
    case zm_read_result::negative_count: problem = "it holds a count above 32767"; return false;
  }
  object_health health = examine_object(held.bytes, object);
  // These two replace the figures examine_object worked out from held.bytes alone, so they must
  // come after it.
  health.file_bytes = held.size;
  health.bytes_after = zm_bytes_after(held);
  // Only a warning: the report is still made and the exit status stays as it is.
  if (std::string line = zm_bytes_not_read_line(held); !line.empty())
    console_warning("zminfo: " + failure_line(file.path(), line));
  report = json ? health_json(typed, object, health) : health_text(typed, object, health);
  return true;
}

}  // namespace

}  // namespace zm::tools::zminfo

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::command_line;
using namespace zm::tools::output_names;
using namespace zm::tools::zminfo;

int main(int argc, char** argv) {
  start_program();
  info_options options;
  parse_info_options(argc, argv, options);
  std::string problem;
  int status = 0;
  std::string all;
  std::size_t reported = 0;
  for (const std::string& name : options.input_names) {
    std::string report;
    if (!report_on(name, options.json, report, problem)) {
      console_warning("zminfo: " + shown_name(resolve_for_reading(zm_input_name(name), name)) +
                      ": " + problem);
      // One bad file does not stop the rest; it only turns the final status to 1.
      status = 1;
      continue;
    }
    // Goes by the reports made, not the position in the list. If the first of three files fails,
    // the array still starts with the second one's object and no stray comma.
    if (options.json) all += reported > 0 ? ",\n" : "";
    all += report;
    ++reported;
  }
  // With no report at all this still gives a valid empty array.
  if (options.json) all = "[" + all + "]\n";
  // Written once, after all the files, and also when some of them failed.
  if (int error =
          tool_write_output(options.output_name, all.data(), all.size(), options.output_name))
    tool_fail(tool_output_label(options.output_name), error);
  // Skipped for standard output, where the report itself is the result.
  if (!tool_to_stdout(options.output_name))
    console_line("Wrote " + shown_name(options.output_name));
  end_program(status);
}
