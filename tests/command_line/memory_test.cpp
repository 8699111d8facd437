// Exhausted memory in the new tools: one line "PROGRAM: FILE: out of memory (why)" and status
// 1, where the originals stop with run-time error 203 (tests/common/runtime_error_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"

using namespace zm::test_support;

namespace {

TEST(ToolMemory, ExhaustionIsOneLineWithStatus1) {
  std::vector<std::string> ways = {"bad-alloc"};
#ifndef ZM_ADDRESS_SANITIZER  // the sanitizer's allocator reports a failed new itself
  ways.push_back("new");
#endif
  for (const std::string& way : ways) {
    process_result r = run_process({MEMORY_PROBE, way});
    EXPECT_EQ(r.status, 1) << way;
    EXPECT_EQ(r.err, "memory_probe: F.ZM: out of memory (the system has none left to give)\n")
        << way;
#ifndef ZM_ADDRESS_SANITIZER  // nor can it start under an address-space limit
    r = run_process({"/usr/bin/prlimit", "--as=268435456", "--", MEMORY_PROBE, way});
    EXPECT_EQ(r.status, 1) << way;
    EXPECT_EQ(r.err, "memory_probe: F.ZM: out of memory (the address space is limited to 256 MB)\n")
        << way;
#endif
  }
}

}  // namespace
