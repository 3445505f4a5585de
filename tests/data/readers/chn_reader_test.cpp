/*
 * Builds small CHN images in memory and checks what ReadChn makes of them: counts, channel
 * numbers, times and calibration, or the exact text of a refusal. Chn lays down the 32-byte header
 * and the counts; AddTrailer has to run after it, because it writes at the current end of the
 * buffer. Most broken files are good ones with one header word patched afterwards.
 */
#include "data/readers/chn_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "reader_bytes.h"

namespace {

// A CHN file: header with times in 20 ms ticks, the counts, then an optional trailer.
Bytes Chn(const std::vector<int64_t>& counts, int first = 0, int32_t real_ticks = 500, int32_t live_ticks = 450) {
  Bytes b(32);
  // Stored in 16 bits, -1 gives the bytes FF FF that the reader insists on; the not_chn case
  // overwrites them with 0.
  Put16(b, 0, -1);
  Put32(b, 8, real_ticks);
  Put32(b, 12, live_ticks);
  Put16(b, 28, first);
  Put16(b, 30, static_cast<int>(counts.size()));
  for (size_t i = 0; i < counts.size(); ++i) Put32(b, 32 + 4 * i, counts[i]);
  return b;
}

void AddTrailer(Bytes& b, int tag, float offset, float slope, float quadratic) {
  const size_t at = b.size();
  Put16(b, at, tag);
  PutFloat(b, at + 4, offset);
  PutFloat(b, at + 8, slope);
  PutFloat(b, at + 12, quadratic);
  // The fields fill only the first 16 bytes; the rest of the 512-byte trailer stays zero.
  b.resize(at + 512);
}

TEST(ChnReader, ReadsHeaderCountsAndTimes) {
  // 4250 ticks of 20 ms make 85 s and 4000 make 80 s. The last count is the largest a signed
  // 32-bit field can hold.
  const DetectorRead r = ReadChn(Chn({5, 0, 2147483647}, 7, 4250, 4000));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.spectrum().format, "Ortec CHN");
  EXPECT_EQ(r.spectrum().first_channel, 7);
  EXPECT_EQ(r.spectrum().counts, (std::vector<double>{5, 0, 2147483647}));
  EXPECT_DOUBLE_EQ(*r.spectrum().real_time, 85.0);
  EXPECT_DOUBLE_EQ(*r.spectrum().live_time, 80.0);
  EXPECT_FALSE(r.spectrum().calibration);  // no trailer
}

TEST(ChnReader, TakesTheQuadraticTermOnlyFromTheNewerTrailer) {
  Bytes newer = Chn({1, 2});
  AddTrailer(newer, -102, 1.5f, 0.25f, 0.125f);
  const DetectorRead a = ReadChn(newer);
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_DOUBLE_EQ(a.spectrum().calibration->offset, 1.5);
  EXPECT_DOUBLE_EQ(a.spectrum().calibration->slope, 0.25);
  EXPECT_DOUBLE_EQ(a.spectrum().calibration->quadratic, 0.125);

  Bytes older = Chn({1, 2});
  AddTrailer(older, -101, 1.5f, 0.25f, 0.125f);
  const DetectorRead b = ReadChn(older);
  ASSERT_TRUE(b.ok()) << b.error();
  EXPECT_DOUBLE_EQ(b.spectrum().calibration->slope, 0.25);
  EXPECT_DOUBLE_EQ(b.spectrum().calibration->quadratic, 0.0);

  Bytes zeros = Chn({1, 2});
  // A trailer of the newer kind with nothing but zero coefficients counts as no calibration.
  AddTrailer(zeros, -102, 0, 0, 0);
  EXPECT_FALSE(ReadChn(zeros).spectrum().calibration);
}

TEST(ChnReader, RefusesBadFilesWithOneClearText) {
  Bytes truncated = Chn(std::vector<int64_t>(1200, 3));
  Put16(truncated, 30, 4096);
  Bytes huge = Chn({1});
  Put16(huge, 30, 32767);
  Bytes no_channels = Chn({});
  // The bad count is at index 1, and the first channel is 10, so the message must name channel 11.
  Bytes negative_count = Chn({4, -3, 2}, 10);
  Bytes negative_time = Chn({1}, 0, -5, 1);
  Bytes not_chn = Chn({1});
  Put16(not_chn, 0, 0);
  const struct {
    Bytes bytes;
    const char* error;
  } cases[] = {
      {Bytes(31, std::byte{0xFF}), "truncated Ortec CHN: 31 bytes, the header alone has 32"},
      {truncated, "truncated Ortec CHN: 4096 channels declared, 1200 present"},
      {huge, "truncated Ortec CHN: 32767 channels declared, 1 present"},
      {no_channels, "Ortec CHN: bad channel count 0"},
      {negative_count, "Ortec CHN: negative count at channel 11"},
      {negative_time, "Ortec CHN: negative measurement time"},
      {not_chn, "Ortec CHN: not a CHN file (it must start with FF FF)"},
  };
  for (const auto& c : cases) {
    const DetectorRead r = ReadChn(c.bytes);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.error);
  }
}

}  // namespace
