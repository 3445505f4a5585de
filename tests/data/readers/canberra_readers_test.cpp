// The Canberra readers on files xylib would read out of bounds or refuse: each gives an
// error text. The measured CNF itself is read in measured_files_test.cpp.
#include "data/readers/canberra_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_bytes.h"

namespace {

// An MCA file: the words xylib checks, the counts at the offset the header gives.
Bytes Mca(int data_offset = 1024) {
  Bytes b(2 * 512 + 2048 * 4);
  Put16(b, 24, data_offset);
  Put16(b, 34, 4);
  Put16(b, 36, 2048);
  Put16(b, 38, 1);
  for (size_t i = 0; i < 2048 && data_offset + 4 * i + 4 <= b.size(); ++i) Put32(b, data_offset + 4 * i, static_cast<int64_t>(i % 7));
  return b;
}

TEST(CanberraMca, ReadsTheCountsAtTheHeadersOffset) {
  const DetectorRead r = ReadCanberraMca(Mca());
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.spectrum().format, "Canberra MCA");
  ASSERT_EQ(r.spectrum().counts.size(), 2048u);
  for (size_t i = 0; i < 2048; ++i) ASSERT_EQ(r.spectrum().counts[i], static_cast<double>(i % 7)) << i;
  EXPECT_FALSE(r.spectrum().calibration);
}

TEST(CanberraMca, RefusesBadFiles) {
  Bytes wrong_word = Mca();
  Put16(wrong_word, 36, 1024);
  Bytes short_file = Mca();
  short_file.resize(9000);
  EXPECT_EQ(ReadCanberraMca(Mca(1100)).error(), "Canberra MCA: the counts lie outside the file");
  EXPECT_EQ(ReadCanberraMca(wrong_word).error(), "Canberra MCA: not an MCA file");
  EXPECT_EQ(ReadCanberraMca(short_file).error(), "Canberra MCA: truncated: 9000 bytes, 9216 expected");
}

// The offset field of the first block record of type t.
size_t RecordOffsetField(const Bytes& b, unsigned type) {
  for (size_t p = 112; p + 48 < b.size(); p += 48)
    if (std::to_integer<unsigned>(b[p]) == type) return p + 10;
  return 0;
}

TEST(CanberraCnf, RefusesDamagedFilesWithoutReadingOutsideThem) {
  const Bytes good = SpectrumFixture("HalfMoonBay.cnf");
  ASSERT_TRUE(ReadCanberraCnf(good).ok());
  const size_t acquisition = RecordOffsetField(good, 0), channels = RecordOffsetField(good, 5);
  ASSERT_NE(acquisition, 0u);
  ASSERT_NE(channels, 0u);

  std::vector<Bytes> damaged;
  for (const size_t cut : {170000u, 100000u, 2000u, 400u, 130u, 20u})
    damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
  for (const int64_t offset : {int64_t{-48}, int64_t{0x7FFFFFFF}, int64_t{0xFFFFFFF0}, int64_t{182000}}) {
    Bytes b = good;
    Put32(b, acquisition, offset);
    damaged.push_back(b);
    b = good;
    Put32(b, channels, offset);
    damaged.push_back(b);
  }
  for (const Bytes& b : damaged) {
    const DetectorRead r = ReadCanberraCnf(b);
    EXPECT_FALSE(r.ok()) << b.size();
    EXPECT_TRUE(r.error().starts_with("Canberra CNF: ")) << r.error();
  }
  Bytes truncated = good;
  truncated.resize(good.size() - 4 * 1000);
  EXPECT_EQ(ReadCanberraCnf(truncated).error(), "Canberra CNF: truncated: 4096 channels declared, 3096 present");
}

}  // namespace

namespace {

// xylib warns on stderr about a CNF without a calibration; the screen must not get it.
TEST(CanberraCnf, ReadsAFileWithoutCalibrationSilently) {
  Bytes b = SpectrumFixture("HalfMoonBay.cnf");
  const size_t record = RecordOffsetField(b, 0);
  ASSERT_NE(record, 0u);
  const size_t acquisition = std::to_integer<size_t>(b[record]) | std::to_integer<size_t>(b[record + 1]) << 8 |
                             std::to_integer<size_t>(b[record + 2]) << 16;
  const size_t shift = std::to_integer<size_t>(b[acquisition + 34]) | std::to_integer<size_t>(b[acquisition + 35]) << 8;
  for (const size_t at : {acquisition + 48 + 32 + 36, acquisition + 48 + 32 + shift + 36})
    for (size_t i = 0; i < 12; ++i) b[at + i] = std::byte{0};
  testing::internal::CaptureStderr();
  const DetectorRead r = ReadCanberraCnf(b);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_FALSE(r.spectrum().calibration);
  EXPECT_EQ(said, "");
}

}  // namespace
