// The C library's fortified open would stand in the way of the shim below.
#undef _FORTIFY_SOURCE

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdarg.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>

#include "common/file_lock.h"
#include "common/files.h"
#include "common/text_reader.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::test_support;

namespace fs = std::filesystem;

// The C library's fsync, or a failure with EIO while fsync_fails is set: a write whose data the
// disk did not take.
namespace {
bool fsync_fails = false;
}  // namespace

extern "C" int fsync(int fd) {
  if (fsync_fails) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

// The C library's open, or for an anonymous file a refusal with EOPNOTSUPP while
// tmpfile_refused is set, as on a file system that has none.
namespace {
bool tmpfile_refused = false;
}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, mode_t) : 0;
  va_end(args);
  if (tmpfile_refused && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

// open_input and read_file refuse a directory as DOS did; open_entry opens it, and reading it
// then fails.
TEST(Files, OpenErrorsMapToRuntimeErrorNumbers) {
  temp_dir dir;
  fs::create_directory(dir.file("sub"));
  dir.write("file", "x");
  // 2 is a missing name in an existing directory, 3 a path that breaks off earlier, whether a
  // directory is missing or a plain file stands in its place. Only "sub" tells the two open
  // functions apart.
  struct {
    const char* name;
    int input_error, entry_error;
  } cases[] = {{"MISSING.ZM", 2, 2},
               {"NODIR/MISSING.ZM", 3, 3},
               {"sub", 5, 0},
               {"file/inner", 3, 3},
               {"FILE", 0, 0}};
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes;
    EXPECT_EQ(read_file(dir.file(c.name), bytes), c.input_error) << c.name;
    // Starts at -1 so that a 0 afterwards proves a successful open sets it too.
    int error = -1;
    input_file input = open_input(dir.file(c.name), error);
    EXPECT_EQ(error, c.input_error) << c.name;
    EXPECT_EQ(input.is_open(), c.input_error == 0) << c.name;
    input_file entry = open_entry(dir.file(c.name), error);
    EXPECT_EQ(error, c.entry_error) << c.name;
    EXPECT_EQ(entry.is_open(), c.entry_error == 0) << c.name;
  }
  int error = -1;
  input_file sub = open_entry(dir.file("SUB"), error);
  std::vector<unsigned char> bytes;
  EXPECT_EQ(sub.first_bytes(4, bytes), 100);
  EXPECT_EQ(sub.read_all(bytes), 100);
}

TEST(Files, UnreadableFileGives5) {
  // Root passes the permission check even with mode 0, so the expected error would not come.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  temp_dir dir;
  dir.write("secret.zm", "x");
  chmod(dir.file("secret.zm").c_str(), 0);
  std::vector<unsigned char> bytes;
  EXPECT_EQ(read_file(dir.file("SECRET.ZM"), bytes), 5);
}

