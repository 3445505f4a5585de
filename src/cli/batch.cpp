#include "cli/batch.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/run_signals.h"

namespace {

const std::array<const BatchCommand*, 5> kCommands = {&InfoCommand, &IntegralCommand, &FitCommand,
                                                      &ConvertCommand, &MontecarloCommand};

constexpr const char* kHelpUsage = "usage: veldmark help [SUBCOMMAND]";

const BatchCommand* Find(std::string_view name) {
  for (const BatchCommand* c : kCommands)
    if (name == c->name) return c;
  return nullptr;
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
  char help[] = "--help";
  char* args[] = {argv[1], help, nullptr};
  return c->run(2, args);
}

}  // namespace

bool IsBatchCommand(int argc, char** argv) {
  return argc >= 2 && (Find(argv[1]) != nullptr || std::string_view(argv[1]) == "help");
}

int RunBatchCommand(int argc, char** argv) {
  InstallRunSignals();
  if (std::string_view(argv[1]) == "help") return Help(argc - 1, argv + 1);
  return Find(argv[1])->run(argc - 1, argv + 1);
}
