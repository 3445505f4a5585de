/*
 * Cuts text into lines, fields and numbers without copying it: the views returned point into the
 * caller's text, which must outlive them. A reader loops on TextLines::Next for lines, then on
 * NextField with a position it keeps for the line, and gives each field to ParseNumber.
 */
#include "data/readers/text_lines.h"

#include <charconv>
#include <cstdint>

std::optional<std::string_view> TextLines::Next() {
  if (done_) return std::nullopt;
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

namespace {

// By hand: the library's find_first_not_of tests each character with a call of its own.
bool IsOneOf(char c, std::string_view set) {
  for (const char s : set)
    if (c == s) return true;
  return false;
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsOneOf(s.front(), " \t")) s.remove_prefix(1);
  while (!s.empty() && IsOneOf(s.back(), " \t")) s.remove_suffix(1);
  return s;
}

std::optional<double> ParseNumber(std::string_view field) {
  if (field.starts_with('+')) {
    field.remove_prefix(1);
    // from_chars takes a minus but no plus, so without this test "+-5" would be read as -5.
    if (field.starts_with('-')) return std::nullopt;
  }
  if (field.empty()) return std::nullopt;
  // Counts are nearly always plain integers: those are read without the general parse.
  if (field.size() <= 15) {
    // Fifteen characters cannot overflow the sum, even when some are no digits and it is thrown
    // away, and a double holds any 15-digit integer exactly.
    int64_t whole = 0;
    bool digits = true;
    for (const char c : field) {
      digits = digits && c >= '0' && c <= '9';
      whole = whole * 10 + (c - '0');
    }
    if (digits) return static_cast<double>(whole);
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The parse must use up the whole field, so "12a" is no number.
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

// Runs of separators give no empty fields: "5,,7" yields "5", then "7", then the empty view that
// ends the caller's loop.
std::string_view NextField(std::string_view line, size_t& pos, std::string_view separators) {
  size_t start = pos;
  while (start < line.size() && IsOneOf(line[start], separators)) ++start;
  size_t end = start;
  while (end < line.size() && !IsOneOf(line[end], separators)) ++end;
  pos = end;
  return line.substr(start, end - start);
}
