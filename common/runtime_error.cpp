/*
 * Ends a failed run in a fixed order: an installed stop handler is offered the status and line
 * first, then the console is finished, the message goes to standard error, and end_program flushes
 * standard output and exits. start_program must have run for exhausted memory to take the same
 * path, since it sets aside the reserve and installs the new and terminate handlers. The remaining
 * functions build message lines and turn errno values into error numbers.
 */
#include "common/runtime_error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "common/console.h"
#include "common/files.h"
#include "common/shown_name.h"

namespace zm::common {

namespace {
constexpr error_site MEMORY_SITE{0x0001, 0x0203};
constexpr std::size_t MEMORY_RESERVE = 1 << 20;

stop_handler installed_handler = nullptr;

void offer_to_handler(int status, const std::string& line) {
  if (installed_handler != nullptr) installed_handler(status, line);
}

// Given back when memory runs out, so that the report itself can be written.
char* memory_reserve = nullptr;

void out_of_memory() {
  release_memory_reserve();
  runtime_error(203, MEMORY_SITE, "Cannot allocate memory");
}

// A std::bad_alloc that nobody catches (thrown by a library, say) ends the program the same way.
void uncaught_exception() {
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      // The installed handler may be a program's own, so it gets the first turn; if it returns, or
      // none is set, the standard report follows.
      if (std::new_handler handler = std::get_new_handler()) handler();
      out_of_memory();
    } catch (...) {
    }
  }
  std::abort();
}
}  // namespace

std::string runtime_error_line(int number, error_site where) {
  char line[64];
  // The remainder keeps the number to three digits: 2 prints as 002, 1203 as 203.
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.", number % 1000,
                static_cast<unsigned>(where.segment), static_cast<unsigned>(where.offset));
  return line;
}

void set_stop_handler(stop_handler handler) { installed_handler = handler; }

void runtime_error(int number, error_site where, std::string_view detail) {
  // Offered before anything is printed, so a handler that throws skips the whole report; it is not
  // given detail.
  offer_to_handler(number, runtime_error_line(number, where));
  console_finish();
  std::string line = runtime_error_line(number, where) + "\n";
  std::fputs(line.c_str(), stderr);
  if (!detail.empty()) {
    std::fwrite(detail.data(), 1, detail.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
  end_program(number);
}

void runtime_error(int number, error_site where) {
  runtime_error(number, where, file_failure_line());
}

std::string failure_line(std::string_view path, std::string_view reason) {
  std::string line = shown_name(path);
  line += ": ";
  line += reason;
  return line;
}

std::string failure_line(std::string_view path, long line, std::string_view reason) {
  if (path.empty()) return "line " + std::to_string(line) + ": " + std::string(reason);
  std::string where(path);
  where += ':';
  where += std::to_string(line);
  // The number is joined on before escaping, so A.ZM and 12 give "A.ZM:12: reason".
  return failure_line(where, reason);
}

std::string ends_too_soon(std::size_t size) {
  return "the file ends too soon, after " + std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

void stop_with_message(std::string_view text) {
  offer_to_handler(1, std::string(text));
  console_finish();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  end_program(1);
}

void release_memory_reserve() {
  delete[] memory_reserve;
  // Null makes a second release harmless and lets start_program allocate a new reserve.
  memory_reserve = nullptr;
}

void end_program(int status) {
  // The reporting functions have already called this, and exit calls it again once start_program
  // has registered it, so console_finish must bear repeated calls.
  console_finish();
  key_watch_end();
  std::fflush(stdout);
  std::exit(status);
}

void start_program() {
  if (memory_reserve == nullptr) memory_reserve = new char[MEMORY_RESERVE];
  std::set_new_handler(out_of_memory);
  std::set_terminate(uncaught_exception);
  console_open_default();
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(console_finish);  // a program that returns from main writes its last row too
  }
}

int error_number_for_open(int err, bool directory_exists) {
  switch (err) {
    // ENOENT covers a missing file and a missing directory alike; the caller's look at the
    // directory decides between 2 and 3.
    case ENOENT: return directory_exists ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case ENOSPC:
    case EDQUOT: return 101;
    default: return 5;  // EACCES, EPERM, EROFS, EISDIR and the rest: access denied
  }
}

int error_number_for_write(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return 5;
    default: return 101;  // ENOSPC, EDQUOT, EFBIG, EIO: the write failed
  }
}

}  // namespace zm::common
