// Inputs that once took the machine's memory or hung, each run under a memory and a time
// limit: a ZM name that links to /dev/zero, a sparse file of a gigabyte after a small object,
// text files of zeros for the converters, exhausted memory in a new tool, and a FIFO read once.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "format/file_kind.h"
#include "format/zm.h"
#include "format/zm_file.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

constexpr long long SPARSE_SIZE = 1LL << 30;

// The program under an address-space limit far below what reading the whole input would
// take. The sanitizer's allocator reserves more address space than that by itself: there the
// time limit alone holds.
process_result run_limited(const temp_dir& dir, std::vector<std::string> argv, int seconds = 60) {
  argv[0] = program_path(argv[0]);
#ifndef ZM_ADDRESS_SANITIZER
  argv.insert(argv.begin(), {"/usr/bin/prlimit", "--as=536870912", "--"});
#endif
  process_options options;
  options.cwd = dir.path;
  options.env = {"SDL_VIDEODRIVER=dummy"};
  options.timeout_seconds = seconds;
  return run_process(argv, options);
}

bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// name holding bytes, then zeros up to size bytes, without writing them.
void write_sparse(const temp_dir& dir, const std::string& name, const std::string& bytes,
                  long long size) {
  dir.write(name, bytes);
  ASSERT_EQ(truncate(dir.file(name).c_str(), size), 0);
}

const std::string OCTAHEDRON = text_of(write_zm_object(octahedron(zm_layouts()[0])));

struct bomb_case {
  std::vector<std::string> argv;
  int status;
  std::string line;  // a whole line of standard error
};

void run_cases(const temp_dir& dir, const std::vector<bomb_case>& cases) {
  for (const bomb_case& c : cases) {
    const process_result r = run_limited(dir, c.argv);
    EXPECT_EQ(r.status, c.status) << c.argv[0] << ' ' << c.argv[1] << '\n' << r.err;
    EXPECT_TRUE(has_line(r.err, c.line)) << c.argv[0] << ' ' << c.argv[1] << '\n' << r.err;
  }
}

TEST(Bombs, ZmNameLinkedToAnEndlessDevice) {
  temp_dir dir;
  ASSERT_EQ(symlink("/dev/zero", dir.file("X.ZM").c_str()), 0);
  // Flags 0: an empty object; the stream is counted as far as STREAM_COUNT_LIMIT.
  const std::string after =
      "more than " + std::to_string(MODEL_KIND_WINDOW - 2 + STREAM_COUNT_LIMIT) + " bytes";
  const std::string not_read = "X.ZM: " + after + " after the object were not read.";
  run_cases(dir, {
                     {{"show", "x"}, 1, not_read},
                     {{"zmrender", "x", "-o", "x.png"}, 0, not_read},
                     {{"zmexport", "x", "-o", "x.obj"}, 0, "zmexport: " + not_read},
                     {{"zminfo", "x"}, 0, "zminfo: " + not_read},
                     {{"WFIX", "x", "-oY"},
                      1,
                      "Cannot rewrite this file: it must hold vertices, faces and face normals "
                      "only (flags 0)."},
                 });
}

TEST(Bombs, GigabyteAfterTheObjectIsCountedNotRead) {
  temp_dir dir;
  write_sparse(dir, "ZERO.ZM", "", SPARSE_SIZE);
  write_sparse(dir, "PAD.ZM", OCTAHEDRON, SPARSE_SIZE);
  const std::string zero_after = std::to_string(SPARSE_SIZE - 2) + " bytes";
  const std::string pad_after = std::to_string(SPARSE_SIZE - OCTAHEDRON.size()) + " bytes";
  const std::string zero_line = "ZERO.ZM: " + zero_after + " after the object were not read.";
  const std::string pad_line = "PAD.ZM: " + pad_after + " after the object were not read.";
  run_cases(dir, {
                     {{"show", "zero"}, 1, zero_line},
                     {{"zmrender", "zero", "-o", "z.png"}, 0, zero_line},
                     {{"zmexport", "zero", "-o", "z.obj"}, 0, "zmexport: " + zero_line},
                     {{"zminfo", "zero"}, 0, "zminfo: " + zero_line},
                     {{"show", "pad"}, 1, pad_line},
                     {{"zmrender", "pad", "-o", "p.png"}, 0, pad_line},
                     {{"zmexport", "pad", "-o", "p.obj"}, 0, "zmexport: " + pad_line},
                     {{"zminfo", "pad"}, 0, "zminfo: " + pad_line},
                     {{"WFIX", "pad", "-oP2"},
                      1,
                      "Cannot rewrite this file: it holds " + pad_after +
                          " after its face normals, which the rewrite would drop."},
                 });
  EXPECT_FALSE(dir.exists("P2.ZM"));
}

