/*
 * Keeps one row of text and a cursor in a single static state; writes, clears and cursor moves
 * edit that model first, and the mode then decides what leaves the program. A terminal gets the
 * whole row redrawn, a plain stream gets it when the line ends, and capture mode stores it in
 * memory. The throttle only postpones a draw by leaving the row dirty, and a warning or the end of
 * the line settles it. The key functions share the saved terminal settings and the time of the
 * last poll, which the wait for a redraw resets.
 */
#include "common/console.h"

// WebAssembly (the web page) has no terminal: no key can be pressed there.
#if !defined(__wasi__)
#include <poll.h>
#include <termios.h>
#endif
#include <unistd.h>
#include <cerrno>
#include <chrono>
#if !defined(__wasi__)
#include <csignal>
#endif
#include <cstdio>
#include <cstdlib>

namespace zm::common {

namespace {

constexpr std::chrono::milliseconds REDRAW_INTERVAL(33);
constexpr std::uint64_t ROWS_PER_CLOCK_READ = 4096;

struct console_state {
  console_mode mode = console_mode::plain;
  int fd = 1;
  std::string row;
  std::size_t cursor = 0;
  bool dirty = false;
  bool throttle = false;
  std::chrono::steady_clock::time_point last_draw{};
  std::string captured;
  std::vector<std::string> rows;
};

console_state& state() {
  static console_state s;
  return s;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to write to; the program goes on
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void draw_row(console_state& s) {
  std::string out = "\r" + s.row + "\x1b[K";
  // The cursor already stands after the last character drawn; elsewhere it is moved, counting from
  // 1: cursor 4 in a row of 10 goes to column 5.
  if (s.cursor != s.row.size()) out += "\x1b[" + std::to_string(s.cursor + 1) + "G";
  write_all(s.fd, out);
  s.dirty = false;
  s.last_draw = std::chrono::steady_clock::now();
}

void row_changed(console_state& s) {
  if (s.mode == console_mode::capture) {
    s.rows.push_back(s.row);
    return;
  }
  if (s.mode != console_mode::terminal) return;
  s.dirty = true;
  // The row stays dirty when the draw is skipped, so a later change, a warning or the end of the
  // line still shows it.
  if (s.throttle && std::chrono::steady_clock::now() - s.last_draw < REDRAW_INTERVAL) return;
  draw_row(s);
}

void emit_line(console_state& s) {
  switch (s.mode) {
    case console_mode::terminal:
      if (s.dirty) draw_row(s);
      write_all(s.fd, "\n");
      break;
    case console_mode::plain: write_all(s.fd, s.row + "\n"); break;
    case console_mode::capture: s.captured += s.row + "\n"; break;
  }
  s.row.clear();
  s.cursor = 0;
  s.dirty = false;
}

#if !defined(__wasi__)
// Terminal settings saved while keys are watched.
struct termios saved_termios;
// Read and cleared by the signal handler, hence the type; set only once saved_termios is filled.
volatile std::sig_atomic_t watching = 0;
// A key is seen well within a redraw, and a poll of the terminal costs about as much as a
// short pass of WFIX.
constexpr std::chrono::milliseconds KEY_INTERVAL(10);
std::chrono::steady_clock::time_point last_key_poll{};  // the epoch: the next one asks at once

// Restores the terminal, then the default action, and raises the signal again, so that the program
// still ends by that signal.
void restore_on_signal(int sig) {
  if (watching) tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
  watching = 0;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
#endif

}  // namespace

void console_open_default() {
  console_open(isatty(STDOUT_FILENO) ? console_mode::terminal : console_mode::plain, STDOUT_FILENO);
}

bool stream_is_terminal(int fd) { return isatty(fd) == 1; }

void console_open(console_mode mode, int fd) {
  console_state& s = state();
  s = console_state{};
  s.mode = mode;
  s.fd = fd;
}

bool console_is_terminal() { return state().mode == console_mode::terminal; }

void console_write(std::string_view text) {
  console_state& s = state();
  if (text.empty()) return;
  // A move can leave the cursor past the end, so the gap is filled with blanks: a row of 3 with
  // cursor 5 gets two.
  if (s.cursor > s.row.size()) s.row.resize(s.cursor, ' ');
  // With row ABCDEF, cursor 4 and text XYZ the overlap is 2: XY replaces EF, Z is appended, and
  // the cursor ends at 7.
  std::size_t overlap = std::min(text.size(), s.row.size() - s.cursor);
  s.row.replace(s.cursor, overlap, text.substr(0, overlap));
  s.row.append(text.substr(overlap));
  s.cursor += text.size();
  row_changed(s);
}

void console_end_line() { emit_line(state()); }

void console_line(std::string_view text) {
  console_write(text);
  console_end_line();
}

void console_move_to_column(int column) {
  console_state& s = state();
  // Column 0 or a negative one counts as column 1. The row is not lengthened here, only by a later
  // write.
  s.cursor = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
  if (s.mode == console_mode::terminal) {
    s.dirty = true;
    if (!s.throttle) draw_row(s);
  }
}

void console_clear_to_end() {
  console_state& s = state();
  if (s.cursor >= s.row.size()) return;
  s.row.resize(s.cursor);
  row_changed(s);
}

void console_warning(std::string_view text) {
  console_state& s = state();
  if (s.mode == console_mode::capture) {
    s.captured += std::string(text) + "\n";  // kept in order with the rows, for tests
    return;
  }
  if (s.mode == console_mode::terminal && s.dirty) draw_row(s);
  std::fflush(stdout);
  write_all(STDERR_FILENO, std::string(text) + "\n");
}

void console_finish() {
  console_state& s = state();
  // An empty row gets no newline, but a clear that the throttle held back is still drawn.
  if (s.row.empty()) {
    if (s.mode == console_mode::terminal && s.dirty) draw_row(s);
    return;
  }
  emit_line(s);
}

void console_set_throttle(bool on) { state().throttle = on; }

std::uint64_t console_rows_per_redraw_check() {
  const console_state& s = state();
  return s.mode == console_mode::terminal && s.throttle ? ROWS_PER_CLOCK_READ : 1;
}

bool console_redraw_due() {
  const console_state& s = state();
  switch (s.mode) {
    case console_mode::terminal:
      return !s.throttle || std::chrono::steady_clock::now() - s.last_draw >= REDRAW_INTERVAL;
    case console_mode::capture: return true;
    case console_mode::plain: return false;
  }
  return false;
}

bool console_wait_for_redraw() {
  const console_state& s = state();
  if (s.mode != console_mode::terminal) return s.mode == console_mode::capture;
#if defined(__wasi__)
  return true;  // no terminal in the page
#else
  const auto due = s.last_draw + REDRAW_INTERVAL;
  bool watch = watching != 0;  // without a watched key only the time can end the wait
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= due) return true;
    // Rounded up: a remainder of 0.4 ms cut to 0 would make poll return at once and the loop spin.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    struct pollfd p {
      STDIN_FILENO, POLLIN, 0
    };
    const int ready = poll(&p, watch ? 1 : 0, static_cast<int>(wait));
    if (ready > 0 && (p.revents & POLLIN) != 0) {
      last_key_poll = {};  // a key: the caller's test asks at once
      return false;
    }
    if (ready > 0) watch = false;  // hung up or failed: sleep out the interval instead
    // An interrupted poll goes round again and waits only for what is left of the interval.
    if (ready < 0 && errno != EINTR) return true;
  }
#endif
}

