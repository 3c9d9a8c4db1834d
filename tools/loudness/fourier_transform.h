#pragma once

// The discrete Fourier transform, radix 2, in place: the loudness meter finds the chimes with it,
// and the tests judge sounds by the spectra it gives.

#include <cmath>
#include <complex>
#include <cstddef>
#include <utility>
#include <vector>

enum class TransformDirection { Forward, Inverse };

// The size must be a power of two. The inverse is not divided by the size.
inline void fourierTransform(std::vector<std::complex<double>>& values,
                             TransformDirection direction = TransformDirection::Forward) {
  const size_t n = values.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
  const double sign = direction == TransformDirection::Inverse ? 1 : -1;
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> turn =
        std::polar(1.0, sign * 2 * M_PI / static_cast<double>(length));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k, w *= turn) {
        const std::complex<double> even = values[start + k];
        const std::complex<double> odd = values[start + k + length / 2] * w;
        values[start + k] = even + odd;
        values[start + k + length / 2] = even - odd;
      }
    }
  }
}
