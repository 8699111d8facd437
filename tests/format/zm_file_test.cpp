// Reading a ZM file section by section: what is held, and the count of what follows, from a
// regular file and from a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/files.h"
#include "format/zm.h"
#include "format/zm_file.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::test_support;

namespace {

std::vector<unsigned char> triangle_object() {
  zm_object o;
  o.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  o.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
  o.vertices_per_face = 3;
  o.face_indices = {0, 1, 2};
  o.face_normals = {{0, 0, 256}};
  o.face_count = 1;
  return write_zm_object(o);
}

// bytes as a regular file, or written into a pipe whose other end is then closed.
zm_file held_from(const std::vector<unsigned char>& bytes, bool pipe_it) {
  temp_dir dir;
  int fd = -1;
  if (pipe_it) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(ends[1]);
    fd = ends[0];
  } else {
    dir.write("A.ZM", bytes);
    fd = open(dir.file("A.ZM").c_str(), O_RDONLY);
  }
  input_file file(fd);
  zm_file held;
  EXPECT_EQ(read_zm_file(file, held), 0);
  return held;
}

TEST(ZmFile, HoldsTheObjectAndCountsWhatFollows) {
  const std::vector<unsigned char> object = triangle_object();
  struct file_case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::uint64_t after;
    std::string not_read;
  };
  std::vector<unsigned char> padded = object;
  padded.resize(object.size() + 5, 'x');
  std::vector<unsigned char> long_pad = object;
  long_pad.resize(20000, 0);  // more than the first bytes held for telling the kind
  std::vector<unsigned char> cut(object.begin(), object.end() - 1);
  std::vector<unsigned char> negative = {1, 0, 0xFF, 0xFF, 7, 7, 7};
  const file_case cases[] = {
      {"whole", object, 0, ""},
      {"padded", padded, 5, "5 bytes after the object were not read."},
      {"long pad", long_pad, 20000 - object.size(),
       std::to_string(20000 - object.size()) + " bytes after the object were not read."},
      {"cut", cut, 0, ""},
      {"negative count", negative, 0, ""},
      {"empty", {}, 0, ""},
  };
  for (const file_case& c : cases) {
    for (bool pipe_it : {false, true}) {
      const zm_file held = held_from(c.bytes, pipe_it);
      const std::string where = std::string(c.name) + (pipe_it ? ", pipe" : ", file");
      EXPECT_EQ(held.size, c.bytes.size()) << where;
      EXPECT_TRUE(held.counted_all) << where;
      EXPECT_EQ(zm_bytes_after(held), c.after) << where;
      EXPECT_EQ(zm_bytes_not_read_line(held), c.not_read) << where;
      EXPECT_EQ(holds_whole_zm_object(held), c.bytes == object) << where;
      // The object and one byte more, or the first bytes that tell the kind, as the file has
      // them.
      const std::size_t held_size = std::min<std::size_t>(c.bytes.size(), MODEL_KIND_WINDOW);
      ASSERT_EQ(held.bytes.size(), held_size) << where;
      EXPECT_TRUE(std::equal(held.bytes.begin(), held.bytes.end(), c.bytes.begin())) << where;
    }
  }
}

TEST(ZmFile, LargestObjectIsHeldWithOneByteMore) {
  // 32767 faces of 255 indices: the most that counts can announce, then a byte that follows.
  const std::size_t announced = 5 + std::size_t{2} * 255 * MAX_COUNT;
  std::vector<unsigned char> bytes(announced + 100, 0);
  bytes[0] = FLAG_FACES;
  bytes[2] = 0xFF;
  bytes[3] = 0x7F;
  bytes[4] = 255;
  temp_dir dir;
  dir.write("BIG.ZM", bytes);
  input_file file(open(dir.file("BIG.ZM").c_str(), O_RDONLY));
  zm_file held;
  ASSERT_EQ(read_zm_file(file, held), 0);
  EXPECT_EQ(held.bytes.size(), announced + 1);
  EXPECT_EQ(zm_bytes_after(held), 100u);
}

}  // namespace
