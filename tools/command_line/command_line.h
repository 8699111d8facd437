#pragma once
// The command line of the new tools (zmrender, zmimport, zmexport, zmsamples and those to
// come), on CLI11, with today's conventions: -o FILE (also --output FILE, --output=FILE),
// -h/--help, --version, --name=value for every option, "--" ends the options, and "-" as the
// output of a stream means standard output (the tool's report then goes to standard error).
// Every failure is one line on standard error, "PROGRAM: FILE: reason" ("PROGRAM: reason" for
// a mistake on the command line), with exit status 1.
//
// A tool makes its parser, adds its options and calls tool_parse:
//   CLI::App app{"What the tool does.", "zmtool"};
//   tool_setup(app);
//   tool_add_output(app, output, "the file to write");
//   app.add_option("--faces", faces, "...")->type_name("N");
//   tool_parse(app, argc, argv);
// or hands the same steps to tool_parse_options.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/command_line/tool_fail.h"

namespace zm::tools::command_line {

// Sets up app for the tool named app.get_name(): --version, the help's layout, and that name
// in every failure line. Call once, before adding the options.
void tool_setup(CLI::App& app);

// Adds -o/--output FILE. An empty name ("-o ''") is refused, saying how to give one.
CLI::Option* tool_add_output(CLI::App& app, std::string& output, const std::string& description);

// A check for a numeric option: the text a whole number from low to high ("--frames takes a
// whole number from 1 to 100000, not abc"), described in the help as CLI::Range describes it
// ("UINT in [1 - 100000]").
CLI::Validator tool_whole_number(std::uint64_t low, std::uint64_t high,
                                 const std::string& type_name);
template <typename T>
CLI::Validator tool_whole_number(T low, T high) {
  return tool_whole_number(static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high),
                           CLI::detail::type_name<T>());
}

// The option of app that name (an argument as typed, "--fromes" or "--frames=3") would be one
// of, but for a slip: one a letter or two away, or empty where none is near.
std::string tool_closest_option(const CLI::App& app, std::string_view name);

// Parses the arguments: --help and --version print to standard output and end with status 0;
// a mistake ends with "PROGRAM: what is wrong" and status 1, an argument that looks like an
// option but is none of app's before anything else ("unknown option --fromes; did you mean
// --frames?"). Returns when the run goes on.
void tool_parse(CLI::App& app, int argc, char** argv);

// The steps above in one: the parser of the tool called name, about it the help's first line,
// with the options add_options adds; parsed runs after the parse, while the parser still holds
// how often each option was given.
void tool_parse_options(int argc, char** argv, const std::string& about, const std::string& name,
                        const std::function<void(CLI::App&)>& add_options,
                        const std::function<void()>& parsed = {});

// True for the output name "-": standard output.
inline bool tool_to_stdout(std::string_view output) { return output == "-"; }

// Sends the console (start-up lines, reports, progress rows) to standard error, for a run whose
// output goes to standard output; rows are drawn live where it is a terminal.
void tool_report_on_stderr();

// Writes the output: to standard output for "-", else atomically as the file name (typed as
// for names.h). Returns 0 or the run-time error number.
int tool_write_output(const std::string& name, const void* bytes, std::size_t size,
                      std::string_view typed = {});
inline int tool_write_output(const std::string& name, const std::vector<unsigned char>& bytes,
                             std::string_view typed = {}) {
  return tool_write_output(name, bytes.data(), bytes.size(), typed);
}

// The name to show for an output: "standard output" for "-", else the name as shown_name
// shows it.
std::string tool_output_label(const std::string& name);

// The reason, in words, that a run-time error number stands for ("No such file or directory"):
// for a file's error, the system's reason where the last file operation noted one.
std::string tool_reason(int error_number);

// The same with tool_reason(error_number); for a name that could not be opened (2, 3), the
// system's own reason where it gave one ("File name too long").
[[noreturn]] void tool_fail(std::string_view file, int error_number);

// From here on, a failure reported deeper down (by runtime_error or stop_with_message, as
// the viewer's loader reports them) ends the run as tool_fail(file, its reason) instead.
void tool_failures_name(std::string file);

// The file that exhausted memory is reported with (tool_setup makes it so: "PROGRAM: FILE: out
// of memory (the address space is limited to 512 MB)", status 1), without taking over the
// other failures as tool_failures_name does.
void tool_working_on(std::string file);

// From here on, exhausted memory is reported for file with reason in the parenthesis instead
// ("out of memory (reason)"), whatever the failures reported since name (a tool that knows why
// its input may take more than the limit).
void tool_memory_failure(std::string file, std::string reason);

}  // namespace zm::tools::command_line
