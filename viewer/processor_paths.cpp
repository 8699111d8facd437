/*
 * Picks an implementation for each stage of the frame from what the build and processor offer, and
 * keeps the choice in one global. The choice is first made during static initialisation from the
 * environment; a later replacement is taken only after the same capability tests pass, and
 * otherwise the old one stays.
 */
#include "viewer/processor_paths.h"

#include <string_view>

#include "common/environment.h"
#include "common/simd.h"

namespace zm::viewer {

using namespace zm::common;

namespace {

bool processor_has(path p) {
  switch (p) {
    case path::plain: return true;
    case path::sse2: return ZM_SSE2 != 0;
    case path::avx2:
#if defined(ZM_AVX2_PATHS)
      __builtin_cpu_init();  // this may run before the constructors that would call it
      return __builtin_cpu_supports("avx2") != 0;
#else
      return false;
#endif
  }
  return false;
}

// The fastest of the paths up to most that the processor has.
path best_up_to(path most) {
  // Both the search and the comparison with most rely on path being declared from slowest to
  // fastest.
  for (path p : {path::avx2, path::sse2})
    if (p <= most && processor_has(p)) return p;
  return path::plain;
}

}  // namespace

processor_paths best_paths() {
  const path writer = best_up_to(path::avx2);
  return {best_up_to(path::avx2),
          best_up_to(path::avx2),
          best_up_to(path::sse2),
          best_up_to(path::sse2),
          writer == path::avx2 ? path::avx2 : best_up_to(path::sse2),
          writer};
}

processor_paths paths_for(const char* zm_plain) {
  if (zm_plain != nullptr && std::string_view(zm_plain) == "1") return PLAIN_PATHS;
  return best_paths();
}

bool can_run(const processor_paths& paths) {
  // The limit matters as well as the processor: avx2 is refused for gather and sort even where the
  // processor has it.
  const auto has = [](path p, path most) { return p <= most && processor_has(p); };
  return has(paths.cull, path::avx2) && has(paths.project, path::avx2) &&
         has(paths.gather, path::sse2) && has(paths.sort, path::sse2) &&
         has(paths.span_set_up, path::avx2) && has(paths.span_writer, path::avx2) &&
         (paths.span_set_up != path::avx2 || paths.span_writer == path::avx2);
}

// Until this initialiser runs the variable is zero-filled, which equals PLAIN_PATHS because plain
// is the enum's first value.
processor_paths chosen_paths = paths_for(environment_value("ZM_PLAIN"));

bool use_paths(const processor_paths& paths) {
  if (!can_run(paths)) return false;
  chosen_paths = paths;
  return true;
}

}  // namespace zm::viewer
