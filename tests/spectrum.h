#pragma once

// The power spectrum of a stretch of sound, for tests that judge a sound by its tones: the asset
// tests on the files the asset tool makes, the end-to-end tests on what the game played.

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "loudness/fourier_transform.h"

struct PowerSpectrum {
  double binWidth = 0;        // Hz: bin k holds the power about k × binWidth
  std::vector<double> power;  // bins 0 to half the block size

  // The share of all power above 0 Hz that lies from `from` up to (not including) `to` Hz.
  double share(double from, double to) const {
    double part = 0, whole = 0;
    for (size_t k = 1; k < power.size(); ++k) {
      const double frequency = static_cast<double>(k) * binWidth;
      whole += power[k];
      if (frequency >= from && frequency < to) part += power[k];
    }
    return part / whole;
  }

  // The frequency of the strongest bin from `from` up to (not including) `to` Hz.
  double strongest(double from, double to) const {
    size_t best = static_cast<size_t>(from / binWidth);
    for (size_t k = best; k < power.size() && static_cast<double>(k) * binWidth < to; ++k)
      if (power[k] > power[best]) best = k;
    return static_cast<double>(best) * binWidth;
  }
};

// Whole blocks of blockSize samples (a power of two), one starting every hop samples, each under
// a Hann window; their powers are summed bin by bin.
template <class Samples>
PowerSpectrum powerSpectrum(const Samples& samples, double sampleRate, size_t blockSize,
                            size_t hop) {
  PowerSpectrum spectrum{sampleRate / static_cast<double>(blockSize),
                         std::vector<double>(blockSize / 2 + 1, 0.0)};
  std::vector<std::complex<double>> block(blockSize);
  for (size_t start = 0; start + blockSize <= samples.size(); start += hop) {
    for (size_t i = 0; i < blockSize; ++i)
      block[i] = samples[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) /
                                                            static_cast<double>(blockSize)));
    fourierTransform(block);
    for (size_t k = 0; k < spectrum.power.size(); ++k) spectrum.power[k] += std::norm(block[k]);
  }
  return spectrum;
}
