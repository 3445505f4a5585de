// veldmark: command line -> backend -> the program.
#include <CLI/CLI.hpp>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/help_text.h"
#include "cli/init_workspace.h"
#include "cli/version.h"
#include "platform/dumps.h"
#include "platform/headless.h"
#include "platform/key_script.h"
#include "platform/terminal.h"
#include "platform/window.h"
#include "program.h"
#include "shell/program_run.h"

// fontconfig keeps its configuration and the patterns of cairo's font faces (the plots'
// DejaVu Sans) for the whole run, linked by offsets, so the leak checker of the sanitizer
// builds takes them for lost at exit; it is told to pass them by, and only them. Without a
// sanitizer nothing calls this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

struct Options {
  bool headless = false;
  std::string keys, keysFile, dump, png, tones, gtext, graphics = "auto";
  bool attrs = false, mute = false, window = false, verbose = false;
  int64_t seed = -1;
};

// Raw line breaks in a key file only lay the script out; {Enter} is the Enter key.
std::string ReadKeysFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream text;
  text << in.rdbuf();
  std::string script;
  for (char c : text.str())
    if (c != '\n' && c != '\r') script += c;
  return script;
}

int WriteDumps(const Options& o, const Console& con, const Framebuffer& fb) {
  int status = 0;
  auto write = [&status](const std::string& path, const std::string& error) {
    if (error.empty()) return;
    std::fprintf(stderr, "veldmark: cannot write %s: %s\n", path.c_str(), error.c_str());
    status = 1;
  };
  if (!o.dump.empty()) write(o.dump, WriteDumpFile(o.dump, TextDump(con, o.attrs)));
  if (!o.tones.empty()) write(o.tones, WriteDumpFile(o.tones, ToneDump(con.Tones())));
  if (!o.gtext.empty()) write(o.gtext, WriteDumpFile(o.gtext, GraphicsTextDump(fb)));
  // Whichever screen is on display at the end is the picture: the graphics screen while it is
  // open, else the text screen as the window would show it.
  if (!o.png.empty()) write(o.png, con.ShowingGraphics() ? WritePng(o.png, fb) : WriteTextPng(o.png, con));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (IsBatchCommand(argc, argv)) return RunBatchCommand(argc, argv);
  Options o;
  CLI::App app{"VELDMARK: a keyboard-driven tool for one-dimensional spectra", "veldmark"};
  app.add_flag("--headless", o.headless, "Run without a terminal, on scripted keys");
  auto* keysOpt = app.add_option("--keys", o.keys, "Key script, e.g. \"{Down}{Enter}\"");
  app.add_option("--keys-file", o.keysFile, "File holding the key script")->excludes(keysOpt);
  app.add_option("--dump", o.dump, "Write the text screen here at the end");
  app.add_flag("--attrs", o.attrs, "Add the colour attributes to the text dump");
  app.add_option("--png", o.png, "Write the screen shown at the end here (PNG)");
  app.add_option("--tones", o.tones, "Write the tones sounded here (FREQ MS per line)");
  app.add_option("--gtext", o.gtext, "Write the texts drawn on the graphics screen here");
  app.add_option("--seed", o.seed, "Fix the random generator for reproducible runs")->check(CLI::NonNegativeNumber);
  app.add_option("--graphics", o.graphics, "How the terminal shows graphics")
      ->check(CLI::IsMember({"auto", "sixel", "kitty", "braille", "blocks", "ascii"}));
  app.add_flag("--mute", o.mute, "No sound");
  app.add_flag("--window", o.window, "Run in a window of its own instead of the terminal");
  // The count of --verbose is known once the whole line is read, before --version answers.
  CLI::Option* verboseOpt = app.add_flag("--verbose", o.verbose, "With --version: the main libraries' versions too");
  CLI::Option* versionOpt = app.set_version_flag(
      "--version", std::function<std::string()>([verboseOpt] { return *verboseOpt ? VerboseVersionText() : VersionText(); }));
  verboseOpt->needs(versionOpt);
  std::string initDir;
  auto* initOpt = app.add_option("--init", initDir, "Make DIR (default: this folder) a workspace, then end")
                      ->expected(0, 1)
                      ->type_name("[DIR]");
  app.footer("Batch commands: veldmark info|integral|fit|convert|montecarlo ... (veldmark help lists them)");
  // A command line that cannot be understood ends with status 2, as the batch commands do;
  // --help and --version end with 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(WrapHelp(app.help(), HelpWidth()).c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : ExitUsage;
  }
  // The user's locale is for the screens (their wide characters); --version, --help and a
  // line that cannot be understood answer without loading it.
  std::setlocale(LC_ALL, "");
  if (*initOpt) return InitWorkspace(initDir, std::cout, std::cerr);

  std::unique_ptr<Backend> backend;
  const bool headless = o.headless || !o.keys.empty() || !o.keysFile.empty();
  if (headless) {
    std::string script = o.keys;
    if (!o.keysFile.empty()) {
      bool ok = false;
      script = ReadKeysFile(o.keysFile, ok);
      if (!ok) {
        std::fprintf(stderr, "veldmark: cannot read the key file %s\n", o.keysFile.c_str());
        return 2;
      }
    }
    std::string error;
    auto steps = ParseKeyScript(script, error);
    if (!steps) {
      std::fprintf(stderr, "veldmark: key script: %s\n", error.c_str());
      return 2;
    }
    backend = std::make_unique<HeadlessBackend>(std::move(*steps));
  } else if (o.window) {
    std::string error;
    backend = MakeWindowBackend(error, o.mute);
    if (!backend) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  } else {
    std::string error;
    backend = MakeTerminalBackend(error, ParseGraphicsOption(o.graphics).value_or(GraphicsOption::Auto), o.mute);
    if (!backend) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }

  Console console(*backend);
  auto program = std::make_unique<Program>(console);
  if (o.seed >= 0) program->Rng.FixBaseSeed(static_cast<uint64_t>(o.seed));
  int code = 0;
  try {
    code = RunProgram(*program);
  } catch (const ScriptExhausted&) {
    code = 0;
  }
  backend->Shutdown(console);
  if (!headless && !program->Settings.ConfigurationRead) std::fprintf(stderr, "%s\n", InitHint);
  const int dumpStatus = WriteDumps(o, console, program->gfx.Screen());
  return code != 0 ? code : dumpStatus;
}
