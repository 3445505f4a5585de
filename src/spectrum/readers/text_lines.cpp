/*
 * Splits text into lines, and lines into trimmed fields and numbers, without copying: the views
 * handed out point into the caller's text, which must outlive them.
 */
#include "spectrum/readers/text_lines.h"

#include <charconv>

std::optional<std::string_view> TextLines::Next() {
  if (done_) return std::nullopt;
  // Counted from 1 for the first line, blank lines included.
  ++number_;
  const auto end = rest_.find('\n');
  std::string_view line = rest_.substr(0, end);
  if (end == std::string_view::npos) {
    done_ = true;
    if (line.empty()) return std::nullopt;  // the text ended with its last line end
    rest_ = {};
  } else {
    rest_.remove_prefix(end + 1);
  }
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::optional<double> ParseNumber(std::string_view field) {
  // from_chars takes a minus but no plus, so a plus is removed here; the second test keeps "+-5"
  // from passing as -5.
  if (field.starts_with('+')) {
    field.remove_prefix(1);
    if (field.starts_with('-')) return std::nullopt;
  }
  if (field.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be used up: "12x" is refused, not read as 12.
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

// Leading separators are skipped, so a run of them counts as one. Pass pos back unchanged to get
// the following field; an empty result means the line is used up.
std::string_view NextField(std::string_view line, size_t& pos, std::string_view separators) {
  const auto start = line.find_first_not_of(separators, pos);
  if (start == std::string_view::npos) {
    pos = line.size();
    return {};
  }
  auto end = line.find_first_of(separators, start);
  if (end == std::string_view::npos) end = line.size();
  pos = end;
  return line.substr(start, end - start);
}
