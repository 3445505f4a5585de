/*
 * Runs hand-written XML through ReadN42 and checks the spectrum it picks, the text of its refusals
 * and its size limit; ParseIsoDuration, which turns durations into seconds, is tested on its own.
 * Read converts a string to the bytes the reader takes. WithChannelData wraps one ChannelData
 * element in a small document, so that a case can vary just the counts and their attributes.
 * Refusals are compared by their whole message, except for malformed XML, where only the start and
 * the byte position are fixed.
 */
#include "data/readers/n42_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/readers/iso_duration.h"
#include "reader_bytes.h"

namespace {

DetectorRead Read(const std::string& xml) { return ReadN42(TextBytes(xml)); }

// A file with a neutron spectrum before the gamma one, a namespace prefix and two
// calibrations, so that only the references pick the right parts.
const char* const kTwoDetectors = R"(<?xml version="1.0"?>
<!-- made by hand -->
<n42:RadInstrumentData xmlns:n42="http://physics.nist.gov/N42/2011/N42">
  <n42:RadDetectorInformation id="N"><n42:RadDetectorCategoryCode>Neutron</n42:RadDetectorCategoryCode></n42:RadDetectorInformation>
  <n42:RadDetectorInformation id="G"><n42:RadDetectorCategoryCode>Gamma</n42:RadDetectorCategoryCode></n42:RadDetectorInformation>
  <n42:EnergyCalibration id="E1"><n42:CoefficientValues>9 9 9</n42:CoefficientValues></n42:EnergyCalibration>
  <n42:EnergyCalibration id="E2"><n42:CoefficientValues>-1.5 0.5 1e-3 7</n42:CoefficientValues></n42:EnergyCalibration>
  <n42:RadMeasurement id="M">
    <n42:RealTimeDuration>PT1M2.5S</n42:RealTimeDuration>
    <n42:Spectrum id="SN" radDetectorInformationReference="N"><n42:ChannelData>99</n42:ChannelData></n42:Spectrum>
    <n42:Spectrum id="SG" radDetectorInformationReference="G" energyCalibrationReference="E2">
      <n42:LiveTimeDuration>PT60S</n42:LiveTimeDuration>
      <n42:ChannelData compressionCode="CountedZeroes">
        3 0 4 7.5
        0 1 2</n42:ChannelData>
    </n42:Spectrum>
  </n42:RadMeasurement>
</n42:RadInstrumentData>)";

TEST(N42Reader, ReadsTheGammaSpectrumWithItsTimesAndCalibration) {
  const DetectorRead r = Read(kTwoDetectors);
  ASSERT_TRUE(r.ok()) << r.error();
  const DetectorSpectrum& s = r.spectrum();
  EXPECT_EQ(s.format, "N42 XML");
  // In counted-zero data a 0 is followed by the length of its run. "3 0 4 7.5 0 1 2" is therefore
  // 3, four zeros, 7.5, one zero and 2: eight channels from seven numbers.
  EXPECT_EQ(s.counts, (std::vector<double>{3, 0, 0, 0, 0, 7.5, 0, 2}));
  EXPECT_DOUBLE_EQ(*s.live_time, 60);
  // The live time stands in the spectrum itself, but the real time comes from the enclosing
  // measurement: PT1M2.5S is 60 + 2.5 seconds.
  EXPECT_DOUBLE_EQ(*s.real_time, 62.5);
  EXPECT_DOUBLE_EQ(s.calibration->offset, -1.5);
  EXPECT_DOUBLE_EQ(s.calibration->slope, 0.5);
  // E2 has a fourth coefficient, 7, which is passed over without failing the read.
  EXPECT_DOUBLE_EQ(s.calibration->quadratic, 1e-3);
}

std::string WithChannelData(const std::string& attributes, const std::string& data) {
  return "<RadInstrumentData><RadMeasurement><Spectrum><ChannelData " + attributes + ">" + data +
         "</ChannelData></Spectrum></RadMeasurement></RadInstrumentData>";
}

