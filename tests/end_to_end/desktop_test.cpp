// The installed files as a desktop uses them: the MIME type registered under a temporary
// prefix and asked for as a file manager asks.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::test_support;

namespace fs = std::filesystem;

namespace {

// Desktop programs are run as /usr/bin/env finds them on PATH.

// The tool set installed under a temporary prefix, its MIME database built there.
struct installed_prefix {
  temp_dir prefix;
  std::vector<std::string> env;

  installed_prefix() {
    process_result r = run_process({ZM_CMAKE, "--install", ZM_BUILD_DIR, "--prefix", prefix.path});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    r = run_process({"/usr/bin/env", "update-mime-database", prefix.path + "/share/mime"});
    EXPECT_EQ(r.status, 0) << r.err;
    // xdg-mime asks GLib, as under GNOME, which reads the databases of XDG_DATA_DIRS.
    env = {"XDG_DATA_DIRS=" + prefix.path + "/share", "XDG_DATA_HOME=" + prefix.path + "/none",
           "XDG_CURRENT_DESKTOP=GNOME"};
  }
  std::string bin(const std::string& program) const { return prefix.path + "/bin/" + program; }
};

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

TEST(Desktop, AZmObjectOfEitherCaseIsOfTheZmType) {
  installed_prefix installed;
  temp_dir work;
  process_options in_work;
  in_work.cwd = work.path;
  ASSERT_EQ(run_process({installed.bin("zmsamples"), "--zm", "-o", ".", "cube"}, in_work).status,
            0);
  fs::copy_file(work.file("CUBE.ZM"), work.file("cube.zm"));
  fs::copy_file(work.file("CUBE.ZM"), work.file("cube.bin"));
  process_options env;
  env.env = installed.env;
  for (auto [name, type] : {std::pair{"CUBE.ZM", "model/x-zm"},
                            {"cube.zm", "model/x-zm"},
                            {"cube.bin", "application/octet-stream"}}) {
    SCOPED_TRACE(name);
    process_result r =
        run_process({"/usr/bin/env", "xdg-mime", "query", "filetype", work.file(name)}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(trimmed(r.out), type);
  }
}
