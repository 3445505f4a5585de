#include "output/regression.h"

#include <algorithm>
#include <array>

#include "common/numbers.h"

namespace {

constexpr std::array<std::string_view, 4> kExtensions{"", "ROZ", "MRT", "TOV"};
constexpr std::array<std::string_view, 4> kPrograms{"", "ZOR.EXE", "MIRTA.EXE", "TOVA.EXE"};

bool KnownTarget(int16_t target) { return target >= 1 && target <= 3; }

// One point in the layout of the target program, added to the end of out.
void AppendDataLine(std::string& out, int16_t target, int16_t x, int16_t y) {
  if (target == 1) out += ' ';
  out += FormatInt(x);
  out += target == 1 ? "      " : target == 2 ? "," : "-";
  out += FormatInt(y);
  out += "\r\n";
}

}  // namespace

std::string_view RegressionExtension(int16_t target) { return KnownTarget(target) ? kExtensions[target] : ""; }

std::string_view RegressionProgram(int16_t target) { return KnownTarget(target) ? kPrograms[target] : ""; }

std::string RegressionFileName(std::string_view currentName, std::string_view extension) {
  const size_t dot = currentName.find('.');
  std::string name = dot == std::string_view::npos ? std::string() : std::string(currentName.substr(0, dot + 1));
  name += extension;
  if (name.size() > 12) name.resize(12);
  return name;
}

std::span<const std::string> HeadingInUse(const SettingsState& s) {
  const auto count = static_cast<size_t>(std::clamp<int>(s.HeadingCount, 0, MaxHeadingLines));
  return std::span(s.HeadingLines).subspan(1, count);
}

std::string FormatRegressionFile(std::span<const std::string> heading, const SpectrumData& d, int16_t target,
                                 int16_t endChannel) {
  std::string out;
  for (const std::string& line : heading) out += line + "\r\n";
  // Leading points without counts tell the regression nothing; the end channel cuts the
  // tail. Whatever lies between is written as it stands, zero counts included.
  int first = 1;
  while (first <= d.PointCount && d.YData[first] == 0) ++first;
  int last = d.PointCount;
  while (last >= 1 && d.XData[last] > endChannel) --last;
  for (int i = first; i <= last; ++i) AppendDataLine(out, target, d.XData[i], d.YData[i]);
  return out;
}
