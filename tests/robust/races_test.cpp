// Writers of one name at once, and replacements the name's own file would not allow: every
// writer takes the file's lock, so no run replaces the file with a stale copy; a file that the
// user could not open for writing, a FIFO rewritten in place, a link to nothing are refused;
// temporary names fit wherever the target's name fits.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/child.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

constexpr int ROUNDS = 200;

const char* const TRIANGLES_OBJ =
    "v 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\nf 1 2 3\nf 1 3 4\nf 1 4 2\nf 2 4 3\n";

process_result run_in(const temp_dir& dir, const std::vector<std::string>& argv) {
  process_options options;
  options.cwd = dir.path;
  options.timeout_seconds = 20;
  return run_process(argv, options);
}

int exit_status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

}  // namespace

// Four swaps naming one file four ways end where they began: each waited for the one before.
TEST(Races, FourSwapsUnderFourSpellingsAllCount) {
  const std::string object = text_of(write_zm_object(octahedron(zm_layouts().front())));
  const std::vector<std::string> names = {"BIG", "big", "BIG.ZM", "big.zm"};
  for (int round = 0; round < ROUNDS; ++round) {
    temp_dir dir;
    dir.write("BIG.ZM", object);
    std::vector<pid_t> runs;
    for (const std::string& name : names)
      runs.push_back(start_child({program_path("WFIX"), name, "-s"}, dir.path));
    for (pid_t run : runs) ASSERT_EQ(exit_status(wait_child(run)), 0) << "round " << round;
    ASSERT_TRUE(dir.read("BIG.ZM") == object) << "round " << round << ": a swap was lost";
    ASSERT_EQ(dir.entries(), std::vector<std::string>{"BIG.ZM"});
  }
}

// A sort running while zmimport replaces the file sorts the import or is replaced by it.
TEST(Races, SortAndImportOfOneNameKeepTheImport) {
  temp_dir once;
  once.write("m.obj", TRIANGLES_OBJ);
  ASSERT_EQ(run_in(once, {program_path("zmimport"), "m.obj", "-o", "X.ZM"}).status, 0);
  const std::string imported = once.read("X.ZM");
  ASSERT_EQ(run_in(once, {program_path("WFIX"), "X"}).status, 0);
  const std::string imported_sorted = once.read("X.ZM");
  const std::string old = text_of(write_zm_object(long_strip(40)));
  ASSERT_TRUE(old != imported && old != imported_sorted);

  for (int round = 0; round < ROUNDS; ++round) {
    temp_dir dir;
    dir.write("m.obj", TRIANGLES_OBJ);
    dir.write("X.ZM", old);
    const pid_t sort = start_child({program_path("WFIX"), "X"}, dir.path);
    const pid_t import = start_child({program_path("zmimport"), "m.obj", "-o", "X.ZM"}, dir.path);
    ASSERT_EQ(exit_status(wait_child(import)), 0) << "round " << round;
    ASSERT_EQ(exit_status(wait_child(sort)), 0) << "round " << round;
    const std::string now = dir.read("X.ZM");
    ASSERT_TRUE(now == imported || now == imported_sorted)
        << "round " << round << ": the import was lost";
  }
}

