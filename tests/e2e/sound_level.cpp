// Measures a stretch of the game's sound as SDL's disk audio driver records it: raw 32-bit float
// stereo frames. Prints the stretch's level in dBFS and the frequency in Hz of its strongest tone
// between 250 Hz and 4 kHz, where the inverter's whine lies at every speed the tests drive. With
// a fifth argument, PIECE seconds, it prints instead the level of each whole piece of the stretch,
// one a line, so that a test can tell when sounds start and end.
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int Channels = 2;
constexpr int BlockFrames = 8192;  // about 6 Hz a bin at 48 kHz
constexpr double LowestTone = 250, HighestTone = 4000;

// In place, radix 2; the size must be a power of two.
void fourierTransform(std::vector<std::complex<double>>& values) {
  const size_t n = values.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2 * M_PI / static_cast<double>(length));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> even = values[start + k];
        const std::complex<double> odd = values[start + k + length / 2] * w;
        values[start + k] = even + odd;
        values[start + k + length / 2] = even - odd;
        w *= turn;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: sound_level FILE RATE FROM-BYTE TO-BYTE [PIECE-SECONDS]\n");
    return 2;
  }
  const double rate = std::atof(argv[2]);
  const long frameBytes = Channels * static_cast<long>(sizeof(float));
  const long from = std::atol(argv[3]) / frameBytes, to = std::atol(argv[4]) / frameBytes;
  std::ifstream file(argv[1], std::ios::binary);
  std::vector<float> samples(static_cast<size_t>(std::max(0L, to - from) * Channels));
  file.seekg(from * frameBytes);
  file.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
  if (!file || samples.empty()) {
    std::fprintf(stderr, "sound_level: %s holds no frames %ld to %ld\n", argv[1], from, to);
    return 1;
  }

  std::vector<double> mono(samples.size() / Channels);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = (samples[2 * i] + samples[2 * i + 1]) / 2.0;
  const auto levelOf = [&](size_t begin, size_t end) {
    double energy = 0;
    for (size_t i = begin; i < end; ++i) energy += mono[i] * mono[i];
    return 10 * std::log10(std::max(energy / static_cast<double>(end - begin), 1e-20));
  };
  if (argc == 6) {
    const auto piece = static_cast<size_t>(std::max(1.0, std::atof(argv[5]) * rate));
    for (size_t start = 0; start + piece <= mono.size(); start += piece)
      std::printf("%.1f\n", levelOf(start, start + piece));
    return 0;
  }
  const double level = levelOf(0, mono.size());

  // The power spectrum summed over whole blocks, each under a Hann window.
  std::vector<double> power(BlockFrames / 2, 0.0);
  std::vector<std::complex<double>> block(BlockFrames);
  for (size_t start = 0; start + BlockFrames <= mono.size(); start += BlockFrames) {
    for (int i = 0; i < BlockFrames; ++i)
      block[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / (BlockFrames - 1)));
    fourierTransform(block);
    for (int i = 0; i < BlockFrames / 2; ++i) power[i] += std::norm(block[i]);
  }
  const double binWidth = rate / BlockFrames;
  int strongest = static_cast<int>(LowestTone / binWidth);
  for (int i = strongest; i < static_cast<int>(HighestTone / binWidth); ++i)
    if (power[i] > power[strongest]) strongest = i;
  std::printf("%.1f %.0f\n", level, strongest * binWidth);
  return 0;
}
