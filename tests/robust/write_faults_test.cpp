// Writes that fail, run as real processes: a missing directory, a target that is a directory,
// a full disk, a read-only disk and a target made read-only (refused also for root). Each program
// stops with its run-time error number, and nothing is lost: an old target stays as it was and no
// other file appears.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/names.h"
#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/robust/scratch_mount.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::test_support;

namespace {

const std::string OLD_TARGET = "the old file, which must survive";

struct writer {
  const char* program;
  const char* input;  // written into the test's directory
  std::string input_bytes;
  std::function<std::vector<std::string>(const std::string& in, const std::string& out)> argv;
  const char* target;  // the output's file name
  const char* site;    // the address in its run-time error line for a failed write; none for
                       // a new tool, which says "PROGRAM: FILE: reason" with status 1
};

const std::vector<writer>& writers() {
  static const std::vector<writer> list = [] {
    const zm_object object = octahedron(zm_layouts()[0]);
    const std::string zm = text_of(write_zm_object(object));
    return std::vector<writer>{
        {"FACECONV", "IN.DXF", as_dxf(object),
         [](auto& in, auto& out) {
           return std::vector<std::string>{program_path("FACECONV"), in, out};
         },
         "OUT.ZM", "0003:0152"},
        {"TRICONV", "IN.ASC", as_asc(object),
         [](auto& in, auto& out) {
           return std::vector<std::string>{program_path("TRICONV"), in, out};
         },
         "OUT.ZM", "0003:0152"},
        {"WFIX", "IN.ZM", zm,
         [](auto& in, auto& out) {
           return std::vector<std::string>{program_path("WFIX"), in, "-O" + out};
         },
         "OUT.ZM", "0041:01B4"},
        {"zmrender", "IN.ZM", zm,
         [](auto& in, auto& out) {
           return std::vector<std::string>{program_path("zmrender"), "--output", out, in};
         },
         "OUT.PNG", nullptr},
    };
  }();
  return list;
}

// The one line a new tool writes for the fault a run-time error number stands for.
std::string error_line(int number, const char* site) {
  char line[48];
  std::snprintf(line, sizeof line, "Runtime error %03d at %s.\n", number, site);
  return line;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  if (!is_directory(dir)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

enum class fault { missing_directory, target_is_directory, disk_full, read_only, read_only_file };

mode_t mode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

struct fault_case {
  const char* name;
  fault kind;
  int number;
  const char* reason;  // the system's words on the report's second line
};

TEST(WriteFaults, EachProgramStopsWithItsNumberAndLosesNothing) {
  const fault_case faults[] = {
      {"missing directory", fault::missing_directory, 3, "No such file or directory"},
      {"target is a directory", fault::target_is_directory, 5, "Is a directory"},
      {"disk full", fault::disk_full, 101, "No space left on device"},
      {"read-only disk", fault::read_only, 5, "Read-only file system"},
      {"read-only file", fault::read_only_file, 5, "Permission denied (the file is read-only)"},
  };
  for (const fault_case& f : faults) {
    for (const writer& w : writers()) {
      temp_dir dir;
      dir.write(w.input, w.input_bytes);
      const std::string out_dir = dir.file("out");
      const std::string target = out_dir + "/" + w.target;
      std::optional<scratch_mount> disk;
      if (f.kind != fault::missing_directory) mkdir(out_dir.c_str(), 0755);
      if (f.kind == fault::target_is_directory) mkdir(target.c_str(), 0755);
      if (f.kind == fault::disk_full || f.kind == fault::read_only) {
        disk.emplace(out_dir, 64);
        if (!disk->mounted) GTEST_SKIP() << f.name << ": no tmpfs can be mounted here (needs root)";
        dir.write("out/" + std::string(w.target), OLD_TARGET);
        ASSERT_TRUE(f.kind == fault::disk_full ? disk->fill("FILLER") : disk->remount_read_only());
      }
      if (f.kind == fault::read_only_file) {
        dir.write("out/" + std::string(w.target), OLD_TARGET);
        ASSERT_EQ(chmod(target.c_str(), 0444), 0);
      }
      const std::vector<std::string> before = names_in(out_dir);
      const std::string where = std::string(f.name) + ", " + w.program;

      const process_result r = run_process(w.argv(dir.file(w.input), target));
      EXPECT_EQ(r.status, w.site ? f.number : 1) << where << ": " << r.err;
      // An original gives the report, then the target as found on disk and the reason; a new
      // tool one line with the same reason.
      if (w.site)
        EXPECT_TRUE(equal_ignoring_case(
            r.err, error_line(f.number, w.site) + target + ": " + f.reason + "\n"))
            << where << ": " << r.err;
      else
        EXPECT_EQ(r.err, std::string(w.program) + ": " + target + ": " + f.reason + "\n") << where;
      if (disk || f.kind == fault::read_only_file) {
        EXPECT_EQ(read_whole(target), OLD_TARGET) << where;
      }
      if (f.kind == fault::read_only_file) {
        EXPECT_EQ(mode_of(target) & 07777, 0444u) << where;
      }
      if (f.kind == fault::target_is_directory) {
        EXPECT_TRUE(is_directory(target)) << where;
      }
      EXPECT_EQ(names_in(out_dir), before) << where;
      EXPECT_EQ(dir.read(w.input), w.input_bytes) << where;
    }
  }
}

// An output named as a null device, as a user checking that a file converts would name it:
// the program writes into the device and the node stays a device.
TEST(WriteFaults, OutputToANullDeviceKeepsTheDevice) {
  for (const writer& w : writers()) {
    temp_dir dir;
    dir.write(w.input, w.input_bytes);
    if (mknod(dir.file(w.target).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
      GTEST_SKIP() << "cannot make a device node here (needs root)";
    const process_result r = run_process(w.argv(dir.file(w.input), dir.file(w.target)));
    EXPECT_EQ(r.status, 0) << w.program << r.err;
    EXPECT_TRUE(std::filesystem::is_character_file(dir.file(w.target))) << w.program;
    EXPECT_EQ(dir.entries().size(), 2u) << w.program;
  }
}

// WFIX asked to rewrite its own file on a full disk: the file stays whole.
TEST(WriteFaults, WfixRewritingInPlaceOnAFullDisk) {
  temp_dir dir;
  const std::string disk_dir = dir.file("disk");
  mkdir(disk_dir.c_str(), 0755);
  scratch_mount disk(disk_dir, 64);
  if (!disk.mounted) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  const std::string object = text_of(write_zm_object(octahedron(zm_layouts()[0])));
  for (const char* mode : {"", "-S"}) {
    dir.write("disk/CUBE.ZM", object);
    ASSERT_TRUE(disk.fill("FILLER"));
    std::vector<std::string> argv = {program_path("WFIX"), disk_dir + "/cube.zm"};
    if (*mode) argv.push_back(mode);
    const process_result r = run_process(argv);
    EXPECT_EQ(r.status, 101) << mode << r.err;
    EXPECT_EQ(r.err, "Runtime error 101 at 0041:01B4.\n" + disk_dir +
                         "/CUBE.ZM: No space left on device\n")
        << mode;
    EXPECT_EQ(dir.read("disk/CUBE.ZM"), object) << mode;
    EXPECT_EQ(names_in(disk_dir), (std::vector<std::string>{"CUBE.ZM", "FILLER"})) << mode;
    std::remove((disk_dir + "/FILLER").c_str());
  }
}

}  // namespace
