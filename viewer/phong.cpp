#include "viewer/phong.h"

#include <cmath>
#include <numbers>

#include "common/console.h"

namespace zm::viewer {

using namespace zm::common;

void build_ring_tables(ring_tables& tables) {
  for (int j = 0; j < RING_STEPS; ++j) {
    const double a = (2.0 * j) * std::numbers::pi / RING_STEPS;
    tables.ring_sine[static_cast<std::size_t>(j)] =
        static_cast<std::int16_t>(std::round(4096 * std::sin(a)));
    tables.ring_cosine[static_cast<std::size_t>(j)] =
        static_cast<std::int16_t>(std::round(4096 * std::cos(a)));
  }
}

void build_phong_map(const ring_tables& tables, std::uint8_t* map) {
  for (int i = 0; i < MAP_BYTES; ++i) map[i] = 0;
  console_line("Creating Phong Intensity Table");
  console_write("[");
  console_move_to_column(66);
  console_write("]");
  console_move_to_column(2);
  for (std::int32_t ring = 1; ring <= 127; ++ring) {
    if (ring % 2 == 1) console_write(".");
    const auto level = static_cast<std::uint8_t>((64 - (ring >> 1)) % 64);
    for (int j = 0; j < RING_STEPS; ++j) {
      // Products stay far inside 32 bits: 4096 x 127.
      const std::int32_t column =
          ((tables.ring_cosine[static_cast<std::size_t>(j)] * ring) >> 12) + 128;
      const std::int32_t row = ((tables.ring_sine[static_cast<std::size_t>(j)] * ring) >> 12) + 128;
      map[row * MAP_SIZE + column] = level;
    }
  }
  for (int row = 127; row <= 129; ++row)
    for (int column = 127; column <= 129; ++column) map[row * MAP_SIZE + column] = 63;
}

double power(double x, double y) {
  if (x == 0) return 1;
  const double t = std::log(x) * y;
  if (t < -85) return 0;
  return std::exp(t);
}

namespace {
// The light factors as the original's real numbers held them; with these the ramp comes out
// exactly as the original drew it (entry 63's red is 50, not 51).
constexpr double AMBIENT_FACTOR = 0.40000000000009095;
constexpr double DIFFUSE_FACTOR = 0.4499999999998181;
constexpr double SPECULAR_FACTOR = 0.25;
constexpr double SPECULAR_EXPONENT = 30;

// Levels of a ramp whose light adds up to more than 1 exceed 63; the display keeps their low
// 6 bits.
std::uint8_t level_of(double value) {
  return static_cast<std::uint8_t>(static_cast<int>(std::round(63 * value)));
}
}  // namespace

palette_levels build_palette(std::uint8_t ambient_red, std::uint8_t ambient_green,
                             std::uint8_t ambient_blue, std::uint8_t diffuse_red,
                             std::uint8_t diffuse_green, std::uint8_t diffuse_blue,
                             std::uint8_t specular_red, std::uint8_t specular_green,
                             std::uint8_t specular_blue, std::uint8_t first, std::uint8_t last) {
  struct weights {
    double a, d, s;
  };
  auto weigh = [](std::uint8_t a, std::uint8_t d, std::uint8_t s) {
    return weights{a / 63.0 * AMBIENT_FACTOR, d / 63.0 * DIFFUSE_FACTOR,
                   s / 63.0 * SPECULAR_FACTOR};
  };
  const weights red = weigh(ambient_red, diffuse_red, specular_red);
  const weights green = weigh(ambient_green, diffuse_green, specular_green);
  const weights blue = weigh(ambient_blue, diffuse_blue, specular_blue);
  // The original divides by last - first; with first equal to last the one entry gets the
  // light of the starting angle, as the division's infinite step would leave it.
  const double step = last > first ? (std::numbers::pi / 2) / (last - first) : 0.0;
  double theta = std::numbers::pi / 2;
  palette_levels palette{};
  for (int k = first; k <= last; ++k) {
    const double c = std::cos(theta);
    const double p = power(c, SPECULAR_EXPONENT);
    const double r = (red.d * c + red.a) + red.s * p;
    const double g = (green.d * c + green.a) + green.s * p;
    const double b = (blue.d * c + blue.a) + blue.s * p;
    theta = theta - step;
    palette[static_cast<std::size_t>(k)] = {level_of(r), level_of(g), level_of(b)};
  }
  palette[1] = {5, 5, 5};
  return palette;
}

}  // namespace zm::viewer
