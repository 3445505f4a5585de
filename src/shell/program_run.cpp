/*
 * Resets the shared state and runs the shell; configuration is read inside the try because it too
 * may end the run.
 */
#include "shell/program_run.h"

#include "files/config.h"
#include "shell/main_loop.h"

int RunProgram(Program& p) {
  try {
    p.Kit.GraphicsActive = false;
    p.CurrentName = "NONAME.VLM";
    p.Spectrum = SpectrumData{};
    p.SavedSpectrum = SpectrumData{};
    ReadConfiguration(p);
    p.Shell.CurrentMenu = 1;
    p.Shell.CurrentItem = 1;
    RunMainLoop(p);
  } catch (const ProgramExit& e) {
    return e.code;
  }
}
