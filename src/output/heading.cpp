/*
 * Fits lines to the editor's row, keeping the start of a stored one but the end of a typed one.
 */
#include "output/heading.h"

std::string HeadingOnView(std::string_view line) {
  if (static_cast<int>(line.size()) <= HeadingShown) return std::string(line);
  std::string shown(line.substr(0, HeadingShown));
  shown.back() = HeadingMoreRight;
  return shown;
}

std::string TypedOnView(std::string_view text) {
  constexpr size_t kRoom = HeadingShown - 1;
  if (text.size() <= kRoom) return std::string(text);
  // Of 100 characters, the last 68 stay.
  return std::string(1, HeadingMoreLeft) + std::string(text.substr(text.size() - (kRoom - 1)));
}
