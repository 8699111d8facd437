// The sort's behaviour on small objects whose outcome is known, for the indexed sort and the
// straightforward reference alike.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>

#include "tests/wfix/reference/generated_objects.h"
#include "tests/wfix/sort_test_support.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

namespace {

const std::vector<zm_triple> OCTAHEDRON_CORNERS = {{100, 0, 0},  {-100, 0, 0}, {0, 100, 0},
                                                   {0, -100, 0}, {0, 0, 100},  {0, 0, -100}};

// Faces with the normals their corner order gives by the right-hand rule.
wfix_object with_right_hand_normals(const std::vector<zm_triple>& vertices,
                                    const std::vector<wfix_face>& faces) {
  wfix_object object = make_object(vertices, faces, {});
  for (const wfix_face& f : faces) object.face_normals.push_back(right_hand_normal(object, f));
  return object;
}

zm_triple negated(zm_triple n) {
  return {static_cast<std::int16_t>(-n[0]), static_cast<std::int16_t>(-n[1]),
          static_cast<std::int16_t>(-n[2])};
}

std::vector<std::string> progress_rows(const std::vector<std::pair<char, int>>& lines, int of) {
  std::vector<std::string> rows;
  for (auto [spinner, count] : lines)
    rows.push_back(std::string(1, spinner) + "    " + std::to_string(count) + "/" +
                   std::to_string(of) + " Sorted");
  return rows;
}

class SortFaces : public ::testing::TestWithParam<sort_method> {
 protected:
  // The straightforward sort puts every row it writes on the console; the indexed one only the
  // last row of each pass (all a capturing console asks for) and the same counts per pass.
  void expect_rows(const sort_outcome& out, const std::vector<std::string>& every_row,
                   const std::vector<std::size_t>& rows_after_pass) const {
    if (GetParam() == &literal_sort_faces) {
      EXPECT_EQ(out.rows, every_row);
    } else {
      EXPECT_EQ(out.rows, pass_end_rows(every_row, rows_after_pass));
    }
    // No key test follows the pass that sorts the last face.
    const std::size_t passes = rows_after_pass.size();
    ASSERT_TRUE(out.passes.size() == passes || out.passes.size() + 1 == passes);
    for (std::size_t i = 0; i < out.passes.size(); ++i)
      EXPECT_EQ(out.passes[i].report.rows, rows_after_pass.at(i)) << "pass " << i + 1;
    EXPECT_EQ(out.output, every_row.back() + "\n");
  }
};

TEST_P(SortFaces, InwardOctahedronIsTurnedOutwardInOnePass) {
  wfix_object object = with_right_hand_normals(
      OCTAHEDRON_CORNERS,
      {{0, 4, 2}, {2, 4, 1}, {1, 4, 3}, {3, 4, 0}, {2, 5, 0}, {1, 5, 2}, {3, 5, 1}, {0, 5, 3}});
  EXPECT_EQ(object.face_normals[0], (zm_triple{-148, -148, -148})) << "fixture: inward normal";
  wfix_object before = object;
  sort_outcome out = run_sort(GetParam(), object);

  const std::vector<wfix_face> expected = {{2, 4, 0}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                           {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  EXPECT_EQ(out.object.faces, expected);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(out.object.face_normals[i], negated(before.face_normals[i])) << "face " << i;
  expect_rows(
      out,
      progress_rows(
          {{'/', 4}, {'/', 4}, {'/', 6}, {'/', 7}, {'|', 8}, {'|', 8}, {'|', 8}, {'|', 8}}, 8),
      {8});
}

TEST_P(SortFaces, OutwardOctahedronOnlyTheInwardFaceIsFlipped) {
  wfix_object object = with_right_hand_normals(
      OCTAHEDRON_CORNERS,
      {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 5, 2}, {3, 1, 5}, {0, 3, 5}});
  wfix_object before = object;
  sort_outcome out = run_sort(GetParam(), object);
  std::vector<wfix_face> expected = before.faces;
  expected[5] = {1, 2, 5};
  EXPECT_EQ(out.object.faces, expected);
  std::vector<zm_triple> normals = before.face_normals;
  normals[5] = negated(normals[5]);
  EXPECT_EQ(out.object.face_normals, normals);
  EXPECT_EQ(out.output, "|    8/8 Sorted\n");
}

TEST_P(SortFaces, SingleInwardTriangleIsTurned) {
  wfix_object object =
      make_object({{100, 0, 0}, {0, 100, 0}, {0, 0, 100}}, {{0, 1, 2}}, {{-148, -148, -148}});
  sort_outcome out = run_sort(GetParam(), object);
  EXPECT_EQ(out.object.faces, (std::vector<wfix_face>{{2, 1, 0}}));
  EXPECT_EQ(out.object.face_normals, (std::vector<zm_triple>{{148, 148, 148}}));
  expect_rows(out, progress_rows({{'/', 1}}, 1), {1});
}

TEST_P(SortFaces, SeedNormalAtRightAnglesToACornerCountsAsOutward) {
  // Corner 0 lies in the plane through the origin at right angles to the normal (dot 0).
  wfix_object object =
      make_object({{100, 0, 0}, {0, 100, 50}, {0, 50, 100}}, {{0, 1, 2}}, {{0, 181, 181}});
  sort_outcome out = run_sort(GetParam(), object);
  EXPECT_EQ(out.object.faces, (std::vector<wfix_face>{{0, 1, 2}}));
}

// Objects that can never be sorted completely: without a terminal the sort ends after the
// first pass that sorts nothing new; a key pressed during pass k ends it after pass k. The
// faces never reached are written as read.
struct unreachable_case {
  const char* name;
  std::vector<zm_triple> vertices;
  std::vector<wfix_face> faces;
  int sorted_when_stuck;
  int passes_until_stuck;  // the passes that still sort something, plus the one that does not
};

// A chain of faces numbered against the order in which they are reached: face 3 is the seed,
// it reaches face 2; face 2 reaches face 1 during pass 1, which waits for pass 2 to reach
// face 0; face 4 has a repeated index.
const std::vector<zm_triple> CHAIN_CORNERS = {{300, 300, 300}, {10, 0, 0},  {0, 10, 0},
                                              {0, 0, 10},      {-10, 0, 0}, {0, -10, 0}};
const std::vector<wfix_face> CHAIN_FACES = {{3, 4, 5}, {2, 3, 4}, {1, 2, 3}, {0, 1, 2}, {5, 5, 4}};

const std::vector<unreachable_case> UNREACHABLE = {
    {"two triangles sharing no edge",
     {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {-10, 0, 0}, {0, -10, 0}, {0, 0, -10}},
     {{3, 4, 5}, {0, 1, 2}},
     1,
     1},
    {"a repeated index",
     {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {0, 0, -50}},
     {{0, 1, 2}, {3, 3, 2}, {0, 2, 3}},
     2,
     1},
    {"a face with the same three indices",
     {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}},
     {{0, 1, 2}, {2, 1, 0}},
     1,
     1},
    {"a face sharing only one corner",
     {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {5, 5, 5}, {6, 5, 5}},
     {{0, 1, 2}, {0, 3, 4}},
     1,
     1},
    {"a chain against the face order", CHAIN_CORNERS, CHAIN_FACES, 4, 3},
};

TEST_P(SortFaces, UnreachableFacesStopAtTheFirstPassWithoutProgressOrAtAKey) {
  for (const unreachable_case& c : UNREACHABLE) {
    SCOPED_TRACE(c.name);
    wfix_object object = with_right_hand_normals(c.vertices, c.faces);
    sort_outcome stuck = run_sort(GetParam(), object);
    int of = static_cast<int>(c.faces.size());
    ASSERT_FALSE(stuck.rows.empty());
    EXPECT_EQ(stuck.rows.back().substr(1),
              progress_rows({{'/', c.sorted_when_stuck}}, of)[0].substr(1));
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
      if (!stuck.object.sorted[i]) {
        EXPECT_EQ(stuck.object.faces[i], object.faces[i]) << "face " << i;
        EXPECT_EQ(stuck.object.face_normals[i], object.face_normals[i]) << "face " << i;
      }
    }
    ASSERT_EQ(stuck.passes.size(), static_cast<std::size_t>(c.passes_until_stuck));
    // A key during a later pass: the same faces, with one row per sorted face per extra pass.
    int later = c.passes_until_stuck + 2;
    sort_outcome keyed = run_sort(GetParam(), object, key_during_pass, &later);
    EXPECT_EQ(keyed.object.faces, stuck.object.faces);
    ASSERT_EQ(keyed.passes.size(), static_cast<std::size_t>(later));
    EXPECT_EQ(keyed.passes.back().report.rows,
              stuck.passes.back().report.rows + 2 * static_cast<std::size_t>(c.sorted_when_stuck));
    EXPECT_EQ(keyed.output.substr(1), stuck.output.substr(1));
  }
}

