// The errors the fit reports are the spread it really has: Poisson spectra of a Gaussian on
// a flat background, made by the program's own Montecarlo draw, fitted one by one; each
// parameter's pull (fitted - true) / error has mean 0 and spread 1.
//
// Pearson's chi-square has a bias of its own: the least sum of (f - y)^2 / f lies where
// the mean of y^2 / f is the mean of f, about half a count per point above the counts. Its
// pull is about 0.5 sqrt(n / counts per point); thousands of counts in each of 16 points keep it
// well inside the allowance.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "model/model_of.h"
#include "fit/model_fit.h"
#include "generate/montecarlo.h"

namespace {

constexpr int kSpectra = 200;
constexpr int kChannels = 16;
constexpr double kMeanEvents = 100000;
constexpr uint32_t kGrain = 10000;  // the acceptance numbers of quality 2
constexpr double kCentre = 8.5, kWidth = 2, kFlat = 0.25, kTop = 1 + kFlat;

double Shape(double x) { return std::exp(-0.5 * std::pow((x - kCentre) / kWidth, 2)) + kFlat; }

// A Poisson number of events: arrivals of a process of unit rate up to time mean, with the
// 53-bit uniforms taken straight from the engine so every platform draws the same.
int32_t PoissonEvents(std::mt19937_64& engine, double mean) {
  int32_t n = 0;
  for (double t = 0;; ++n) {
    const double u = static_cast<double>((engine() >> 11) + 1) * 0x1p-53;  // (0, 1]
    t -= std::log(u);
    if (t > mean) return n;
  }
}

TEST(FitPulls, MeanZeroSpreadOneOverTwoHundredSpectra) {
  // A total drawn from a Poisson law and spread over the bins by the acceptance draw makes
  // the bins independent Poisson counts of mean kMeanEvents * T / sum T, T each bin's
  // acceptance threshold: the number of acceptance numbers r / kGrain below Shape / kTop,
  // which is kGrain * Shape / kTop and on average half a number more.
  std::vector<uint32_t> thresholds;
  double thresholdSum = 0;
  for (int x = 1; x <= kChannels; ++x) {
    thresholds.push_back(AcceptanceThreshold(Shape(x) / kTop, kGrain));
    thresholdSum += thresholds.back();
  }
  const double perThreshold = kMeanEvents / thresholdSum;
  const double scale = perThreshold * kGrain / kTop;  // counts per unit of Shape
  const std::array<double, 5> truth = {0, scale, kCentre, kWidth, kFlat * scale + 0.5 * perThreshold};

  std::array<std::vector<double>, 5> pulls;
  RandomGenerator rng;
  std::mt19937_64 engine(77);
  for (int spectrum = 0; spectrum < kSpectra; ++spectrum) {
    rng.Seed(static_cast<uint64_t>(1000 + spectrum));
    std::vector<int16_t> counts(kChannels);
    DrawEvents(rng, thresholds, 2, PoissonEvents(engine, kMeanEvents), counts, [](int32_t) {});
    FitRequest q;
    for (int x = 1; x <= kChannels; ++x) {
      q.x.push_back(x);
      q.y.push_back(counts[static_cast<size_t>(x - 1)]);
    }
    const ModelState start = ModelOf("6+2", {truth[1] * 1.1, kCentre + 1, kWidth * 0.9, truth[4] * 0.9});
    const FitResult r = FitModel(start, q);
    ASSERT_EQ(r.outcome, FitOutcome::Fitted) << spectrum;
    for (size_t k = 1; k <= 4; ++k) {
      ASSERT_TRUE(r.errorKnown[k]);
      pulls[k].push_back((r.parameters[k] - truth[k]) / r.errors[k]);
    }
  }
  for (size_t k = 1; k <= 4; ++k) {
    double mean = 0, square = 0;
    for (double v : pulls[k]) mean += v;
    mean /= kSpectra;
    for (double v : pulls[k]) square += (v - mean) * (v - mean);
    const double spread = std::sqrt(square / (kSpectra - 1));
    EXPECT_NEAR(mean, 0, 0.15) << "parameter " << k;
    EXPECT_NEAR(spread, 1, 0.15) << "parameter " << k;
  }
}

// Low counts: a Gaussian of 1000 at channel 50, sigma 8, on 5 counts a channel, channels
// 1..100, plain Poisson draws. The likelihood chi-square is unbiased there; Pearson's sum
// lifts the background by about half a count per point, over a pull of 1.
TEST(FitPulls, TheLikelihoodHoldsAtFiveCountsAChannelWherePearsonIsBiased) {
  const std::array<double, 5> truth = {0, 1000, 50, 8, 5};
  std::array<std::array<std::vector<double>, 5>, 2> pulls;  // Poisson, Pearson
  std::mt19937_64 engine(5);
  for (int spectrum = 0; spectrum < kSpectra; ++spectrum) {
    FitRequest q;
    for (int x = 1; x <= 100; ++x) {
      q.x.push_back(x);
      q.y.push_back(PoissonEvents(engine, truth[1] * std::exp(-0.5 * std::pow((x - truth[2]) / truth[3], 2)) + truth[4]));
    }
    const ModelState start = ModelOf("6+2", {900, 51, 7, 6});
    for (size_t w = 0; w < 2; ++w) {
      q.weights = w == 0 ? FitWeights::Poisson : FitWeights::Pearson;
      const FitResult r = FitModel(start, q);
      ASSERT_EQ(r.outcome, FitOutcome::Fitted) << spectrum << " " << w;
      for (size_t k = 1; k <= 4; ++k) {
        ASSERT_TRUE(r.errorKnown[k]);
        pulls[w][k].push_back((r.parameters[k] - truth[k]) / r.errors[k]);
      }
    }
  }
  for (size_t w = 0; w < 2; ++w) {
    for (size_t k = 1; k <= 4; ++k) {
      double mean = 0, square = 0;
      for (double v : pulls[w][k]) mean += v;
      mean /= kSpectra;
      for (double v : pulls[w][k]) square += (v - mean) * (v - mean);
      const double spread = std::sqrt(square / (kSpectra - 1));
      std::printf("%s %c: pull mean %+.3f spread %.3f\n", w == 0 ? "poisson" : "pearson", static_cast<char>('A' + k - 1),
                  mean, spread);
      if (w == 0) {
        EXPECT_NEAR(mean, 0, 0.15) << "parameter " << k;
        EXPECT_NEAR(spread, 1, 0.15) << "parameter " << k;
      } else if (k == 4) {
        EXPECT_GT(mean, 0.8);  // the known bias of Pearson's sum at low counts
      }
    }
  }
}

}  // namespace
