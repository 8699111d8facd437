/*
 * Checks the ZM format from single fields up to whole objects. The field tests drive zm_writer and
 * zm_reader directly, the object tests pass a zm_object through write_zm_object and
 * read_zm_object, and the last test calls the section helpers one by one. A shared tetrahedron
 * supplies the data where sizes, round trips and truncation are checked. Sizes are worked out by
 * hand or by zm_file_size, so writer and size formula are held to each other.
 */
#include <gtest/gtest.h>

#include "format/zm.h"

using namespace zm::format;

namespace {

// k is the number of indices per face and must be at least 3 for whole triangles. The flags come
// to 7, so vertex normals are neither set nor filled here.
zm_object tetrahedron(std::uint8_t k) {
  zm_object o;
  o.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  o.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, -100}};
  o.vertices_per_face = k;
  o.face_count = 4;
  const std::uint16_t tri[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
  for (auto& f : tri) {
    // Corners past the third repeat the third index: with k = 4 the first face becomes 0, 2, 1, 1.
    for (int c = 0; c < k; ++c) o.face_indices.push_back(f[c < 3 ? c : 2]);
  }
  // Each normal is about 256 long; for the slanted one, 3 * 148 * 148 = 65712, whose root is about
  // 256.3.
  o.face_normals = {{0, 0, -256}, {0, 256, 0}, {148, 148, 148}, {-256, 0, 0}};
  return o;
}

}  // namespace

TEST(Zm, FieldsAreLittleEndian) {
  zm_writer w(5);
  w.put_u16(0x1234);
  w.put_i16(-2);
  w.put_u8(3);
  EXPECT_EQ(w.bytes, (std::vector<unsigned char>{0x34, 0x12, 0xFE, 0xFF, 0x03}));
  zm_reader r(w.bytes);
  std::uint16_t u;
  std::int16_t s;
  std::uint8_t b;
  ASSERT_TRUE(r.read_u16(u) && r.read_i16(s) && r.read_u8(b));
  EXPECT_EQ(u, 0x1234);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(b, 3);
  EXPECT_FALSE(r.read_u8(b));
}

TEST(Zm, ReadPastTheEndReadsNothing) {
  const std::vector<unsigned char> one{0x07};
  zm_reader r(one);
  // The 99 shows that a failed read leaves its output alone. The single byte is not consumed
  // either, so position stays 0.
  std::uint16_t u = 99;
  EXPECT_FALSE(r.read_u16(u));
  EXPECT_EQ(u, 99);
  EXPECT_EQ(r.position, 0u);
}

TEST(Zm, SizesFollowTheFlags) {
  // 79 = 2 flags + 2 vertex count + 4 * 6 vertices + 3 face header + 4 * 3 * 2 indices + 4 * 6
  // face normals. A fourth index per face adds 4 * 2 bytes.
  EXPECT_EQ(write_zm_object(tetrahedron(3)).size(), 79u);
  EXPECT_EQ(write_zm_object(tetrahedron(4)).size(), 87u);
  EXPECT_EQ(zm_file_size(7, 4, 4, 3), 79u);
  EXPECT_EQ(zm_file_size(7, 4, 4, 4), 87u);
  // Bit 8 adds vertex normals, one triple of 6 bytes for each of the 4 vertices.
  EXPECT_EQ(zm_file_size(15, 4, 4, 3), 79u + 24u);
  EXPECT_EQ(zm_file_size(0, 4, 4, 3), 2u);
}

TEST(Zm, EmptyAndFaceNormalsWithoutFaces) {
  zm_object o;
  ASSERT_EQ(read_zm_object(std::vector<unsigned char>{0, 0}, o), zm_read_result::ok);
  EXPECT_EQ(o.flags, 0);
  // flags 5: vertices and face normals, no faces: the normal section is empty.
  std::vector<unsigned char> five{5, 0, 1, 0, 1, 0, 2, 0, 3, 0};
  ASSERT_EQ(read_zm_object(five, o), zm_read_result::ok);
  EXPECT_EQ(o.vertices, (std::vector<zm_triple>{{1, 2, 3}}));
  EXPECT_EQ(o.face_count, 0u);
  EXPECT_TRUE(o.face_normals.empty());
  EXPECT_EQ(write_zm_object(o), five);
}

