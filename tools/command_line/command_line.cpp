#include "tools/command_line/command_line.h"

#include <new>

#include "common/console.h"
#include "common/environment.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/shown_name.h"
#include "common/version.h"

namespace zm::tools::command_line {

using namespace zm::common;

namespace {

std::string program_name = "zm";
std::string failing_file;

void fail_instead(int status, const std::string& line) {
  if (status == 1)
    tool_fail(failing_file, line);
  else
    tool_fail(failing_file, status);
}

// Exhausted memory: "PROGRAM: FILE: out of memory (why)", status 1, where the originals stop
// with run-time error 203.
void out_of_memory() {
  release_memory_reserve();
  std::set_new_handler(nullptr);  // a second failure while reporting ends as bad_alloc does
  tool_fail(failing_file.empty() ? program_name : failing_file,
            "out of memory (" + memory_limit_note() + ")");
}

// The command line's own mistakes: "PROGRAM: what", status 1.
[[noreturn]] void refuse_arguments(std::string_view what) {
  console_finish();
  console_warning(program_name + ": " + std::string(what));
  end_program(1);
}

}  // namespace

void tool_setup(CLI::App& app) {
  program_name = app.get_name();
  std::set_new_handler(out_of_memory);
  app.set_version_flag("--version", version_line(program_name));
  app.get_formatter()->column_width(24);
  app.footer("Failures are one line on standard error and exit status 1.");
}

CLI::Option* tool_add_output(CLI::App& app, std::string& output, const std::string& description) {
  CLI::Validator named(
      [](std::string& name) {
        return name.empty() ? std::string(
                                  "the name is empty: give -o FILE, or -o - for "
                                  "standard output")
                            : std::string();
      },
      "");
  return app.add_option("-o,--output", output, description)->type_name("FILE")->check(named);
}

void tool_parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ExtrasError&) {
    // Named in the order given.
    std::string extras;
    for (const std::string& extra : app.remaining()) extras += (extras.empty() ? "" : " ") + extra;
    refuse_arguments("not expected: " + extras);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) end_program(app.exit(e));  // --help, --version
    refuse_arguments(e.what());
  }
}

void tool_parse_options(int argc, char** argv, const std::string& about, const std::string& name,
                        const std::function<void(CLI::App&)>& add_options,
                        const std::function<void()>& parsed) {
  CLI::App app{about, name};
  tool_setup(app);
  add_options(app);
  tool_parse(app, argc, argv);
  if (parsed) parsed();
}

void tool_report_on_stderr() { console_open(console_mode::plain, 2); }

int tool_write_output(const std::string& name, const void* bytes, std::size_t size,
                      std::string_view typed) {
  if (tool_to_stdout(name)) return write_standard_output(bytes, size);
  return write_file_atomically(name, bytes, size, typed);
}

std::string tool_output_label(const std::string& name) {
  return tool_to_stdout(name) ? "standard output" : shown_name(name);
}

std::string tool_reason(int error_number) {
  // A file's failure in the system's words where the last file operation knows them.
  const bool file_error = error_number == 2 || error_number == 3 || error_number == 4 ||
                          error_number == 5 || error_number == 101;
  if (file_error && !file_failure_reason().empty()) return file_failure_reason();
  switch (error_number) {
    case 2:
    case 3: return "No such file or directory";
    case 4: return "Too many open files";
    case 5: return "Permission denied, or not a file";
    case 100: return "the file ends too soon";
    case 101: return "the write failed (disk full?)";
    case 106: return "not a number";
    case 201: return "a value out of range";
    case 203: return "out of memory (" + memory_limit_note() + ")";
    default: return "run-time error " + std::to_string(error_number);
  }
}

void tool_fail(std::string_view file, std::string_view reason) {
  set_stop_handler(nullptr);
  console_finish();
  console_warning(program_name + ": " + shown_name(file) + ": " + std::string(reason));
  end_program(1);
}

void tool_fail(std::string_view file, int error_number) {
  tool_fail(file, tool_reason(error_number));
}

void tool_failures_name(std::string file) {
  tool_working_on(std::move(file));
  set_stop_handler(fail_instead);
}

void tool_working_on(std::string file) { failing_file = std::move(file); }

}  // namespace zm::tools::command_line
