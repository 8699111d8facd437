#pragma once
// The tool set's version: one number for every program, set once in the top CMakeLists.txt.

#include <string>
#include <string_view>

namespace zm::common {

// "PROGRAM (ZM tools) VERSION", the line that --version prints.
std::string version_line(std::string_view program);

// When "--version" is the only argument (argv[0] not counted), prints version_line(program)
// and ends the program with status 0; otherwise returns and the arguments keep their meaning.
void answer_version(std::string_view program, int argc, char** argv);

}  // namespace zm::common
