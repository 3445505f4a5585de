#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio.h"

namespace {

std::vector<int16_t> Render(SquareWave& wave, size_t count) {
  std::vector<int16_t> out(count, 1234);
  wave.Render(out);
  return out;
}

// A period of rate / hz samples, high for the first half and low for the second.
TEST(SquareWaveTest, WholePeriodsAreHalfHighHalfLow) {
  struct Case {
    int rate, hz, period;
  };
  for (const Case c : {Case{8000, 1000, 8}, Case{44100, 441, 100}, Case{44100, 2205, 20}}) {
    SCOPED_TRACE(c.hz);
    SquareWave wave(c.rate);
    wave.SetTone(c.hz);
    const std::vector<int16_t> s = Render(wave, static_cast<size_t>(c.period) * 5);
    for (size_t i = 0; i < s.size(); ++i) {
      const bool high = static_cast<int>(i) % c.period < c.period / 2;
      ASSERT_EQ(s[i], high ? SquareWave::kAmplitude : -SquareWave::kAmplitude) << "sample " << i;
    }
  }
}

// 1000 Hz at 44100 samples a second: no whole period, but a second still holds exactly 1000
// of them (1000 rising edges) and is half high.
TEST(SquareWaveTest, FractionalPeriodsKeepTheFrequency) {
  SquareWave wave(44100);
  wave.SetTone(1000);
  const std::vector<int16_t> s = Render(wave, 44100);
  int rising = 0, high = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] > 0) ++high;
    if (i > 0 && s[i - 1] < 0 && s[i] > 0) ++rising;
  }
  EXPECT_EQ(rising, 999);  // the first period starts high at sample 0, with no edge before it
  EXPECT_NEAR(high, 22050, 1000 / 2 + 1);
}

TEST(SquareWaveTest, BuffersContinueTheWave) {
  SquareWave whole(44100), split(44100);
  whole.SetTone(700);
  split.SetTone(700);
  const std::vector<int16_t> expected = Render(whole, 1000);
  std::vector<int16_t> got = Render(split, 333);
  const std::vector<int16_t> rest = Render(split, 667);
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, expected);
}

TEST(SquareWaveTest, OffAndUnplayableTonesAreSilence) {
  for (int hz : {0, -5, 30000}) {
    SCOPED_TRACE(hz);
    SquareWave wave(44100);
    wave.SetTone(440);
    Render(wave, 100);
    wave.SetTone(hz);
    const std::vector<int16_t> s = Render(wave, 500);
    EXPECT_EQ(s, std::vector<int16_t>(500, 0));
  }
}

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SpeakerTest, PlaysOnTheDeviceOnlyOnceAToneIsAsked) {
  Speaker speaker(false);
  EXPECT_FALSE(speaker.Audible());
  speaker.On(440);
  EXPECT_TRUE(speaker.Audible());
  speaker.Off();
}

TEST_F(SpeakerTest, MutedNeverOpensADevice) {
  Speaker speaker(true);
  speaker.On(440);
  EXPECT_FALSE(speaker.Audible());
}

TEST_F(SpeakerTest, NoAudioDeviceIsSilentAndHarmless) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Speaker speaker(false);
  speaker.On(440);
  speaker.Off();
  speaker.On(880);
  EXPECT_FALSE(speaker.Audible());
}

}  // namespace
