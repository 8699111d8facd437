#pragma once
// Watching what a program shows on a pseudo-terminal, from the master side.

#include <string>
#include <string_view>

namespace zm::test_support {

// Reads from master into shown until shown contains text or the wait of milliseconds runs out;
// false when it ran out or the terminal closed first.
bool read_until(int master, std::string& shown, std::string_view text, int milliseconds);

}  // namespace zm::test_support
