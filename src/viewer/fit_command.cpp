#include "viewer/fit_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/measured.h"
#include "common/numbers.h"
#include "fit/model_fit.h"
#include "model/function.h"
#include "kit/graphics_prompt.h"
#include "model/formula.h"
#include "model/selection.h"
#include "kit/kit.h"
#include "platform/keys.h"
#include "viewer/view_picture.h"

namespace {

// The command's one-line messages stand where its question stood, with the error tone; the
// bar reaches at least to right, so that no typed entry stays beside the message.
void Tell(Program& p, const std::string& text, bool error = true, int right = 0) {
  ShowGraphicsLine(p, {0, 60, std::max({250, p.gfx.TextWidth(text) + 10, right}), 85}, text);
  if (error) Beep(p, 300, 12);
  AwaitKey(p);
}

std::string Letter(int k) { return std::string(1, ParameterLetter(k)); }

// A typed character as the message names it: itself when it shows, else its code.
std::string Shown(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  std::string shown(1, c);
  if (u < 32 || u >= 127) shown = std::string(1, '#').append(FormatInt(u));
  return shown;
}

// A failed fit's line, with the error tone unless every parameter was held; false when the
// outcome is a fit to show.
bool TellFailure(Program& p, const FitResult& r) {
  if (r.outcome == FitOutcome::Fitted) return false;
  Tell(p, FitFailureText(r, FitTextStyle::Screen), r.outcome != FitOutcome::NoFreeParameters);
  return true;
}

// The fit over the redrawn graph: the chi-square before and after, each free parameter with
// its error, and the question; true when the answer is Y.
bool ShowAndAsk(Program& p, const FitRequest& q, const FitResult& r) {
  Graphics& g = p.gfx;
  const KitState& k = p.Kit;
  g.ClearDevice();
  DrawViewerPicture(p);
  g.SetColor(Yellow);  // the range fitted, as the range question marked it
  g.Line(k.RangeFirstPixel, 0, k.RangeFirstPixel, p.Settings.GraphHeight);
  g.Line(k.RangeLastPixel, 0, k.RangeLastPixel, p.Settings.GraphHeight);
  g.SetColor(LightCyan);
  std::vector<std::string> lines;
  for (int j = 1; j <= r.parameterCount; ++j) {
    if (q.fixed[static_cast<size_t>(j)]) continue;
    const size_t i = static_cast<size_t>(j);
    lines.push_back(Letter(j) + " = " +
                    (r.errorKnown[i] ? FormatMeasured(r.parameters[i], r.errors[i])
                                     : FormatSignificant(r.parameters[i], 6) + " +- ?"));
  }
  lines.push_back("Keep (Y/N) ? :");
  const std::string chi = "X^2 Reduced : " + FormatFixed(r.x2Before, 3) + " -> " + FormatFixed(r.x2After, 3);
  int width = g.TextWidth(chi);
  for (const std::string& line : lines) width = std::max(width, g.TextWidth(line));
  const int bottom = 120 + 16 * static_cast<int>(lines.size()) + 5;
  const int panel = std::max(250, width + 20);
  // The panel takes the half of the graph away from the fitted range's middle, as the key
  // help stands clear of the data, and the left one when the range is centred.
  const int middle = (k.RangeFirstPixel + k.RangeLastPixel) / 2;
  const int left = 2 * middle < p.Settings.GraphWidth ? std::max(0, p.Settings.GraphWidth - panel) : 0;
  g.Bar(left, 95, left + panel, bottom);
  g.OutTextXY(left + 10, 100, chi);
  for (size_t i = 0; i < lines.size(); ++i) g.OutTextXY(left + 10, 120 + 16 * static_cast<int>(i), lines[i]);
  uint8_t key = ReadKeyIdle(p);
  if (key == key::Extended) ReadKeyIdle(p);  // an extended key answers as a whole
  return UpCase(key) == 'Y';
}

}  // namespace

void FitFunction(Program& p) {
  ModelState& m = p.Model;
  const int count = ParameterCount(m);
  if (count == 0) {
    Tell(p, FitFailureText(FitResult{.outcome = FitOutcome::NoParameters}, FitTextStyle::Screen));
    return;
  }
  AskChannelRange(p, 1);
  const std::string inUse = count == 1 ? Letter(1) : Letter(1) + "-" + Letter(count);
  const std::string question = "Fixed parameters (" + inUse + ") ? :";
  const int echoCol = static_cast<int>(question.size()) + 3;
  AskOnGraphics(p, {0, 60, 250, 85}, question, echoCol, 6);
  std::string letters;
  EditText(p, letters, ParameterSlots);
  FitRequest q = PointsRequest(p.Spectrum, p.Kit.RangeFirst, p.Kit.RangeLast);
  char unknown = 0;
  if (!ReadHeldLetters(letters, count, q.fixed, unknown)) {
    // Across the graph's width, over every letter typed.
    Tell(p, "Unknown parameter " + Shown(unknown), true, p.Settings.GraphWidth);
    return;
  }
  const FitResult r = FitModel(m, q);
  if (TellFailure(p, r)) return;

  const auto old = m.ParameterTable;
  m.ParameterTable = r.parameters;
  p.Settings.FunctionShown = true;
  if (!ShowAndAsk(p, q, r)) m.ParameterTable = old;
}
