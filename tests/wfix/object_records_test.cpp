/*
 * Builds a small two-triangle record file in memory and checks how the record parser and writer
 * treat it. triangle_file supplies the bytes, and its parameters let a test spoil one field while
 * the rest stays valid. The tests then parse those bytes whole, cut short or spoiled, and compare
 * the result with known values or with the bytes written back. The last one also runs swap_normals
 * between parsing and writing.
 */
#include "wfix/object_records.h"

#include <gtest/gtest.h>

#include "format/zm.h"
#include "tests/wfix/sort_test_support.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

namespace {

// A file as TRICONV writes it: 4 vertices, 2 faces, flags as given.
std::vector<unsigned char> triangle_file(std::uint16_t flags = 7, std::uint8_t per_face = 3,
                                         std::uint16_t last_index = 3) {
  zm_writer out(zm_file_size(7, 4, 2, 3));
  out.put_u16(flags);
  out.put_i16(4);
  for (std::int16_t v : {0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, -100}) out.put_i16(v);
  out.put_i16(2);
  // per_face changes this byte alone: six indices follow whatever it says, so a value of 4 no
  // longer matches the body.
  out.put_u8(per_face);
  for (std::uint16_t i : {0, 1, 2, 0, 2}) out.put_u16(i);
  // Third corner of face 1. With four vertices the indices run from 0 to 3, so 4 is the first one
  // out of range.
  out.put_u16(last_index);
  for (std::int16_t v : {0, 0, 256, -181, 0, -181}) out.put_i16(v);
  return out.bytes;
}

TEST(ObjectRecords, ReadsAndWritesBackByteForByte) {
  for (std::uint16_t flags : {std::uint16_t{7}, std::uint16_t{0x8107}}) {  // high bits copied
    std::vector<unsigned char> bytes = triangle_file(flags);
    ASSERT_EQ(bytes.size(), zm_file_size(7, 4, 2, 3));
    wfix_object object;
    std::string problem;
    ASSERT_EQ(parse_object_records(bytes, object, problem), parse_result::ok);
    EXPECT_EQ(object.faces, (std::vector<wfix_face>{{0, 1, 2}, {0, 2, 3}}));
    EXPECT_EQ(object.face_normals[1], (zm_triple{-181, 0, -181}));
    EXPECT_EQ(object.sorted, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(object_record_bytes(object), bytes);
  }
}

TEST(ObjectRecords, EveryCutInsideASectionIsTruncation) {
  std::vector<unsigned char> bytes = triangle_file();
  // Starts at 0, so the empty file counts as truncated too, and stops one byte short of the whole
  // file.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    wfix_object object;
    std::string problem;
    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    EXPECT_EQ(parse_object_records(cut, object, problem), parse_result::truncated)
        << size << " bytes";
  }
}

TEST(ObjectRecords, RefusesWhatCannotBeRewrittenFaithfully) {
  struct refusal {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* problem_mentions;
  };
  std::vector<unsigned char> big_count = triangle_file();
  // The count follows the two flag bytes, low byte first: 00 80 reads as 0x8000, one more than a
  // signed 16-bit value can hold.
  big_count[2] = 0x00, big_count[3] = 0x80;  // vertex count 32768
  const std::vector<refusal> refusals = {
      {"vertex normals", triangle_file(15), "flags 15"},
      {"no face normals", triangle_file(3), "flags 3"},
      {"no faces", triangle_file(5), "flags 5"},
      {"four indices per face", triangle_file(7, 4), "4 indices per face"},
      {"an index past the vertices", triangle_file(7, 3, 4), "face 1 uses vertex 4"},
      {"a count above 32767", big_count, "above 32767"},
  };
  for (const refusal& r : refusals) {
    wfix_object object;
    std::string problem;
    EXPECT_EQ(parse_object_records(r.bytes, object, problem), parse_result::refused) << r.name;
    EXPECT_NE(problem.find(r.problem_mentions), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
}

TEST(ObjectRecords, SwapReversesEveryFaceAndTwiceIsTheIdentity) {
  wfix_object object;
  std::string problem;
  ASSERT_EQ(parse_object_records(triangle_file(), object, problem), parse_result::ok);
  wfix_object before = object;
  swap_normals(object);
  EXPECT_EQ(object.faces, (std::vector<wfix_face>{{0, 2, 1}, {0, 3, 2}}));
  EXPECT_EQ(object.face_normals, (std::vector<zm_triple>{{0, 0, -256}, {181, 0, 181}}));
  EXPECT_EQ(object.vertices, before.vertices);
  swap_normals(object);
  // Comparing whole files covers the flags, counts and vertices as well as the faces and normals.
  EXPECT_EQ(object_record_bytes(object), triangle_file());

  wfix_object empty = make_object({}, {}, {});
  swap_normals(empty);
  EXPECT_TRUE(empty.faces.empty());
}

}  // namespace
