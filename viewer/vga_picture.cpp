#include "viewer/vga_picture.h"

#include <algorithm>
#include <cstring>

namespace zm::viewer {

namespace {

constexpr std::uint32_t BLACK = 0xFF000000u;

// The samples of n pixels over a frame axis of size pixels: the axis enlarged by the smallest
// whole factor that reaches n (nearest), then sampled linearly at each pixel's centre, the
// edges clamped. Positions are exact rationals rounded once to 1/256 of a pixel.
void fit_axis(std::vector<vga_sample>& samples, int n, int size) {
  const std::int64_t factor = std::max<std::int64_t>(1, (n + size - 1) / size);
  const std::int64_t enlarged = size * factor;
  samples.assign(static_cast<std::size_t>(n), vga_sample{});
  for (int i = 0; i < n; ++i) {
    // The centre of pixel i in the enlarged axis, less half a pixel, in 1/256 (never negative:
    // the enlarged axis is at least n long, or the frame's own size).
    const std::int64_t centre = (2 * static_cast<std::int64_t>(i) + 1) * enlarged - n;
    const std::int64_t position = (centre * 256 + n) / (2 * static_cast<std::int64_t>(n));
    std::int64_t first = position >> 8, weight = position & 255;
    if (first >= enlarged - 1) {
      first = enlarged - 1;
      weight = 0;
    }
    vga_sample& s = samples[static_cast<std::size_t>(i)];
    s.first = static_cast<std::uint16_t>(first / factor);
    s.second = static_cast<std::uint16_t>((first + 1) / factor);
    s.weight = static_cast<std::uint16_t>(s.first == s.second ? 0 : weight);
    if (s.weight == 0) s.second = s.first;
  }
}

// a and b blended, b with weight out of 256, each channel rounded to nearest.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t red_blue =
      (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t green =
      (((a & 0x0000FF00u) * keep + (b & 0x0000FF00u) * weight + 0x00008000u) >> 8) & 0x0000FF00u;
  return BLACK | red_blue | green;
}

// Two rows of pixels blended byte by byte (the alpha bytes stay 255), the second with weight
// out of 256: 16-bit lanes, so the loop runs several pixels a step.
void blend_rows(const std::uint32_t* first, const std::uint32_t* second, std::uint32_t weight,
                std::uint32_t* out, std::size_t count) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(first);
  const auto* b = reinterpret_cast<const std::uint8_t*>(second);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const std::uint16_t take = static_cast<std::uint16_t>(weight);
  const std::uint16_t keep = static_cast<std::uint16_t>(256 - weight);
  for (std::size_t i = 0; i < count * 4; ++i)
    o[i] = static_cast<std::uint8_t>((a[i] * keep + b[i] * take + 128) >> 8);
}

std::uint32_t* row_at(std::uint32_t* out, std::size_t pitch, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                          static_cast<std::size_t>(y) * pitch);
}

}  // namespace

vga_rect vga_picture_rect(int width, int height) {
  vga_rect r{0, 0, width, height};
  if (static_cast<long long>(width) * 3 > static_cast<long long>(height) * 4)
    r.w = static_cast<int>(static_cast<long long>(height) * 4 / 3);
  else
    r.h = static_cast<int>(static_cast<long long>(width) * 3 / 4);
  if (width > 0 && height > 0) {
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

void vga_colour_table(const palette_levels& levels, std::uint32_t colours[256]) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::uint32_t red = widen_level(levels[i][0]);
    const std::uint32_t green = widen_level(levels[i][1]);
    const std::uint32_t blue = widen_level(levels[i][2]);
    colours[i] = BLACK | red << 16 | green << 8 | blue;
  }
}

void vga_scaler_fit(vga_scaler& scaler, int width, int height) {
  scaler.width = width;
  scaler.height = height;
  scaler.picture = vga_picture_rect(width, height);
  fit_axis(scaler.columns, scaler.picture.w, SCREEN_WIDTH);
  fit_axis(scaler.rows, scaler.picture.h, SCREEN_HEIGHT);
  scaler.scaled_rows.assign(static_cast<std::size_t>(scaler.picture.w) * 2, 0);
}

void vga_picture_draw(vga_scaler& scaler, const std::uint8_t* frame,
                      const std::uint32_t colours[256], std::uint32_t* out, std::size_t pitch) {
  const vga_rect& p = scaler.picture;
  const std::size_t w = static_cast<std::size_t>(p.w);
  // Frame row y scaled across to the rectangle's width, kept in slot y % 2 while the rows that
  // sample it are drawn (they come in order, and a pixel samples two neighbouring rows at most).
  int cached[2] = {-1, -1};
  auto scaled_row = [&](int y) {
    std::uint32_t* scaled = scaler.scaled_rows.data() + static_cast<std::size_t>(y & 1) * w;
    if (cached[y & 1] == y) return scaled;
    cached[y & 1] = y;
    const std::uint8_t* source = frame + y * SCREEN_WIDTH;
    for (std::size_t x = 0; x < w; ++x) {
      const vga_sample& s = scaler.columns[x];
      const std::uint32_t first = colours[source[s.first]];
      scaled[x] = s.weight == 0 ? first : blend(first, colours[source[s.second]], s.weight);
    }
    return scaled;
  };
  // Down: each row of the area black, or one scaled row, or a blend of two.
  for (int y = 0; y < scaler.height; ++y) {
    std::uint32_t* row = row_at(out, pitch, y);
    if (y < p.y || y >= p.y + p.h) {
      std::fill(row, row + scaler.width, BLACK);
      continue;
    }
    std::fill(row, row + p.x, BLACK);
    std::fill(row + p.x + p.w, row + scaler.width, BLACK);
    std::uint32_t* target = row + p.x;
    const vga_sample& s = scaler.rows[static_cast<std::size_t>(y - p.y)];
    const std::uint32_t* first = scaled_row(s.first);
    if (s.weight == 0) {
      std::memcpy(target, first, w * sizeof(std::uint32_t));
      continue;
    }
    blend_rows(first, scaled_row(s.second), s.weight, target, w);
  }
}

}  // namespace zm::viewer
