/*
 * Gives command-line programs a common way to read options, write output and end on a failure.
 * Setup comes first, since it stores the program name that each message starts with and installs
 * the handler for exhausted memory; parsing follows and either returns with the options filled in
 * or ends the program. After that a tool names the file it is working on, and a run-time stop or
 * lack of memory is reported against that name. This state is held in file-level strings, so there
 * is one set for the whole process. Failures end in one line on the console and exit status 1.
 */
#include "tools/command_line/command_line.h"

#include <algorithm>
#include <new>
#include <vector>

#include "common/console.h"
#include "common/environment.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/shown_name.h"
#include "common/version.h"

namespace zm::tools::command_line {

using namespace zm::common;

namespace {

// Used in messages until tool_setup puts the app's own name here.
std::string program_name = "zm";
// The file that a run-time stop is blamed on. It stays empty until a tool names one, and
// out_of_memory then falls back on the program name.
std::string failing_file;
std::string memory_file, memory_reason;  // tool_memory_failure

// The stop handler that tool_failures_name installs. Status 1 comes with a finished sentence,
// which is passed on; any other status is taken as an error number, and the int overload of
// tool_fail looks up its words.
void fail_instead(int status, const std::string& line) {
  if (status == 1)
    tool_fail(failing_file, line);
  else
    tool_fail(failing_file, status);
}

// Exhausted memory: "PROGRAM: FILE: out of memory (why)", status 1, where the originals stop
// with run-time error 203.
void out_of_memory() {
  // Freed first, because putting the message together needs memory itself.
  release_memory_reserve();
  std::set_new_handler(nullptr);  // a second failure while reporting ends as bad_alloc does
  // A file and reason set through tool_memory_failure go before the file being worked on.
  if (!memory_file.empty()) tool_fail(memory_file, "out of memory (" + memory_reason + ")");
  tool_fail(failing_file.empty() ? program_name : failing_file,
            "out of memory (" + memory_limit_note() + ")");
}

// The command line's own mistakes: "PROGRAM: what", status 1.
[[noreturn]] void refuse_arguments(std::string_view what) {
  console_finish();
  console_warning(program_name + ": " + std::string(what));
  end_program(1);
}

// The letters to add, drop, change or swap with the next to turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Row i and column j hold the distance from the first i letters of a to the first j of b, so the
  // last cell is the answer.
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  for (std::size_t i = 0; i <= a.size(); ++i) {
    for (std::size_t j = 0; j <= b.size(); ++j) {
      std::size_t& here = d[i * width + j];
      // One of the two is empty here, so the distance is the length of the other: i + j, with one
      // of them 0.
      if (i == 0 || j == 0) {
        here = i + j;
        continue;
      }
      // The cheapest of dropping a letter of a, adding one of b, or changing one, which costs
      // nothing where the letters already agree.
      here = std::min({d[(i - 1) * width + j] + 1, d[i * width + j - 1] + 1,
                       d[(i - 1) * width + j - 1] + (a[i - 1] != b[j - 1])});
      // Two neighbours in the wrong order count as one mistake, so "scael" is 1 away from "scale",
      // not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        here = std::min(here, d[(i - 2) * width + j - 2] + 1);
    }
  }
  return d.back();
}

// "-5" and "-0.5" are values, as CLI11 takes them.
bool looks_like_number(std::string_view arg) {
  double value = 0;
  return CLI::detail::lexical_cast(std::string(arg), value);
}

// The option of app that arg names (up to an "=", or the first letter after a single "-"), or
// null.
const CLI::Option* option_named(const CLI::App& app, std::string_view arg) {
  const bool long_name = arg.rfind("--", 0) == 0;
  // "--scale=3" gives "scale" and "-ofile" gives "o". Without an "=" the length wraps to a huge
  // number, and substr then takes all that is left.
  const std::string name(long_name ? arg.substr(2, arg.find('=') - 2) : arg.substr(1, 1));
  for (const CLI::Option* option : app.get_options()) {
    const std::vector<std::string>& names = long_name ? option->get_lnames() : option->get_snames();
    if (std::find(names.begin(), names.end(), name) != names.end()) return option;
  }
  return nullptr;
}

// Refuses the first argument before "--" that looks like an option and is none of app's, as
// CLI11 would otherwise take it and what follows it for names.
void refuse_unknown_options(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return;
    // A lone "-" is too short to be an option and passes as a name, the one that stands for
    // standard output.
    if (arg.size() < 2 || arg[0] != '-' || looks_like_number(arg)) continue;
    const CLI::Option* option = option_named(app, arg);
    if (option == nullptr) {
      const std::string closest = tool_closest_option(app, arg);
      refuse_arguments("unknown option " + std::string(arg.substr(0, arg.find('='))) +
                       (closest.empty() ? "" : "; did you mean " + closest + "?"));
    }
    // The value after an option that takes one is taken as it stands.
    const bool value_attached =
        arg[1] == '-' ? arg.find('=') != std::string_view::npos : arg.size() > 2;
    // In "-o -x" the second word is the value of the first and is not checked. "-ox" and
    // "--output=x" carry theirs along, and a flag takes none, so there the next word is looked at.
    if (option->get_type_size_min() > 0 && !value_attached) ++i;
  }
}

