/*
 * Drives a progress row with a hand-set clock, so elapsed time is exact and nothing waits. Each
 * case shows one text, clears it and prints a report line, then compares the captured row states.
 */
#include <gtest/gtest.h>

#include "common/console.h"
#include "tools/command_line/progress_row.h"

using namespace zm::common;
using namespace zm::tools::command_line;

namespace {

double now = 0;
double fake_clock() { return now; }

}  // namespace

TEST(ProgressRow, ARowOnlyOnATerminalAndOnlyAfterHalfASecond) {
  struct {
    const char* name;
    bool live;
    double seconds;  // how long the run has taken at the step
    std::vector<std::string> rows;
  } cases[] = {
      {"quick", true, 0.4, {"Read 4 faces"}},
      {"slow, on a terminal", true, 0.6, {"Reading: 45 %", "", "Read 4 faces"}},
      {"slow, into a pipe", false, 9, {"Read 4 faces"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console_open(console_mode::capture);
    now = 100;
    progress_row progress = start_progress_row(c.live, fake_clock);
    // The clock reads 100.4 for the quick case, too early for a row, and 100.6 for the slow one.
    now += c.seconds;
    show_progress(progress, "Reading: 45 %");
    clear_progress(progress);
    console_line("Read 4 faces");
    EXPECT_EQ(console_rows(), c.rows);
    EXPECT_EQ(console_output(), "Read 4 faces\n");  // the row leaves nothing behind
  }
}