namespace {

// Listing the directory takes a descriptor of its own, which is counted too. It adds the same one
// to every count, so only differences between two counts mean anything.
std::size_t open_descriptors() {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

}  // namespace

// Every descriptor is closed exactly once: by the last owner, by close, or when a file is
// assigned over; a refused directory and read_file leave none open.
TEST(Files, InputFileOwnsAndClosesItsDescriptor) {
  temp_dir dir;
  dir.write("a.zm", "a");
  dir.write("b.zm", "b");
  fs::create_directory(dir.file("sub"));
  const std::size_t before = open_descriptors();
  {
    int error = 0;
    input_file a = open_input(dir.file("A.ZM"), error);
    input_file b = open_input(dir.file("B.ZM"), error);
    EXPECT_EQ(open_descriptors(), before + 2);
    // Moving hands the descriptor on without duplicating it, and leaves the source closed. The
    // count must therefore stay at two until the assignment below drops the one held for a.zm.
    input_file moved(std::move(a));
    EXPECT_FALSE(a.is_open());
    EXPECT_TRUE(moved.is_open());
    moved = std::move(b);  // a's descriptor is closed, b's now held by moved
    EXPECT_EQ(open_descriptors(), before + 1);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(moved.read_all(bytes), 0);
    EXPECT_EQ(bytes, bytes_of("b"));
    input_file refused = open_input(dir.file("sub"), error);
    EXPECT_EQ(open_descriptors(), before + 1);
    moved.close();
    EXPECT_FALSE(moved.is_open());
    EXPECT_EQ(open_descriptors(), before);
    input_file again = open_input(dir.file("A.ZM"), error);
    // read_file opens and closes its own descriptor in passing, so just the one held by again is
    // left over.
    EXPECT_EQ(read_file(dir.file("B.ZM"), bytes), 0);
    EXPECT_EQ(open_descriptors(), before + 1);
  }
  // The block has ended: again gave up its descriptor, and the moved-from, refused and already
  // closed objects had nothing left to close.
  EXPECT_EQ(open_descriptors(), before);
}

// The first bytes stay unread, also on a pipe, which cannot go back: every later read, whole
// or through a text_reader, starts with them.
TEST(Files, FirstBytesAreNotConsumed) {
  temp_dir dir;
  const std::string text = "# zmexport: CUBE.ZM\r\nv 0 0 0\r\n";
  dir.write("cube.obj", text);
  int error = 0;
  input_file file = open_input(dir.file("CUBE.OBJ"), error);
  std::vector<unsigned char> bytes;
  // Each call looks from the current position and replaces the contents of bytes. Asking for 100
  // of the 30 bytes is no error; it gives what there is.
  ASSERT_EQ(file.first_bytes(4, bytes), 0);
  EXPECT_EQ(bytes, bytes_of("# zm"));
  ASSERT_EQ(file.first_bytes(2, bytes), 0);
  EXPECT_EQ(bytes, bytes_of("# "));
  ASSERT_EQ(file.first_bytes(100, bytes), 0);  // the file is shorter
  EXPECT_EQ(bytes, bytes_of(text));
  ASSERT_EQ(file.read_all(bytes), 0);
  EXPECT_EQ(bytes, bytes_of(text));

  // With a buffer of 1 the "\r" and "\n" of a line end cannot arrive together, while 4096 holds
  // the whole text at once. The lines must come out the same.
  for (std::size_t buffer : {1u, 3u, 4096u}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // Without this close the reader would wait for more data instead of reaching the end.
    close(ends[1]);
    // The object now owns the reading end and closes it, so the test must not.
    input_file piped(ends[0]);
    ASSERT_EQ(piped.first_bytes(5, bytes), 0);
    EXPECT_EQ(bytes, bytes_of("# zme"));
    char two[2];
    ASSERT_EQ(piped.read_some(two, 2), 2);  // taken from the bytes looked at
    EXPECT_EQ(std::string(two, 2), "# ");
    // Two of the five bytes looked at are gone, so "zme" is still held back. The reader below must
    // take these three first and go on in the pipe with "xport".
    ASSERT_EQ(piped.first_bytes(3, bytes), 0);
    EXPECT_EQ(bytes, bytes_of("zme"));
    text_reader reader(piped, buffer, error_site{0, 0});
    std::string line;
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(line, "zmexport: CUBE.ZM") << "buffer " << buffer;
    ASSERT_TRUE(reader.read_line(line));
    EXPECT_EQ(line, "v 0 0 0");
    EXPECT_TRUE(reader.at_end());
  }
}

TEST(Files, SameFileThroughAnotherSpellingOrALink) {
  temp_dir dir;
  dir.write("cube.zm", "x");
  dir.write("other.zm", "x");
  fs::create_directory(dir.file("Models"));
  fs::create_symlink(dir.file("cube.zm"), dir.file("Models/link.zm"));
  fs::create_hard_link(dir.file("cube.zm"), dir.file("hard.zm"));
  // Identity counts, not contents: cube.zm and other.zm both hold "x" and still differ, while a
  // symbolic or hard link leads to the same file. A missing file is not even the same as itself.
  struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {{"cube.zm", "cube.zm", true},        {"cube.zm", "CUBE.ZM", true},
               {"CUBE.ZM", "models/LINK.ZM", true}, {"Models/../cube.zm", "hard.zm", true},
               {"cube.zm", "other.zm", false},      {"cube.zm", "missing.zm", false},
               {"missing.zm", "missing.zm", false}, {"Models/link.zm", "Models", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(same_file(dir.file(c.a), dir.file(c.b)), c.same) << c.a << " " << c.b;
    // The answer must not depend on the order of the two paths.
    EXPECT_EQ(same_file(dir.file(c.b), dir.file(c.a)), c.same) << c.b << " " << c.a;
  }
  // Of two spellings the typed one is meant, as when opening.
  dir.write("Cube.zm", "y");
  // Now cube.zm and Cube.zm both match CUBE.ZM. The last two arguments carry the name as typed for
  // each path; with it given for one side only, the same path resolves to two different files.
  EXPECT_FALSE(same_file(dir.file("CUBE.ZM"), dir.file("CUBE.ZM"), {}, dir.file("cube")));
  EXPECT_TRUE(
      same_file(dir.file("CUBE.ZM"), dir.file("CUBE.ZM"), dir.file("cube"), dir.file("cube")));
}

TEST(Files, MakeDirectoriesCreatesEveryLevelAndReportsNothing) {
  temp_dir dir;
  // None of the three levels exists yet. Nothing is returned, so the later calls that cannot
  // succeed are judged by what is on disk.
  make_directories(dir.file("a/b/c"));
  EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
  make_directories(dir.file("a/b"));  // already there
  dir.write("file", "x");
  make_directories(dir.file("file"));  // in the way: left as it is
  make_directories(dir.file("file/d"));
  EXPECT_EQ(dir.read("file"), "x");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a", "file"}));
}

TEST(Files, ReadFileResolvesCase) {
  temp_dir dir;
  // The length is given because a plain literal would end at the zero byte, and the test needs
  // both bytes.
  dir.write("cube.zm", std::string("\x07\x00", 2));
  std::vector<unsigned char> bytes;
  ASSERT_EQ(read_file(dir.file("CUBE.ZM"), bytes), 0);
  EXPECT_EQ(bytes, (std::vector<unsigned char>{7, 0}));
}

TEST(Files, AtomicWriteReplacesInPlaceAndKeepsMode) {
  temp_dir dir;
  dir.write("cube.zm", "old contents");
  // A mode that a newly created file would not normally get, so finding it again shows that it was
  // carried over from the old file.
  chmod(dir.file("cube.zm").c_str(), 0640);
  ASSERT_EQ(write_file_atomically(dir.file("CUBE.ZM"), bytes_of("new")), 0);
  // A single entry under the old spelling: the write went to the existing file, made no CUBE.ZM
  // beside it and left no temporary file.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"cube.zm"});
  EXPECT_EQ(dir.read("cube.zm"), "new");
  struct stat st;
  ASSERT_EQ(stat(dir.file("cube.zm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Files, AtomicWriteCreatesTheDerivedName) {
  temp_dir dir;
  ASSERT_EQ(write_file_atomically(dir.file("NEW.ZM"), bytes_of("abc")), 0);
  // With no match in any case, the name is created exactly as given.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"NEW.ZM"});
}

TEST(Files, AtomicWriteFailuresLeaveEverythingAsItWas) {
  temp_dir dir;
  fs::create_directory(dir.file("target.zm"));
  // A directory already holds the name, so it cannot be replaced by a file; the next call fails
  // earlier, for want of the directory.
  EXPECT_EQ(write_file_atomically(dir.file("TARGET.ZM"), bytes_of("x")), 5);
  EXPECT_EQ(write_file_atomically(dir.file("NODIR/X.ZM"), bytes_of("x")), 3);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"target.zm"});
}

// A link to a regular file is written through: the link stays as it was, its target takes the
// new bytes and nothing else is left beside either.
TEST(Files, AtomicWriteThroughALinkKeepsTheLink) {
  for (const bool absolute : {false, true}) {
    temp_dir dir;
    fs::create_directory(dir.file("real"));
    dir.write("real/cube.zm", "old contents");
    const std::string target = absolute ? dir.file("real/cube.zm") : "real/cube.zm";
    fs::create_symlink(target, dir.file("LINK.ZM"));
    ASSERT_EQ(write_file_atomically(dir.file("LINK.ZM"), bytes_of("new")), 0) << target;
    EXPECT_TRUE(fs::is_symlink(dir.file("LINK.ZM"))) << target;
    EXPECT_EQ(fs::read_symlink(dir.file("LINK.ZM")), target);
    EXPECT_EQ(dir.read("real/cube.zm"), "new") << target;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"LINK.ZM", "real"})) << target;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("real")), fs::directory_iterator()), 1)
        << target;
  }
}

