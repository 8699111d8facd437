// The frame loop allocates nothing: every operator new is counted while frames run.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "format/shape_objects.h"
#include "tests/support/viewer_fixtures.h"
#include "viewer/frame_loop.h"

using namespace zm::format;
using namespace zm::viewer;
using namespace zm::test_support;

namespace {
std::atomic<long> allocations{0};
// Kept out of line so that the compiler does not pair a free with the operator new it sees.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

TEST(FrameLoop, AllocatesNothing) {
  const long probe = allocations.load();
  void* volatile probe_block = ::operator new(16);
  ::operator delete(probe_block);
  ASSERT_EQ(allocations.load() - probe, 1);  // the counting operator new is the one in use

  const zm_object objects[] = {cube_object(50), sphere_object(100, 40, 26),
                               sample_torus_object(70, 30, 150, 100)};
  for (const zm_object& object : objects) {
    show_state state;
    start_for_test(state, object, 300);
    const long before = allocations.load();
    run_frame_loop(state);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(state.frame_count, 300u);
  }
}
