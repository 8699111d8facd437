#pragma once
// The lines of the originals about arguments they would take as names or ignore: the refusal
// of one that looks like an option, and the warning that names the ones left unread.

#include <string>
#include <string_view>
#include <vector>

namespace zm::common {

// True for an argument that begins with "-".
bool looks_like_option(std::string_view argument);

// "ARG is not an option of PROGRAM here: see PROGRAM --help", followed, where the argument
// stands for a file name, by " (a file named ARG is ./ARG)".
std::string not_an_option_line(std::string_view program, std::string_view argument,
                               bool file_name_there);

// "Ignored: A B (REASON)", each argument through shown_name.
std::string ignored_line(const std::vector<std::string>& arguments, std::string_view reason);

}  // namespace zm::common
