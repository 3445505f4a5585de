#pragma once
// The program-wide state: one instance for the whole run, grouped by the part of the program
// that owns each value. Arrays of points are 1-based (slot 0 unused) so that the code reads
// like the steps it follows: point i is XData[i], YData[i] for i = 1..PointCount.
#include <array>
#include <cstdint>
#include <string>

#include "common/random.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/graphics.h"

constexpr int MaxPoints = 420;
constexpr int MaxHeadingLines = 20;
constexpr int SelectionSize = 15;   // characters of FunctionSelection
constexpr int ParameterSlots = 20;  // stored parameters A, B, ...

struct SpectrumData {
  int16_t PointCount = 0;
  std::array<int16_t, MaxPoints + 1> XData{};
  std::array<int16_t, MaxPoints + 1> YData{};
};

// Everything MOLVIRA.CFG holds, and the values derived from it when it is read.
struct SettingsState {
  std::string DataPath;
  std::string FileFilter;
  char DefaultOp = '+';
  char Separator = ' ';
  double ZoomX = 1.0, ZoomY = 1.0;
  double DxOneToOne = 1.0;
  bool GaussOn = false, AxisOn = false, FunctionShown = false, SwitchGraph = false;
  int16_t RegressionTarget = 1, CursorIndex = 1, DelayUnit = 0, VideoMode = 1;
  int16_t CreationFirstChannel = 0, CreationEndChannel = 0, BinDimension = 1, RandomQuality = 0;
  std::array<std::string, MaxHeadingLines + 1> HeadingLines{};  // 1..HeadingCount
  int16_t HeadingCount = 0;
  bool ConfigurationRead = false;  // the file was found at start-up
  // Derived.
  std::string ZoomXText, ZoomYText;
  int16_t GraphWidth = 640, GraphHeight = 480;
};

// FunctionSelection as the model code last read it, so that an evaluation per channel does
// not read the cells again. It is compared with the cells and the length at every use and
// read again whenever they differ, so nothing else ever has to refresh it.
struct ParsedSelection {
  static constexpr int MaxTerms = (SelectionSize + 1) / 2;  // codes in cells 1, 3, ..., 15
  bool valid = false;
  std::array<char, SelectionSize> cells{};  // the cells it was read from, unused ones blank
  int16_t length = 0;                       // the SelectionLength it was read with
  bool user = false;                        // cell 1 is "U"
  int16_t userNumber = 0;
  int terms = 0;
  std::array<char, MaxTerms> codes{};       // "2".."7", or "0" for a term of value 0
  std::array<int, MaxTerms> first{};        // each term's first parameter
  std::array<char, MaxTerms> ops{};         // the operator before each term: * / + or -
  int16_t parameterCount = 0;
};

// The model function: its selection of terms and operators and the stored parameters.
struct ModelState {
  std::string FunctionSelection = std::string(SelectionSize, ' ');
  int16_t SelectionLength = 0;
  std::array<double, ParameterSlots + 1> ParameterTable{};  // 1..20
  // What the last evaluation or formula build found: the formula after "y = ", the number
  // of parameters in use, and the largest value the spectrum creation has met.
  std::string FormulaText;
  int16_t ParameterCount = 0;
  double FunctionMaximum = 0.0;
  ParsedSelection Parsed;
};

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
