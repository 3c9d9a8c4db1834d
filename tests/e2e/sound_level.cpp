// Measures a stretch of the game's sound as SDL's disk audio driver records it: raw 32-bit float
// stereo frames. Prints the stretch's level in dBFS and the frequency in Hz of its strongest tone
// between 250 Hz and 4 kHz, where the inverter's whine lies at every speed the tests drive. With
// a fifth argument, PIECE seconds, it prints instead the level of each whole piece of the stretch,
// one a line, so that a test can tell when sounds start and end.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "spectrum.h"

namespace {

constexpr int Channels = 2;
constexpr int BlockFrames = 8192;  // about 6 Hz a bin at 48 kHz
constexpr double LowestTone = 250, HighestTone = 4000;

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

  const PowerSpectrum spectrum = powerSpectrum(mono, rate, BlockFrames, BlockFrames);
  std::printf("%.1f %.0f\n", level, spectrum.strongest(LowestTone, HighestTone));
  return 0;
}
