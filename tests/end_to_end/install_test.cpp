// cmake --install into a temporary prefix, then the installed tools at work.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::test_support;

namespace fs = std::filesystem;

namespace {

// Splits the build's comma-separated ZM_INSTALLED: "a,b" gives a and b, and an empty list gives no
// names.
std::vector<std::string> installed_programs() {
  std::vector<std::string> names;
  std::stringstream list(ZM_INSTALLED);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

}  // namespace

TEST(Install, PutsProgramsManualPagesAndReadmeUnderThePrefix) {
  temp_dir prefix;
  process_result r = run_process({ZM_CMAKE, "--install", ZM_BUILD_DIR, "--prefix", prefix.path});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const std::string& program : installed_programs()) {
    SCOPED_TRACE(program);
    fs::path bin = fs::path(prefix.path) / "bin" / program;
    EXPECT_TRUE(fs::is_regular_file(bin));
    EXPECT_TRUE(fs::is_regular_file(fs::path(prefix.path) / "share/man/man1" / (program + ".1")));
    // These three also install under a lower-case name. The equivalent call follows the link, so
    // it must lead to the same program, and exists follows links too, so a dangling manual page
    // link fails.
    if (program == "FACECONV" || program == "TRICONV" || program == "WFIX") {
      std::string lower = program;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      fs::path link = fs::path(prefix.path) / "bin" / lower;
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_TRUE(fs::equivalent(link, bin));
      EXPECT_TRUE(fs::exists(fs::path(prefix.path) / "share/man/man1" / (lower + ".1")));
    }
  }
  const fs::path doc = fs::path(prefix.path) / "share/doc" / ZM_PROJECT;
  EXPECT_TRUE(fs::is_regular_file(doc / "README.md"));
  // Every file of docs/ that the installed README shows or names is installed beside it.
  const std::string readme = read_whole((doc / "README.md").string());
  // Matches paths such as docs/name.png, which are then looked up relative to the README's own
  // directory.
  const std::regex named("docs/[A-Za-z0-9_-]+\\.[a-z]+");
  int pictures = 0;
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), named);
       it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(fs::is_regular_file(doc / it->str())) << it->str();
    if (it->str().ends_with(".png")) ++pictures;
  }
  // Without this, a README that matched nothing would pass the loop above unchecked.
  EXPECT_GT(pictures, 0);

  // The installed zmimport and zmexport, run from elsewhere, on a model of one triangle.
  temp_dir work;
  work.write("tri.obj", "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n");
  process_options in_work;
  in_work.cwd = work.path;
  // With --fit 0 the triangle keeps its size and is only centred: x and y ran from 0 to 10, so 5
  // is taken off each and (0,0,0) comes back as (-5,-5,0). The output name is not given, and the
  // next step finds it as TRI.ZM.
  r = run_process({prefix.path + "/bin/zmimport", "--fit", "0", "tri.obj"}, in_work);
  ASSERT_EQ(r.status, 0) << r.err;
  r = run_process({prefix.path + "/bin/zmexport", "-o", "back.obj", "TRI.ZM"}, in_work);
  EXPECT_EQ(r.status, 0) << r.err;
  // The exact text pins the round trip. The object holds a fourth vertex, (8,0,0), which the face
  // does not use, and the face's three corners share the one normal along z.
  EXPECT_EQ(work.read("back.obj"),
            "# zmexport: TRI.ZM, 4 vertices, 1 face\nv -5 -5 0\nv 5 -5 0\nv -5 5 0\nv 8 0 0\n"
            "vn 0 0 1\nf 1//1 2//1 3//1\n");
}