std::string console_output() { return state().captured; }

const std::vector<std::string>& console_rows() { return state().rows; }

#if defined(__wasi__)
bool key_watch_begin() { return false; }
bool key_pending() { return false; }
bool key_pending_when_due() { return false; }
void key_watch_end() {}
#else
bool key_watch_begin() {
  if (!isatty(STDIN_FILENO)) return false;
  // A program in the background cannot read the terminal (and setting it would stop the
  // program), so no key can reach it.
  if (tcgetpgrp(STDIN_FILENO) != getpgrp()) return false;
  // Saving the settings again here would save the raw ones, and the restore would then leave the
  // terminal without echo.
  if (watching) return true;
  if (tcgetattr(STDIN_FILENO, &saved_termios) != 0) return false;
  struct termios raw = saved_termios;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  static bool installed = false;
  // The handlers stay for the rest of the run, so one installation serves however often watching
  // begins and ends.
  if (!installed) {
    installed = true;
    std::atexit(key_watch_end);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, restore_on_signal);
  }
  // Set before the terminal is changed, so that a signal arriving between the two still restores
  // it.
  watching = 1;
  last_key_poll = {};
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  return true;
}

bool key_pending() {
  if (!watching) return false;
  struct pollfd p {
    STDIN_FILENO, POLLIN, 0
  };
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

bool key_pending_when_due() {
  if (!watching) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_key_poll < KEY_INTERVAL) return false;
  last_key_poll = now;
  return key_pending();
}

void key_watch_end() {
  if (!watching) return;
  // Restored before the flag is cleared: a signal in between merely restores the same settings
  // twice.
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
  watching = 0;
}
#endif

}  // namespace zm::common