TEST(N42Reader, RefusesBadFilesWithOneClearText) {
  // The tags are balanced, so the depth is the only thing wrong with this document. The reader has
  // to give up at its limit of 64 rather than follow 100000 levels.
  std::string deep = "<RadInstrumentData>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  deep += "</RadInstrumentData>";
  // Both this document and the next are refused for having a declaration at all, whatever their
  // entities would expand to or point at.
  const std::string bomb =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<RadInstrumentData>&b;</RadInstrumentData>";
  const std::string external =
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><RadInstrumentData>&x;</RadInstrumentData>";
  // The run of 4000000000 zeros shows that the channel limit must hold for run lengths too, not
  // just for the numbers present in the text. Channels in the messages count from 0, so the -2 in
  // "1 -2" is at channel 1.
  const struct {
    std::string xml;
    const char* error;
  } cases[] = {
      {"<Other/>", "N42 XML: the root element is not RadInstrumentData"},
      {bomb, "N42 XML: a document type declaration is not allowed"},
      {external, "N42 XML: a document type declaration is not allowed"},
      {deep, "N42 XML: elements nested deeper than 64"},
      {"<RadInstrumentData><RadMeasurement/></RadInstrumentData>", "N42 XML: no gamma spectrum with ChannelData"},
      {WithChannelData("compressionCode=\"CountedZeroes\"", "1 0 4000000000"), "N42 XML: more than 65536 channels"},
      {WithChannelData("compressionCode=\"CountedZeroes\"", "1 0"),
       "N42 XML: a 0 in counted-zero ChannelData must be followed by how many"},
      {WithChannelData("compressionCode=\"Zip\"", "1"), "N42 XML: unknown compressionCode \"Zip\""},
      {WithChannelData("", "1 -2"), "N42 XML: negative count at channel 1"},
      {WithChannelData("", "1 x"), "N42 XML: \"x\" in ChannelData is not a count"},
      {WithChannelData("", ""), "N42 XML: no channels"},
  };
  for (const auto& c : cases) {
    const DetectorRead r = Read(c.xml);
    // Cut to 80 characters because the deeply nested document would put some 700 KB into the
    // failure message.
    EXPECT_FALSE(r.ok()) << c.xml.substr(0, 80);
    EXPECT_EQ(r.error(), c.error) << c.xml.substr(0, 80);
  }
}

TEST(N42Reader, SaysWhereTheXmlGoesWrong) {
  const std::string error = Read("<RadInstrumentData><RadMeasurement>").error();
  // The text is 35 bytes long, so byte 34 is its last byte and byte 35 its end; either is accepted
  // as the place where the closing tags are missed.
  EXPECT_TRUE(error.starts_with("N42 XML: not well-formed XML (")) << error;
  EXPECT_TRUE(error.ends_with(" at byte 34)") || error.ends_with(" at byte 35)")) << error;
}

TEST(N42Reader, RefusesABadDuration) {
  // A duration that cannot be read fails the whole file, even though its counts are good.
  const DetectorRead r = Read(
      "<RadInstrumentData><RadMeasurement><Spectrum><LiveTimeDuration>841 s</LiveTimeDuration>"
      "<ChannelData>1</ChannelData></Spectrum></RadMeasurement></RadInstrumentData>");
  EXPECT_EQ(r.error(), "N42 XML: LiveTimeDuration \"841 s\" is not a duration");
}

// P1DT1S is 86400 + 1 seconds and P2W is 14 days. Months and years are refused, having no fixed
// length, so P1M fails while the M in PT1H2M3.5S means minutes. Space around the text is allowed;
// a missing unit, a repeated unit or a number too large for a double is not.
TEST(IsoDuration, GivesSecondsOfDaysHoursMinutesAndSeconds) {
  const struct {
    const char* text;
    double seconds;  // NAN: refused
  } cases[] = {
      {"PT841.42S", 841.42}, {" PT0S\n", 0},       {"PT1H2M3.5S", 3723.5}, {"P1DT1S", 86401},
      {"P2W", 1209600},      {"PT", NAN},         {"P", NAN},             {"841.42", NAN},
      {"PT-5S", NAN},        {"P1M", NAN},        {"P1Y", NAN},           {"PT5", NAN},
      {"PT5X", NAN},         {"PT1ST2S", NAN},    {"PTnanS", NAN},        {"PT1e400S", NAN},
  };
  for (const auto& c : cases) {
    const auto s = ParseIsoDuration(c.text);
    // NAN compares unequal to everything, itself included, so the mark for a refusal has to be
    // tested with isnan.
    if (std::isnan(c.seconds)) {
      EXPECT_FALSE(s) << c.text;
    } else {
      ASSERT_TRUE(s) << c.text;
      EXPECT_DOUBLE_EQ(*s, c.seconds) << c.text;
    }
  }
}

}  // namespace

namespace {

TEST(N42Reader, RefusesAFileBeyondTheSizeLimitUnread) {
  // One byte over the limit, and all spaces: getting the size message instead of an XML error
  // shows that the size is checked first.
  const Bytes big(MaxN42Bytes + 1, std::byte{' '});
  EXPECT_EQ(ReadN42(big).error(), "N42 XML: larger than 64 MiB");
}

}  // namespace
