#pragma once
// Fresh memory made ready for writing in one call: the pages of a large table that is about
// to be filled are mapped at once, not one fault at a time as they are first touched. Only
// advice: where the system cannot (another system, the page, an older kernel) nothing happens.

#include <cstddef>
#include <cstdint>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace zm::common {

// Maps the whole pages within size bytes from data, where they are 64 KB or more.
inline void prepare_for_writing(const void* data, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  constexpr std::uintptr_t PAGE = 4096;
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(data) + PAGE - 1) & ~(PAGE - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(PAGE - 1);
  if (end >= start + 16 * PAGE)
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)data, (void)size;
#endif
}

}  // namespace zm::common
