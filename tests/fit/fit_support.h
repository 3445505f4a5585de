#pragma once
// Models and spectra for the fit's tests.
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/model_state.h"

// A model of the selection with parameters A, B, ... (the rest 0), its length as typed.
inline ModelState MakeModel(std::string_view selection, std::initializer_list<double> parameters) {
  ModelState m;
  m.FunctionSelection = std::string(selection);
  m.FunctionSelection.resize(SelectionSize, ' ');
  m.SelectionLength = static_cast<int16_t>(selection.size());
  int k = 1;
  for (double v : parameters) m.ParameterTable[static_cast<size_t>(k++)] = v;
  return m;
}
