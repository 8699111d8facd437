/*
 * Checks what a program prints and which exit status it gives when it stops on an error. Statuses
 * and output streams are taken from a real child process, ERROR_PROBE, whose arguments choose the
 * way to end. The line format, the errno mapping and the stop handler are tested inside the test
 * process.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "common/runtime_error.h"
#include "tests/support/process.h"
#include "tests/support/stop_as_exception.h"

using namespace zm::common;
using namespace zm::test_support;

TEST(RuntimeError, LineFormat) {
  // The number is padded to three decimal digits and each half of the address to four upper-case
  // hex digits, so 0x00C4 gives 00C4.
  EXPECT_EQ(runtime_error_line(2, {0x0000, 0x0000}), "Runtime error 002 at 0000:0000.");
  EXPECT_EQ(runtime_error_line(100, {0x1A2B, 0x00C4}), "Runtime error 100 at 1A2B:00C4.");
  EXPECT_EQ(runtime_error_line(203, {0xFFFF, 0xABCD}), "Runtime error 203 at FFFF:ABCD.");
}

TEST(RuntimeError, ReportAndExitStatusOfARealProcess) {
  // Each number fits the eight bits of a POSIX exit status, so it comes back unchanged.
  for (int number : {2, 3, 5, 100, 101, 106, 200, 201, 203}) {
    process_result r = run_process({ERROR_PROBE, "runtime", std::to_string(number)});
    EXPECT_EQ(r.status, number);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, runtime_error_line(number, {0x1A2B, 0x00C4}) + "\n");
  }
}

TEST(RuntimeError, ExhaustedMemoryIs203) {
  std::vector<std::string> ways = {"bad-alloc"};
#ifndef ZM_ADDRESS_SANITIZER  // the sanitizer's allocator reports a failed new itself
  ways.push_back("memory");
#endif
  for (const std::string& way : ways) {
    process_result r = run_process({ERROR_PROBE, way});
    EXPECT_EQ(r.status, 203) << way;
    EXPECT_EQ(r.err, "Runtime error 203 at 0001:0203.\nCannot allocate memory\n") << way;
  }
}

TEST(RuntimeError, OwnMessagesGoToStandardErrorWithStatus1) {
  process_result r = run_process({ERROR_PROBE, "message"});
  EXPECT_EQ(r.status, 1);
  // The text is compared byte for byte, its spelling included.
  EXPECT_EQ(r.err, "Counld not open DXF file.\n");
  EXPECT_EQ(r.out, "");
}

TEST(RuntimeError, UnfinishedRowIsWrittenBeforeTheEnd) {
  process_result r = run_process({ERROR_PROBE, "row"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Reading Verticies\n|    1/2 Sorted\n");
  // After an error the row still goes to standard output, ended by a newline, apart from the error
  // line.
  r = run_process({ERROR_PROBE, "row-then-error"});
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.out, "[..\n");
  EXPECT_EQ(r.err, "Runtime error 100 at 0002:0010.\n");
}

TEST(RuntimeError, ErrnoMapping) {
  // The flag decides for ENOENT, 2 or 3; ENOTDIR gives 3 even with true.
  EXPECT_EQ(error_number_for_open(ENOENT, true), 2);
  EXPECT_EQ(error_number_for_open(ENOENT, false), 3);
  EXPECT_EQ(error_number_for_open(ENOTDIR, true), 3);
  EXPECT_EQ(error_number_for_open(EACCES, true), 5);
  EXPECT_EQ(error_number_for_open(EROFS, true), 5);
  EXPECT_EQ(error_number_for_write(ENOSPC), 101);
  EXPECT_EQ(error_number_for_write(EIO), 101);
}

TEST(RuntimeError, StopHandlerTakesOverTheEndOfTheRun) {
  // Must be in place before the calls below, which would otherwise end the test process itself.
  stops_as_exception guard;
  try {
    runtime_error(106, {0x0004, 0x00A6});
    FAIL() << "runtime_error returned";
  } catch (const program_stopped& stop) {
    EXPECT_EQ(stop.status, 106);
    EXPECT_EQ(stop.line, "Runtime error 106 at 0004:00A6.");
  }
  try {
    stop_with_message("Could not convert vertex.");
    FAIL() << "stop_with_message returned";
  } catch (const program_stopped& stop) {
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.line, "Could not convert vertex.");
  }
}
