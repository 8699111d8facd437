// The console on a terminal with the throttle on: a row rewritten as fast as the program goes
// is drawn at most about 30 times a second, and the row as it finally stands is always drawn.
// The console writes its terminal output to a file here, so every draw can be counted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "common/console.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::test_support;

namespace {

using std::chrono::steady_clock;

// Each draw of the row starts with a carriage return.
std::size_t draw_count(const std::string& out) {
  return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\r'));
}

// The row as the last draw showed it.
std::string last_drawn(const std::string& out) {
  const std::size_t start = out.rfind('\r');
  if (start == std::string::npos) return "<nothing drawn>";
  const std::size_t end = out.find("\x1b[K", start);
  return out.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// The console in terminal mode, throttled, writing into a file of dir.
struct throttled_terminal {
  const temp_dir& dir;
  int fd;

  explicit throttled_terminal(const temp_dir& d)
      : dir(d), fd(open(d.file("terminal").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {
    console_open(console_mode::terminal, fd);
    console_set_throttle(true);
  }
  ~throttled_terminal() {
    console_open(console_mode::capture);
    close(fd);
  }
  std::string written() const { return dir.read("terminal"); }
};

TEST(ConsoleThrottle, RowRewrittenAsFastAsPossibleIsDrawnAtMostThirtyTimesASecond) {
  temp_dir dir;
  throttled_terminal terminal(dir);
  ASSERT_GE(terminal.fd, 0);
  const steady_clock::time_point start = steady_clock::now();
  int updates = 0;
  while (steady_clock::now() - start < std::chrono::milliseconds(400)) {
    console_move_to_column(1);
    console_write(std::to_string(++updates) + " Sorted");
  }
  console_finish();
  const long long elapsed_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start).count();
  const std::string out = terminal.written();
  // The first draw comes at once, each further one at least 33 ms after the one before, the
  // final row on top of those; a little more leeway still.
  EXPECT_LE(draw_count(out), static_cast<std::size_t>(elapsed_ms / 33 + 3))
      << updates << " updates in " << elapsed_ms << " ms";
  EXPECT_EQ(last_drawn(out), std::to_string(updates) + " Sorted");
  EXPECT_EQ(out.back(), '\n');
}

struct final_update {
  const char* name;
  std::function<void()> update;  // right after the first draw, so the throttle holds it back
  std::function<void()> ending;
  std::string final_row;
  std::string output_end;
};

TEST(ConsoleThrottle, FinalRowIsDrawnWhenItsUpdateCameRightAfterADraw) {
  const std::vector<final_update> cases = {
      {"rewritten, then finished",
       [] {
         console_move_to_column(1);
         console_write("2/2 Sorted");
       },
       console_finish, "2/2 Sorted", "\r2/2 Sorted\x1b[K\n"},
      {"rewritten, then the line ended",
       [] {
         console_move_to_column(1);
         console_write("2/2 Sorted");
       },
       console_end_line, "2/2 Sorted", "\r2/2 Sorted\x1b[K\n"},
      {"cleared, then finished",
       [] {
         console_move_to_column(1);
         console_clear_to_end();
       },
       console_finish, "", "\r\x1b[K"},
  };
  for (const final_update& c : cases) {
    // The update must land within 33 ms of the first draw; a machine that stalls in between
    // draws it at once, and then the run is tried again.
    bool held_back = false;
    for (int attempt = 0; attempt < 50 && !held_back; ++attempt) {
      temp_dir dir;
      throttled_terminal terminal(dir);
      ASSERT_GE(terminal.fd, 0);
      console_write("1/2 Sorted");
      c.update();
      held_back = last_drawn(terminal.written()) == "1/2 Sorted";
      c.ending();
      if (!held_back) continue;
      const std::string out = terminal.written();
      EXPECT_EQ(last_drawn(out), c.final_row) << c.name << ": " << out;
      EXPECT_TRUE(out.ends_with(c.output_end)) << c.name << ": " << out;
    }
    if (!held_back) GTEST_SKIP() << c.name << ": every update came too late to be held back";
  }
}

}  // namespace
