#pragma once
// The viewer's processor paths as the tests run them: the plain path of every stage, each other
// path of a stage alone (the rest plain), and the best of every stage, those this build and
// processor can run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/processor_paths.h"

namespace zm::test_support {

using namespace zm::viewer;

struct path_case {
  std::string name;
  processor_paths paths;
};

std::vector<path_case> runnable_path_cases();

// Runs check(paths) with each of runnable_path_cases() in use, then puts back the paths that
// were in use before.
template <class Check>
void on_each_path(Check check) {
  const processor_paths before = current_paths();
  for (const path_case& c : runnable_path_cases()) {
    use_paths(c.paths);
    SCOPED_TRACE("paths: " + c.name);
    check(c.paths);
  }
  use_paths(before);
}

}  // namespace zm::test_support
