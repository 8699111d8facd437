// zminfo: what each ZM object holds and how sound its surface is.
#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "format/zm.h"
#include "tools/zminfo/health_report.h"
#include "tools/zminfo/info_options.h"
#include "tools/zminfo/object_health.h"
#include "wfix/run_settings.h"

namespace {

std::string read_problem(int error) {
  switch (error) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 5: return "access denied";
    default: return "cannot be read (error " + std::to_string(error) + ")";
  }
}

// The report on one file, or false with problem set.
bool report_on(const std::string& typed, bool json, std::string& report, std::string& problem) {
  std::string name = with_extension(typed);
  std::vector<unsigned char> bytes;
  if (int error = read_file(name, bytes, typed)) {
    problem = read_problem(error);
    return false;
  }
  zm_object object;
  switch (read_zm_object(bytes, object)) {
    case zm_read_result::ok: break;
    case zm_read_result::truncated: problem = "the file ends inside a section"; return false;
    case zm_read_result::negative_count: problem = "it holds a count above 32767"; return false;
  }
  object_health health = examine_object(bytes, object);
  report = json ? health_json(typed, object, health) : health_text(typed, object, health);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  start_program();
  std::vector<std::string> args(argv + 1, argv + argc);
  info_options options;
  std::string problem;
  switch (parse_info_options(args, options, problem)) {
    case info_parse::usage:
      for (std::string_view line : INFO_USAGE) console_line(line);
      end_program(0);
    case info_parse::refused: stop_with_message("zminfo: " + problem);
    case info_parse::run: break;
  }
  int status = 0;
  std::string all;
  std::size_t reported = 0;
  for (const std::string& name : options.input_names) {
    std::string report;
    if (!report_on(name, options.json, report, problem)) {
      console_warning("zminfo: " + name + ": " + problem);
      status = 1;
      continue;
    }
    if (options.json) all += reported > 0 ? ",\n" : "";
    all += report;
    ++reported;
  }
  if (options.json) all = "[" + all + "]\n";
  if (options.output_name.empty()) {
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
      console_line(std::string_view(all).substr(start, end - start));
  } else if (int error = write_file_atomically(options.output_name, all.data(), all.size(),
                                               options.output_name)) {
    console_warning("zminfo: " + options.output_name + ": " + read_problem(error));
    end_program(1);
  } else {
    console_line("Wrote " + options.output_name);
  }
  end_program(status);
}
