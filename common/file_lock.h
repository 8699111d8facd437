#pragma once
// Taking turns on a file that is replaced or rewritten in place: an exclusive advisory lock on
// the file itself, held by a rewrite from before the file is read and by every writer of the
// name from before its checks until its replacement is in place, so that a second run on the
// same file waits and then reads or replaces the first run's result.

#include <string>
#include <string_view>

#include "common/files.h"

namespace zm::common {

// Opens the file name means (resolved ignoring case, typed as for names.h) and waits for an
// exclusive advisory lock on it. A replacement renamed over the name while waiting is a new
// file, so the lock is taken again on whatever the name names once the wait is over. Returns
// the locked file, open for reading; the lock ends with end_rewrite_lock or when the program
// ends. A name that names something other than a regular file is never opened here;
// for a FIFO or a device, which are not rewritten in place, not_regular says so in a failure
// line.
// Returns a file that is not open where no lock can be had (opening the name the usual way
// then fails as it would have).
input_file lock_for_rewrite(const std::string& name, std::string_view typed,
                            std::string& not_regular);

// Ends the lock that lock_for_rewrite took; the file stays open, to be read from there.
void end_rewrite_lock(input_file& locked);

// Waits for the same lock on the regular file that path names, for a writer replacing it;
// the file lock_for_rewrite locked counts as locked already. Returns the file holding the
// lock (closing it ends the lock), or one that is not open where no lock was taken.
input_file lock_for_replacing(const std::string& path);

// Whether lock_for_rewrite's lock is held on the regular file that path names.
bool rewrite_locked(const std::string& path);

}  // namespace zm::common
