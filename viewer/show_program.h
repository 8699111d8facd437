#pragma once
// The whole run of show as library functions, so that a thin main (show with its window, or
// any other program linking a display) only chooses the display.

#include <string>

// The data file named by the first argument, by data_file_name (further arguments are
// ignored). Without an argument, or with "--help" as the only argument, prints
// " Useage: Show <datafile> " and ends the program with status 0.
std::string parse_command_line(int argc, char** argv);

// show's run from the first step to the report: start_program, parse_command_line, start-up
// (loading, phong map, display, palette), the frame loop until the display's Escape test is
// true, shutdown and the report. Returns the exit status (0); every failure ends the program
// itself with its line and status (1, or the run-time error number). Call it once, from main:
//   int main(int argc, char** argv) { return run_show(argc, argv); }
int run_show(int argc, char** argv);
