#pragma once
// Everything MOLVIRA.CFG holds, and the values derived from it when it is read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int MaxHeadingLines = 20;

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

// A file of the data folder, in the program's own path form: DataPath, "\", then the name.
inline std::string DataFilePath(std::string_view dataPath, std::string_view name) {
  std::string path(dataPath);
  path += '\\';
  path += name;
  return path;
}
inline std::string DataFilePath(const SettingsState& s, std::string_view name) {
  return DataFilePath(s.DataPath, name);
}
