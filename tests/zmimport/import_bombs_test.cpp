// zmimport on files made to take the machine's memory or time, each run under a limit of both:
// each is refused in one line with status 1, before the importer makes room for what a header
// declares or starts on a polygon it would take minutes to cut.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::test_support;

namespace {

constexpr long long MEMORY = 1ll << 30;

std::string little_endian(std::uint32_t n) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(n >> (8 * i) & 0xFF);
  return bytes;
}

std::string ply_header(const char* format) {
  return std::string("ply\nformat ") + format +
         " 1.0\nelement vertex 2000000000\nproperty float x\nproperty float y\nproperty float z\n"
         "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
}

// An OBJ of the four corners of a square and count faces of corners corners each.
std::string obj_polygons(int count, int corners) {
  std::string face = "f";
  for (int c = 0; c < corners; ++c) {
    face += ' ';
    face += static_cast<char>('1' + c % 4);
  }
  std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
  for (int f = 0; f < count; ++f) text += face + "\n";
  return text;
}

// A binary STL of count triangles whose bytes after the header are a hole: all zero, on no disk.
void write_sparse_stl(const temp_dir& dir, const std::string& name, std::uint32_t count) {
  dir.write(name, std::string(80, 'b') + little_endian(count));
  int fd = open(dir.file(name).c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 84 + 50 * off_t{count}), 0);
  close(fd);
}

process_result import_limited(const temp_dir& dir, const std::string& name,
                              [[maybe_unused]] long long memory) {
  std::vector<std::string> args{program_path("zmimport"), "-o", "OUT.ZM", name};
#ifndef ZM_ADDRESS_SANITIZER  // the sanitizer's shadow memory needs the address space
  std::string limit = "ulimit -v " + std::to_string(memory >> 10) + " && exec \"$0\" \"$@\"";
  args.insert(args.begin(), {"/bin/sh", "-c", limit});
#endif
  process_options options;
  options.cwd = dir.path;
  options.timeout_seconds = 60;
  return run_process(args, options);
}

}  // namespace

TEST(ImportBombs, AreRefusedInOneLineWithinTheirLimits) {
  struct {
    const char* name;
    std::string bytes;  // empty: a sparse STL of sparse_triangles
    std::uint32_t sparse_triangles;
    std::string reason;
  } cases[] = {
      {"ASCII.PLY", ply_header("ascii") + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 0,
       "the header declares 2000000000 vertices, but the file holds room for at most 4"},
      {"BINARY.PLY", ply_header("binary_little_endian"), 0,
       "the header declares 2000000000 vertices, but the file holds room for at most 0"},
      {"MANY.OFF", "OFF\n2000000000 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 0,
       "the header declares 2000000000 vertices, but the file holds room for at most 5"},
      {"SHORT.STL", std::string(80, 'b') + little_endian(4000000000u) + std::string(50, '\0'), 0,
       "the header declares 4000000000 triangles, but the file holds room for at most 1"},
      // 50 MB of triangles that hold no point twice over: read within the limit and refused.
      {"SPARSE.STL", "", 1000000, "every face repeats a vertex"},
      {"LONG.OBJ", obj_polygons(1, 900000), 0,
       "the faces of more than 64 corners are too large to cut into triangles in time: their "
       "corner counts squared add up to 810000000000, more than 400000000 (face 0 of mesh 0 has "
       "900000 "
       "corners)"},
      {"WIDE.OBJ", obj_polygons(60, 19000), 0,
       "the faces of more than 64 corners are too large to cut into triangles in time: their "
       "corner counts squared add up to 21660000000, more than 400000000 (face 0 of mesh 0 has "
       "19000 "
       "corners)"},
  };
  temp_dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes.empty())
      write_sparse_stl(dir, c.name, c.sparse_triangles);
    else
      dir.write(c.name, c.bytes);
    process_result r = import_limited(dir, c.name, MEMORY);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zmimport: " + std::string(c.name) + ": " + c.reason + "\n");
    EXPECT_FALSE(dir.exists("OUT.ZM"));
  }
}

#ifndef ZM_ADDRESS_SANITIZER  // the sanitizer's allocator reports a failed new itself
TEST(ImportBombs, MemoryThatRunsOutIsTheToolsLine) {
  // Eight megabytes of bare triangles take some 300 MB to import.
  std::string bare = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (int f = 0; f < 1000000; ++f) bare += "f 1 2 3\n";
  // A header longer than the pre-reader looks at is held by the budget instead.
  std::string long_header = "ply\nformat binary_little_endian 1.0\n";
  for (int c = 0; c < 1000; ++c) long_header += "comment " + std::string(70, 'x') + "\n";
  long_header += ply_header("binary_little_endian").substr(36);
  struct {
    const char* name;
    std::string bytes;
    long long memory;  // the caller's limit
    std::string reason;
  } cases[] = {
      {"BARE.OBJ", bare, 160ll << 20, "out of memory (Cannot allocate memory)"},
      {"LONG.PLY", long_header, 4ll << 30,
       "out of memory (a file of 79178 bytes may take 1033 MB to import)"},
      // A format the pre-reader does not know, its count read by the importer alone.
      {"MESH.X", "xof 0303txt 0032\nMesh m {\n 2000000000;\n 0;0;0;,\n 1;0;0;,\n 0;1;0;;\n}\n",
       4ll << 30, "out of memory (a file of 68 bytes may take 1024 MB to import)"},
  };
  temp_dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, c.bytes);
    process_result r = import_limited(dir, c.name, c.memory);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zmimport: " + std::string(c.name) + ": " + c.reason + "\n");
    EXPECT_FALSE(dir.exists("OUT.ZM"));
  }
}
#endif
