/*
 * Builds numbered .VLM names, padding a single digit with a zero and cutting an overlong result at
 * its end.
 */
#include "output/numbered_files.h"

#include "common/numbers.h"
#include "data/settings.h"

std::string SeriesFileName(std::string_view common, int k) {
  std::string name = std::string(common) + (k >= 0 && k < 10 ? "0" : "") + FormatInt(k) + ".VLM";
  // The extension goes first: ABCDEFGH with 5 becomes ABCDEFGH05.V.
  if (name.size() > 12) name.resize(12);
  return name;
}

std::string SubFilePath(std::string_view dataPath, std::string_view common, int k) {
  constexpr size_t kMaxPath = 79;
  std::string path = DataFilePath(dataPath, std::string(common) + (k < 10 ? "0" : "") + FormatInt(k) + ".VLM");
  if (path.size() > kMaxPath) path.resize(kMaxPath);
  return path;
}