TEST_P(SortFaces, FaceReachedFromAHigherNumberWaitsForTheNextPass) {
  sort_outcome out = run_sort(GetParam(), with_right_hand_normals(CHAIN_CORNERS, CHAIN_FACES));
  expect_rows(out,
              progress_rows({{'/', 2},
                             {'/', 3},  // pass 1
                             {'/', 3},
                             {'/', 4},
                             {'|', 4},  // pass 2
                             {'|', 4},
                             {'|', 4},
                             {'|', 4},
                             {'\\', 4}},  // pass 3
                            5),
              {2, 5, 9});
}

TEST_P(SortFaces, TwoTrianglesSharingNoEdgeRepeatTheSamePassUntilAKey) {
  wfix_object object = with_right_hand_normals(
      {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {-10, 0, 0}, {0, -10, 0}, {0, 0, -10}},
      {{0, 1, 2}, {3, 4, 5}});
  int key_pass = 5;
  sort_outcome out = run_sort(GetParam(), object, key_during_pass, &key_pass);
  expect_rows(out, progress_rows({{'/', 1}, {'/', 1}, {'/', 1}, {'/', 1}, {'|', 1}}, 2),
              {1, 2, 3, 4, 5});
  EXPECT_EQ(out.object.faces[1], object.faces[1]);
}

