#pragma once
// A program on the headless backend for the creation commands: the function and the creation
// range set directly, keys queued as in the harness, and every presented screen kept with
// the time it was shown. The clock can be made to move on by a step at every reading, so
// that the pacing of a long computation can be watched.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/key_script.h"
#include "program.h"

class RecordingBackend : public HeadlessBackend {
 public:
  struct Frame {
    int64_t micros;
    TextScreen screen;
  };

  int64_t MonotonicMicros() override {
    ticks_ += clockStep;
    return HeadlessBackend::MonotonicMicros() + ticks_;
  }
  void Present(const TextScreen& screen) override {
    frames.push_back({HeadlessBackend::MonotonicMicros() + ticks_, screen});
  }

  int64_t clockStep = 0;  // microseconds the clock moves on at every reading
  std::vector<Frame> frames;

 private:
  int64_t ticks_ = 0;
};

struct Creator {
  Creator() {
    p.Settings.DelayUnit = 10;
    Range(0, 100, 1);
  }

  // The model function: selection cells and parameters A, B, ... in order.
  void Function(std::string_view selection, std::initializer_list<double> parameters) {
    p.Model.FunctionSelection = std::string(selection);
    p.Model.FunctionSelection.resize(SelectionSize, ' ');
    p.Model.SelectionLength = static_cast<int16_t>(selection.size());
    int k = 1;
    for (double v : parameters) p.Model.ParameterTable[k++] = v;
  }

  void Range(int first, int end, int quality) {
    p.Settings.CreationFirstChannel = static_cast<int16_t>(first);
    p.Settings.CreationEndChannel = static_cast<int16_t>(end);
    p.Settings.RandomQuality = static_cast<int16_t>(quality);
  }

  void Keys(std::string_view script) {
    std::string error;
    const auto steps = ParseKeyScript(script, error);
    if (!steps) throw std::runtime_error("bad key script: " + error);
    backend.Append(*steps);
  }

  // The series' way in: a window of its own, cleared, with the series' line on row 1; the
  // generator writes its lines below it.
  void SeriesWindow(int rows) {
    con.Window(10, 1, 70, rows);
    con.ClrScr();
    con.WriteLn(" 1 FILE ON 1 TO GENERATE");
  }

  // Row r of the window (10, top) .. (70, ..) as the screen holds it now, or as frame f showed it.
  std::string WindowRow(int top, int r) const { return RowOf(con, top, r); }
  std::string FrameRow(size_t f, int top, int r) const { return RowOf(backend.frames.at(f).screen, top, r); }

  int32_t Total() const {
    int32_t total = 0;
    for (int k = 1; k <= p.Spectrum.PointCount; ++k) total += p.Spectrum.YData[k];
    return total;
  }

  static std::string RowOf(const TextScreen& s, int top, int r) {
    std::string text;
    for (int col = 10; col <= 70; ++col) text += static_cast<char>(s.At(col, top + r - 1).ch);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  RecordingBackend backend;
  Console con{backend};
  Program p{con};
};

// Runs a command with the keys queued; a script that runs out stops it where it waits.
template <typename Command>
void WithKeys(Creator& c, std::string_view keys, Command command) {
  c.Keys(keys);
  try {
    command();
  } catch (const ScriptExhausted&) {
  }
}

// A spectrum of 420 points (k, 7), to see whether a command left it alone.
inline SpectrumData FullSpectrum() {
  SpectrumData s;
  s.PointCount = MaxPoints;
  for (int k = 1; k <= MaxPoints; ++k) {
    s.XData[k] = static_cast<int16_t>(k);
    s.YData[k] = 7;
  }
  return s;
}

inline bool SameSpectrum(const SpectrumData& a, const SpectrumData& b) {
  return a.PointCount == b.PointCount && a.XData == b.XData && a.YData == b.YData;
}
