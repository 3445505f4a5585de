/*
 * Builds a DetectorSpectrum from loosely laid out text in one pass over its lines. The first line
 * made up only of numbers fixes the column count; before it a line with any other field is passed
 * over as header, after it such a line ends the read with an error. Each accepted line adds one
 * count, and in the two-column form its channel must follow on from the one before. The counts as
 * a whole are judged by CountsProblem once the last line is in.
 */
#include "data/readers/headed_text_reader.h"

#include <array>
#include <cmath>
#include <string>

#include "data/readers/detect.h"
#include "data/readers/text_lines.h"

namespace {

constexpr std::string_view kSeparators = " \t,;";
constexpr double kLastChannel = 1e9;  // keeps every channel number an int

// The numbers of one line: 0 fields when it has none, -1 when one of them is no number.
struct NumberLine {
  int fields = 0;
  std::array<double, 2> value{};
};

NumberLine Parse(std::string_view line) {
  NumberLine out;
  size_t pos = 0;
  for (std::string_view f = NextField(line, pos, kSeparators); !f.empty(); f = NextField(line, pos, kSeparators)) {
    const auto v = ParseNumber(f);
    // One bad field spoils the whole line: "12 cps" gives -1, not a single number.
    if (!v) return {-1, {}};
    if (out.fields < 2) out.value[static_cast<size_t>(out.fields)] = *v;
    // Stop counting at 3: that is already too many.
    if (out.fields < 3) ++out.fields;
  }
  return out;
}

// NaN fails the first comparison and infinity the upper bound, so a true result means the cast to
// int is in range.
bool WholeChannel(double c) { return c >= 0 && c <= kLastChannel && c == std::floor(c); }

}  // namespace

DetectorRead ReadHeadedText(std::string_view text) {
  const std::string prefix = std::string(DetectorFormatName(DetectorFormat::HeadedText)) + ": ";
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  DetectorSpectrum s;
  s.format = DetectorFormatName(DetectorFormat::HeadedText);
  int columns = 0;
  TextLines lines(text);
  while (const auto raw = lines.Next()) {
    const std::string_view line = TrimBlanks(*raw);
    if (line.empty() || line.starts_with('#')) continue;
    const NumberLine n = Parse(line);
    if (n.fields == 0) continue;  // separators alone, as blank as an empty line
    const auto where = [&lines] { return "line " + std::to_string(lines.Number()); };
    if (n.fields < 0) {
      if (columns == 0) continue;  // still the header
      return DetectorRead::Failure(prefix + where() + " is not a line of numbers");
    }
    if (columns == 0) {
      if (n.fields > 2)
        return DetectorRead::Failure(prefix + where() + " has more than two numbers; one (count) or two (channel, count) are read");
      columns = n.fields;
      if (columns == 2) {
        if (!WholeChannel(n.value[0])) return DetectorRead::Failure(prefix + where() + ": the channel must be a whole number >= 0");
        s.first_channel = static_cast<int>(n.value[0]);
      }
    } else if (n.fields != columns) {
      return DetectorRead::Failure(prefix + where() + " has " + std::to_string(n.fields) + " numbers, the lines before it " +
                                   std::to_string(columns));
    }
    if (s.counts.size() == MaxDetectorChannels)
      return DetectorRead::Failure(prefix + "more than " + std::to_string(MaxDetectorChannels) + " channels");
    // The expected channel follows from what is stored: with first channel 5 and three counts
    // kept, this line must say 8. A gap, a repeat or a step back ends the read.
    if (columns == 2 && n.value[0] != static_cast<double>(s.first_channel) + static_cast<double>(s.counts.size()))
      return DetectorRead::Failure(prefix + where() + ": channel " + std::to_string(s.first_channel + static_cast<int>(s.counts.size())) +
                                   " expected, channels count up by one");
    // The count is the last number on the line: index 0 with one column, index 1 with two.
    s.counts.push_back(n.value[columns - 1]);
  }
  if (s.counts.empty()) return DetectorRead::Failure(prefix + "no lines of numbers");
  if (const auto problem = CountsProblem(s.counts, s.first_channel)) return DetectorRead::Failure(prefix + *problem);
  return s;
}
