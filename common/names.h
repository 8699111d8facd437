#pragma once
// File names resolved the way DOS resolved them: ignoring ASCII case, one path component at a
// time. The programs derive upper-case names ("cube" means "CUBE.ZM"); these functions find the
// file that such a name means on a case-sensitive file system.
//
// Of the directory entries equal to a component ignoring case, the one taken is: the component
// as the user typed it (typed, the argument before upper-casing, when given), where it exists;
// else the derived spelling, where it exists; else the first that begins with the typed
// spelling (an extension that the program appended following it), else the first in byte
// order. Every program resolves its names here, so that one name has one answer. Names are
// only ever opened or created, never run or expanded.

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

// What the name is resolved for, as the warning about its twins says it.
enum class name_use { reading, writing };

// resolve_for_reading, and where an entry taken has twins (other entries equal to it ignoring
// case), one warning line on standard error naming them: "TORUS.ZM: also torus.zm here, which
// differs only in case; reading TORUS.ZM". Each path and use is warned about once a run. For
// the places that open or write the file.
std::string resolve_naming_twins(const std::string& name, std::string_view typed, name_use use);

// True when a and b are equal ignoring the case of the letters a to z.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace zm::common
