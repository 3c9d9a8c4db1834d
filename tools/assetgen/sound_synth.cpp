/*
 * Synthesises audio from sine tones and noise, shapes it with filters and reverberation, sets its
 * level and writes it as WAV or MP3. A Sound holds interleaved floats, so channel c of a frame
 * sits at frame * channels + c, while the filters, resampler and reverberation take a bare vector
 * and treat it as one channel. Tones add to what is already there, so layers build up over
 * repeated calls. Samples may pass 1.0 in between, since nothing clamps them before writeWav.
 * Levelling belongs last: a filter or fade applied after master or masterLimited changes the
 * loudness they set.
 */
#include "sound_synth.h"

#include <ebur128.h>
#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numeric>

Sound makeSound(double seconds, int rate, int channels) {
  Sound sound;
  sound.rate = rate;
  sound.channels = channels;
  sound.samples.assign(static_cast<size_t>(std::lround(seconds * rate)) * channels, 0.0f);
  return sound;
}

// Adds the tone to the samples rather than replacing them. A negative channel puts it in every
// channel, and a decay of zero or less holds it level for the whole length.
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
  // Multiplying by this once per sample gives exp(-t / decay) without an exponential for each one;
  // after decay seconds the gain is down to 1/e.
  double fall = decay > 0 ? std::exp(-1.0 / (decay * sound.rate)) : 1.0;
  double decayGain = 1.0;
  for (int i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sound.rate;
    // The decay runs from the first sample, not from the end of the attack, so a long attack with
    // a short decay never reaches full amplitude.
    double envelope = ((attack > 0 && t < attack) ? t / attack : 1.0) * decayGain;
    decayGain *= fall;
    if (i > count - release) envelope *= static_cast<double>(count - i) / release;
    double value = 0;
    for (Phasor& p : phasors) {
      // The sine part is read before the phasor turns, so each partial starts at exactly zero and
      // even a tone without attack begins without a jump.
      value += p.amplitude * p.im;
      // The new real part waits in a local because the next line still needs the old one.
      double re = p.re * p.stepRe - p.im * p.stepIm;
      p.im = p.re * p.stepIm + p.im * p.stepRe;
      p.re = re;
    }
    int frame = first + i;
    // For sounds that loop: what runs past the end comes in at the start. The extra addition
    // handles negative starts, as % keeps the sign: with 100 frames, frame -3 becomes 97. Without
    // wrap, frames outside the sound are dropped.
    if (wrap) frame = ((frame % frames) + frames) % frames;
    if (frame < 0 || frame >= frames) continue;
    float sample = static_cast<float>(amplitude * envelope * value);
    for (int c = 0; c < sound.channels; ++c)
      if (channel < 0 || channel == c)
        sound.samples[static_cast<size_t>(frame) * sound.channels + c] += sample;
  }
}

namespace {

// Coefficients already divided by a0; runBiquad subtracts the a terms, so their signs must follow
// that convention.
struct Biquad {
  double b0, b1, b2, a1, a2;
};

// Filters one channel in place. Interleaved stereo would be wrong here, as neighbouring samples
// count as successive moments. When circular, the input runs through twice and only the second
// pass is kept: by then the filter's memory holds the end of the loop, so the seam has no start-up
// transient.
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

enum class FilterKind { LowPass, HighPass, BandPass, Peaking };

// Filter coefficients after the well-known audio-EQ cookbook.
Biquad cookbook(FilterKind kind, int rate, double frequency, double q, double gainDb = 0) {
  double w = 2 * M_PI * frequency / rate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  double b0, b1, b2, a0 = 1 + alpha, a2 = 1 - alpha;
  switch (kind) {
    case FilterKind::LowPass:
      b0 = (1 - c) / 2;
      b1 = 1 - c;
      b2 = (1 - c) / 2;
      break;
    case FilterKind::HighPass:
      b0 = (1 + c) / 2;
      b1 = -(1 + c);
      b2 = (1 + c) / 2;
      break;
    case FilterKind::BandPass:
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
    case FilterKind::Peaking: {
      // Divided by 40, not 20, because a enters both numerator and denominator and the gain at the
      // centre is a squared: for 6 dB, a is 1.41 and the gain about 2.
      double a = std::pow(10.0, gainDb / 40);
      b0 = 1 + alpha * a;
      b1 = -2 * c;
      b2 = 1 - alpha * a;
      a0 = 1 + alpha / a;
      a2 = 1 - alpha / a;
      break;
    }
  }
  return {b0 / a0, b1 / a0, b2 / a0, -2 * c / a0, a2 / a0};
}

// The two sections of a fourth-order Butterworth filter.
constexpr double ButterworthQ[] = {0.5412, 1.3066};

}  // namespace

