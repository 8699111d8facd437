#pragma once
// For running program code in-process (tests, fuzz targets): while a stops_as_exception is
// alive, runtime_error and stop_with_message throw program_stopped instead of ending the
// process, carrying the exit status and the line the program would have printed.

#include <string>

#include "common/runtime_error.h"

namespace zm::test_support {

using namespace zm::common;

struct program_stopped {
  int status;
  std::string line;
};

inline void throw_program_stopped(int status, const std::string& line) {
  throw program_stopped{status, line};
}

struct stops_as_exception {
  stops_as_exception() { set_stop_handler(throw_program_stopped); }
  ~stops_as_exception() { set_stop_handler(nullptr); }
  stops_as_exception(const stops_as_exception&) = delete;
  stops_as_exception& operator=(const stops_as_exception&) = delete;
};

}  // namespace zm::test_support
