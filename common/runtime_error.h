#pragma once
// The run-time error report and the other ways a program ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zm::common {

// The place named in a run-time error report: a fixed code per call site, so that the whole
// line is the same on every run.
struct error_site {
  std::uint16_t segment;
  std::uint16_t offset;
};

// "Runtime error NNN at SSSS:OOOO."
std::string runtime_error_line(int number, error_site where);

// Prints the report on standard error, then detail (what failed, one line: "PATH: reason")
// unless it is empty, and ends the program with the number as exit status.
[[noreturn]] void runtime_error(int number, error_site where, std::string_view detail);

// The report after a failed file operation of common/files.h: the detail is that operation's
// failure (file_failure_line), so the second line names the file and the system's reason.
[[noreturn]] void runtime_error(int number, error_site where);

// "PATH: reason", the second line of a report.
std::string failure_line(std::string_view path, std::string_view reason);

// "PATH:LINE: reason", the second line of a report about the text of a file ("line LINE:
// reason" without a path).
std::string failure_line(std::string_view path, long line, std::string_view reason);

// The reason for error 100 when a file is shorter than its contents announce.
std::string ends_too_soon(std::size_t size);

// Prints one line of the program's own on standard error and ends with exit status 1.
[[noreturn]] void stop_with_message(std::string_view text);

// In-process callers (fuzz targets, tests) can take over the end of a failed run: while a
// handler is set, runtime_error and stop_with_message hand it the exit status and the line
// instead of printing and exiting, and the handler leaves by throwing. A handler that returns
// lets the program end as usual. nullptr removes the handler.
using stop_handler = void (*)(int status, const std::string& line);
void set_stop_handler(stop_handler handler);

// Ends the program with status after the console has written its last row.
[[noreturn]] void end_program(int status);

// Sets up what every program needs before its first step: the console (its last row is also
// written when main returns) and the memory handler (exhausted memory anywhere, or a
// std::bad_alloc that nobody catches, ends with run-time error 203). No signal is handled
// here: key_watch_begin (common/console.h) restores the terminal on signals while it watches
// the keys.
void start_program();

// Frees the memory that start_program set aside for reporting that memory ran out; a
// program's own handler of exhausted memory calls it first.
void release_memory_reserve();

// Error numbers for failed file operations, from errno.
int error_number_for_open(int err, bool directory_exists);
int error_number_for_write(int err);

}  // namespace zm::common
