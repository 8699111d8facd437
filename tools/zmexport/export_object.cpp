/*
 * Takes one ZM object from its file to OBJ text in a fixed order: read, check the contents, check
 * the output name, convert, write, report. A failed check leaves through tool_fail, which does not
 * return, so later steps can rely on earlier ones and the output is written only after all checks
 * have passed.
 */
#include "tools/zmexport/export_object.h"

#include <cstring>

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "format/file_kind.h"
#include "format/zm.h"
#include "format/zm_file.h"
#include "tools/command_line/command_line.h"
#include "tools/output_names/output_names.h"
#include "tools/zmexport/obj_text.h"
#include "tools/zmexport/object_check.h"

namespace zm::tools::zmexport {

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::command_line;
using namespace zm::tools::output_names;

namespace {
// True when name exists and is not a file that zmexport wrote (a directory never is).
bool holds_other_data(const std::string& name) {
  int error = 0;
  input_file file = open_entry(name, error, name);
  if (!file.is_open()) return false;
  std::vector<unsigned char> start;
  std::size_t mark = std::strlen(OBJ_MARK);
  // Compares the start of the file with OBJ_MARK, which export_obj_text puts first in its text. An
  // empty file, one shorter than the mark or one that fails to read counts as other data, and so
  // is kept.
  return file.first_bytes(mark, start) != 0 || start.size() != mark ||
         std::memcmp(start.data(), OBJ_MARK, mark) != 0;
}

}  // namespace

void export_object(const export_options& options) {
  const std::string& input = options.input_name;
  const std::string& output = options.output_name;
  // Set before the file is opened, so that running out of memory while loading is reported for the
  // input.
  tool_working_on(input);
  int error = 0;
  input_file file = open_input(input, error, input);
  zm_file held;
  // When the open failed, error still holds its number, so one test below covers both opening and
  // reading.
  if (file.is_open()) error = read_zm_file(file, held);
  if (error != 0) tool_fail(input, error);
  file.close();
  if (model_kind kind = model_kind_of(held);
      kind != model_kind::none && !holds_whole_zm_object(held))
    tool_fail(input, other_kind_reason(kind));
  zm_object object;
  // The failing cases need no break, as tool_fail never returns.
  switch (read_zm_object(held.bytes, object)) {
    case zm_read_result::ok: break;
    case zm_read_result::truncated: tool_fail(input, ends_too_soon(held.bytes.size()));
    case zm_read_result::negative_count: tool_fail(input, "holds a count above 32767");
  }
  // Has to precede the conversion, which uses the face layout and indices as they stand.
  std::string problem = object_problem(object);
  if (!problem.empty()) tool_fail(input, problem);
  const bool to_stdout = tool_to_stdout(output);
  if (!to_stdout && output_is_input(output, input, output))
    tool_fail(output, "would replace the input");
  if (std::string problem = output_kind_problem(output, ".obj", "an OBJ model");
      !to_stdout && !problem.empty())
    tool_fail(output, problem);
  // Applies to a derived name only; a name given with -o skips this test but not the two above.
  if (!to_stdout && !options.output_given && holds_other_data(output))
    tool_fail(output, "exists and was not written by zmexport; -o " + output + " replaces it");

  // Bytes left unread are only warned about, and the export goes on.
  if (std::string line = zm_bytes_not_read_line(held); !line.empty())
    console_warning("zmexport: " + failure_line(input, line));
  std::string text = export_obj_text(object, input);
  if (int error = tool_write_output(output, text.data(), text.size(), output))
    tool_fail(tool_output_label(output), error);
  console_line("Wrote " + tool_output_label(output) + ": " + object_counts(object));
}

}  // namespace zm::tools::zmexport
