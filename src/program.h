#pragma once
// The program-wide state that the commands share: one instance for the whole run, grouped by
// the part of the program that owns each value. The data and model types it holds live in
// their own layers; nothing below the kit includes this.
#include <array>
#include <cstdint>
#include <string>

#include "common/random.h"
#include "data/points.h"
#include "data/settings.h"
#include "model/model_state.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/graphics.h"

// The text interface kit's results and the screen it is working on.
struct KitState {
  uint8_t LastKey = 0;
  bool GraphicsActive = false;
  int16_t RangeFirst = 0, RangeLast = 0;
  int16_t RangeFirstPixel = 0, RangeLastPixel = 0;
};

struct ShellState {
  int16_t CurrentMenu = 1;
  int16_t CurrentItem = 1;
  bool ExtendedKeyPending = false;
};

struct FileState {
  std::string NameInput;
  bool LoadOk = false;
  // The points the file of the last successful load holds: more than PointCount when it
  // held more than 420.
  int64_t LoadedFilePoints = 0;
  // The file the current spectrum was loaded from when only its first 420 points were, and
  // how many it holds: saving over it would lose the others, so Quit says so. Empty when
  // the spectrum came whole, or once it has been saved over that file.
  std::string CutFileName;
  int64_t CutFilePoints = 0;
  // The file panel's reading of the data folder, used again while the folder is unchanged.
  dosfs::FolderCache PanelFolder;
};

// The graph viewer's window on the spectrum, laid out anew at every entry; the zoom factors,
// the switches and CursorIndex are settings.
struct ViewerState {
  int16_t ViewLeftChannel = 0, ViewRightChannel = 0;  // channels at the left and right edges
  int16_t BaselineY = 0;                              // pixel row of count 0
  int16_t FirstVisible = 1, LastVisible = 0;          // point indices drawn
  int16_t MeanSpacing = 5;                            // channels between points, on average
  // The ViewLeftChannel and ZoomX the visible range was last worked out for.
  int16_t RangeLeftChannel = 0;
  double RangeZoomX = 0.0;
};

struct Program {
  explicit Program(Console& console) : con(console) {}

  Console& con;
  Graphics gfx{con};  // the graphics screen of the viewer and the screen saver
  SpectrumData Spectrum;
  SpectrumData SavedSpectrum;
  std::string CurrentName = "NONAME.VLM";
  SettingsState Settings;
  ModelState Model;
  KitState Kit;
  ShellState Shell;
  FileState Files;
  ViewerState Viewer;
  RandomGenerator Rng;
};

// Ends the run from anywhere (File > Quit, the missing configuration); caught by RunProgram.
struct ProgramExit {
  int code = 0;
};
