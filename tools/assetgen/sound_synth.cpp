#include "sound_synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

Sound makeSound(double seconds, int rate, int channels) {
  Sound sound;
  sound.rate = rate;
  sound.channels = channels;
  sound.samples.assign(static_cast<size_t>(std::lround(seconds * rate)) * channels, 0.0f);
  return sound;
}

void addTone(Sound& sound, double start, double length, double frequency, double amplitude,
             const std::vector<Partial>& partials, double attack, double decay, int channel,
             bool wrap) {
  int frames = sound.frames();
  int first = static_cast<int>(std::lround(start * sound.rate));
  int count = static_cast<int>(std::lround(length * sound.rate));
  // Past nine time constants the tone is below -78 dB and is not worth computing.
  if (decay > 0) count = std::min(count, static_cast<int>((attack + 9 * decay) * sound.rate));
  // A short release at the end of the tone's span keeps it from stopping with a click.
  int release = std::min(count, static_cast<int>(0.01 * sound.rate));
  // Each partial is a phasor turned by a fixed step per sample, cheaper than a sine per sample.
  struct Phasor {
    double re, im, stepRe, stepIm, amplitude;
  };
  std::vector<Phasor> phasors;
  for (const Partial& p : partials) {
    double w = 2 * M_PI * frequency * p.ratio / sound.rate;
    phasors.push_back({1, 0, std::cos(w), std::sin(w), p.amplitude});
  }
  double fall = decay > 0 ? std::exp(-1.0 / (decay * sound.rate)) : 1.0;
  double decayGain = 1.0;
  for (int i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sound.rate;
    double envelope = ((attack > 0 && t < attack) ? t / attack : 1.0) * decayGain;
    decayGain *= fall;
    if (i > count - release) envelope *= static_cast<double>(count - i) / release;
    double value = 0;
    for (Phasor& p : phasors) {
      value += p.amplitude * p.im;
      double re = p.re * p.stepRe - p.im * p.stepIm;
      p.im = p.re * p.stepIm + p.im * p.stepRe;
      p.re = re;
    }
    int frame = first + i;
    if (wrap) frame = ((frame % frames) + frames) % frames;
    if (frame < 0 || frame >= frames) continue;
    float sample = static_cast<float>(amplitude * envelope * value);
    for (int c = 0; c < sound.channels; ++c)
      if (channel < 0 || channel == c)
        sound.samples[static_cast<size_t>(frame) * sound.channels + c] += sample;
  }
}

namespace {

struct Biquad {
  double b0, b1, b2, a1, a2;
};

void runBiquad(std::vector<float>& samples, const Biquad& f, bool circular) {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  int passes = circular ? 2 : 1;
  std::vector<float> input = samples;
  for (int pass = 0; pass < passes; ++pass)
    for (size_t i = 0; i < input.size(); ++i) {
      double x = input[i];
      double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      if (pass == passes - 1) samples[i] = static_cast<float>(y);
    }
}

// Filter coefficients after the well-known audio-EQ cookbook.
Biquad cookbook(int kind, int rate, double frequency, double q) {
  double w = 2 * M_PI * frequency / rate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  double b0, b1, b2;
  if (kind == 0) {
    b0 = (1 - c) / 2;
    b1 = 1 - c;
    b2 = (1 - c) / 2;
  } else if (kind == 1) {
    b0 = (1 + c) / 2;
    b1 = -(1 + c);
    b2 = (1 + c) / 2;
  } else {
    b0 = alpha;
    b1 = 0;
    b2 = -alpha;
  }
  double a0 = 1 + alpha;
  return {b0 / a0, b1 / a0, b2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

void lowPass(std::vector<float>& samples, int rate, double cutoff, bool circular) {
  runBiquad(samples, cookbook(0, rate, cutoff, 0.707), circular);
}

void highPass(std::vector<float>& samples, int rate, double cutoff, bool circular) {
  runBiquad(samples, cookbook(1, rate, cutoff, 0.707), circular);
}

void bandPass(std::vector<float>& samples, int rate, double centre, double q, bool circular) {
  runBiquad(samples, cookbook(2, rate, centre, q), circular);
}

std::vector<float> whiteNoise(int count, unsigned seed) {
  std::vector<float> noise(static_cast<size_t>(count));
  uint32_t state = seed * 2654435761u + 1u;
  for (float& s : noise) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    s = static_cast<float>((state & 0xffffff) / static_cast<double>(0x800000) - 1.0);
  }
  return noise;
}

void fadeEdges(Sound& sound, double fadeIn, double fadeOut) {
  int frames = sound.frames();
  int in = static_cast<int>(fadeIn * sound.rate), out = static_cast<int>(fadeOut * sound.rate);
  for (int i = 0; i < frames; ++i) {
    double gain = 1;
    if (i < in) gain = static_cast<double>(i) / in;
    if (i >= frames - out) gain = std::min(gain, static_cast<double>(frames - 1 - i) / out);
    for (int c = 0; c < sound.channels; ++c)
      sound.samples[static_cast<size_t>(i) * sound.channels + c] *= static_cast<float>(gain);
  }
}

void normalise(Sound& sound, double peak) {
  float largest = 0;
  for (float s : sound.samples) largest = std::max(largest, std::fabs(s));
  if (largest <= 0) return;
  float gain = static_cast<float>(peak / largest);
  for (float& s : sound.samples) s *= gain;
}

double decibels(double db) {
  return std::pow(10.0, db / 20.0);
}

namespace {

SNDFILE* openForWriting(const std::string& path, SF_INFO* info) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, info);
  if (!file)
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
  return file;
}

}  // namespace

bool writeWav(const Sound& sound, const std::string& path) {
  SF_INFO info{};
  info.samplerate = sound.rate;
  info.channels = sound.channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = openForWriting(path, &info);
  if (!file) return false;
  // Rounded here rather than by the library, so that the bytes never depend on its settings.
  std::vector<short> pcm(sound.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    double v = std::clamp(static_cast<double>(sound.samples[i]), -1.0, 1.0);
    pcm[i] = static_cast<short>(std::lround(v * 32767.0));
  }
  sf_count_t written = sf_writef_short(file, pcm.data(), sound.frames());
  sf_close(file);
  return written == sound.frames();
}

bool writeMp3(const Sound& sound, const std::string& path) {
  SF_INFO info{};
  info.samplerate = sound.rate;
  info.channels = sound.channels;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  if (!sf_format_check(&info)) {
    std::fprintf(stderr, "assetgen: this libsndfile cannot write MP3 (%s)\n", path.c_str());
    return false;
  }
  SNDFILE* file = openForWriting(path, &info);
  if (!file) return false;
  int mode = SF_BITRATE_MODE_CONSTANT;
  sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
  double level = 0.35;  // about 192 kbit/s
  sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  // The MP3 encoder only takes float samples correctly.
  sf_count_t written = sf_writef_float(file, sound.samples.data(), sound.frames());
  sf_close(file);
  return written == sound.frames();
}
