#include "platform/terminal_probe.h"

#include <poll.h>
#include <unistd.h>

#include "platform/clock.h"

ProbeReply AskTerminal(const std::function<void(const std::string&)>& write) {
  // Every terminal answers the device-attributes request, and answers it last, so the
  // wait ends as soon as the terminal has said what it can do.
  write(std::string(kGraphicsProbe));
  ProbeReply reply;
  std::string bytes;
  const int64_t deadline = MonotonicClockMicros() + 300000;
  while (!reply.da1) {
    const int64_t left = deadline - MonotonicClockMicros();
    if (left <= 0) break;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left / 1000) + 1) <= 0) break;
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    reply = ParseProbeReply(bytes);
  }
  return reply;
}
