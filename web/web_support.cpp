// What the page's C++ library leaves out. Debian's WebAssembly C++ library is built without
// exceptions, and the page runs without them: a throw that the programs never reach on checked
// input (a mesh the writer cannot store, a full vertex index) ends the run with one line and a
// trap, which the page shows as an internal failure.

#include <cstdio>
#include <cstdlib>

#include "common/environment.h"

namespace zm::common {

// The page has no environment.
const char* environment_value(const char* /*name*/) { return nullptr; }

}  // namespace zm::common

using namespace zm::common;

extern "C" void* __cxa_allocate_exception(std::size_t size) noexcept { return std::malloc(size); }

extern "C" [[noreturn]] void __cxa_throw(void* /*thrown*/, void* /*type*/,
                                         void (* /*destroy*/)(void*)) {
  std::fputs("Internal error: an exception in the page\n", stderr);
  std::abort();
}