// CLI11's "--frames: takes ..." as one phrase: "--frames takes ...".
std::string parse_mistake(std::string text) {
  // Only texts that start with an option lose the colon; others keep theirs.
  if (const std::size_t at = text.find(": takes "); at != std::string::npos && text[0] == '-')
    text.erase(at, 1);
  return text;
}

}  // namespace

// CLI11 takes an empty string from a validator as success and any other as the message. The bounds
// are captured by value, since the validator is used after this call has returned.
CLI::Validator tool_whole_number(std::uint64_t low, std::uint64_t high,
                                 const std::string& type_name) {
  return CLI::Validator(
      [low, high](std::string& text) {
        // As CLI11 read them before: digits, perhaps after a "+".
        const std::string_view number = std::string_view(text).substr(text.rfind('+', 0) == 0);
        // Eighteen digits always fit in 64 bits, so stoull below cannot overflow; longer input is
        // refused whatever its value.
        const bool digits =
            !number.empty() && number.size() <= 18 &&
            std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The 0 is only a filler for text that is no number. digits is tested again below, so such
        // text fails even where low is 0.
        const std::uint64_t value = digits ? std::stoull(std::string(number)) : 0;
        return digits && value >= low && value <= high
                   ? std::string()
                   : "takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not " + text;
      },
      type_name + " in [" + std::to_string(low) + " - " + std::to_string(high) + "]");
}

std::string tool_closest_option(const CLI::App& app, std::string_view name) {
  const std::string_view typed = name.substr(0, name.find('='));
  const std::string_view bare = typed.substr(typed.find_first_not_of('-'));
  // With one or two letters nearly any short option would seem close, so nothing is suggested.
  if (bare.size() < 3) return {};
  std::string closest;
  // One more than the mistakes allowed, as the test below is strict: a name of 3 to 5 letters may
  // be 1 off, one of 9 letters 3 off. On a tie the option found first stays.
  std::size_t best = std::max<std::size_t>(1, bare.size() / 3) + 1;
  for (const CLI::Option* option : app.get_options())
    for (const std::string& long_name : option->get_lnames())
      if (const std::size_t distance = edit_distance(bare, long_name); distance < best) {
        best = distance;
        closest = "--" + long_name;
      }
  return closest;
}

void tool_setup(CLI::App& app) {
  // Stored before version_line and any message make use of it.
  program_name = app.get_name();
  std::set_new_handler(out_of_memory);
  app.set_version_flag("--version", version_line(program_name));
  app.get_formatter()->column_width(24);
  app.footer("Failures are one line on standard error and exit status 1.");
}

// The option writes into output by reference, so that string has to live until the parsing is
// done. The check runs only on a name that was given; it catches an empty one such as -o "".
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
  refuse_unknown_options(app, argc, argv);
  // ExtrasError derives from ParseError, so its handler has to stand first or the general one
  // would take it.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ExtrasError&) {
    // Named in the order given.
    std::string extras;
    for (const std::string& extra : app.remaining()) extras += (extras.empty() ? "" : " ") + extra;
    refuse_arguments("not expected: " + extras);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports requests for help or the version by throwing, with exit code 0; app.exit
    // prints the text.
    if (e.get_exit_code() == 0) end_program(app.exit(e));  // --help, --version
    refuse_arguments(parse_mistake(e.what()));
  }
}

// Runs the whole sequence on an app that is gone on return, so add_options must bind its options
// to variables of the caller. parsed may be empty; it is called only after a successful parse,
// since a mistake ends the program.
void tool_parse_options(int argc, char** argv, const std::string& about, const std::string& name,
                        const std::function<void(CLI::App&)>& add_options,
                        const std::function<void()>& parsed) {
  CLI::App app{about, name};
  tool_setup(app);
  add_options(app);
  tool_parse(app, argc, argv);
  if (parsed) parsed();
}

// Console lines go to descriptor 2, which leaves standard output free for the bytes a tool writes
// there.
void tool_report_on_stderr() {
  console_open(stream_is_terminal(2) ? console_mode::terminal : console_mode::plain, 2);
}

// Both branches hand back the status of the writer they call, so the caller has to look at it;
// nothing is reported here.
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
  // The system's own words are preferred for file errors, as they are more exact than the fixed
  // ones below, which serve when none were recorded.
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
    // A number without words of its own is still shown, so 7 gives "run-time error 7".
    default: return "run-time error " + std::to_string(error_number);
  }
}

void tool_fail(std::string_view file, std::string_view reason) {
  // Removed first, so that a stop during the reporting does not come back here through
  // fail_instead.
  set_stop_handler(nullptr);
  console_finish();
  console_warning(program_name + ": " + shown_name(file) + ": " + std::string(reason));
  end_program(1);
}

void tool_fail(std::string_view file, int error_number) {
  tool_fail(file, tool_reason(error_number));
}

// The name is set before the handler, so the handler never runs with an older one. Later files
// need only tool_working_on, which leaves the handler in place.
void tool_failures_name(std::string file) {
  tool_working_on(std::move(file));
  set_stop_handler(fail_instead);
}

void tool_working_on(std::string file) { failing_file = std::move(file); }

// Stays in force for any later lack of memory, whatever file is being worked on, until it is
// called again with an empty file name.
void tool_memory_failure(std::string file, std::string reason) {
  memory_file = std::move(file);
  memory_reason = std::move(reason);
}

}  // namespace zm::tools::command_line
