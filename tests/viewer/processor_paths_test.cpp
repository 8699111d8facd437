/*
 * Checks which paths a setting's text selects, and that use_paths switches the selection
 * current_paths reports only to combinations that can run.
 */
#include <gtest/gtest.h>

#include "tests/support/path_cases.h"
#include "viewer/processor_paths.h"

using namespace zm::viewer;
using namespace zm::test_support;

TEST(ProcessorPaths, ZmPlainOfOneAloneForcesThePlainPaths) {
  EXPECT_EQ(paths_for("1"), PLAIN_PATHS);
  // The match is exact: a space before or after the 1 counts the same as unset.
  for (const char* other : {static_cast<const char*>(nullptr), "", "0", "2", "yes", "1 ", " 1"})
    EXPECT_EQ(paths_for(other), best_paths()) << (other ? other : "unset");
}

TEST(ProcessorPaths, OnlyPathsTheBuildAndProcessorHaveAreTaken) {
  EXPECT_TRUE(can_run(PLAIN_PATHS));
  EXPECT_TRUE(can_run(best_paths()));
  processor_paths gather_avx2 = PLAIN_PATHS;
  gather_avx2.gather = path::avx2;  // gathering has no AVX2 path
  processor_paths eight_plain = PLAIN_PATHS;
  eight_plain.span_set_up = path::avx2;  // eight lanes only with the AVX2 writer
  const processor_paths before = current_paths();
  // Each differs from the runnable PLAIN_PATHS in one member, so that member alone causes the
  // refusal.
  for (const processor_paths& refused : {gather_avx2, eight_plain}) {
    EXPECT_FALSE(can_run(refused));
    EXPECT_FALSE(use_paths(refused));
    EXPECT_EQ(current_paths(), before);
  }
  // Each case of the tests runs, and takes.
  for (const path_case& c : runnable_path_cases()) {
    EXPECT_TRUE(use_paths(c.paths)) << c.name;
    EXPECT_EQ(current_paths(), c.paths) << c.name;
  }
  // The last accepted case would otherwise stay selected for tests that run later.
  use_paths(before);
}
