// The indexed sort against the straightforward one on many generated objects: the same output
// bytes, the same sorted flags, the same counts and rows at the end of every pass, the same
// final row, and every row it shows one that the straightforward sort writes, in the same order,
// under each way the passes can end.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/wfix/reference/generated_objects.h"
#include "tests/wfix/sort_test_support.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

namespace {

struct generated_case {
  std::string name;
  std::function<wfix_object(object_random&)> make;
  int variants;  // objects made per case, each from its own random seed
};

wfix_object scrambled(wfix_object object, object_random& random, double flip_chance = 0.5) {
  scramble_faces(object, flip_chance, random);
  return object;
}

const std::vector<generated_case> CASES = {
    {"closed torus, shuffled and flipped",
     [](object_random& r) { return scrambled(torus_object(12, 9), r); }, 6},
    {"closed torus, shuffled, none flipped",
     [](object_random& r) { return scrambled(torus_object(10, 6), r, 0.0); }, 2},
    {"closed torus in face order", [](object_random&) { return torus_object(8, 5); }, 1},
    {"two disconnected tori",
     [](object_random& r) {
       wfix_object object = torus_object(8, 6);
       append_part(object, torus_object(6, 5, 2000, 800, 9000));
       return scrambled(object, r);
     },
     4},
    {"torus with fins, repeated indices and duplicates",
     [](object_random& r) {
       wfix_object object = torus_object(9, 7);
       add_fins(object, 25, r);
       add_repeats_and_duplicates(object, 15, r);
       return scrambled(object, r);
     },
     6},
    {"torus whose seed has a repeated index",
     [](object_random& r) {
       wfix_object object = torus_object(10, 8);
       // Corners 0, 0 and 8 lie on the outer rim: no face's centroid lies farther out.
       object.faces.push_back({0, 0, 8});
       object.face_normals.push_back({0, 0, 0});
       object.sorted.push_back(0);
       return scrambled(object, r);
     },
     3},
    {"one-sided strip", [](object_random& r) { return scrambled(one_sided_strip(30), r); }, 4},
    {"strip numbered against the order it is reached in",
     [](object_random&) { return reversed_strip(40); }, 1},
    {"three parts with fins",
     [](object_random& r) {
       wfix_object object = torus_object(7, 5);
       append_part(object, torus_object(5, 4, 2000, 800, 9000));
       append_part(object, one_sided_strip(12));
       add_fins(object, 20, r);
       return scrambled(object, r);
     },
     5},
    {"a part the seed cannot reach, 16 faces sorted",
     [](object_random&) {
       // 16 rows a pass once stuck: the spinner stands still from pass end to pass end.
       wfix_object object = reversed_strip(8);
       append_part(object, torus_object(4, 3, 50, 20));
       return object;
     },
     1},
    {"sphere: many faces at each pole, fins",
     [](object_random& r) {
       wfix_object object = sphere_object(6, 12);
       add_fins(object, 15, r);
       return scrambled(object, r);
     },
     4},
    {"random soup over few vertices",
     [](object_random& r) { return scrambled(random_soup(10, 60, r), r); }, 30},
    {"random soup over more vertices",
     [](object_random& r) { return scrambled(random_soup(40, 120, r), r); }, 15},
};

struct stop_rule {
  const char* name;
  key_test test;
  int pass;  // for key_during_pass
};

const std::vector<stop_rule> STOPS = {
    {"no terminal", no_new_face_sorted, 0},      {"key during pass 1", key_during_pass, 1},
    {"key during pass 2", key_during_pass, 2},   {"key during pass 5", key_during_pass, 5},
    {"key during pass 40", key_during_pass, 40},
};

// The sort changes nothing but the order of each face's indices and the sign of its normal,
// and negates the normal exactly when the new order reverses the winding.
void expect_only_windings_changed(const wfix_object& before, const wfix_object& after) {
  ASSERT_EQ(object_record_bytes(after).size(), object_record_bytes(before).size());
  ASSERT_EQ(after.vertices, before.vertices);
  for (std::size_t i = 0; i < before.faces.size(); ++i) {
    wfix_face a = before.faces[i], b = after.faces[i];
    bool same_winding = false;
    for (int turn = 0; turn < 3; ++turn) {
      same_winding |= b == a;
      std::rotate(a.begin(), a.begin() + 1, a.end());
    }
    zm_triple n = before.face_normals[i];
    bool repeated = a[0] == a[1] || a[1] == a[2] || a[0] == a[2];  // either way round
    if (same_winding && !repeated) {
      EXPECT_EQ(after.face_normals[i], n) << "face " << i;
    } else {
      std::swap(a[1], a[2]);
      bool reversed = false;
      for (int turn = 0; turn < 3; ++turn) {
        reversed |= b == a;
        std::rotate(a.begin(), a.begin() + 1, a.end());
      }
      EXPECT_TRUE(reversed) << "face " << i;
      zm_triple negated = n;
      for (std::int16_t& c : negated) c = static_cast<std::int16_t>(-c);
      if (repeated) {
        EXPECT_TRUE(after.face_normals[i] == n || after.face_normals[i] == negated) << i;
      } else {
        EXPECT_EQ(after.face_normals[i], negated) << "face " << i;
      }
    }
  }
}

TEST(SortCompare, IndexedSortMatchesTheReferenceOnGeneratedObjects) {
  for (const generated_case& c : CASES) {
    for (int variant = 0; variant < c.variants; ++variant) {
      object_random random(static_cast<unsigned>(1000 + variant));
      wfix_object object = c.make(random);
      for (const stop_rule& stop : STOPS) {
        SCOPED_TRACE(c.name + ", variant " + std::to_string(variant) + ", " + stop.name);
        sort_outcome fast = run_sort(sort_faces, object, stop.test, &stop.pass);
        sort_outcome reference = run_sort(literal_sort_faces, object, stop.test, &stop.pass);
        ASSERT_EQ(object_record_bytes(fast.object), object_record_bytes(reference.object));
        ASSERT_EQ(fast.object.sorted, reference.object.sorted);
        ASSERT_EQ(fast.passes, reference.passes);
        ASSERT_EQ(fast.output, reference.output);
        ASSERT_TRUE(is_subsequence(fast.rows, reference.rows));
        expect_only_windings_changed(object, fast.object);
      }
    }
  }
}

}  // namespace
