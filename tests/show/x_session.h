#pragma once
// A private X server (Xvfb) and programs started in the background against it, for tests of the
// real window. Every wait is bounded.

#include <sys/types.h>
#include <string>
#include <vector>

// True when the named program is found in PATH.
bool have_program(const std::string& name);

// Xvfb on a display number it picks itself; stopped when the object goes.
struct xvfb_server {
  pid_t pid = -1;
  std::string display;  // ":N", empty when the server did not come up

  explicit xvfb_server(const std::string& screen = "1280x1024x24");
  ~xvfb_server();
  xvfb_server(const xvfb_server&) = delete;
  xvfb_server& operator=(const xvfb_server&) = delete;
};

// A program running in the background with its output going to two files.
struct background_process {
  pid_t pid = -1;
  int status = -1;  // exit status once finished, 128 + signal when killed

  // Starts argv in cwd with the extra NAME=VALUE entries (a bare NAME removes the variable).
  background_process(const std::vector<std::string>& argv, const std::string& cwd,
                     const std::vector<std::string>& env, const std::string& out_file,
                     const std::string& err_file);
  ~background_process();
  background_process(const background_process&) = delete;
  background_process& operator=(const background_process&) = delete;

  // Waits up to the given time for the end; false (and the process killed) when it did not end.
  bool wait(int timeout_seconds);
  bool running();
};