TEST_P(SortFaces, PassesRepeatedUntilAKeyKeepTheSpinnerTurning) {
  // Sixteen faces sorted, so each pass ends on the same spinner character; a part out of reach.
  wfix_object object = reversed_strip(8);
  append_part(object, torus_object(4, 3, 50, 20));
  int key_pass = 40;
  sort_outcome out = run_sort(GetParam(), object, key_during_pass, &key_pass);
  ASSERT_EQ(out.passes.size(), 40u);
  const std::size_t stuck = 16;  // passes until the strip is sorted, and one that finds nothing
  EXPECT_EQ(out.passes[stuck - 1].report.sorted_after, 16);
  std::set<char> spinners;
  for (const std::string& row : out.rows) {
    if (row.substr(1) == "    16/40 Sorted") spinners.insert(row[0]);
  }
  EXPECT_EQ(spinners, (std::set<char>{'/', '|', '\\', '-'}));
  EXPECT_EQ(out.output.substr(1), "    16/40 Sorted\n");
}

TEST_P(SortFaces, AllFacesOnOneEdgeAreWoundAgainstTheFirstFaceSpreadFrom) {
  // Face 0 is the seed; faces 1 to 3 share its edge 0-1, two running it the same way.
  wfix_object object = with_right_hand_normals(
      {{1000, 0, 0}, {0, 1000, 0}, {500, 500, 900}, {0, 0, 10}, {10, 0, -10}, {0, 10, 5}},
      {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}, {5, 0, 1}});
  sort_outcome out = run_sort(GetParam(), object);
  EXPECT_EQ(out.object.faces, (std::vector<wfix_face>{{0, 1, 2}, {0, 3, 1}, {1, 0, 4}, {5, 1, 0}}));
  expect_rows(out, progress_rows({{'/', 4}, {'/', 4}, {'/', 4}, {'/', 4}}, 4), {4});
}

TEST_P(SortFaces, OneSidedStripIsSortedCompletelyWithOneEdgeRunTheSameWay) {
  wfix_object object = one_sided_strip(24);
  sort_outcome out = run_sort(GetParam(), object);
  EXPECT_NE(out.output.find(" 48/48 Sorted"), std::string::npos);
  std::map<std::pair<int, int>, int> directed;
  for (const wfix_face& f : out.object.faces)
    for (int e = 0; e < 3; ++e) ++directed[{f[e], f[(e + 1) % 3]}];
  int same_way = 0;
  for (const auto& [edge, count] : directed) same_way += count > 1;
  EXPECT_GE(same_way, 1);
}

TEST_P(SortFaces, ScrambledClosedTorusEndsConsistentAndOutward) {
  std::mt19937 random(7);
  wfix_object object = torus_object(9, 7);
  scramble_faces(object, 0.5, random);
  sort_outcome out = run_sort(GetParam(), object);
  std::map<std::pair<int, int>, int> directed;
  for (std::size_t i = 0; i < out.object.faces.size(); ++i) {
    const wfix_face& f = out.object.faces[i];
    zm_triple wound = right_hand_normal(out.object, f), stored = out.object.face_normals[i];
    EXPECT_GT(wound[0] * stored[0] + wound[1] * stored[1] + wound[2] * stored[2], 0)
        << "face " << i;
    for (int e = 0; e < 3; ++e) ++directed[{f[e], f[(e + 1) % 3]}];
  }
  for (const auto& [edge, count] : directed) EXPECT_EQ(count, 1);
  // Outward: on the outer rim the normal points away from the z axis.
  for (std::size_t i = 0; i < out.object.faces.size(); ++i) {
    const wfix_face& f = out.object.faces[i];
    std::int64_t x = 0, y = 0;
    for (std::uint16_t v : f) x += out.object.vertices[v][0], y += out.object.vertices[v][1];
    if (x * x + y * y > 9 * 10000LL * 10000LL) {
      EXPECT_GT(out.object.face_normals[i][0] * x + out.object.face_normals[i][1] * y, 0);
    }
  }
}

TEST_P(SortFaces, NoSeedLeavesTheObjectAsReadAndShowsNoProgress) {
  const std::vector<wfix_object> objects = {
      make_object({}, {}, {}),
      make_object({{100, 0, 0}, {-100, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {2, 1, 0}},
                  {{0, 0, -256}, {0, 0, 256}}),
  };
  for (const wfix_object& object : objects) {
    sort_outcome out = run_sort(GetParam(), object);
    EXPECT_EQ(out.object.faces, object.faces);
    EXPECT_EQ(out.object.face_normals, object.face_normals);
    EXPECT_TRUE(out.rows.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, SortFaces, ::testing::Values(&sort_faces, &literal_sort_faces),
                         [](const auto& info) {
                           return info.index == 0 ? std::string("Indexed")
                                                  : std::string("Reference");
                         });

}  // namespace
