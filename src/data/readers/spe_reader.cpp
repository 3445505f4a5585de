/*
 * Reads a spectrum by first splitting the text into sections at their "$" lines and then looking
 * sections up by keyword, so their order in the file does not matter. Times and calibration are
 * optional: if missing or unusable, the read goes on without them. The $DATA: section is required,
 * and a fault in it fails the read. Sections hold views into the caller's text, which must outlive
 * them.
 */
#include "data/readers/spe_reader.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/readers/detect.h"
#include "data/readers/text_lines.h"

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr double kLastChannel = 1e9;  // keeps every channel number an int

// A section: its keyword line and the lines up to the next keyword.
struct Section {
  // The whole trimmed line, so a lookup for "$DATA:" matches only if nothing else follows the
  // colon.
  std::string_view keyword;
  size_t first_line = 0;  // the number of the line after the keyword
  std::vector<std::string_view> lines;
};

std::vector<Section> Sections(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Section> sections;
  TextLines lines(text);
  while (const auto line = lines.Next()) {
    const std::string_view t = TrimBlanks(*line);
    // Lines before the first keyword are dropped, but blank lines inside a section are kept: that
    // way lines[i] is line first_line + i of the text, which the error messages rely on.
    if (t.starts_with('$'))
      sections.push_back({t, lines.Number() + 1, {}});
    else if (!sections.empty())
      sections.back().lines.push_back(t);
  }
  return sections;
}

// The first section wins when a keyword is repeated. The pointer leads into the vector, so it
// holds only while the vector is unchanged.
const Section* Find(const std::vector<Section>& sections, std::string_view keyword) {
  for (const Section& s : sections)
    if (s.keyword == keyword) return &s;
  return nullptr;
}

// The numbers of a line, as many as it has.
std::vector<double> Numbers(std::string_view line) {
  std::vector<double> out;
  size_t pos = 0;
  for (std::string_view f = NextField(line, pos, kBlanks); !f.empty(); f = NextField(line, pos, kBlanks)) {
    const auto v = ParseNumber(f);
    // Trailing words are tolerated: "0 0.5 0 keV" gives three numbers.
    if (!v) break;
    out.push_back(*v);
  }
  return out;
}

// A $MCA_CAL: section that is incomplete or refused by UsableCalibration does not end the search;
// $ENER_FIT: is tried next. The third coefficient counts only if it is both declared and present:
// a declared 2 followed by "0 0.5 0.1" leaves the quadratic term 0.
std::optional<EnergyCalibration> Calibration(const std::vector<Section>& sections) {
  if (const Section* s = Find(sections, "$MCA_CAL:"); s && s->lines.size() >= 2) {
    const auto n = Numbers(s->lines[0]);
    const auto c = Numbers(s->lines[1]);
    if (n.size() == 1 && n[0] >= 2 && c.size() >= 2)
      if (auto cal = UsableCalibration({c[0], c[1], n[0] >= 3 && c.size() >= 3 ? c[2] : 0})) return cal;
  }
  if (const Section* s = Find(sections, "$ENER_FIT:"); s && !s->lines.empty()) {
    const auto c = Numbers(s->lines[0]);
    if (c.size() >= 2) return UsableCalibration({c[0], c[1], 0});
  }
  return std::nullopt;
}

// The counts of the $DATA: section into s, or what is wrong with them (the whole message).
std::optional<std::string> ReadCounts(const Section& data, std::string_view name, DetectorSpectrum& s) {
  const std::string prefix = std::string(name) + ": ";
  const auto range = data.lines.empty() ? std::vector<double>{} : Numbers(data.lines[0]);
  // NaN differs from its own floor, so it is refused here along with fractions, negative channels
  // and a reversed range.
  if (range.size() < 2 || range[0] != std::floor(range[0]) || range[1] != std::floor(range[1]) || range[0] < 0 ||
      range[1] < range[0])
    return prefix + "$DATA: must start with the first and last channel";
  // Must come before the casts below. The second test also stops an infinite last channel, and
  // since the first channel is no greater than the last, both fit an int.
  if (range[1] - range[0] + 1 > static_cast<double>(MaxDetectorChannels) || range[1] > kLastChannel)
    return prefix + "more than " + std::to_string(MaxDetectorChannels) + " channels declared";
  // Both ends are included: "0 1023" declares 1024 channels.
  const auto declared = static_cast<size_t>(range[1] - range[0] + 1);
  s.first_channel = static_cast<int>(range[0]);

  // No reserve by the declared length: memory follows the counts really there.
  for (size_t i = 1; i < data.lines.size(); ++i) {
    const std::string_view line = data.lines[i];
    size_t pos = 0;
    for (std::string_view f = NextField(line, pos, kBlanks); !f.empty(); f = NextField(line, pos, kBlanks)) {
      const auto v = ParseNumber(f);
      if (!v)
        return prefix + "line " + std::to_string(data.first_line + i) + ": \"" + std::string(f.substr(0, 20)) +
               "\" is not a count";
      // Tested before the push, so the counts never outgrow the declared length, however much text
      // follows.
      if (s.counts.size() == declared)
        return prefix + "more counts than the " + std::to_string(declared) + " declared";
      s.counts.push_back(*v);
    }
  }
  if (s.counts.size() < declared)
    return "truncated " + std::string(name) + ": " + std::to_string(declared) + " channels declared, " +
           std::to_string(s.counts.size()) + " present";
  if (const auto problem = CountsProblem(s.counts, s.first_channel)) return prefix + *problem;
  return std::nullopt;
}

}  // namespace

DetectorRead ReadSpe(std::string_view text) {
  const std::string name(DetectorFormatName(DetectorFormat::Spe));
  const std::vector<Section> sections = Sections(text);
  const Section* data = Find(sections, "$DATA:");
  if (!data) return DetectorRead::Failure(name + ": no $DATA: section");

  DetectorSpectrum s;
  s.format = name;
  if (const Section* t = Find(sections, "$MEAS_TIM:"); t && !t->lines.empty()) {
    const auto times = Numbers(t->lines[0]);
    // Both times are taken or neither; a NaN fails these comparisons too.
    if (times.size() >= 2 && times[0] >= 0 && times[1] >= 0) {
      s.live_time = times[0];
      s.real_time = times[1];
    }
  }
  s.calibration = Calibration(sections);
  if (auto problem = ReadCounts(*data, name, s)) return DetectorRead::Failure(std::move(*problem));
  return s;
}