// A run killed between the link and the rename leaves the whole new file under the target's
// one hidden name (with no anonymous files, a part of it from the start of the write): the next
// write of that target takes it away.
TEST(Files, AtomicWriteRemovesWhatAKilledRunLeftUnderTheHiddenName) {
  for (const bool anonymous : {true, false}) {
    temp_dir dir;
    dir.write("cube.zm", "old contents");
    const std::string hidden = locked_link_name(dir.file("cube.zm"));
    ASSERT_EQ(hidden.rfind(dir.file(".cube.zm."), 0), 0u) << hidden;
    dir.write(fs::path(hidden).filename(), "the new contents of a killed run");
    tmpfile_refused = !anonymous;
    const int error = write_file_atomically(dir.file("CUBE.ZM"), bytes_of("new"));
    tmpfile_refused = false;
    ASSERT_EQ(error, 0) << anonymous;
    EXPECT_EQ(dir.read("cube.zm"), "new") << anonymous;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"cube.zm"}) << anonymous;
  }
}

// The same when the write replaces a file rewritten in place, whose lock is held already.
TEST(Files, RewriteInPlaceRemovesWhatAKilledRunLeftUnderTheHiddenName) {
  for (const bool anonymous : {true, false}) {
    temp_dir dir;
    dir.write("cube.zm", "old contents");
    const std::string hidden = locked_link_name(dir.file("cube.zm"));
    dir.write(fs::path(hidden).filename(), "the new contents of a killed run");
    std::string not_regular;
    input_file locked = lock_for_rewrite(dir.file("CUBE.ZM"), {}, not_regular);
    ASSERT_TRUE(locked.is_open());
    tmpfile_refused = !anonymous;
    const int error = write_file_atomically(dir.file("CUBE.ZM"), bytes_of("new"));
    tmpfile_refused = false;
    end_rewrite_lock(locked);
    ASSERT_EQ(error, 0) << anonymous;
    EXPECT_EQ(dir.read("cube.zm"), "new") << anonymous;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"cube.zm"}) << anonymous;
  }
}

