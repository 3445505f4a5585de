#include "generate/bins.h"

#include <cmath>
#include <optional>

#include "common/numbers.h"
#include "commands/function.h"
#include "kit/kit.h"

namespace {

std::string RangeText(const CreationBins& b) {
  return " Chn. " + FormatInt(b.first) + ".." + FormatInt(b.end) + ", bin " + FormatInt(b.width);
}

}  // namespace

CreationBins BinsOf(const SettingsState& s, int16_t width) {
  CreationBins b;
  b.first = s.CreationFirstChannel;
  b.end = s.CreationEndChannel;
  b.width = width;
  if (width >= 1) {
    // The span is taken in 32 bits: in 16 bits a reversed range of more than 32767 channels
    // would wrap round to a positive span and give bins at channels past 32767.
    const int32_t span = int32_t{b.end} - int32_t{b.first};
    b.count = static_cast<int32_t>(RoundHalfAway(static_cast<double>(span) / width));
  }
  return b;
}

std::string CreationProblem(Program& p, const CreationBins& bins) {
  if (bins.width < 1) return " Bin dimension " + FormatInt(bins.width) + " : it must be 1 or more";
  if (bins.count < 1) return RangeText(bins) + " : no bin";
  if (bins.count > MaxPoints) {
    return RangeText(bins) + " : " + FormatInt(bins.count) + " bins, " + FormatInt(MaxPoints) + " at most";
  }
  // A user function sets the maximum as it is evaluated; this look ahead must not.
  const double maximum = p.Model.FunctionMaximum;
  std::optional<int16_t> infinite;
  bool positive = false;
  for (int k = 1; k <= bins.count && !infinite; ++k) {
    const double v = EvaluateFunction(p, bins.Channel(k));
    if (!std::isfinite(v))
      infinite = bins.Channel(k);
    else if (v > 0.0)
      positive = true;
  }
  p.Model.FunctionMaximum = maximum;
  // An infinite value would make every other bin's share zero, and a NaN compares false
  // with everything: neither gives counts that mean anything.
  if (infinite) return " The function is not finite at chn. " + FormatInt(*infinite);
  if (!positive) return " The function is not positive at any bin";
  return {};
}

void ReportProblem(Program& p, std::string_view text) {
  Console& c = p.con;
  if (c.WhereX() != 1) c.WriteLn();
  c.Write(text);
  Beep(p, 300, 12);
}

int32_t AskEvents(Program& p, int32_t limit) {
  std::string answer = p.con.ReadLine(255);
  // Blanks after the number are what a line reader of numbers skips anyway.
  while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  const std::optional<int32_t> n = ParseInt32(answer);
  return n && *n >= 1 && *n <= limit ? *n : FallbackEvents;
}
