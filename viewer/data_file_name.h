#pragma once
// The name of the data file that show (and zmrender, which renders what show would show) reads
// for the name the user typed.

#include <string>
#include <string_view>

namespace zm::viewer {

// typed, upper-cased, with ".ZM" appended unless ".ZM" occurs in it ("cube" gives "CUBE.ZM",
// "ship.dat" gives "SHIP.DAT.ZM"). A name longer than 255 characters is kept whole.
std::string data_file_name(std::string_view typed);

}  // namespace zm::viewer