TEST(Zm, RoundTripKeepsEverySectionAndIgnoresUnknownBits) {
  // Flags 3 leaves out both normal sections although the object holds them: 2 + 2 + 24 + 3 + 24 =
  // 55 bytes. The last two values set bits above the four known ones, which must not change the
  // size.
  for (std::uint16_t flags : {7, 15, 3, 0x0107, 0x8000 | 15}) {
    zm_object o = tetrahedron(3);
    o.flags = flags;
    o.vertex_normals = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3}};
    std::vector<unsigned char> bytes = write_zm_object(o);
    EXPECT_EQ(bytes.size(), zm_file_size(flags, 4, 4, 3));
    zm_object back;
    ASSERT_EQ(read_zm_object(bytes, back), zm_read_result::ok);
    EXPECT_EQ(write_zm_object(back), bytes);
    bytes.push_back(0xAA);  // trailing bytes are not looked at
    EXPECT_EQ(read_zm_object(bytes, back), zm_read_result::ok);
  }
}

TEST(Zm, EveryTruncationIsReported) {
  zm_object o = tetrahedron(4);
  o.flags = 15;
  o.vertex_normals.assign(4, {0, 0, 512});
  std::vector<unsigned char> bytes = write_zm_object(o);
  // Stops one short of the full 111 bytes, so each strict prefix is tried, including the empty
  // one.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    zm_object part;
    EXPECT_EQ(read_zm_object(bytes.data(), n, part), zm_read_result::truncated) << n;
  }
}

TEST(Zm, CountsAbove32767AreRefused) {
  zm_object o;
  // 0x8000 reads as -32768. No vertex bytes follow, yet the answer is negative_count, not
  // truncated: the count is judged before its section is read.
  EXPECT_EQ(read_zm_object(std::vector<unsigned char>{1, 0, 0x00, 0x80}, o),
            zm_read_result::negative_count);
  // With flags 2 there is no vertex section, so the first count is that of the faces; 0xFFFF reads
  // as -1.
  EXPECT_EQ(read_zm_object(std::vector<unsigned char>{2, 0, 0xFF, 0xFF, 3}, o),
            zm_read_result::negative_count);
}

// The section helpers each program builds its own order of checks on: every field written at
// its place, a short triple section padded with zeros, and a cut anywhere read as such.
TEST(ZmSections, WriteFillTheBytesAndReadBack) {
  const std::vector<zm_triple> vertices{{1, -2, 3}, {-32768, 32767, 0}};
  // Indices are unsigned, unlike counts, so 65535 must survive as it is.
  const std::uint16_t indices[] = {0, 1, 65535};
  zm_writer out(2 + 12 + 3 + 6 + 18);
  put_zm_count(out, 2);
  put_zm_triples(out, vertices, 2);
  put_zm_face_header(out, 1, 3);
  put_zm_indices(out, indices, 3);
  put_zm_triples(out, {{5, 6, 7}}, 3);  // two more than given: zeros
  // The writer was sized for exactly these sections, so its cursor must end on the last byte's far
  // side.
  ASSERT_EQ(out.at, out.bytes.data() + out.bytes.size());
  const std::vector<unsigned char> expected{
      2, 0,                                                        // vertex count
      1, 0, 0xFE, 0xFF, 3,    0,    0x00, 0x80, 0xFF, 0x7F, 0, 0,  // vertices
      1, 0, 3,                                                     // face count, indices per face
      0, 0, 1,    0,    0xFF, 0xFF,                                // one face
      5, 0, 6,    0,    7,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0};  // normals
  ASSERT_EQ(out.bytes, expected);

  // Reads the same sections back; false at the first field that the bytes do not hold.
  const auto read_back = [&](std::size_t size) {
    zm_reader in(expected.data(), size);
    std::int16_t count = 0;
    std::vector<zm_triple> triples;
    std::uint8_t per_face = 0;
    std::uint16_t face[3] = {};
    if (read_zm_count(in, count) != zm_read_result::ok || count != 2) return false;
    if (!read_zm_triples(in, 2, triples) || triples != vertices) return false;
    if (read_zm_count(in, count) != zm_read_result::ok || count != 1) return false;
    if (!in.read_u8(per_face) || per_face != 3) return false;
    if (!read_zm_indices(in, face, 3) || face[2] != 65535) return false;
    zm_triple normal;
    if (!read_zm_triple(in, normal) || normal != zm_triple{5, 6, 7}) return false;
    return read_zm_triples(in, 2, triples) && triples[1] == zm_triple{0, 0, 0};
  };
  EXPECT_TRUE(read_back(expected.size()));
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_FALSE(read_back(n)) << n;

  zm_reader cut(expected.data(), 1);
  std::int16_t count = 7;
  EXPECT_EQ(read_zm_count(cut, count), zm_read_result::truncated);
  const std::vector<unsigned char> above{0x00, 0x80};
  zm_reader negative(above);
  EXPECT_EQ(read_zm_count(negative, count), zm_read_result::negative_count);
  // The refused value is still stored, so a caller can name it.
  EXPECT_EQ(count, -32768);
}
