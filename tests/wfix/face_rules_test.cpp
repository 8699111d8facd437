#include "wfix/face_rules.h"

#include <gtest/gtest.h>

#include "tests/wfix/sort_test_support.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

namespace {

struct neighbour_case {
  wfix_face candidate;
  wfix_face current;
  bool neighbour;
};

const std::vector<neighbour_case> NEIGHBOURS = {
    {{1, 2, 9}, {1, 2, 3}, true},   // one shared edge
    {{9, 2, 1}, {3, 2, 1}, true},   // in any order and direction
    {{1, 2, 3}, {1, 2, 3}, false},  // the same three indices
    {{3, 1, 2}, {1, 2, 3}, false},
    {{1, 8, 9}, {1, 2, 3}, false},  // one corner only
    {{7, 8, 9}, {1, 2, 3}, false},
    {{5, 5, 7}, {5, 7, 9}, false},  // a repeated index is never a neighbour
    {{5, 5, 9}, {5, 7, 8}, false},
    {{5, 5, 5}, {5, 7, 8}, false},
    {{5, 7, 9}, {5, 5, 7}, true},  // but a current face with one can have neighbours
    {{5, 7, 9}, {7, 5, 5}, true},
    {{5, 6, 9}, {5, 5, 5}, false},
};

TEST(FaceRules, EdgeNeighbourTable) {
  for (const neighbour_case& c : NEIGHBOURS) {
    EXPECT_EQ(is_edge_neighbour(c.candidate, c.current), c.neighbour)
        << c.candidate[0] << " " << c.candidate[1] << " " << c.candidate[2] << " against "
        << c.current[0] << " " << c.current[1] << " " << c.current[2];
  }
}

struct same_way_case {
  wfix_face current;
  wfix_face candidate;
  bool same_way;
};

const std::vector<same_way_case> SAME_WAY = {
    {{1, 2, 3}, {1, 2, 9}, true},   // 1 to 2 in both
    {{1, 2, 3}, {9, 1, 2}, true},   // 1 to 2 in both, elsewhere in the candidate
    {{1, 2, 3}, {2, 1, 9}, false},  // opposite directions
    {{1, 2, 3}, {3, 1, 9}, true},   // the closing edge 3 to 1
    {{1, 2, 3}, {1, 3, 9}, false},  // 1 to 3 against 3 to 1
    {{1, 2, 3}, {7, 8, 9}, false},  // nothing in common
};

TEST(FaceRules, RunsSameWayTable) {
  for (const same_way_case& c : SAME_WAY) {
    EXPECT_EQ(runs_same_way(c.current, c.candidate), c.same_way)
        << c.candidate[0] << " " << c.candidate[1] << " " << c.candidate[2];
  }
}

TEST(FaceRules, SeedIsTheEarliestOfTheFarthestCentroids) {
  wfix_object object =
      make_object({{0, 0, 0}, {300, 0, 0}, {0, 300, 0}, {-300, 0, 0}, {0, -300, 0}, {0, 0, 1}},
                  {{0, 0, 5}, {0, 1, 2}, {0, 3, 4}, {0, 1, 4}, {1, 3, 0}},
                  {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(find_seed_face(object), std::optional<std::size_t>(1));
  // Centroids at the origin are never the seed.
  wfix_object centred =
      make_object({{100, 0, 0}, {-100, 0, 0}, {0, 0, 0}}, {{0, 1, 2}}, {{0, 0, 0}});
  EXPECT_EQ(find_seed_face(centred), std::nullopt);
}

TEST(FaceRules, SeedSearchAndOutwardTestDoNotOverflowAtTheLimits) {
  // Sums of three 32767s and products of -32768 by 32767 must be exact.
  wfix_object object = make_object({{32767, 32767, 32767},
                                    {32767, 32767, 32766},
                                    {32767, 32766, 32767},
                                    {-32768, -32768, -32768}},
                                   {{3, 3, 3}, {0, 1, 2}}, {{1, 1, 1}, {-32768, -32768, -32768}});
  EXPECT_EQ(find_seed_face(object), std::optional<std::size_t>(0));
  orient_seed_face(object, 1);  // every dot product is far below zero: flipped
  EXPECT_EQ(object.faces[1], (wfix_face{2, 1, 0}));
  EXPECT_EQ(object.face_normals[1], (zm_triple{-32768, -32768, -32768}));  // negation wraps
  orient_seed_face(object, 0);  // (1,1,1) against (-32768,...): flipped
  EXPECT_EQ(object.face_normals[0], (zm_triple{-1, -1, -1}));
}

}  // namespace
