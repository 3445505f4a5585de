#include "output/numbered_files.h"

#include "common/numbers.h"

std::string SeriesFileName(std::string_view common, int k) {
  std::string name = std::string(common) + (k >= 0 && k < 10 ? "0" : "") + FormatInt(k) + ".VLM";
  if (name.size() > 12) name.resize(12);
  return name;
}
