// Measures a session's sound as SDL's disk audio driver records it (raw 32-bit float stereo) with
// libebur128: the integrated loudness (ITU-R BS.1770, EBU R128) and the true peak of the whole
// session, of each named stretch, and of each announcement, found by its chime, beside the
// loudness of what sounded in the seconds before it.
// Usage: velmarod_loudness CAPTURE RATE [--stretch NAME FROM TO]... [ANNOUNCEMENT.wav]...
// FROM and TO are seconds into the capture; the announcements are given in the order they play.
#include <ebur128.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fourier_transform.h"

namespace {

constexpr int Channels = 2;
// The chime that opens every announcement, as the search looks for it: its first second and a
// bit, at a quarter of the capture's rate, which keeps all of its partials.
constexpr double ChimeSeconds = 1.3;
constexpr int SearchDivisor = 4;
constexpr double FoundLikeness = 0.6;  // normalised correlation that counts as the chime
constexpr double BedSeconds = 3;       // what sounded before an announcement is measured so long

struct Level {
  double loudness = -HUGE_VAL;  // LUFS
  double truePeak = -HUGE_VAL;  // dBTP
};

Level measure(const std::vector<float>& frames, double rate, double from, double to) {
  const size_t total = frames.size() / Channels;
  const size_t first = std::min(total, static_cast<size_t>(std::max(0.0, from) * rate));
  const size_t last = std::min(total, static_cast<size_t>(std::max(0.0, to) * rate));
  Level level;
  if (last <= first) return level;
  ebur128_state* state = ebur128_init(Channels, static_cast<unsigned long>(rate),
                                      EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  if (!state) return level;
  ebur128_add_frames_float(state, frames.data() + first * Channels, last - first);
  ebur128_loudness_global(state, &level.loudness);
  double peak = 0;
  for (unsigned c = 0; c < Channels; ++c) {
    double channelPeak = 0;
    ebur128_true_peak(state, c, &channelPeak);
    peak = std::max(peak, channelPeak);
  }
  level.truePeak = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
  ebur128_destroy(&state);
  return level;
}

void printLevel(const std::string& name, double from, double to, const Level& level) {
  std::printf("%-28s %7.1f s to %7.1f s  %6.1f LUFS  %6.1f dBTP\n", name.c_str(), from, to,
              level.loudness, level.truePeak);
}

std::vector<float> readMono(const std::string& path, int* rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  std::vector<float> mono(static_cast<size_t>(info.frames));
  for (size_t i = 0; i < mono.size(); ++i)
    for (int c = 0; c < info.channels; ++c) mono[i] += samples[i * info.channels + c];
  *rate = info.samplerate;
  return mono;
}

// The seconds at which the chime starts in the capture: the peaks of the normalised correlation
// of the two, each the best within the shortest announcement's length.
std::vector<double> findChimes(const std::vector<float>& frames, double rate,
                               const std::vector<float>& chime, int chimeRate) {
  const double searchRate = rate / SearchDivisor;
  std::vector<double> signal(frames.size() / Channels / SearchDivisor);
  for (size_t i = 0; i < signal.size(); ++i)
    for (int k = 0; k < SearchDivisor * Channels; ++k)
      signal[i] += frames[i * SearchDivisor * Channels + static_cast<size_t>(k)];
  // The chime at the search rate, by linear interpolation as the game's mixer plays it.
  std::vector<double> pattern(static_cast<size_t>(ChimeSeconds * searchRate));
  for (size_t i = 0; i < pattern.size(); ++i) {
    const double at = static_cast<double>(i) * chimeRate / searchRate;
    const size_t k = static_cast<size_t>(at);
    if (k + 1 >= chime.size()) break;
    pattern[i] = chime[k] + (chime[k + 1] - chime[k]) * (at - static_cast<double>(k));
  }
  if (signal.size() <= pattern.size()) return {};
  size_t size = 1;
  while (size < signal.size() + pattern.size()) size <<= 1;
  std::vector<std::complex<double>> a(size), b(size);
  for (size_t i = 0; i < signal.size(); ++i) a[i] = signal[i];
  for (size_t i = 0; i < pattern.size(); ++i) b[i] = pattern[i];
  fourierTransform(a);
  fourierTransform(b);
  for (size_t i = 0; i < size; ++i) a[i] *= std::conj(b[i]);
  fourierTransform(a, TransformDirection::Inverse);
  double patternEnergy = 0;
  for (double v : pattern) patternEnergy += v * v;
  // The signal's energy under the pattern at each offset, as a running sum.
  std::vector<double> likeness(signal.size() - pattern.size());
  double energy = 0;
  for (size_t i = 0; i < pattern.size(); ++i) energy += signal[i] * signal[i];
  for (size_t t = 0; t < likeness.size(); ++t) {
    const double product = a[t].real() / static_cast<double>(size);
    likeness[t] = energy > 0 ? product / std::sqrt(energy * patternEnergy) : 0;
    energy += signal[t + pattern.size()] * signal[t + pattern.size()] - signal[t] * signal[t];
  }
  std::vector<double> starts;
  const size_t apart = static_cast<size_t>(3 * searchRate);
  for (size_t t = 0; t < likeness.size(); ++t) {
    if (likeness[t] < FoundLikeness) continue;
    const size_t end = std::min(likeness.size(), t + apart);
    const size_t best =
        static_cast<size_t>(std::max_element(likeness.begin() + static_cast<long>(t),
                                             likeness.begin() + static_cast<long>(end)) -
                            likeness.begin());
    starts.push_back(static_cast<double>(best) / searchRate);
    t = best + apart;
  }
  return starts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: velmarod_loudness CAPTURE RATE [--stretch NAME FROM TO]... "
                 "[ANNOUNCEMENT.wav]...\n");
    return 2;
  }
  const double rate = std::atof(argv[2]);
  std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
  const auto bytes = static_cast<size_t>(file.tellg());
  std::vector<float> frames(bytes / sizeof(float) / Channels * Channels);
  file.seekg(0);
  file.read(reinterpret_cast<char*>(frames.data()),
            static_cast<std::streamsize>(frames.size() * sizeof(float)));
  if (!file || frames.empty() || rate <= 0) {
    std::fprintf(stderr, "velmarod_loudness: %s holds no sound\n", argv[1]);
    return 1;
  }
  const double seconds = static_cast<double>(frames.size() / Channels) / rate;
  printLevel("whole session", 0, seconds, measure(frames, rate, 0, seconds));

