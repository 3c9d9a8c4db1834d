#pragma once

#include <string>
#include <vector>

// Plain-loop synthesis helpers: buffers of float samples in -1..1 at a given rate.

struct Sound {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved when channels is 2
  int frames() const { return static_cast<int>(samples.size()) / channels; }
};

Sound makeSound(double seconds, int rate = 44100, int channels = 1);

// A tone of summed partials (frequency ratio, amplitude) with a linear attack and an
// exponential decay (time constant in seconds), added into channel (or every channel when -1).
struct Partial {
  double ratio;
  double amplitude;
};
void addTone(Sound& sound, double start, double length, double frequency, double amplitude,
             const std::vector<Partial>& partials, double attack, double decay, int channel = -1,
             bool wrap = false);

// Filters keep their state across the buffer; with circular they run over it twice so that the
// end flows into the start, as a seamless loop needs.
void lowPass(std::vector<float>& samples, int rate, double cutoff, bool circular = false);
void highPass(std::vector<float>& samples, int rate, double cutoff, bool circular = false);
void bandPass(std::vector<float>& samples, int rate, double centre, double q,
              bool circular = false);

// Fourth-order Butterworth filters (24 dB an octave) for band limits that must hold.
void steepLowPass(std::vector<float>& samples, int rate, double cutoff, bool circular = false);
void steepHighPass(std::vector<float>& samples, int rate, double cutoff, bool circular = false);
// A peak or dip of gain decibels around centre, as a loudspeaker's or a room's colouring.
void peakingEq(std::vector<float>& samples, int rate, double centre, double q, double gain);

// Band-limited resampling by libsamplerate's best sinc converter; empty when it fails.
std::vector<float> resample(const std::vector<float>& samples, int fromRate, int toRate);

// A small hall's diffuse tail: parallel damped combs into allpasses, decaying by 60 dB in
// decaySeconds, added under the dry sound at wet (linear); the buffer grows by the tail.
void addReverberation(std::vector<float>& samples, int rate, double decaySeconds, double wet);

std::vector<float> whiteNoise(int count, unsigned seed);
void fadeEdges(Sound& sound, double fadeIn, double fadeOut);
// Scales so that the largest sample magnitude is peak (linear).
void normalise(Sound& sound, double peak);
double decibels(double db);
double rms(const std::vector<float>& samples);

// Integrated loudness (ITU-R BS.1770, EBU R128) in LUFS and true peak in dBTP, by libebur128. A
// sound shorter than the 400 ms block is measured as one block padded with silence.
struct SoundLevel {
  double loudness = -1e9;
  double truePeak = -1e9;
};
SoundLevel measureLevel(const Sound& sound);
// No sound file peaks above this, so that no sound clips on its own.
constexpr double CeilingTruePeak = -1.0;  // dBTP
// Scales the sound to the integrated loudness given (LUFS), or less where its true peak would
// pass the ceiling.
void master(Sound& sound, double loudness);
// As master, but the few peaks that would pass the ceiling are held under it by a smooth gain a
// few milliseconds long, so that speech reaches its loudness where its plosives alone would stop
// it.
void masterLimited(Sound& sound, double loudness);

bool writeWav(const Sound& sound, const std::string& path);
bool writeMp3(const Sound& sound, const std::string& path);
