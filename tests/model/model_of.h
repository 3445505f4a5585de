#pragma once
// The model function and the creation range of a generator test, set directly.
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/settings.h"
#include "model/model_state.h"

// The model function: selection cells and parameters A, B, ... in order.
inline ModelState ModelOf(std::string_view selection, std::initializer_list<double> parameters) {
  ModelState m;
  m.FunctionSelection = std::string(selection);
  m.FunctionSelection.resize(SelectionSize, ' ');
  m.SelectionLength = static_cast<int16_t>(selection.size());
  int k = 1;
  for (double v : parameters) m.ParameterTable[static_cast<size_t>(k++)] = v;
  return m;
}

// Creation range first..end with bins of width channels.
inline SettingsState RangeOf(int first, int end, int width = 1) {
  SettingsState s;
  s.CreationFirstChannel = static_cast<int16_t>(first);
  s.CreationEndChannel = static_cast<int16_t>(end);
  s.BinDimension = static_cast<int16_t>(width);
  s.RandomQuality = 1;
  return s;
}
