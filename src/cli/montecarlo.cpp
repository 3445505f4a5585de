// veldmark montecarlo --events N ... OUT.VLM: Create > Montecarlo, saved.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/jobs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "common/random.h"
#include "files/load_save.h"
#include "generate/bins.h"
#include "generate/montecarlo.h"
#include "platform/dosfs.h"
#include "platform/file_batch.h"

namespace {

constexpr const char* kUsage =
    "usage: veldmark montecarlo --events N [--function SEL] [--params A,B,...] [--bins FIRST END DIM] "
    "[--quality Q] [--seed S] [--count N] [--out DIR] [--jobs N] [--force] [--format tsv|table|json] OUT.VLM";

// Seeds stay below 2^53: the JSON row is read by tools that hold every number as a double,
// and a seed they round would give another spectrum.
constexpr int64_t kLargestSeed = (int64_t{1} << 53) - 1;

// A problem line of the generator, which starts with a blank to stand in its window.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// What every spectrum of a run shares.
struct Run {
  const ModelState& model;
  const CreationBins& creation;
  int quality, events;
  bool force;
};

MontecarloResult Draw(const Run& run, int64_t seed) {
  // The start the full-screen program makes with --seed S: the fixed base, then the fresh
  // start every spectrum takes, for which a fixed base ignores the clock.
  RandomGenerator rng;
  rng.FixBaseSeed(static_cast<uint64_t>(seed));
  rng.SeedFromClock(0);
  ModelState model = run.model;  // the draw notes the function's maximum in it
  return MakeMontecarlo(model, run.creation, run.quality, run.events, rng, [](int32_t) {});
}

std::string DroppedNote(const EventTally& tally) {
  if (tally.dropped == 0) return {};
  return std::to_string(tally.dropped) + " events dropped: a bin holds 32767 at most";
}

// A spectrum of the run, written to its file, or why not.
struct Made {
  std::string error, note;
  int points = 0;
};

Made MakeOne(const Run& run, int64_t seed, const std::string& path, dosfs::FileBatch& batch) {
  Made m;
  std::error_code ec;
  if (!run.force && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    m.error = "exists: not replaced (--force replaces it)";
    return m;
  }
  const MontecarloResult made = Draw(run, seed);
  m.note = DroppedNote(made.tally);
  m.points = made.spectrum.PointCount;
  if (const std::string error = batch.Add(path, FormatSpectrumFile(made.spectrum)); !error.empty())
    m.error = "cannot write: " + error;
  return m;
}

// OUT -: the spectrum on standard output, where the row would mix with it; a drawn seed is
// still told, so the run can be made again.
int WriteToStandardOutput(const Run& run, int64_t seed, bool drawnSeed, FileFailures& failures) {
  const MontecarloResult made = Draw(run, seed);
  if (const std::string note = DroppedNote(made.tally); !note.empty()) failures.Note("-", note);
  if (drawnSeed) failures.Note("-", "seed " + std::to_string(seed));
  const std::string text = FormatSpectrumFile(made.spectrum);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    failures.Fail("stdout", "cannot write");
  return failures.Status();
}

// The file of spectrum k (from 1) of a run of count (0: a single file, named out): in dir,
// the common name out (its .VLM left off) and k in as many digits as count has (two at
// least), then .VLM.
std::string SeriesPath(const std::string& dir, const std::string& out, int count, int k) {
  std::string name = out;
  if (count > 0) {
    const std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
    if (tail == ".VLM" || tail == ".vlm") name.resize(name.size() - 4);
    const int digits = std::max<int>(2, static_cast<int>(std::to_string(count).size()));
    std::string number = std::to_string(k);
    number.insert(0, static_cast<size_t>(digits) - number.size(), '0');
    name += number + ".VLM";
  }
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

int RunMontecarlo(int argc, char** argv) {
  CLI::App app{"Writes OUT.VLM as Create > Montecarlo makes it: N events drawn by acceptance and rejection "
               "against the model function, in bins of DIM channels from FIRST up to END. The function, its "
               "parameters, the bins and the random quality come from MOLVIRA.CFG in the current folder "
               "(without one: 6+2 with A..D = 1000, 200, 15, 50, channels 100..300, bin 1, quality 1); the "
               "flags override them. The same seed gives the same spectrum, the very one the full-screen "
               "program started with --seed S makes at its first Montecarlo. An existing OUT is replaced only "
               "with --force; - writes the spectrum on standard output instead of the row. With --count N, N "
               "spectra OUT01.VLM, OUT02.VLM, ... (as many digits as N has) of the seeds S, S+1, ..., shared "
               "over the cores. One row per file: file points events seed.",
               "veldmark montecarlo"};
  int events = 0, quality = 0, count = 0, jobs = 0;
  std::string function, params, format, out = "MC", outDir;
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
  auto* countOpt = app.add_option("--count", count, "Write N spectra, OUT01.VLM ... of the seeds S, S+1, ...")
                       ->type_name("N")
                       ->check(WholeNumberIn(1, 1000000));
  app.add_option("--out", outDir, "Write into DIR (made when missing)")->type_name("DIR");
  app.add_option("--jobs,-j", jobs, "Workers that share a series (default: one per CPU)")
      ->type_name("N")
      ->check(WholeNumberIn(1, 1024));
  app.add_flag("--force", force, "Replace an existing OUT");
  AddFormatOption(app, format);
  auto* outOpt = app.add_option("OUT", out, "The spectrum file to write, - for standard output; with --count the "
                                            "common name of the series (default MC)");
  app.footer("Example:\n  veldmark montecarlo --events 5000 --function 6+2 --params 800,150,12,20 --seed 7 run.vlm");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;
  if (countOpt->count() == 0 && outOpt->count() == 0) return UsageError(app, "OUT is required", kUsage);
  if (countOpt->count() > 0 && out == "-") return UsageError(app, "--count writes files: OUT cannot be -", kUsage);
  if (seedOpt->count() > 0 && seed > kLargestSeed - std::max(count, 1) + 1)
    return UsageError(app, "--seed " + std::to_string(seed) + ": the seeds of the run pass " +
                               std::to_string(kLargestSeed), kUsage);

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
    seed = static_cast<int64_t>((uint64_t{device()} << 32 | device()) & uint64_t{kLargestSeed >> 1});
  }

  FileFailures failures;
  const CreationBins creation = BinsOf(s, s.BinDimension);
  // Settings that give no spectrum are a mistake of the command line (or of MOLVIRA.CFG),
  // not of a file.
  if (const std::string problem = CreationProblem(p.Model, creation); !problem.empty())
    return UsageError(app, Trimmed(problem), kUsage);
  if (std::error_code ec; !outDir.empty() && !std::filesystem::create_directories(outDir, ec) && ec) {
    failures.Fail(outDir, "cannot make the folder: " + dosfs::Reason(ec.value()));
    return failures.Status();
  }
  const Run run{p.Model, creation, s.RandomQuality, events, force};
  if (count == 0 && out == "-") return WriteToStandardOutput(run, seed, seedOpt->count() == 0, failures);

  // One file, or a series of them, numbered from 1, of the seeds seed, seed + 1, ...
  std::vector<std::string> paths;
  for (int k = 1; k <= std::max(count, 1); ++k) paths.push_back(SeriesPath(outDir, out, count, k));
  // The files appear together once all are made, synced together.
  const unsigned workers = jobs > 0 ? static_cast<unsigned>(jobs) : DefaultJobs();
  dosfs::FileBatch batch;
  std::vector<Made> made(paths.size());
  {
    ProgressBar bar(static_cast<int64_t>(paths.size()));
    const auto work = [&](size_t i) { return MakeOne(run, seed + static_cast<int64_t>(i), paths[i], batch); };
    const auto keep = [&](size_t i, Made& m) {
      made[i] = std::move(m);
      bar.Update(static_cast<int64_t>(i + 1));
    };
    RunInOrder<Made>(paths.size(), workers, work, keep);
  }
  for (const dosfs::FileBatch::Failure& f : batch.Commit(workers))
    for (size_t i = 0; i < paths.size(); ++i)
      if (paths[i] == f.path) made[i].error = "cannot write: " + f.reason;
  TableWriter table(stdout, ChooseTableFormat(format, stdout), {"file", "points", "events", "seed"});
  for (size_t i = 0; i < paths.size(); ++i) {
    const int64_t seedOfFile = seed + static_cast<int64_t>(i);
    if (!made[i].note.empty()) failures.Note(paths[i], made[i].note);
    if (made[i].error.empty())
      table.Row({TextCell(paths[i]), IntCell(made[i].points), IntCell(events), IntCell(seedOfFile)});
    else
      failures.Fail(paths[i], made[i].error);
  }
  if (const std::string error = table.Finish(); !error.empty()) failures.Fail("stdout", error);
  return failures.Status();
}

}  // namespace

const BatchCommand MontecarloCommand = {"montecarlo", "a Poisson spectrum of the model function (Create > Montecarlo)",
                                        kUsage, RunMontecarlo};
