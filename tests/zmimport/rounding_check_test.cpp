#include <gtest/gtest.h>

#include "tools/zmimport/rounding_check.h"

using namespace zm::tools::zmimport;

namespace {

// A closed tetrahedron whose apex lies one unit from the line of a base edge: at a small fit
// the apex rounds onto that line and its face goes flat, opening the surface.
const triangle_mesh SLIVER = {{{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {500, 1, 1}},
                              {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}};

}  // namespace

TEST(RoundingCheck, TellsWhatRoundingDoesToTheSurface) {
  struct {
    int fit;
    std::size_t flattened, boundary;
    bool harmful;
  } cases[] = {
      {100, 1, 3, true},    // the apex rounds onto the edge's line: its face is dropped
      {250, 1, 3, true},    // -249.5 rounds to the even -250, still on the line
      {251, 0, 0, false},   // the apex rounds one unit off the line
      {32767, 0, 0, false}  // the limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fit);
    rounding_effect effect = round_at_fit(SLIVER, scale_choice{}, c.fit);
    EXPECT_TRUE(effect.as_read.sound());
    EXPECT_EQ(effect.flattened, c.flattened);
    EXPECT_EQ(effect.rounded.boundary_edges, c.boundary);
    EXPECT_EQ(effect.harmful(), c.harmful);
  }
}

TEST(RoundingCheck, FindsTheSmallestFitThatKeepsTheSurface) {
  EXPECT_EQ(fit_keeping_surface(SLIVER, scale_choice{}, 100), 251);
  EXPECT_EQ(fit_keeping_surface(SLIVER, scale_choice{}, 250), 251);
  // Corners closer than the whole range can part: no fit keeps the face.
  triangle_mesh hair = SLIVER;
  hair.positions[3] = {500, 1e-4f, 1e-4f};
  EXPECT_EQ(fit_keeping_surface(hair, scale_choice{}, 100), std::nullopt);
}

TEST(RoundingCheck, FlatFacesAreThoseOnALine) {
  triangle_mesh mesh = {{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0.5f, 0}},
                        {{0, 1, 2}, {0, 1, 3}, {1, 3, 4}, {0, 0, 1}}};
  EXPECT_EQ(count_flat_triangles(mesh), 2u);  // the last repeats a vertex and is not counted
}
