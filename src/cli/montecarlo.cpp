// veldmark montecarlo --events N ... OUT.VLM: Create > Montecarlo, saved.
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "common/random.h"
#include "files/spectrum_file.h"
#include "generate/bins.h"
#include "generate/montecarlo.h"
#include "platform/dosfs.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark montecarlo --events N [--function SEL] [--params A,B,...] [--bins FIRST END DIM] "
    "[--quality Q] [--seed S] [--force] [--format tsv|table|json] OUT.VLM";

// Seeds stay below 2^53: the JSON row is read by tools that hold every number as a double,
// and a seed they round would give another spectrum.
constexpr int64_t kLargestSeed = (int64_t{1} << 53) - 1;

// A problem line of the generator, which starts with a blank to stand in its window.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

int RunMontecarlo(int argc, char** argv) {
  CLI::App app{"Writes OUT.VLM as Create > Montecarlo makes it: N events drawn by acceptance and rejection "
               "against the model function, in bins of DIM channels from FIRST up to END. The function, its "
               "parameters, the bins and the random quality come from MOLVIRA.CFG in the current folder "
               "(without one: 6+2 with A..D = 1000, 200, 15, 50, channels 100..300, bin 1, quality 1); the "
               "flags override them. The same seed gives the same spectrum, the very one the full-screen "
               "program started with --seed S makes at its first Montecarlo. An existing OUT is replaced only "
               "with --force; - writes the spectrum on standard output instead of the row. One row: file points "
               "events seed.",
               "veldmark montecarlo"};
  int events = 0, quality = 0;
  std::string function, params, format, out;
  std::array<int, 3> bins{};
  int64_t seed = 0;
  bool force = false;
  app.add_option("--events", events, "Events to accept, 1..60000")
      ->required()
      ->check(WholeNumberIn(1, MaxSingleEvents));
  AddModelOptions(app, function, params);
  auto* binsOpt = app.add_option("--bins", bins, "First channel, end channel and bin dimension")
                      ->type_name("FIRST END DIM")
                      ->check(WholeNumberIn(-32768, 32767));
  auto* qualityOpt = app.add_option("--quality", quality, "Random quality, 1..5")->check(WholeNumberIn(1, 5));
  auto* seedOpt = app.add_option("--seed", seed, "Seed of the random generator (default: a new one, shown)")
                     ->check(WholeNumberIn(0, kLargestSeed));
  app.add_flag("--force", force, "Replace an existing OUT");
  AddFormatOption(app, format);
  app.add_option("OUT", out, "The spectrum file to write, - for standard output")->required();
  app.footer("Example:\n  veldmark montecarlo --events 5000 --function 6+2 --params 800,150,12,20 --seed 7 run.vlm");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;

  const auto ws = Workspace::Open();
  if (!ws) return ExitFileFailed;
  Program& p = ws->program();
  if (const std::string e = ApplyModelFlags(p.Model, function, params); !e.empty())
    return UsageError(app, e, kUsage);
  SettingsState& s = p.Settings;
  if (binsOpt->count() > 0) {
    s.CreationFirstChannel = static_cast<int16_t>(bins[0]);
    s.CreationEndChannel = static_cast<int16_t>(bins[1]);
    s.BinDimension = static_cast<int16_t>(bins[2]);
  }
  if (qualityOpt->count() > 0) s.RandomQuality = static_cast<int16_t>(quality);
  if (seedOpt->count() == 0) {
    std::random_device device;
    seed = static_cast<int64_t>((uint64_t{device()} << 32 | device()) & uint64_t{kLargestSeed});
  }

  FileFailures failures;
  const CreationBins creation = BinsOf(s, s.BinDimension);
  // Settings that give no spectrum are a mistake of the command line (or of MOLVIRA.CFG),
  // not of a file.
  if (const std::string problem = CreationProblem(p.Model, creation); !problem.empty())
    return UsageError(app, Trimmed(problem), kUsage);
  const bool toStdout = out == "-";
  std::error_code ec;
  if (!toStdout && !force && std::filesystem::exists(std::filesystem::symlink_status(out, ec))) {
    failures.Fail(out, "exists: not replaced (--force replaces it)");
    return failures.Status();
  }
  // The start the full-screen program makes with --seed S: the fixed base, then the fresh
  // start every spectrum takes, for which a fixed base ignores the clock.
  RandomGenerator rng;
  rng.FixBaseSeed(static_cast<uint64_t>(seed));
  rng.SeedFromClock(0);
  const MontecarloResult made = MakeMontecarlo(p.Model, creation, s.RandomQuality, events, rng, [](int32_t) {});
  if (made.tally.dropped > 0)
    failures.Note(out, std::to_string(made.tally.dropped) + " events dropped: a bin holds 32767 at most");
  if (toStdout) {
    // The row would mix with the spectrum; a drawn seed is still told, so the run can be made again.
    if (seedOpt->count() == 0) failures.Note(out, "seed " + std::to_string(seed));
    const std::string text = FormatSpectrumFile(made.spectrum);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      failures.Fail("stdout", "cannot write");
    return failures.Status();
  }
  if (const std::string error = dosfs::WriteFileAtomic(out, FormatSpectrumFile(made.spectrum)); !error.empty()) {
    failures.Fail(out, "cannot write: " + error);
    return failures.Status();
  }
  TableWriter table(stdout, ChooseTableFormat(format, stdout), {"file", "points", "events", "seed"});
  table.Row({TextCell(out), IntCell(made.spectrum.PointCount), IntCell(events), IntCell(seed)});
  if (const std::string error = table.Finish(); !error.empty()) failures.Fail("stdout", error);
  return failures.Status();
}

}  // namespace

const BatchCommand MontecarloCommand = {"montecarlo", "a Poisson spectrum of the model function (Create > Montecarlo)",
                                        kUsage, RunMontecarlo};
