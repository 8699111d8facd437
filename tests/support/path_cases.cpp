/*
 * Builds the list of path combinations by starting from the plain set and changing one stage at a
 * time, keeping those that can_run accepts. The combination from best_paths comes last.
 */
#include "tests/support/path_cases.h"

#include <algorithm>

namespace zm::test_support {

using namespace zm::viewer;

std::vector<path_case> runnable_path_cases() {
  struct stage {
    const char* name;
    path processor_paths::*field;
  };
  const stage stages[] = {{"cull", &processor_paths::cull},
                          {"project", &processor_paths::project},
                          {"gather", &processor_paths::gather},
                          {"sort", &processor_paths::sort},
                          {"span set-up", &processor_paths::span_set_up},
                          {"span writer", &processor_paths::span_writer}};
  std::vector<path_case> cases = {{"plain", PLAIN_PATHS}};
  for (const stage& s : stages)
    for (const auto& [p, name] : {std::pair{path::sse2, " sse2"}, std::pair{path::avx2, " avx2"}}) {
      processor_paths paths = PLAIN_PATHS;
      // The member pointer selects the stage to change: cull with path::sse2 gives the case "cull
      // sse2".
      paths.*s.field = p;
      // The eight-lane set-up runs only with the AVX2 writer.
      if (s.field == &processor_paths::span_set_up && p == path::avx2)
        paths.span_writer = path::avx2;
      if (can_run(paths)) cases.push_back({s.name + std::string(name), paths});
    }
  const processor_paths best = best_paths();
  // Added only when no earlier case has the same paths, so that one combination does not run twice
  // under two names.
  if (std::none_of(cases.begin(), cases.end(), [&](const path_case& c) { return c.paths == best; }))
    cases.push_back({"best", best});
  return cases;
}

}  // namespace zm::test_support
