#pragma once
// A measured value and its error as physicists write them (the Particle Data Group's rule):
// the error's three highest digits decide how many of its digits mean anything,
//   100..354  two significant digits,
//   355..949  one,
//   950..999  rounded up to 1000, two digits (1.0, 10, ...),
// and the value is rounded to the same decimal place. 991.969 and 6.76289 give "992 +- 7",
// 3.14159 and 0.0123 give "3.142 +- 0.012", 1234.5 and 0.997 give "1234.5 +- 1.0".
#include <string>

// "value +- error"; an error that is 0, negative or no number leaves the value in six
// significant digits and the error as it is.
std::string FormatMeasured(double value, double error);
