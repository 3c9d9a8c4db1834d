// The tests' one spectrum: a pure tone must come out in its own bin, whatever the block layout.

#include "spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

TEST(Spectrum, APureToneHoldsAllThePowerAtItsFrequency) {
  struct Case {
    double frequency, rate;
    size_t blockSize, hop;
  };
  const Case cases[] = {
      {440, 44100, 4096, 2048},   // the asset tests' blocks
      {2960, 48000, 8192, 8192},  // the end-to-end tests'
      {1000, 16000, 1024, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency << " Hz at " << c.rate);
    std::vector<float> tone(static_cast<size_t>(c.rate));
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * c.frequency * i / c.rate));
    const PowerSpectrum spectrum = powerSpectrum(tone, c.rate, c.blockSize, c.hop);
    const double bin = c.rate / c.blockSize;
    EXPECT_DOUBLE_EQ(spectrum.binWidth, bin);
    EXPECT_NEAR(spectrum.strongest(100, c.rate / 2), c.frequency, bin);
    EXPECT_GT(spectrum.share(c.frequency - 3 * bin, c.frequency + 3 * bin), 0.99);
    EXPECT_LT(spectrum.share(0, c.frequency / 2), 1e-4);
  }
}

// The loudness meter finds its chimes by correlation, through the inverse transform.
TEST(Spectrum, TheInverseTransformGivesBackTheSamplesTimesTheSize) {
  const std::vector<std::complex<double>> samples = {1, -2, 3.5, 0, 0.25, -1, 2, 7};
  std::vector<std::complex<double>> values = samples;
  fourierTransform(values);
  EXPECT_NEAR(values[0].real(), 10.75, 1e-12);  // the sum
  fourierTransform(values, TransformDirection::Inverse);
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_NEAR(values[i].real(), 8 * samples[i].real(), 1e-12) << i;
    EXPECT_NEAR(values[i].imag(), 0, 1e-12) << i;
  }
}

}  // namespace
