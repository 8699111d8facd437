#pragma once
// File names resolved the way DOS resolved them: ignoring ASCII case, one path component at a
// time. The programs derive upper-case names ("cube" means "CUBE.ZM"); these functions find the
// file that such a name means on a case-sensitive file system.
//
// A component that exists exactly as spelled is taken; otherwise the directory entry equal to
// it ignoring case; where several are, the one spelled as the user typed it (typed, the
// argument before upper-casing, when given), else the first in byte order. Names are only
// ever opened or created, never run or expanded.

#include <string>
#include <string_view>

namespace zm::common {

// The existing file that name means, or name itself where nothing matches (opening it then
// fails as it should).
std::string resolve_for_reading(const std::string& name, std::string_view typed = {});

// The same resolution, for a file about to be written: an existing entry that matches the
// last component ignoring case is the one replaced, else the derived name is created as it
// stands.
inline std::string resolve_for_writing(const std::string& name, std::string_view typed = {}) {
  return resolve_for_reading(name, typed);
}

// True when a and b are equal ignoring the case of the letters a to z.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace zm::common
