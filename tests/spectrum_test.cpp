// The tests' one spectrum: a pure tone must come out in its own bin, whatever the block layout.

#include "spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
