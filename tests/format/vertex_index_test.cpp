/*
 * Checks a lookup that gives each distinct vertex the index of its first appearance, against a
 * plain scan of the same list. The vertices stay in the caller's vector, and the index is handed
 * that vector on each call, so the two must grow together. A vertex is either looked up and then
 * added, or handled by the call that does both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "format/vertex_index.h"

using namespace zm::format;

namespace {

constexpr std::size_t TABLE_SIZE = 5001;  // FACECONV's vertex table

// Comparing floats with == makes 0 and -0 the same vertex and lets a NaN match nothing. The first
// match wins.
std::optional<std::size_t> scan(const std::vector<float_triple>& vertices, const float_triple& v) {
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (vertices[i][0] == v[0] && vertices[i][1] == v[1] && vertices[i][2] == v[2]) return i;
  }
  return std::nullopt;
}

}  // namespace

TEST(VertexIndex, FindsWhatALinearScanFinds) {
  // Many repeats among few distinct values, 0 and -0 among them. Half of the lookups go
  // through find_or_add_vertex, which must give the scan's index or the new last one.
  const float values[] = {0.0f,    -0.0f,       1.0f,    -1.0f,     0.5f,     1e-40f,
                          -1e-40f, 16777216.0f, 3.4e38f, -INFINITY, INFINITY, 2.0f};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
  vertex_index index(TABLE_SIZE);
  std::vector<float_triple> vertices;
  for (int n = 0; n < 20000; ++n) {
    // Twelve values with 0 and -0 equal leave 11 for each component, so at most 11 * 11 * 11 =
    // 1331 vertices can differ, well within the table.
    float_triple v{values[pick(random)], values[pick(random)], values[pick(random)]};
    std::optional<std::size_t> scanned = scan(vertices, v);
    if (n % 2) {
      const std::size_t before = vertices.size();
      ASSERT_EQ(find_or_add_vertex(index, vertices, v), scanned.value_or(before)) << n;
      ASSERT_EQ(vertices.size(), before + (scanned ? 0 : 1)) << n;
      continue;
    }
    std::optional<std::size_t> found = find_vertex(index, vertices, v);
    ASSERT_EQ(found, scanned) << n;
    // Added only after a failed lookup, so the list never holds equal vertices.
    if (!found) add_vertex(index, vertices, v);
  }
  EXPECT_LE(vertices.size(), TABLE_SIZE);
  EXPECT_GT(vertices.size(), 1000u);
}

TEST(VertexIndex, KeepsTheFirstSpellingAndNeverFindsNaN) {
  vertex_index index(4);
  std::vector<float_triple> vertices;
  EXPECT_EQ(find_or_add_vertex(index, vertices, {-0.0f, 1, 0}), 0u);
  EXPECT_EQ(find_or_add_vertex(index, vertices, {0.0f, 1, -0.0f}), 0u);
  EXPECT_TRUE(std::signbit(vertices[0][0]));  // the vertex as first seen
  const float_triple odd{NAN, 0, 0};
  // A NaN differs even from itself, so the same vertex is added afresh each time, first as 1 and
  // then as 2.
  EXPECT_EQ(find_or_add_vertex(index, vertices, odd), 1u);
  EXPECT_EQ(find_vertex(index, vertices, odd), std::nullopt);
  EXPECT_EQ(find_or_add_vertex(index, vertices, odd), 2u);
}

TEST(VertexIndex, RefusesMoreThanItsCapacity) {
  vertex_index index(3);  // the smallest table has room for 8
  std::vector<float_triple> vertices;
  for (int i = 0; i < 8; ++i) add_vertex(index, vertices, {static_cast<float>(i), 0, 0});
  EXPECT_THROW(add_vertex(index, vertices, {9, 0, 0}), std::length_error);
  EXPECT_THROW(find_or_add_vertex(index, vertices, {9, 0, 0}), std::length_error);
  // A full table still finds what it holds; only a new vertex is refused, and the refusals leave
  // the list at eight.
  EXPECT_EQ(find_or_add_vertex(index, vertices, {7, 0, 0}), 7u);
  EXPECT_EQ(vertices.size(), 8u);
}