void lowPass(std::vector<float>& samples, int rate, double cutoff, bool circular) {
  runBiquad(samples, cookbook(FilterKind::LowPass, rate, cutoff, 0.707), circular);
}

void highPass(std::vector<float>& samples, int rate, double cutoff, bool circular) {
  runBiquad(samples, cookbook(FilterKind::HighPass, rate, cutoff, 0.707), circular);
}

void bandPass(std::vector<float>& samples, int rate, double centre, double q, bool circular) {
  runBiquad(samples, cookbook(FilterKind::BandPass, rate, centre, q), circular);
}

void steepLowPass(std::vector<float>& samples, int rate, double cutoff, bool circular) {
  for (double q : ButterworthQ)
    runBiquad(samples, cookbook(FilterKind::LowPass, rate, cutoff, q), circular);
}

void steepHighPass(std::vector<float>& samples, int rate, double cutoff, bool circular) {
  for (double q : ButterworthQ)
    runBiquad(samples, cookbook(FilterKind::HighPass, rate, cutoff, q), circular);
}

void peakingEq(std::vector<float>& samples, int rate, double centre, double q, double gain) {
  runBiquad(samples, cookbook(FilterKind::Peaking, rate, centre, q, gain), false);
}

// Takes one channel and returns an empty vector on failure. The buffer is rounded up, so 1000
// samples from 44100 to 48000 get room for 1089, then cut to what the converter really produced.
std::vector<float> resample(const std::vector<float>& samples, int fromRate, int toRate) {
  const double ratio = static_cast<double>(toRate) / fromRate;
  std::vector<float> out(
      static_cast<size_t>(std::ceil(static_cast<double>(samples.size()) * ratio)));
  SRC_DATA data{};
  data.data_in = samples.data();
  data.input_frames = static_cast<long>(samples.size());
  data.data_out = out.data();
  data.output_frames = static_cast<long>(out.size());
  data.src_ratio = ratio;
  const int error = src_simple(&data, SRC_SINC_BEST_QUALITY, 1);
  if (error != 0) {
    std::fprintf(stderr, "assetgen: resampling failed: %s\n", src_strerror(error));
    return {};
  }
  out.resize(static_cast<size_t>(data.output_frames_gen));
  return out;
}

// Lengthens samples by decaySeconds to make room for the tail. Six combs in parallel build the
// echoes, three further delays in series thicken them, and the result is added to the untouched
// dry sound. decaySeconds must be above zero.
void addReverberation(std::vector<float>& samples, int rate, double decaySeconds, double wet) {
  // Comb lengths of 25 to 34 ms with no common factor, so their echoes never pile up.
  const int combLengths[] = {1117, 1189, 1277, 1357, 1423, 1493};
  const int allpassLengths[] = {557, 443, 347};
  constexpr double Damping = 0.3;
  size_t dryCount = samples.size();
  samples.resize(dryCount + static_cast<size_t>(decaySeconds * rate), 0.0f);
  std::vector<float> tail(samples.size(), 0.0f);
  for (int length : combLengths) {
    // The lengths are given for 44100 Hz and scaled, so the echo times stay the same at other
    // rates.
    size_t delay = static_cast<size_t>(length) * static_cast<size_t>(rate) / 44100;
    // Chosen so that the echoes lose 60 dB in decaySeconds whatever the comb's length. With a
    // delay of 1117 at 44100 Hz and 2 s, the feedback is 0.916, and some 79 trips round the line
    // bring it to 0.001.
    double feedback = std::pow(10.0, -3.0 * static_cast<double>(delay) / (decaySeconds * rate));
    std::vector<double> line(delay, 0.0);
    double damped = 0;
    for (size_t i = 0, at = 0; i < samples.size(); ++i, at = at + 1 == delay ? 0 : at + 1) {
      double out = line[at];
      // A one-pole low-pass inside the loop: high frequencies lose more on each trip, so the tail
      // grows duller as it fades.
      damped = out * (1 - Damping) + damped * Damping;
      line[at] = samples[i] + feedback * damped;
      // Goes to a separate buffer because every comb must read the dry samples, not the output of
      // the one before.
      tail[i] += static_cast<float>(out / std::size(combLengths));
    }
  }
  for (int length : allpassLengths) {
    size_t delay = static_cast<size_t>(length) * static_cast<size_t>(rate) / 44100;
    std::vector<double> line(delay, 0.0);
    for (size_t i = 0, at = 0; i < tail.size(); ++i, at = at + 1 == delay ? 0 : at + 1) {
      double delayed = line[at];
      double input = tail[i];
      line[at] = input + 0.5 * delayed;
      // A single impulse of 1 comes out as -0.5, then 1, 0.5, 0.25 and so on, one delay apart.
      tail[i] = static_cast<float>(delayed - 0.5 * input);
    }
  }
  for (size_t i = 0; i < samples.size(); ++i) samples[i] += static_cast<float>(wet) * tail[i];
}

