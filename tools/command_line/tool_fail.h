#pragma once
// A tool's failure, apart from the command line (CLI11) that command_line.h brings: the steps
// that the page's module shares with the tools include this alone, and the page has its own.

#include <string_view>

namespace zm::tools::command_line {

// Ends the run: "PROGRAM: FILE: reason" on standard error (after the console's last row),
// status 1.
[[noreturn]] void tool_fail(std::string_view file, std::string_view reason);

}  // namespace zm::tools::command_line
