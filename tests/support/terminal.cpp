/*
 * Alternates between searching the collected text and waiting for more of it, against a deadline
 * fixed at the start. The search covers the whole of shown, so text split over two reads is found
 * and text already there returns without reading.
 */
#include "tests/support/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace zm::test_support {

bool read_until(int master, std::string& shown, std::string_view text, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (shown.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    // On Linux, read on the master fails once the other side is closed.
    if (n <= 0) return false;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace zm::test_support
