#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/zmimport/memory_budget.h"

using namespace zm::tools::zmimport;
using namespace zm::test_support;

#ifndef ZM_ADDRESS_SANITIZER  // a sanitized build sets no limit
// Each in a child process of its own, which the limit then holds.
TEST(MemoryBudget, LimitsTheProcessForModelsAllInOneFile) {
  temp_dir dir;
  struct {
    const char* name;
    std::size_t size;
    bool limited;
  } cases[] = {
      {"bare.obj", 1000, true},
      {"PART.STL", 0, true},
      {"scene.gltf", 1000, false},  // its buffers lie in other files
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, std::string(c.size, 'x'));
    const unsigned long long expected = IMPORT_FIXED_BYTES + 128ull * c.size;
    EXPECT_EXIT(
        {
          // The child starts from the hard limit; one at or below the budget leaves it as it is.
          rlimit limit{};
          getrlimit(RLIMIT_AS, &limit);
          limit.rlim_cur = limit.rlim_max;
          setrlimit(RLIMIT_AS, &limit);
          if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= expected) std::exit(0);
          auto budget = limit_import_memory(dir.file(c.name));
          getrlimit(RLIMIT_AS, &limit);
          bool right = c.limited ? budget && budget->input_bytes == c.size &&
                                       budget->limit_bytes == expected && limit.rlim_cur == expected
                                 : !budget && limit.rlim_cur == limit.rlim_max;
          std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}
#endif
