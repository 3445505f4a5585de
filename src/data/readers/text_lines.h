#pragma once
// Lines and numbers of the text formats. A line ends at LF, with or without a CR before it
// (analyser software writes CR LF, Linux tools LF).
#include <cstddef>
#include <optional>
#include <string_view>

class TextLines {
 public:
  explicit TextLines(std::string_view text) : rest_(text) {}
  // The next line without its line end, or nothing at the end of the text.
  std::optional<std::string_view> Next();
  // The number of the line Next gave last, from 1.
  size_t Number() const { return number_; }

 private:
  std::string_view rest_;
  size_t number_ = 0;
  bool done_ = false;
};

// Without blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view s);

// A whole field as a number: decimal, optional sign, optional fraction and exponent ("12",
// "-3.5", "+1.2E+003"); "nan" and "inf" too, so the reader can say what is wrong with them.
// Beyond the range of a double it is no number.
std::optional<double> ParseNumber(std::string_view field);

// The field that starts at or after pos, its fields separated by runs of any of separators;
// pos moves past it. Empty at the end.
std::string_view NextField(std::string_view line, size_t& pos, std::string_view separators);
