#pragma once
// The console every program writes to. It keeps a model of the current row. On a terminal the
// row is drawn live with CR and ANSI sequences; otherwise (a pipe, a file) each row is written
// once, as it finally stands, when its line is ended or the program ends. In capture mode the
// output goes to memory and every state of the row is recorded, for tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zm::common {

enum class console_mode { terminal, plain, capture };

// Chooses terminal or plain by whether standard output is a terminal.
void console_open_default();
// Starts afresh in the given mode; terminal and plain write to fd.
void console_open(console_mode mode, int fd = 1);
// True when rows are drawn live on a terminal (where a progress row can be seen).
bool console_is_terminal();
// True when the descriptor fd (1 for standard output) is a terminal.
bool stream_is_terminal(int fd);

// Writes text at the cursor, overwriting what the row holds there.
void console_write(std::string_view text);
// Ends the current row; the cursor goes to column 1 of a new row.
void console_end_line();
// Writes text and ends the line.
void console_line(std::string_view text);
// Moves the cursor to column (1 is the first) of the current row.
void console_move_to_column(int column);
// Clears the row from the cursor to its end.
void console_clear_to_end();
// Writes a warning line on standard error, in order with what the console has written.
void console_warning(std::string_view text);
// Writes out what is pending: the current row, when it holds anything, as a finished line.
void console_finish();

// On a terminal, draws a row rewritten very often at most about 30 times a second; the row
// as it finally stands is always drawn.
void console_set_throttle(bool on);

// For a program that counts the rewrites of a row instead of making each one. How many rewrites
// may pass between two calls of console_redraw_due: a few thousand on a throttled terminal,
// where the answer reads the clock; one elsewhere.
std::uint64_t console_rows_per_redraw_check();
// Whether the row, rewritten since, should be put on the console now: on a terminal when the
// throttle's interval has passed since the last draw (at once without the throttle), in capture
// mode always (every row put there is recorded), in plain mode never (the row is written once,
// as it finally stands).
bool console_redraw_due();
// For a program with nothing new to show but a turning spinner: on a terminal, waits until the
// next redraw is due or a watched key is pending, and says whether the redraw is due; in
// capture mode true at once, in plain mode false at once.
bool console_wait_for_redraw();

// Capture mode: what plain mode would have written, and every state the current row passed
// through (one entry each time a write or clear changed it).
std::string console_output();
const std::vector<std::string>& console_rows();

// Key presses, tested on a terminal only. key_watch_begin puts standard input into
// non-canonical mode without echo and returns whether a key can be pressed at all (false when
// standard input is not a terminal, or the program runs in the background). key_pending polls
// without reading, so a key stays pending. key_watch_end restores the terminal; it also runs at
// exit and on SIGINT, SIGTERM, SIGHUP and SIGQUIT. key_pending_when_due asks the terminal as
// key_pending does at most every 10 ms, and says false between: for a loop that would ask
// thousands of times a second. After console_wait_for_redraw saw a key, it asks at once.
bool key_watch_begin();
bool key_pending();
bool key_pending_when_due();
void key_watch_end();

}  // namespace zm::common