TEST(Bombs, ConvertersReadZerosAsAStream) {
  temp_dir dir;
  // One line of 256 MB without an end: held no further than a line's first part.
  write_sparse(dir, "Z.DXF", "", 256LL << 20);
  write_sparse(dir, "Z.ASC", "", 256LL << 20);
  run_cases(dir, {
                     {{"FACECONV", "z"},
                      0,
                      "Z.DXF holds no complete 3DFACE entity, so the object has no faces; "
                      "zmimport converts drawings made of other entities."},
                     {{"TRICONV", "z"}, 1, "Error reading ASC file."},
                 });
  // From an endless device they read on in their bounded memory until stopped.
  ASSERT_EQ(symlink("/dev/zero", dir.file("D.DXF").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.file("D.ASC").c_str()), 0);
  for (const char* program : {"FACECONV", "TRICONV"}) {
    const process_result r = run_limited(dir, {program, "d"}, 3);
    EXPECT_EQ(r.status, 128 + 9) << program << '\n' << r.err;
    EXPECT_EQ(r.err.find("Runtime error"), std::string::npos) << program << '\n' << r.err;
  }
}

// GIF and raw frames go into the file as they are made: past the 512 MB that 8192 frames
// took when they were kept. A write cut short (the file-size limit's signal) leaves the
// target as it was and no temporary file.
TEST(Bombs, NewToolStreamsFramesInBoundedMemory) {
  temp_dir dir;
  dir.write("OCT.ZM", OCTAHEDRON);
  const process_result r =
      run_limited(dir, {"zmrender", "oct", "--frames", "10000", "-o", "x.gif"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has_line(r.out, "Wrote x.gif: 10000 frames, 320 x 200")) << r.out;
  dir.write("x.raw", std::string("old"));
  process_options options;
  options.cwd = dir.path;
  const process_result cut =
      run_process({"/usr/bin/prlimit", "--fsize=1000000", "--core=0", "--",
                   program_path("zmrender"), "oct", "--frames", "100", "-o", "x.raw"},
                  options);
  EXPECT_NE(cut.status, 0);
  EXPECT_EQ(dir.read("x.raw"), "old");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OCT.ZM", "x.gif", "x.raw"}));
}

// The same file read from a FIFO, whose writer is gone after one opening: a second opening
// would wait for ever.
TEST(Bombs, FifoInputIsOpenedOnce) {
  struct fifo_case {
    const char* program;
    const char* file;    // the model, given and written into the FIFO
    const char* fifo;    // the FIFO's name
    const char* output;  // extension of the outputs
  };
  const std::string triangles =
      "v 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\nf 1 3 2\nf 1 2 4\nf 2 3 4\nf 1 4 3\n";
  const fifo_case cases[] = {{"zmrender", "OCT.ZM", "F.ZM", "png"},
                             {"zmimport", "t.obj", "f.obj", "zm"}};
  for (const fifo_case& c : cases) {
    temp_dir dir;
    dir.write("OCT.ZM", OCTAHEDRON);
    dir.write("t.obj", triangles);
    ASSERT_EQ(mkfifo(dir.file(c.fifo).c_str(), 0600), 0);
    process_options options;
    options.cwd = dir.path;
    options.timeout_seconds = 60;
    const std::string from_fifo = std::string("from_fifo.") + c.output;
    const std::string from_file = std::string("from_file.") + c.output;
    const process_result r =
        run_process({"/bin/sh", "-c", "cat \"$1\" > \"$2\" & exec \"$0\" \"$2\" -o \"$3\"",
                     program_path(c.program), c.file, c.fifo, from_fifo},
                    options);
    EXPECT_EQ(r.status, 0) << c.program << '\n' << r.err;
    const process_result whole =
        run_process({program_path(c.program), c.file, "-o", from_file}, options);
    ASSERT_EQ(whole.status, 0) << c.program << '\n' << whole.err;
    EXPECT_TRUE(dir.read(from_fifo) == dir.read(from_file)) << c.program;
  }
}

}  // namespace
