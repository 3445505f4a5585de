#include "data/readers/detect.h"

#include <gtest/gtest.h>

#include <string>

#include "data/readers/read_detector.h"
#include "reader_bytes.h"

namespace {

TEST(DetectDetectorFormat, KnowsEachSignature) {
  Bytes chn(40);
  Put16(chn, 0, -1);
  const struct {
    Bytes bytes;
    DetectorFormat format;
  } cases[] = {
      {TextBytes("$SPEC_ID:\r\nx\r\n"), DetectorFormat::Spe},
      {TextBytes("\xEF\xBB\xBF" "A remark\n  $DATA:  \n0 1\n"), DetectorFormat::Spe},
      {chn, DetectorFormat::Chn},
      {TextBytes("<?xml version=\"1.0\"?>\n<!-- x -->\n<RadInstrumentData xmlns=\"n\">"), DetectorFormat::N42},
      {TextBytes("<n42:RadInstrumentData>"), DetectorFormat::N42},
      {TextBytes("<RadInstrumentDataX>"), DetectorFormat::None},
      {TextBytes("# channel count\n0 5\n1 6\n"), DetectorFormat::None},  // headed text is never guessed
      {TextBytes("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\n$DATA:\n0 0\n1\n"), DetectorFormat::None},
      {Bytes{}, DetectorFormat::None},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectDetectorFormat(c.bytes), c.format) << c.bytes.size();
}

// A Lotus worksheet whose bytes also pass xylib's CNF and MCA checks: its BOF record
// 00 00 02 00 06 04 still keeps it from being taken for either.
TEST(DetectDetectorFormat, NeverTakesAWorksheetForASpectrum) {
  Bytes wk1(9216);
  const uint8_t bof[] = {0x00, 0x00, 0x02, 0x00, 0x06, 0x04};
  for (size_t i = 0; i < sizeof bof; ++i) wk1[i] = std::byte(bof[i]);
  Put16(wk1, 34, 4);  // the words of an MCA header
  Put16(wk1, 36, 2048);
  Put16(wk1, 38, 1);
  Put32(wk1, 112 + 10, 400);  // a CNF block record pointing at a block that starts 00 20
  Put16(wk1, 400, 0x2000);
  Bytes mca_like = wk1, cnf_like = wk1;
  mca_like[2] = std::byte{0};  // without the BOF record they do pass
  mca_like[401] = std::byte{0};
  cnf_like[2] = std::byte{0};
  cnf_like[34] = std::byte{0};
  EXPECT_EQ(DetectDetectorFormat(mca_like), DetectorFormat::Mca);
  EXPECT_EQ(DetectDetectorFormat(cnf_like), DetectorFormat::Cnf);
  EXPECT_EQ(DetectDetectorFormat(wk1), DetectorFormat::None);
  EXPECT_EQ(ReadDetectorFile(wk1).error(), "not a detector spectrum file of a known kind");
}

TEST(DetectDetectorFormat, TheCnfSampleIsACnf) {
  const Bytes cnf = SpectrumFixture("HalfMoonBay.cnf");
  ASSERT_GE(cnf.size(), 6u);
  EXPECT_EQ(DetectDetectorFormat(cnf), DetectorFormat::Cnf);
  EXPECT_FALSE(LooksLikeMca(cnf));
}

}  // namespace
