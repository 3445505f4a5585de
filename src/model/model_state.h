#pragma once
// The model function's state: its selection of terms and operators and the stored parameters.
#include <array>
#include <cstdint>
#include <string>

#include "data/configuration.h"

// The sizes MOLVIRA.CFG stores the function with.
constexpr int SelectionSize = StoredSelectionSize;  // characters of FunctionSelection
constexpr int ParameterSlots = StoredParameterSlots;  // stored parameters A, B, ...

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
