/*
 * Checks the console's modes through the process-wide state that console_open resets. Capture mode
 * is read back through console_output and console_rows, while plain and terminal modes write into
 * a pipe. Those tests close the writing end before reading, and reopen in capture mode so that no
 * later output goes to a closed descriptor.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/console.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::test_support;

TEST(Console, CaptureRecordsEveryRowStateAndFinalLines) {
  console_open(console_mode::capture);
  console_line("Reading ZM file");
  console_write("[");
  // Columns count from 1, so moving from 2 to 6 pads four spaces, giving "[    ]". The moves
  // themselves record no row state.
  console_move_to_column(6);
  console_write("]");
  console_move_to_column(2);
  console_write(".");
  console_write(".");
  console_end_line();
  EXPECT_EQ(console_output(), "Reading ZM file\n[..  ]\n");
  const std::vector<std::string> rows = {"Reading ZM file", "[", "[    ]", "[.   ]", "[..  ]"};
  EXPECT_EQ(console_rows(), rows);
}

TEST(Console, ProgressRowRewrittenInPlace) {
  console_open(console_mode::capture);
  console_move_to_column(1);
  console_write("/    12/20 Sorted");
  console_clear_to_end();
  console_move_to_column(1);
  console_write("|    9/20 Sorted");
  console_clear_to_end();
  console_finish();
  EXPECT_EQ(console_output(), "|    9/20 Sorted\n");
  EXPECT_EQ(console_rows().back(), "|    9/20 Sorted");
  // The new text is one character shorter than the old, so the old final "d" stays until
  // console_clear_to_end removes it.
  EXPECT_EQ(console_rows()[console_rows().size() - 2], "|    9/20 Sortedd");
}

TEST(Console, PlainModeWritesEachRowOnceAsItFinallyStands) {
  temp_dir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  console_open(console_mode::plain, fds[1]);
  console_line("Reading Verticies");
  for (char c : std::string("////||||")) {
    console_move_to_column(1);
    console_write(std::string(1, c));
  }
  // Without this return to column 1 the next line would be appended to the last "|".
  console_move_to_column(1);
  console_line("Calculating Normals");
  console_write("left unfinished");
  console_finish();
  close(fds[1]);
  char buffer[256];
  ssize_t n = read(fds[0], buffer, sizeof buffer);
  close(fds[0]);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)),
            "Reading Verticies\nCalculating Normals\nleft unfinished\n");
  console_open(console_mode::capture);
}

TEST(Console, TerminalModeDrawsLiveWithAnsi) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  console_open(console_mode::terminal, fds[1]);
  console_write("[");
  console_move_to_column(6);
  console_write("]");
  console_move_to_column(2);
  console_end_line();
  close(fds[1]);
  char buffer[512];
  ssize_t n = read(fds[0], buffer, sizeof buffer);
  close(fds[0]);
  std::string out(buffer, static_cast<std::size_t>(n));
  // The whole row is redrawn from its start, the rest erased, then the cursor put at column 2.
  EXPECT_NE(out.find("\r[    ]\x1b[K\x1b[2G"), std::string::npos) << out;
  EXPECT_EQ(out.back(), '\n');
  console_open(console_mode::capture);
}

TEST(Console, KeysCannotBePressedWithoutATerminal) {
  if (isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal";
  EXPECT_FALSE(key_watch_begin());
  EXPECT_FALSE(key_pending());
  EXPECT_FALSE(key_pending_when_due());
  key_watch_end();
}
