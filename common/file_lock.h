#pragma once
// Taking turns on a file that is rewritten in place: an exclusive advisory lock, held from
// before the file is read until its replacement is in place, so that a second run on the same
// file waits and then reads the first run's result.

#include <string>
#include <string_view>

#include "common/files.h"

namespace zm::common {

// Opens the file name means (resolved ignoring case, typed as for names.h) and waits for an
// exclusive advisory lock on it. A replacement renamed over the name while waiting is a new
// file, so the lock is taken again on whatever the name names once the wait is over. Returns
// the locked file, open for reading; the lock ends when it is closed or the program ends.
// Returns a file that is not open where the name names no regular file that can be opened
// (opening it the usual way then fails as it would have) or the file system has no locks.
input_file lock_for_rewrite(const std::string& name, std::string_view typed = {});

}  // namespace zm::common
