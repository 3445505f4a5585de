/*
 * Deals a point's count among sub-files, formats a share as a line and works out the progress
 * percentage.
 */
#include "output/subfiles.h"

#include "common/numbers.h"

SubFileShares DealCount(RandomGenerator& rng, int16_t count, int files) {
  SubFileShares shares{};
  // A count of zero or below leaves every share 0.
  for (int left = count; left > 0; --left) ++shares[rng.Random(static_cast<uint32_t>(files)) + 1];
  return shares;
}

std::string SubFileLine(int16_t x, int32_t share) { return FormatInt(x) + " " + FormatInt(share) + "\r\n"; }

int SubFileProgress(int j, int count) {
  return count > 0 ? static_cast<int>(RoundedPercent(j, count)) : 0;
}
