// Runs the README's command blocks (```sh fences) in order, as a user types them into one
// shell: each block in bash with "set -euo pipefail", the variables it exports and the folder
// it ends in carried to the next. The folder looks like a fresh clone after the set-up
// commands: a copy of the sources, build/ is this build tree, HOME is a folder of its own, and
// build/bin is not on PATH until the README puts it there. A block that fails, or that replaces
// a file that was there before it with other bytes, fails the test (so a block that remakes the
// README's picture must make the same picture). A block right after the line
//   <!-- not run by the README test: REASON -->
// (the set-up itself, a window) is skipped; any fence other than ```sh is a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::test_support;

namespace {

namespace fs = std::filesystem;

constexpr const char* SKIP_MARK = "<!-- not run by the README test: ";

struct readme_block {
  int line = 0;  // of the opening fence
  std::string text;
  bool skipped = false;
};

struct readme_blocks {
  std::vector<readme_block> blocks;
  std::vector<std::string> faults;  // fences and marks the test could not take as meant
};

// The ```sh blocks. Any other fence, a fence left open and a skip mark that is not right before
// a block are faults: each would let a command drop out of the test unnoticed.
readme_blocks shell_blocks(const std::string& readme) {
  readme_blocks found;
  std::istringstream in(readme);
  std::string line;
  int mark_line = 0;  // of a skip mark still waiting for its block
  readme_block* open = nullptr;
  int number = 1;
  for (; std::getline(in, line); ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    if (open != nullptr) {
      if (line == "```")
        open = nullptr;
      else if (line.rfind("```", 0) == 0)
        found.faults.push_back(where + "a fence inside a block");
      else
        open->text += line + "\n";
      continue;
    }
    if (line.rfind("```", 0) == 0) {
      if (line != "```sh") found.faults.push_back(where + "a block that is not ```sh");
      found.blocks.push_back({number, "", mark_line != 0});
      open = &found.blocks.back();
      mark_line = 0;
      continue;
    }
    if (line.empty()) continue;
    if (mark_line != 0)
      found.faults.push_back("line " + std::to_string(mark_line) + ": a skip mark before no block");
    mark_line = 0;
    if (line.rfind(SKIP_MARK, 0) == 0) {
      const std::string reason = line.substr(std::string(SKIP_MARK).size());
      if (reason.size() <= 4 || reason.substr(reason.size() - 4) != " -->")
        found.faults.push_back(where + "a skip mark without its reason");
      mark_line = number;
    }
  }
  if (open != nullptr) found.faults.push_back("a block left open at the end");
  if (mark_line != 0) found.faults.push_back("a skip mark at the end");
  return found;
}

// The source tree as a clone has it: what git ignores here (build trees, the demo's folder)
// and git's own folder stay out.
void copy_sources(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    if (name == ".git" || name.rfind("build", 0) == 0 || name == "demo" || name == "out") continue;
    fs::copy(entry.path(), to / name,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
}

// Every file under root (links not followed) and its bytes.
std::map<std::string, std::string> files_under(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_symlink()) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file())
      files[fs::relative(it->path(), root).string()] = read_whole(it->path().string());
  }
  return files;
}

TEST(Readme, EveryCommandBlockRunsAsWritten) {
  const readme_blocks readme = shell_blocks(read_whole(source_path("README.md")));
  for (const std::string& fault : readme.faults) ADD_FAILURE() << "README.md, " << fault;
  temp_dir root;
  const fs::path clone = fs::path(root.path) / "clone", home = fs::path(root.path) / "home",
                 state = fs::path(root.path) / "state";
  copy_sources(ZM_SOURCE_DIR, clone);
  fs::create_directories(home);
  fs::create_directories(state);
  fs::create_directory_symlink(ZM_BUILD_DIR, clone / "build");
  const std::string env_file = (state / "env").string(), cwd_file = (state / "cwd").string();

  process_options options;
  options.cwd = clone.string();
  options.env = {"HOME=" + home.string(), "PATH=/usr/local/bin:/usr/bin:/bin",
                 "DISPLAY=", "WAYLAND_DISPLAY="};
  options.timeout_seconds = 300;
  int ran = 0;
  for (const readme_block& block : readme.blocks) {
    if (block.skipped) continue;
    SCOPED_TRACE("README.md, the block at line " + std::to_string(block.line) + ":\n" + block.text);
    std::string script = "set -euo pipefail\n";
    if (ran > 0) script += "source '" + env_file + "'\ncd \"$(cat '" + cwd_file + "')\"\n";
    script += block.text;
    script += "\nexport -p > '" + env_file + "'\npwd > '" + cwd_file + "'\n";
    const std::map<std::string, std::string> before = files_under(root.path);
    const process_result r = run_process({"/bin/bash", "-c", script}, options);
    ASSERT_EQ(r.status, 0) << "out:\n" << r.out << "err:\n" << r.err;
    for (const auto& [name, bytes] : files_under(root.path)) {
      auto earlier = before.find(name);
      if (name.rfind("state/", 0) == 0 || earlier == before.end()) continue;
      EXPECT_EQ(earlier->second == bytes, true)
          << "changed " << name << ", which was there before the block";
    }
    ++ran;
  }
  EXPECT_GT(ran, 0);
}

// The parser itself, on the slips it must catch.
TEST(Readme, FencesAndMarksThatWouldHideACommandAreFaults) {
  const std::string mark = std::string(SKIP_MARK) + "a window -->\n";
  const struct {
    std::string text;
    std::size_t blocks, faults;
  } cases[] = {
      {"```sh\nls\n```\n" + mark + "```sh\nshow x\n```\n", 2, 0},
      {"```bash\nls\n```\n", 1, 1},
      {"```sh\nls\n", 1, 1},
      {mark + "\nSome words.\n\n```sh\nls\n```\n", 1, 1},
      {std::string(SKIP_MARK) + "-->\n```sh\nls\n```\n", 1, 1},
      {"    indented: a usage line, not run\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const readme_blocks found = shell_blocks(c.text);
    EXPECT_EQ(found.blocks.size(), c.blocks);
    EXPECT_EQ(found.faults.size(), c.faults);
  }
  const readme_blocks marked = shell_blocks(mark + "```sh\nshow x\n```\n```sh\nls\n```\n");
  ASSERT_EQ(marked.blocks.size(), 2u);
  EXPECT_TRUE(marked.blocks[0].skipped);
  EXPECT_FALSE(marked.blocks[1].skipped);
  EXPECT_EQ(marked.blocks[1].text, "ls\n");
}

}  // namespace
