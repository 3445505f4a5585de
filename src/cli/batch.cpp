/*
 * Picks the batch command named by the first argument and runs it with the arguments moved up by
 * one, so that the command finds its own name in argv[0]. The table of commands serves both the
 * lookup and the printed list. The word help is handled apart from the table, and a word found in
 * neither is answered with a suggestion or a pointer to help, and the usage exit code.
 */
#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/escape.h"
#include "cli/run_signals.h"

namespace {

// The size must match the entries: a larger one would fill up with null pointers, which Find and
// ListCommands dereference. The help list is printed in this order.
const std::array<const BatchCommand*, 7> kCommands = {&InfoCommand,    &IntegralCommand, &FitCommand,
                                                      &PeaksCommand,   &PlotCommand,     &ConvertCommand,
                                                      &MontecarloCommand};

constexpr const char* kHelpUsage = "usage: veldmark help [SUBCOMMAND]";

const BatchCommand* Find(std::string_view name) {
  for (const BatchCommand* c : kCommands)
    if (name == c->name) return c;
  return nullptr;
}

// The edits that turn a into b (insert, delete or change one letter).
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // One row serves the whole table: before it is overwritten, row[j] still belongs to the
    // previous letter of a, and diagonal keeps the old value one place to the left.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The command a mistyped name most likely meant: two edits at most, else none.
const char* Nearest(std::string_view name) {
  const char* best = nullptr;
  // Starting at 3 lets through distances up to 2, such as "fti" for "fit", where swapped letters
  // cost two edits. On a tie the earlier candidate stays.
  size_t bestDistance = 3;
  for (const char* candidate : {"info", "integral", "fit", "convert", "montecarlo", "help"}) {
    const size_t d = EditDistance(name, candidate);
    if (d < bestDistance) bestDistance = d, best = candidate;
  }
  return best;
}

int NotACommand(std::string_view name) {
  const std::string shown = EscapedText(name);
  if (const char* near = Nearest(name))
    std::fprintf(stderr, "veldmark: '%s' is not a command; did you mean '%s'?\n", shown.c_str(), near);
  else
    std::fprintf(stderr, "veldmark: '%s' is not a command; veldmark help lists them\n", shown.c_str());
  return ExitUsage;
}

void ListCommands(std::FILE* out) {
  std::fputs("Batch commands (veldmark help SUBCOMMAND, or SUBCOMMAND --help, tells more):\n", out);
  for (const BatchCommand* c : kCommands) std::fprintf(out, "  %-11s %s\n", c->name, c->summary);
  std::fputs("Without a subcommand veldmark runs the full-screen program (veldmark --help).\n", out);
}

int Help(int argc, char** argv) {
  if (argc < 2) {
    ListCommands(stdout);
    return ExitSuccess;
  }
  const BatchCommand* c = Find(argv[1]);
  if (argc > 2 || c == nullptr) {
    std::fprintf(stderr, "veldmark help: %s\n%s\n", argc > 2 ? "one subcommand at most" : "no such subcommand",
                 kHelpUsage);
    ListCommands(stderr);
    return ExitUsage;
  }
  // run takes writable strings, so the option is an array and not a literal; "help fit" runs as
  // "fit --help".
  char help[] = "--help";
  char* args[] = {argv[1], help, nullptr};
  return c->run(2, args);
}

}  // namespace

bool IsBatchCommand(int argc, char** argv) {
  // The full-screen program takes options only: a first word is meant as a command.
  return argc >= 2 && argv[1][0] != '-' && argv[1][0] != '\0';
}

// Reads argv[1] unchecked, so call it only after IsBatchCommand has returned true.
int RunBatchCommand(int argc, char** argv) {
  InstallRunSignals();
  if (std::string_view(argv[1]) == "help") return Help(argc - 1, argv + 1);
  const BatchCommand* c = Find(argv[1]);
  return c != nullptr ? c->run(argc - 1, argv + 1) : NotACommand(argv[1]);
}
