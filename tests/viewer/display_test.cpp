// The rules both displays share: the clock's ticks, the widened palette levels, and what the
// display keeps of a palette.

#include <gtest/gtest.h>

#include "viewer/display.h"
#include "viewer/display_clock.h"
#include "viewer/display_headless.h"

using namespace zm::viewer;

TEST(DisplayClock, TicksFromWholeMicroseconds) {
  struct by_microseconds {
    std::uint64_t microseconds;
    std::uint32_t ticks;
  };
  // A tick lasts 10000000 / 182 microseconds and the division cuts down: 54946 x 182 = 10000172
  // gives the first one. The last row wraps: 4295200000 - 4294967296 = 232704.
  const by_microseconds cases[] = {
      {0, 0},
      {54945, 0},  // 54945 x 182 = 9999990: not yet a tick
      {54946, 1},
      {5'000'000, 91},
      {10'000'000, 182},
      {236'000'000'000'000ull, 232'704},  // 4295200000 kept to 32 bits
  };
  for (const by_microseconds& e : cases)
    EXPECT_EQ(ticks_from_microseconds(e.microseconds), e.ticks) << e.microseconds;
}

TEST(WidenLevel, SixBitsToEight) {
  // The pairs fit six bits moved up two, with their top two bits repeated below: 16 gives 64 + 1 =
  // 65, and 63 gives 252 + 3 = 255, so full stays full.
  const std::pair<std::uint8_t, std::uint8_t> levels[] = {
      {0, 0}, {1, 4}, {15, 60}, {16, 65}, {32, 130}, {50, 203}, {62, 251}, {63, 255}};
  for (const auto& [six, eight] : levels) EXPECT_EQ(widen_level(six), eight) << int{six};
}

TEST(HeadlessDisplay, KeepsTheLowSixBitsAndOpensBlack) {
  headless_reset();
  palette_levels levels{};
  // Levels past 63 are masked, not clamped: 64 comes back as 0.
  for (std::size_t i = 0; i < levels.size(); ++i)
    levels[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 64};
  display_set_palette(levels);
  for (std::size_t i = 0; i < levels.size(); ++i)
    ASSERT_EQ(headless_palette()[i],
              (std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(i & 63),
                                           static_cast<std::uint8_t>((255 - i) & 63), 0}))
        << i;
  std::string failure;
  // Opening comes after the palette is set, so black here means the earlier levels are gone.
  ASSERT_TRUE(display_open(failure));
  EXPECT_EQ(headless_palette(), palette_levels{});
  display_close();
}
