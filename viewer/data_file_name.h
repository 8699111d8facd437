#pragma once
// The name of the data file that show (and zmrender, which renders what show would show) reads
// for the name the user typed.

#include <string>
#include <string_view>

namespace zm::viewer {

// The first 255 characters of typed, upper-cased, with ".ZM" appended unless ".ZM" occurs in
// them ("cube" gives "CUBE.ZM", "ship.dat" gives "SHIP.DAT.ZM").
std::string data_file_name(std::string_view typed);

}  // namespace zm::viewer