  std::vector<std::string> announcements;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--stretch" && i + 3 < argc) {
      const double from = std::atof(argv[i + 2]), to = std::atof(argv[i + 3]);
      printLevel(argv[i + 1], from, to, measure(frames, rate, from, to));
      i += 3;
    } else {
      announcements.push_back(argv[i]);
    }
  }
  if (announcements.empty()) return 0;

  int chimeRate = 0;
  const std::vector<float> first = readMono(announcements.front(), &chimeRate);
  if (first.empty()) {
    std::fprintf(stderr, "velmarod_loudness: cannot read %s\n", announcements.front().c_str());
    return 1;
  }
  const std::vector<double> starts = findChimes(frames, rate, first, chimeRate);
  int status = 0;
  for (size_t k = 0; k < announcements.size(); ++k) {
    const std::string& path = announcements[k];
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (k >= starts.size()) {
      std::printf("%-28s not heard\n", name.c_str());
      status = 1;
      continue;
    }
    int fileRate = 0;
    const double length = static_cast<double>(readMono(path, &fileRate).size()) / fileRate;
    const double from = starts[k], to = from + length;
    const Level spoken = measure(frames, rate, from, to);
    const Level before = measure(frames, rate, from - BedSeconds, from);
    printLevel(name, from, to, spoken);
    std::printf("%-28s %7.1f s to %7.1f s  %6.1f LUFS, %+.1f LU under it\n", "  before it",
                from - BedSeconds, from, before.loudness, before.loudness - spoken.loudness);
  }
  return status;
}
