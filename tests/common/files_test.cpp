#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/sysmacros.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/files.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

TEST(Files, OpenErrorsMapToRuntimeErrorNumbers) {
  temp_dir dir;
  std::vector<unsigned char> bytes;
  EXPECT_EQ(read_file(dir.file("MISSING.ZM"), bytes), 2);
  EXPECT_EQ(read_file(dir.file("NODIR/MISSING.ZM"), bytes), 3);
  fs::create_directory(dir.file("sub"));
  EXPECT_EQ(read_file(dir.file("sub"), bytes), 5);  // a directory is not a file to read
  dir.write("file", "x");
  EXPECT_EQ(read_file(dir.file("file/inner"), bytes), 3);
}

TEST(Files, ReadFileResolvesCase) {
  temp_dir dir;
  dir.write("cube.zm", std::string("\x07\x00", 2));
  std::vector<unsigned char> bytes;
  ASSERT_EQ(read_file(dir.file("CUBE.ZM"), bytes), 0);
  EXPECT_EQ(bytes, (std::vector<unsigned char>{7, 0}));
}

TEST(Files, AtomicWriteReplacesInPlaceAndKeepsMode) {
  temp_dir dir;
  dir.write("cube.zm", "old contents");
  chmod(dir.file("cube.zm").c_str(), 0640);
  ASSERT_EQ(write_file_atomically(dir.file("CUBE.ZM"), bytes_of("new")), 0);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"cube.zm"});
  EXPECT_EQ(dir.read("cube.zm"), "new");
  struct stat st;
  ASSERT_EQ(stat(dir.file("cube.zm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Files, AtomicWriteCreatesTheDerivedName) {
  temp_dir dir;
  ASSERT_EQ(write_file_atomically(dir.file("NEW.ZM"), bytes_of("abc")), 0);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"NEW.ZM"});
}

TEST(Files, AtomicWriteFailuresLeaveEverythingAsItWas) {
  temp_dir dir;
  fs::create_directory(dir.file("target.zm"));
  EXPECT_EQ(write_file_atomically(dir.file("TARGET.ZM"), bytes_of("x")), 5);
  EXPECT_EQ(write_file_atomically(dir.file("NODIR/X.ZM"), bytes_of("x")), 3);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"target.zm"});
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
    EXPECT_EQ(read(reader, received, sizeof received), 16) << name;
    EXPECT_STREQ(received, "through the pipe") << name;
    close(reader);
    EXPECT_TRUE(fs::is_fifo(dir.file("PIPE.ZM"))) << name;
    EXPECT_TRUE(fs::is_symlink(dir.file("LINK.ZM"))) << name;
  }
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
  chmod(dir.file("ro").c_str(), 0555);
  EXPECT_EQ(write_file_atomically(dir.file("ro/A.ZM"), bytes_of("new")), 5);
  EXPECT_EQ(dir.read("ro/a.zm"), "old");
  chmod(dir.file("ro").c_str(), 0755);
  EXPECT_EQ(fs::directory_entry(dir.file("ro/a.zm")).file_size(), 3u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("ro")), fs::directory_iterator()), 1);
}

// A full disk: a tiny tmpfs, which only root can mount.
TEST(Files, DiskFullGives101AndKeepsTheOldFile) {
  temp_dir dir;
  fs::create_directory(dir.file("full"));
  if (geteuid() != 0 ||
      mount("tmpfs", dir.file("full").c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  dir.write("full/a.zm", "old");
  std::vector<unsigned char> big(200000, 0x55);
  EXPECT_EQ(write_file_atomically(dir.file("full/A.ZM"), big), 101);
  EXPECT_EQ(dir.read("full/a.zm"), "old");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.file("full"))) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"a.zm"});
  umount(dir.file("full").c_str());
}
