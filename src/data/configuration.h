#pragma once
// The text of MOLVIRA.CFG: the settings, the model function as it is stored (its selection
// and parameters), and the shell's pending-extended-key flag, read from and written to text
// without touching a file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_scanner.h"
#include "data/settings.h"

constexpr int StoredSelectionSize = 15;   // characters of the function selection
constexpr int StoredParameterSlots = 20;  // stored parameters A, B, ...

// The model function as the file holds it.
struct StoredFunction {
  std::string FunctionSelection = std::string(StoredSelectionSize, ' ');
  int16_t SelectionLength = 0;  // derived: the characters before the first blank
  std::array<double, StoredParameterSlots + 1> ParameterTable{};  // 1..20
};

struct Configuration {
  SettingsState Settings;
  StoredFunction Function;
  bool ExtendedKeyPending = false;
};

// Reads the file's text into c, line by line as the file lays it out; what the text does
// not hold stays as it was, and a number that is missing or does not read counts as 0.
// Then derives ZoomXText, ZoomYText and SelectionLength, and makes a VideoMode outside
// 1..4 the first one. GraphWidth and GraphHeight are left to the video mode (they follow
// VideoMode by its table).
void ParseConfigurationText(TextScanner& in, Configuration& c);
void ParseConfigurationText(std::string_view text, Configuration& c);

// The file's text, CR LF line ends, the heading between "--- BEGIN" and "--- END".
std::string FormatConfigurationText(const Configuration& c);
