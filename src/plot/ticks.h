#pragma once
// Axis ticks at "nice" numbers: 1, 2 or 5 times a power of ten, on linear and logarithmic
// axes, with the label text each one carries.
#include <string>
#include <vector>

struct Tick {
  double value = 0.0;
  bool major = true;  // majors are labelled; minors (log axes only) are short and bare
  std::string label;  // empty for a minor tick
};

// The smallest step of the form 1, 2 or 5 times 10^k that is at least raw (raw > 0), so
// that a span divided by it gives no more intervals than were asked for.
double NiceStep(double raw);
// The step for at most intervals intervals over lo..hi (hi > lo, intervals >= 1).
double LinearStep(double lo, double hi, int intervals);
// lo and hi widened outwards to whole multiples of step.
struct AxisSpan {
  double lo = 0.0, hi = 1.0;
};
AxisSpan RoundOutward(double lo, double hi, double step);
// Every multiple of step in lo..hi (both ends included when they are multiples), labelled
// with as many decimals as step needs.
std::vector<Tick> LinearTicks(double lo, double hi, double step);

// The largest 1-2-5 number <= value and the smallest >= value (value > 0).
double NiceBelow(double value);
double NiceAbove(double value);
// A logarithmic axis that holds lo..hi (0 < lo <= hi): its ends at 1-2-5 numbers while it
// spans at most maxDecades, else at whole decades.
AxisSpan LogSpan(double lo, double hi, double maxDecades = 3.0);
// Ticks of a logarithmic axis lo..hi (ends as LogSpan gives them): every 1-2-5 number when
// the axis is short; else every decade (every 2nd, 5th, 10th ... when there are more than
// intervals of them), with minor ticks at 2..9 times each labelled decade while every
// decade is labelled.
std::vector<Tick> LogTicks(double lo, double hi, int intervals);

// The text of a tick value: decimals as given, no "-0"; powers of ten beyond 10^5 or below
// 10^-3 as 10 with a superscript exponent.
std::string LinearLabel(double value, double step);
std::string LogLabel(double value);
