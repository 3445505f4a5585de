#include "cli/help_text.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Where a line's text starts for its continuations: after the blanks that open it, and for
// an option or argument line ("  --range FIRST LAST   The points ...") after the gap of
// two or more blanks that follows the option.
size_t HangingIndent(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  if (first > 0) {
    const size_t gap = line.find("  ", first);
    if (gap != std::string_view::npos) {
      const size_t text = line.find_first_not_of(' ', gap);
      if (text != std::string_view::npos) return text;
    }
  }
  return first;
}

void WrapLine(std::string_view line, size_t width, std::string& out) {
  // Too deep a hang leaves no room for the text: carry on at half the width at most.
  const size_t hang = std::min(HangingIndent(line), width / 2);
  size_t lead = 0;     // blanks written before the rest of the line
  size_t notBefore = std::max(hang, line.find_first_not_of(' ') + 1);  // no break inside the option
  while (lead + line.size() > width) {
    size_t cut = line.rfind(' ', width - lead);
    if (cut == std::string_view::npos || cut < notBefore) cut = line.find(' ', width - lead);
    if (cut == std::string_view::npos) break;  // one long word: it stays whole
    size_t end = cut;
    while (end > 0 && line[end - 1] == ' ') --end;
    const size_t next = line.find_first_not_of(' ', cut);
    if (next == std::string_view::npos) {
      line = line.substr(0, end);
      break;
    }
    out.append(line.substr(0, end));
    out += '\n';
    out.append(hang, ' ');
    line.remove_prefix(next);
    lead = hang;
    notBefore = 1;
  }
  out.append(line);
  out += '\n';
}

}  // namespace

size_t HelpWidth() {
  winsize ws{};
  if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col >= 40) return ws.ws_col;
  return 80;
}

std::string WrapHelp(std::string_view help, size_t width) {
  std::string out;
  while (!help.empty()) {
    const size_t end = help.find('\n');
    WrapLine(help.substr(0, end), width, out);
    if (end == std::string_view::npos) break;
    help.remove_prefix(end + 1);
  }
  return out;
}