std::vector<float> whiteNoise(int count, unsigned seed) {
  std::vector<float> noise(static_cast<size_t>(count));
  // Fixed 32-bit arithmetic, so a seed gives the same noise on every platform.
  uint32_t state = seed * 2654435761u + 1u;
  for (float& s : noise) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits fit a float exactly and map to -1 up to just under 1; 0x800000 gives 0.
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
    // With 100 frames and a fade of 10, frame 90 gets 0.9 and frame 99 exactly 0. Where the fades
    // overlap the lower gain wins, and a fade of zero length never reaches its division.
    if (i >= frames - out) gain = std::min(gain, static_cast<double>(frames - 1 - i) / out);
    for (int c = 0; c < sound.channels; ++c)
      sound.samples[static_cast<size_t>(i) * sound.channels + c] *= static_cast<float>(gain);
  }
}

void normalise(Sound& sound, double peak) {
  float largest = 0;
  for (float s : sound.samples) largest = std::max(largest, std::fabs(s));
  // Silence is left as it is, since there is no peak to scale from.
  if (largest <= 0) return;
  float gain = static_cast<float>(peak / largest);
  for (float& s : sound.samples) s *= gain;
}

double decibels(double db) {
  return std::pow(10.0, db / 20.0);
}

double rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

SoundLevel measureLevel(const Sound& sound) {
  // Loudness is measured over 400 ms blocks: a shorter sound is measured as one block, padded.
  std::vector<float> samples = sound.samples;
  // Counted in samples over all channels: 35280 for stereo at 44100 Hz. The padding goes on a
  // copy, so the sound keeps its length.
  const size_t block = static_cast<size_t>(sound.rate) * 2 / 5 * sound.channels;
  if (samples.size() < block) samples.resize(block, 0.0f);
  SoundLevel level;
  ebur128_state* state =
      ebur128_init(static_cast<unsigned>(sound.channels), static_cast<unsigned long>(sound.rate),
                   EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  if (!state) return level;
  ebur128_add_frames_float(state, samples.data(), samples.size() / sound.channels);
  // Silence gives minus infinity here, which is why the callers test for a finite loudness before
  // working out a gain.
  ebur128_loudness_global(state, &level.loudness);
  double peak = 0;
  for (int c = 0; c < sound.channels; ++c) {
    double channelPeak = 0;
    ebur128_true_peak(state, static_cast<unsigned>(c), &channelPeak);
    peak = std::max(peak, channelPeak);
  }
  level.truePeak = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
  ebur128_destroy(&state);
  return level;
}

// Applies one gain to the whole sound, so its dynamics stay intact.
void master(Sound& sound, double loudness) {
  const SoundLevel level = measureLevel(sound);
  if (!std::isfinite(level.loudness)) return;
  double gainDb = loudness - level.loudness;
  // The ceiling wins over the loudness. With a ceiling of -1 dB, say, a sound at -20 with peaks at
  // -6 and a target of -14 wants 6 dB but gets 5, and stays quieter than asked.
  gainDb = std::min(gainDb, CeilingTruePeak - level.truePeak);
  const float gain = static_cast<float>(decibels(gainDb));
  for (float& v : sound.samples) v *= gain;
}

namespace {

// The limiter's gain is the lowest a peak needs within this many seconds either side, averaged over
// the same span: never more than any sample in reach allows, and without steps.
constexpr double LimiterReach = 0.005;
// Sample peaks are held this far under the ceiling, which leaves room for the peaks between them.
constexpr double LimiterMargin = 0.3;  // dB

void limitPeaks(Sound& sound, double ceilingDb) {
  std::vector<float>& x = sound.samples;
  const float limit = static_cast<float>(decibels(ceilingDb));
  // A whole number of frames, so the window covers the channels together and they are turned down
  // almost alike, which keeps the stereo image steady.
  const size_t reach = static_cast<size_t>(LimiterReach * sound.rate) * sound.channels;
  const size_t n = x.size();
  std::vector<float> needed(n), lowest(n);
  for (size_t i = 0; i < n; ++i)
    needed[i] = std::fabs(x[i]) > limit ? limit / std::fabs(x[i]) : 1.0f;
  for (size_t i = 0; i < n; ++i) {
    const size_t from = i > reach ? i - reach : 0, to = std::min(n, i + reach + 1);
    lowest[i] = *std::min_element(needed.begin() + from, needed.begin() + to);
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t from = i > reach ? i - reach : 0, to = std::min(n, i + reach + 1);
    double sum = 0;
    // Every lowest[j] in this window has sample i within its own reach, so none exceeds needed[i],
    // and neither does their average. This holds only while both windows use the same reach.
    for (size_t j = from; j < to; ++j) sum += lowest[j];
    x[i] *= static_cast<float>(sum / static_cast<double>(to - from));
  }
}

}  // namespace

void masterLimited(Sound& sound, double loudness) {
  // Twice, as the limiting takes back a little of the loudness the gain gave.
  for (int pass = 0; pass < 2; ++pass) {
    const SoundLevel level = measureLevel(sound);
    if (!std::isfinite(level.loudness)) return;
    const float gain = static_cast<float>(decibels(loudness - level.loudness));
    for (float& v : sound.samples) v *= gain;
    limitPeaks(sound, CeilingTruePeak - LimiterMargin);
  }
  // Settles the remaining difference with a plain gain, and measures true peaks, which the limiter
  // does not see, so the ceiling holds even where its margin was too small.
  master(sound, loudness);
}

namespace {

// The caller must close the returned file. A failure to create the directory is not reported by
// itself, as it shows up when the file cannot be opened.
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
    // Without the clamp a sample of 1.2 would round to 39320, which does not fit a short.
    double v = std::clamp(static_cast<double>(sound.samples[i]), -1.0, 1.0);
    pcm[i] = static_cast<short>(std::lround(v * 32767.0));
  }
  sf_count_t written = sf_writef_short(file, pcm.data(), sound.frames());
  sf_close(file);
  // Both counts are in frames, not samples, so a short write, as on a full disk, returns false.
  return written == sound.frames();
}

bool writeMp3(const Sound& sound, const std::string& path) {
  SF_INFO info{};
  info.samplerate = sound.rate;
  info.channels = sound.channels;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  // Checked before opening, so an unsupported format leaves no empty file behind.
  if (!sf_format_check(&info)) {
    std::fprintf(stderr, "assetgen: this libsndfile cannot write MP3 (%s)\n", path.c_str());
    return false;
  }
  SNDFILE* file = openForWriting(path, &info);
  if (!file) return false;
  int mode = SF_BITRATE_MODE_CONSTANT;
  // Both settings must be given before the first samples are written, as the encoder takes no
  // change after that.
  sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
  double level = 0.35;  // about 192 kbit/s
  sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  // The MP3 encoder only takes float samples correctly.
  sf_count_t written = sf_writef_float(file, sound.samples.data(), sound.frames());
  sf_close(file);
  return written == sound.frames();
}