namespace {

bool whole_characters(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t length = c < 0x80 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

// A target's hidden name fits where the target's name does, is cut at a whole character, and
// is its own, also beside a longer name that is the same as far as the cut; a write of the
// longest names works.
TEST(Files, HiddenNameFitsAndIsOnePerTarget) {
  for (std::size_t pad = 226; pad <= 240; ++pad) {
    const std::string name = std::string(pad, 'a') + "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80.zm";
    temp_dir dir;
    const std::string hidden = fs::path(locked_link_name(dir.file(name))).filename();
    EXPECT_LE(hidden.size(), std::size_t{NAME_MAX}) << pad;
    EXPECT_TRUE(whole_characters(hidden)) << pad;
    EXPECT_NE(hidden, fs::path(locked_link_name(dir.file(name + "x"))).filename()) << pad;
    for (const std::string& target : {name, name + std::string(255 - name.size(), 'x')}) {
      dir.write(target, "old");
      EXPECT_EQ(write_file_atomically(dir.file(target), bytes_of("new")), 0) << target.size();
      EXPECT_EQ(dir.read(target), "new") << target.size();
      ::unlink(dir.file(target).c_str());
    }
    EXPECT_TRUE(dir.entries().empty()) << pad;
  }
}

// An fsync that fails (the disk did not take the data): run-time error 101 with the system's
// reason, the old file as it was and no temporary file left.
TEST(Files, FailedFsyncGives101AndKeepsTheOldFile) {
  temp_dir dir;
  dir.write("a.zm", "old");
  fsync_fails = true;
  const int error = write_file_atomically(dir.file("A.ZM"), bytes_of("new contents"));
  fsync_fails = false;
  EXPECT_EQ(error, 101);
  EXPECT_EQ(file_failure_line(), dir.file("a.zm") + ": Input/output error");
  EXPECT_EQ(dir.read("a.zm"), "old");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.zm"});
}

// An output named as a pipe (directly or through a link, like /dev/stdout) or a device (like
// /dev/null) is written into; the node stays what it was, no file takes its place.
TEST(Files, AtomicWriteIntoAPipeOrDeviceKeepsTheNode) {
  temp_dir dir;
  ASSERT_EQ(mkfifo(dir.file("PIPE.ZM").c_str(), 0644), 0);
  fs::create_symlink(dir.file("PIPE.ZM"), dir.file("LINK.ZM"));
  for (const char* name : {"PIPE.ZM", "LINK.ZM"}) {
    // The reading end is open first, so the write does not wait for a reader.
    const int reader = open(dir.file("PIPE.ZM").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(write_file_atomically(dir.file(name), bytes_of("through the pipe")), 0) << name;
    char received[64] = {};
    // 16 is the length of "through the pipe"; the zeroed buffer ends the string for the comparison
    // below.
    EXPECT_EQ(read(reader, received, sizeof received), 16) << name;
    EXPECT_STREQ(received, "through the pipe") << name;
    close(reader);
    EXPECT_TRUE(fs::is_fifo(dir.file("PIPE.ZM"))) << name;
    EXPECT_TRUE(fs::is_symlink(dir.file("LINK.ZM"))) << name;
  }
  // Making a device node takes privileges. Where it fails this part is left out, and the count at
  // the end expects two entries instead of three.
  if (mknod(dir.file("NULL.ZM").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(write_file_atomically(dir.file("NULL.ZM"), bytes_of("gone")), 0);
    EXPECT_TRUE(fs::is_character_file(dir.file("NULL.ZM")));
  }
  EXPECT_EQ(dir.entries().size(), fs::exists(dir.file("NULL.ZM")) ? 3u : 2u);
}

TEST(Files, ReadOnlyDirectoryRefusesAndKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  temp_dir dir;
  fs::create_directory(dir.file("ro"));
  dir.write("ro/a.zm", "old");
  // Only the directory is locked, a.zm itself keeps its mode. The refusal thus comes from not
  // being able to put a new file beside the old one.
  chmod(dir.file("ro").c_str(), 0555);
  EXPECT_EQ(write_file_atomically(dir.file("ro/A.ZM"), bytes_of("new")), 5);
  EXPECT_EQ(dir.read("ro/a.zm"), "old");
  // Write permission has to come back before the entries in it can be removed.
  chmod(dir.file("ro").c_str(), 0755);
  EXPECT_EQ(fs::directory_entry(dir.file("ro/a.zm")).file_size(), 3u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("ro")), fs::directory_iterator()), 1);
}

// A full disk: a tiny tmpfs, which only root can mount.
TEST(Files, DiskFullGives101AndKeepsTheOldFile) {
  temp_dir dir;
  fs::create_directory(dir.file("full"));
  // The mount is tried only as root, and 16k is far too small for the 200000 bytes written below.
  if (geteuid() != 0 || mount("tmpfs", dir.file("full").c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  dir.write("full/a.zm", "old");
  std::vector<unsigned char> big(200000, 0x55);
  EXPECT_EQ(write_file_atomically(dir.file("full/A.ZM"), big), 101);
  EXPECT_EQ(dir.read("full/a.zm"), "old");
  // The half-written data must be gone too, so the names are listed and not just the old contents
  // compared.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.file("full")))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"a.zm"});
  // A mounted directory cannot be removed, so this comes before dir goes out of scope. The checks
  // above are EXPECTs, which let the test run on to here when they fail.
  umount(dir.file("full").c_str());
}

// A new file is written whole; a name already taken, by a file or a link to nothing, is left
// as it is.
TEST(Files, NewFilesNeverTakeTheNameOfAnother) {
  temp_dir dir;
  const std::string bytes = "picture";
  EXPECT_TRUE(write_new_file(dir.file("a.png"), bytes.data(), bytes.size()));
  EXPECT_EQ(dir.read("a.png"), bytes);
  errno = 0;
  EXPECT_FALSE(write_new_file(dir.file("a.png"), "other", 5));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(dir.read("a.png"), bytes);
  ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("b.png").c_str()), 0);
  EXPECT_FALSE(write_new_file(dir.file("b.png"), "other", 5));
  EXPECT_FALSE(dir.exists("nowhere"));
  EXPECT_FALSE(write_new_file(dir.file("no/such/c.png"), "x", 1));
  EXPECT_EQ(errno, ENOENT);
}