// In a folder anyone may write to (no sticky bit), a file the user could not open for writing
// is not replaced by a rename: as root the run drops to another user; otherwise the file's
// owner has no write permission, though others do.
TEST(Races, AFileTheUserCouldNotWriteIsNotReplaced) {
  const std::string object = text_of(write_zm_object(octahedron(zm_layouts().front())));
  temp_dir dir;
  ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
  dir.write("m.obj", TRIANGLES_OBJ);
  dir.write("T.ZM", object);
  dir.write("O.ZM", object);
  const bool root = geteuid() == 0;
  ASSERT_EQ(chmod(dir.file("T.ZM").c_str(), root ? 0644 : 0464), 0);

  struct run_case {
    std::vector<std::string> argv;
    int status;
    std::string reason;
  };
  const std::vector<run_case> cases = {
      {{program_path("WFIX"), "T", "-s"}, 5, "Runtime error 005 at"},
      {{program_path("WFIX"), "O", "-oT"}, 5, "Runtime error 005 at"},
      {{program_path("zmimport"), "m.obj", "-o", "T.ZM"}, 1, "T.ZM: Permission denied\n"},
  };
  for (const run_case& c : cases) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dir.path.c_str()) != 0) _exit(126);
      if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
      dup2(err[1], 2);
      std::vector<char*> argv;
      for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(err[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(err[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    EXPECT_EQ(exit_status(raw), c.status) << c.argv[1] << "\n" << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_TRUE(dir.read("T.ZM") == object) << c.argv[1];
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"O.ZM", "T.ZM", "m.obj"}));
  }
}

// WFIX in place on a FIFO neither reads it nor waits for a writer: it is refused.
TEST(Races, AFifoIsNotRewrittenInPlace) {
  temp_dir dir;
  ASSERT_EQ(mkfifo(dir.file("F.ZM").c_str(), 0644), 0);
  const process_result r = run_in(dir, {program_path("WFIX"), "F"});
  EXPECT_EQ(r.status, 5);
  EXPECT_NE(r.err.find("F.ZM: not a regular file"), std::string::npos) << r.err;
}

// A link to a file is written through, the link kept; a link to nothing is refused and makes
// nothing.
TEST(Races, OutputsThroughLinks) {
  temp_dir dir;
  dir.write("m.obj", TRIANGLES_OBJ);
  ASSERT_EQ(mkdir(dir.file("real").c_str(), 0755), 0);
  dir.write("real/T.ZM", "old");
  ASSERT_EQ(symlink("real/T.ZM", dir.file("L.ZM").c_str()), 0);
  ASSERT_EQ(run_in(dir, {program_path("zmimport"), "m.obj", "-o", "L.ZM"}).status, 0);
  struct stat st;
  ASSERT_EQ(lstat(dir.file("L.ZM").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(dir.read("real/T.ZM") != "old");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"L.ZM", "m.obj", "real"}));

  ASSERT_EQ(symlink("real/NONE.ZM", dir.file("D.ZM").c_str()), 0);
  const process_result tool = run_in(dir, {program_path("zmimport"), "m.obj", "-o", "D.ZM"});
  EXPECT_EQ(tool.status, 1);
  EXPECT_NE(tool.err.find("D.ZM: a symbolic link to a file that does not exist"), std::string::npos)
      << tool.err;
  const process_result wfix = run_in(dir, {program_path("WFIX"), "L", "-oD"});
  EXPECT_EQ(wfix.status, 5);
  EXPECT_FALSE(dir.exists("real/NONE.ZM"));
  ASSERT_EQ(lstat(dir.file("D.ZM").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Names of up to 255 bytes are written, their temporary names cut to fit; a longer one is
// refused with the system's reason.
TEST(Races, LongTargetNames) {
  temp_dir dir;
  dir.write("m.obj", TRIANGLES_OBJ);
  for (std::size_t length : {233u, 234u, 255u}) {
    const std::string name = std::string(length - 3, 'A') + ".ZM";
    const process_result r = run_in(dir, {program_path("zmimport"), "m.obj", "-o", name});
    EXPECT_EQ(r.status, 0) << length << ": " << r.err;
    EXPECT_EQ(run_in(dir, {program_path("WFIX"), name.substr(0, length - 3)}).status, 0) << length;
    EXPECT_TRUE(dir.exists(name)) << length;
  }
  const std::string too_long = std::string(253, 'A') + ".ZM";
  const process_result r = run_in(dir, {program_path("zmimport"), "m.obj", "-o", too_long});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(": File name too long"), std::string::npos) << r.err;
  EXPECT_EQ(dir.entries().size(), 4u);
}
