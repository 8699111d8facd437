// The installed files as a desktop uses them: the MIME type registered under a temporary
// prefix and asked for as a file manager asks, the thumbnailer run as its entry says.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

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
    // The system's types after the prefix's, as a desktop lists them.
    env = {"XDG_DATA_DIRS=" + prefix.path + "/share:/usr/share",
           "XDG_DATA_HOME=" + prefix.path + "/none", "XDG_CURRENT_DESKTOP=GNOME"};
  }
  std::string bin(const std::string& program) const { return prefix.path + "/bin/" + program; }
};

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string mime_type(const installed_prefix& installed, const std::string& file) {
  process_options env;
  env.env = installed.env;
  process_result r = run_process({"/usr/bin/env", "xdg-mime", "query", "filetype", file}, env);
  EXPECT_EQ(r.status, 0) << r.err;
  return trimmed(r.out);
}

// The value of key in a desktop entry's text.
std::string entry_value(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  return {};
}

struct rgb_picture {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

bool read_png(const std::string& bytes, rgb_picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = image.width;
  picture.height = image.height;
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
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

// The thumbnailer's Exec line, its fields filled in as a file manager fills them, on a ZM object
// and on models of the types it names: a 128 x 96 picture, not blank, zmrender's own thumbnail.
TEST(Desktop, TheThumbnailerDrawsEachTypeItNames) {
  installed_prefix installed;
  const std::string entry =
      read_whole(installed.prefix.path + "/share/thumbnailers/zm.thumbnailer");
  std::vector<std::string> exec;
  std::istringstream words(entry_value(entry, "Exec"));
  for (std::string word; words >> word;) exec.push_back(word);
  ASSERT_EQ(entry_value(entry, "TryExec"), exec.at(0));
  std::string types = ";";
  types += entry_value(entry, "MimeType");
  temp_dir work;
  process_options in_work;
  in_work.cwd = work.path;
  ASSERT_EQ(run_process({installed.bin("zmsamples"), "-o", ".", "torus"}, in_work).status, 0);
  ASSERT_EQ(run_process({installed.bin("zmsamples"), "--zm", "-o", "zm", "torus"}, in_work).status,
            0);
  process_options on_path;
  on_path.env = installed.env;
  on_path.env.push_back("PATH=" + installed.prefix.path + "/bin:/usr/bin:/bin");
  for (const char* name : {"zm/TORUS.ZM", "TORUS.OBJ", "TORUS.STL", "TORUS.DXF"}) {
    SCOPED_TRACE(name);
    const std::string input = work.file(name), output = work.file("thumb.png");
    const std::string type = mime_type(installed, input);
    EXPECT_NE(types.find(';' + type + ';'), std::string::npos) << type;
    std::vector<std::string> argv = {"/usr/bin/env"};
    for (const std::string& word : exec)
      argv.push_back(word == "%s" ? "128" : word == "%i" ? input : word == "%o" ? output : word);
    const process_result r = run_process(argv, on_path);
    ASSERT_EQ(r.status, 0) << r.err;
    rgb_picture picture;
    ASSERT_TRUE(read_png(work.read("thumb.png"), picture));
    EXPECT_EQ(picture.width, 128u);
    EXPECT_EQ(picture.height, 96u);
    EXPECT_TRUE(std::any_of(picture.pixels.begin(), picture.pixels.end(),
                            [](unsigned char v) { return v > 64; }));
    const process_result own = run_process(
        {installed.bin("zmrender"), "--thumbnail", "128", "-o", work.file("own.png"), input});
    ASSERT_EQ(own.status, 0);
    EXPECT_TRUE(work.read("own.png") == work.read("thumb.png"));
  }
}

namespace {

// Loads the command's completion as bash-completion does at the first Tab, then completes the
// line as typed up to its end.
const char* BASH_COMPLETE = R"(source /usr/share/bash-completion/bash_completion
__load_completion "$1" || exit 1
COMP_LINE=$2 COMP_POINT=${#2}
read -ra COMP_WORDS <<<"$2"
[[ $2 == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
function=$(complete -p "$1" | sed 's/.*-F \([^ ]*\).*/\1/')
"$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)";

// The completions one per line, without descriptions or a directory's slash, sorted.
std::vector<std::string> completions(const std::string& out) {
  std::vector<std::string> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find('\t'));
    if (line.ends_with('/')) line.pop_back();
    if (!line.empty()) found.push_back(line);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

// Each shell finds the installed completions where Debian's packages put them, by the
// command's name, and offers the options and the files of the kinds the program takes.
TEST(Desktop, BashAndFishCompleteOptionsAndTheFilesEachProgramTakes) {
  installed_prefix installed;
  temp_dir work;
  for (const char* name : {"a.zm", "B.OBJ", "c.dxf", "d.asc", "e.png"}) work.write(name, "");
  fs::create_directory(work.file("dir"));
  process_options shell;
  shell.cwd = work.path;
  shell.env = installed.env;
  shell.env.push_back("PATH=" + installed.prefix.path + "/bin:/usr/bin:/bin");
  shell.env.push_back("HOME=" + work.path + "/dir");
  shell.env.push_back("XDG_CONFIG_HOME=" + work.path + "/dir");
  using names = std::vector<std::string>;
  const struct {
    std::string line;
    names expected;
  } cases[] = {
      {"zmrender --th", {"--thumbnail"}},
      {"zmrender ", {"B.OBJ", "a.zm", "c.dxf", "dir"}},
      {"zmrender --format ", {"gif", "png", "raw"}},
      {"zminfo --j", {"--json"}},
      {"zmimport ", {"B.OBJ", "dir"}},
      {"zmexport ", {"a.zm", "dir"}},
      {"zmsamples ", {"cube", "sphere", "torus"}},
      {"FACECONV ", {"c.dxf", "dir"}},
      {"triconv ", {"d.asc", "dir"}},
      {"wfix ", {"a.zm", "dir"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string command = c.line.substr(0, c.line.find(' '));
    process_result bash =
        run_process({"/bin/bash", "--norc", "-c", BASH_COMPLETE, "bash", command, c.line}, shell);
    EXPECT_EQ(bash.status, 0) << bash.err;
    EXPECT_EQ(completions(bash.out), c.expected) << "bash";
    process_result fish =
        run_process({"/usr/bin/env", "fish", "-c", "complete -C '" + c.line + "'"}, shell);
    EXPECT_EQ(fish.status, 0) << fish.err;
    EXPECT_EQ(completions(fish.out), c.expected) << "fish";
  }
}

// cpack's Debian package: the installed files under /usr with the manual pages compressed, the
// dependencies dpkg-shlibdeps finds, no error from lintian, and an install and removal in a
// scratch root that leave nothing behind.
TEST(Desktop, TheDebianPackageHoldsEverythingAndInstallsCleanly) {
  temp_dir out;
  // cpack builds what is not built yet first; lintian reads every program.
  process_options slow;
  slow.timeout_seconds = 480;
  process_result r = run_process({ZM_CPACK, "-G", "DEB", "--config",
                                  std::string(ZM_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path},
                                 slow);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::string deb;
  for (const std::string& name : out.entries())
    if (name.starts_with("zm-tools_" ZM_VERSION "_") && name.ends_with(".deb"))
      deb = out.file(name);
  ASSERT_FALSE(deb.empty()) << r.out;
  r = run_process({"/usr/bin/env", "dpkg-deb", "--contents", deb});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* file :
       {"./usr/bin/zmrender", "./usr/bin/wfix -> WFIX", "./usr/share/man/man1/zminfo.1.gz",
        "./usr/share/man/man1/faceconv.1.gz -> FACECONV.1.gz",
        "./usr/share/mime/packages/zm-tools.xml", "./usr/share/thumbnailers/zm.thumbnailer",
        "./usr/share/applications/zm-show.desktop", "./usr/share/bash-completion/completions/show",
        "./usr/share/fish/vendor_completions.d/zmimport.fish", "./usr/share/doc/zm-tools/copyright",
        "./usr/share/doc/zm_tools/README.md"})
    EXPECT_NE(r.out.find(std::string(file) + "\n"), std::string::npos) << file;
  r = run_process({"/usr/bin/env", "dpkg-deb", "--field", deb, "Depends"});
  for (const char* library : {"libassimp5", "libpng16-16", "libgif7", "libsdl2-2.0-0"})
    EXPECT_NE(r.out.find(library), std::string::npos) << r.out;
  r = run_process({"/usr/bin/env", "lintian", "--no-tag-display-limit", deb}, slow);
  EXPECT_EQ(r.out.find("E: "), std::string::npos) << r.out;

  temp_dir root;
  fs::create_directories(root.path + "/var/lib/dpkg/updates");
  fs::create_directories(root.path + "/var/lib/dpkg/info");
  root.write("var/lib/dpkg/status", "");
  // The libraries are the machine's, not the scratch root's.
  r = run_process({"/usr/bin/env", "dpkg", "--root=" + root.path, "--force-depends",
                   "--force-script-chrootless", "-i", deb});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(fs::is_symlink(root.path + "/usr/bin/triconv"));
  r = run_process({"/usr/bin/env", "desktop-file-validate",
                   root.path + "/usr/share/applications/zm-show.desktop"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  r = run_process({"/usr/bin/env", "dpkg", "--root=" + root.path, "--purge", "zm-tools"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(root.path + "/usr"));
}
