/*
 * Tells option-like arguments from others and builds one-line messages about arguments, each
 * passed through shown_name first.
 */
#include "common/arguments.h"

#include "common/shown_name.h"

namespace zm::common {

bool looks_like_option(std::string_view argument) {
  // The empty test comes first because argument[0] needs a character; a lone "-" also counts.
  return !argument.empty() && argument[0] == '-';
}

std::string not_an_option_line(std::string_view program, std::string_view argument,
                               bool file_name_there) {
  const std::string shown = shown_name(argument);
  std::string line = shown + " is not an option of " + std::string(program) + " here: see " +
                     std::string(program) + " --help";
  // With ./ in front the name starts with a dot, so looks_like_option returns false.
  if (file_name_there) line += " (a file named " + shown + " is ./" + shown + ")";
  return line;
}

std::string ignored_line(const std::vector<std::string>& arguments, std::string_view reason) {
  std::string line = "Ignored:";
  // Each argument brings its own leading space, so an empty list gives "Ignored: (reason)".
  for (const std::string& argument : arguments) {
    line += ' ';
    line += shown_name(argument);
  }
  line += " (";
  line += reason;
  line += ')';
  return line;
}

}  // namespace zm::common
