#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "assetgen.h"
#include "sound_synth.h"

namespace {

constexpr int Rate = 44100;
// The game plays the inverter between 16 000 and 95 000 Hz; recorded at 37 000 Hz, the pitch at
// a standing start is the recorded one, and the range spans the whine's real rise and fall
// (about 390 Hz to 2.3 kHz for the whine).
constexpr int InverterRate = 37000;

// Integrated loudness of each role's sounds in LUFS, as a mono file measures (the game plays it on
// both channels, 3 LU louder): the announcements 8.5 LU over the whine, so that they stand 6 LU
// over the whine, the rolling noise and the clicks together under them in a run; the cab ambience
// 24.5 LU under the announcements, and at volume step 5 a whole run near -18 LUFS.
struct RoleLoudness {
  double speech = -17;
  double chime = -21;    // the announcements' chime, the doors' chime and the buzzer
  double whine = -25.5;  // the inverter
  double loop = -23;     // the squeal and the emergency brake
  double rolling = -31;  // at full volume, at the line's top speed
  double click = -25;    // notch, rail joint, score row, the brake's air release
  double theme = -22;    // stereo
  double fanfare = -20;  // the result's total and the menu's choice
  double ambience = -41.5;
};
constexpr RoleLoudness Loudness;
// The public address's band, as a horn loudspeaker passes it.
constexpr double PublicAddressLow = 300;
constexpr double PublicAddressHigh = 4000;

const std::vector<Partial> Bell = {{1, 1.0}, {2.0, 0.35}, {3.01, 0.12}, {4.2, 0.05}};
const std::vector<Partial> Sine = {{1, 1.0}};
const std::vector<Partial> SoftPiano = {{1, 1.0}, {2, 0.4}, {3, 0.15}, {4, 0.06}};
const std::vector<Partial> Brass = {{1, 1.0}, {2, 0.6},  {3, 0.42}, {4, 0.3},
                                    {5, 0.2}, {6, 0.12}, {7, 0.07}};

double noteFrequency(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void mixNoise(Sound& sound, const std::vector<float>& noise, int start, double amplitude,
              double attack, double decay) {
  for (size_t i = 0; i < noise.size(); ++i) {
    int frame = start + static_cast<int>(i);
    if (frame >= sound.frames()) break;
    double t = static_cast<double>(i) / sound.rate;
    double envelope = (attack > 0 && t < attack ? t / attack : 1.0) * std::exp(-t / decay);
    sound.samples[static_cast<size_t>(frame)] +=
        static_cast<float>(amplitude * envelope * noise[i]);
  }
}

Sound decide() {
  Sound s = makeSound(0.8);
  addTone(s, 0.0, 0.8, noteFrequency(88), 0.5, Bell, 0.004, 0.22);
  addTone(s, 0.09, 0.71, noteFrequency(95), 0.5, Bell, 0.004, 0.28);
  fadeEdges(s, 0.001, 0.05);
  master(s, Loudness.fanfare);
  return s;
}

Sound notch() {
  Sound s = makeSound(0.12);
  std::vector<float> snap = whiteNoise(static_cast<int>(0.03 * Rate), 11);
  bandPass(snap, Rate, 2600, 2.5);
  mixNoise(s, snap, 0, 1.0, 0.0005, 0.006);
  addTone(s, 0.0, 0.12, 150, 0.5, Sine, 0.001, 0.02);
  addTone(s, 0.004, 0.1, 1900, 0.12, Sine, 0.0005, 0.012);
  fadeEdges(s, 0.0005, 0.02);
  master(s, Loudness.click);
  return s;
}

Sound tick() {
  Sound s = makeSound(0.2);
  addTone(s, 0.0, 0.2, 1180, 0.6, {{1, 1.0}, {2.76, 0.4}, {5.4, 0.1}}, 0.001, 0.03);
  addTone(s, 0.0, 0.2, 590, 0.3, Sine, 0.001, 0.05);
  fadeEdges(s, 0.0005, 0.04);
  master(s, Loudness.click);
  return s;
}

Sound fanfare() {
  Sound s = makeSound(2.0);
  const int notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i)
    addTone(s, i * 0.11, 0.2, noteFrequency(notes[i]), 0.3, Brass, 0.01, 0.12);
  for (int note : {72, 76, 79, 84})
    addTone(s, 0.33, 1.67, noteFrequency(note), 0.24, Brass, 0.02, 0.55);
  addTone(s, 0.33, 1.67, noteFrequency(96), 0.12, Bell, 0.002, 0.5);
  lowPass(s.samples, Rate, 5200);
  fadeEdges(s, 0.001, 0.3);
  master(s, Loudness.fanfare);
  return s;
}

// Calm theme: 24 bars at 96 beats a minute make exactly 60 s; every note that rings past the end
// is wrapped to the start, so the file loops without a seam.
Sound theme() {
  constexpr double Beat = 60.0 / 96.0, Bar = 4 * Beat;
  constexpr int Bars = 24;
  Sound s = makeSound(Bars * Bar, Rate, 2);
  // Fmaj7, Dm7, Bbmaj7, Csus4 - C: root and chord tones as MIDI notes.
  const int chords[4][4] = {{53, 57, 60, 64}, {50, 53, 57, 60}, {46, 50, 53, 57}, {48, 53, 55, 60}};
  const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  // Melody per 4-bar phrase, one note per half bar (0 = rest), from bar 8 on.
  const int melody[2][8] = {{72, 0, 69, 67, 65, 0, 67, 69}, {72, 74, 72, 69, 67, 0, 65, 0}};
  for (int bar = 0; bar < Bars; ++bar) {
    const int* chord = chords[bar % 4];
    double t = bar * Bar;
    for (int i = 1; i < 4; ++i) {
      int channel = i % 2;
      addTone(s, t, Bar + 1.2, noteFrequency(chord[i] + 12), 0.055, {{1, 1.0}, {2.003, 0.25}}, 0.5,
              3.0, channel, true);
    }
    for (int b : {0, 2})
      addTone(s, t + b * Beat, 1.4, noteFrequency(chord[0] - 12), 0.28, SoftPiano, 0.005, 0.45, -1,
              true);
    if (bar >= 2) {
      for (int step = 0; step < 8; ++step) {
        int note = chord[arpeggio[step]] + 12;
        addTone(s, t + step * Beat / 2, 1.2, noteFrequency(note), 0.07, SoftPiano, 0.003, 0.35,
                step % 2, true);
      }
    }
    if (bar >= 8) {
      const int* phrase = melody[(bar / 4) % 2];
      for (int half = 0; half < 2; ++half) {
        int note = phrase[(bar % 4) * 2 + half];
        if (note == 0) continue;
        addTone(s, t + half * 2 * Beat, 2 * Beat + 0.6, noteFrequency(note), 0.13,
                {{1, 1.0}, {2, 0.18}, {3, 0.05}}, 0.06, 1.1, -1, true);
      }
    }
  }
  // A soft shaker on the off-beats from bar 4 on.
  std::vector<float> shaker = whiteNoise(static_cast<int>(0.08 * Rate), 5);
  highPass(shaker, Rate, 6000);
  for (int bar = 4; bar < Bars; ++bar)
    for (int step = 0; step < 8; ++step) {
      int start = static_cast<int>(std::lround((bar * Bar + step * Beat / 2) * Rate));
      double amplitude = step % 2 ? 0.05 : 0.025;
      for (size_t i = 0; i < shaker.size(); ++i) {
        int frame = (start + static_cast<int>(i)) % s.frames();
        double t = static_cast<double>(i) / Rate;
        float v = static_cast<float>(amplitude * std::exp(-t / 0.018) * shaker[i]);
        s.samples[static_cast<size_t>(frame) * 2] += v * (step % 2 ? 0.7f : 1.0f);
        s.samples[static_cast<size_t>(frame) * 2 + 1] += v * (step % 2 ? 1.0f : 0.7f);
      }
    }
  master(s, Loudness.theme);
  return s;
}

Sound door() {
  Sound s = makeSound(3.4);
  // Closing chime, then the doors' air stroke and the thump of the leaves meeting.
  for (int i = 0; i < 4; ++i) {
    int note = i % 2 == 0 ? 81 : 77;
    addTone(s, i * 0.28, 0.5, noteFrequency(note), 0.32, Bell, 0.003, 0.18);
  }
  std::vector<float> air = whiteNoise(static_cast<int>(1.6 * Rate), 23);
  bandPass(air, Rate, 2200, 0.8);
  mixNoise(s, air, static_cast<int>(1.35 * Rate), 0.35, 0.15, 0.7);
  addTone(s, 1.35, 1.3, 95, 0.12, {{1, 1.0}, {2, 0.5}, {3, 0.3}}, 0.2, 0.6);
  addTone(s, 2.62, 0.5, 62, 0.7, {{1, 1.0}, {1.5, 0.3}}, 0.002, 0.07);
  std::vector<float> thud = whiteNoise(static_cast<int>(0.15 * Rate), 24);
  lowPass(thud, Rate, 900);
  mixNoise(s, thud, static_cast<int>(2.62 * Rate), 0.6, 0.001, 0.03);
  fadeEdges(s, 0.002, 0.2);
  master(s, Loudness.chime);
  return s;
}

Sound flange() {
  Sound s = makeSound(0.4);
  addTone(s, 0, 0.4, 88, 0.8, {{1, 1.0}, {2.3, 0.3}}, 0.001, 0.05);
  addTone(s, 0, 0.4, 1650, 0.1, {{1, 1.0}, {1.594, 0.7}, {2.48, 0.4}}, 0.0005, 0.09);
  std::vector<float> hit = whiteNoise(static_cast<int>(0.06 * Rate), 31);
  lowPass(hit, Rate, 2500);
  mixNoise(s, hit, 0, 0.7, 0.0005, 0.01);
  fadeEdges(s, 0.0005, 0.08);
  master(s, Loudness.click);
  return s;
}

Sound brakeRelease() {
  Sound s = makeSound(1.4);
  std::vector<float> air = whiteNoise(s.frames(), 41);
  highPass(air, Rate, 900);
  bandPass(air, Rate, 3000, 0.6);
  mixNoise(s, air, 0, 1.0, 0.015, 0.42);
  fadeEdges(s, 0.002, 0.3);
  master(s, Loudness.click);
  return s;
}

// Seamless loops: every partial and every wobble completes whole cycles over the loop, and the
// noise is filtered around the loop.
Sound brakeSqueal() {
  constexpr double Length = 2.0;
  Sound s = makeSound(Length);
  int frames = s.frames();
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / Rate;
    double wobble =
        0.6 + 0.25 * std::sin(2 * M_PI * 1.5 * t) + 0.15 * std::sin(2 * M_PI * 0.5 * t + 1);
    double phase = 2 * M_PI * 1740 * t + 3.0 * std::sin(2 * M_PI * 4 * t);
    double v = wobble * (std::sin(phase) + 0.3 * std::sin(2 * phase)) +
               0.35 * (0.5 + 0.5 * std::sin(2 * M_PI * 1.0 * t)) * std::sin(2 * M_PI * 2611 * t);
    s.samples[static_cast<size_t>(i)] = static_cast<float>(0.4 * v);
  }
  std::vector<float> grind = whiteNoise(frames, 43);
  bandPass(grind, Rate, 1200, 1.2, true);
  for (int i = 0; i < frames; ++i)
    s.samples[static_cast<size_t>(i)] += 0.25f * grind[static_cast<size_t>(i)];
  master(s, Loudness.loop);
  return s;
}

// Noise filtered around a loop of the sound's length, scaled by amplitude and added in.
void addLoopedNoise(Sound& sound, unsigned seed, double centre, double q, double amplitude) {
  std::vector<float> noise = whiteNoise(sound.frames(), seed);
  bandPass(noise, sound.rate, centre, q, true);
  for (size_t i = 0; i < noise.size(); ++i)
    sound.samples[i] += static_cast<float>(amplitude) * noise[i];
}

// The wheels on the rails at 50 km/h: the body's low rumble, the rails' roar above it and a faint
// ring of the wheels, swelling with the bogies' rhythm. The game plays it slower and softer as the
// train slows, so every wobble makes whole cycles in the loop.
Sound rolling() {
  constexpr double Length = 2.0;
  Sound s = makeSound(Length);
  addLoopedNoise(s, 61, 110, 0.8, 1.0);
  addLoopedNoise(s, 62, 420, 1.2, 0.45);
  addLoopedNoise(s, 63, 1300, 2.0, 0.12);
  for (int i = 0; i < s.frames(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double swell = 1 + 0.18 * std::sin(2 * M_PI * 3 * t) + 0.1 * std::sin(2 * M_PI * 5.5 * t + 1);
    s.samples[static_cast<size_t>(i)] *= static_cast<float>(swell);
  }
  steepHighPass(s.samples, Rate, 45, true);
  steepLowPass(s.samples, Rate, 5000, true);
  master(s, Loudness.rolling);
  return s;
}

// The emergency brake at speed: the brake pipe venting through its valve and the blocks grinding
// on the treads, rough and uneven.
Sound emergencyBrake() {
  constexpr double Length = 2.0;
  Sound s = makeSound(Length);
  std::vector<float> vent = whiteNoise(s.frames(), 71);
  steepHighPass(vent, Rate, 2500, true);
  lowPass(vent, Rate, 9000, true);
  std::vector<float> grind = whiteNoise(s.frames(), 72);
  bandPass(grind, Rate, 520, 1.5, true);
  std::vector<float> scrape = whiteNoise(s.frames(), 73);
  bandPass(scrape, Rate, 2300, 6, true);
  for (int i = 0; i < s.frames(); ++i) {
    size_t k = static_cast<size_t>(i);
    double t = static_cast<double>(i) / Rate;
    double rough = 0.7 + 0.2 * std::sin(2 * M_PI * 7.5 * t) + 0.1 * std::sin(2 * M_PI * 11 * t + 2);
    double ring = 0.5 + 0.5 * std::sin(2 * M_PI * 1.5 * t);
    s.samples[k] =
        static_cast<float>(0.35 * vent[k] + 1.1 * rough * grind[k] + 0.5 * ring * scrape[k]);
  }
  master(s, Loudness.loop);
  return s;
}

// The cab standing or running: the blower's hum, and the air compressor, which chugs for seven
// seconds of the twelve and stops with the short purge of its air dryer.
Sound cabAmbience() {
  constexpr double Length = 12.0;
  constexpr double PumpStart = 1.0, PumpEnd = 8.0, PumpRate = 8.0, PurgeAt = 8.3;
  Sound s = makeSound(Length);
  addTone(s, 0, Length, 100, 0.5, {{1, 1.0}, {2, 0.5}, {3, 0.2}, {4, 0.1}}, 0, 0, -1, true);
  addLoopedNoise(s, 81, 320, 0.7, 1.2);
  std::vector<float> knock = whiteNoise(s.frames(), 82);
  lowPass(knock, Rate, 500, true);
  std::vector<float> purge = whiteNoise(s.frames(), 83);
  steepHighPass(purge, Rate, 1800, true);
  for (int i = 0; i < s.frames(); ++i) {
    size_t k = static_cast<size_t>(i);
    double t = static_cast<double>(i) / Rate;
    double on = std::clamp(std::min((t - PumpStart) / 0.4, (PumpEnd - t) / 0.5), 0.0, 1.0);
    double stroke = std::pow(0.5 + 0.5 * std::cos(2 * M_PI * PumpRate * t), 6);
    double air =
        t > PurgeAt ? std::exp(-(t - PurgeAt) / 0.5) * std::min(1.0, (t - PurgeAt) / 0.02) : 0.0;
    s.samples[k] += static_cast<float>(3.0 * on * stroke * knock[k] + 0.6 * air * purge[k]);
  }
  master(s, Loudness.ambience);
  return s;
}

// A traction inverter at a standing start: a narrow whine, side tones a few tens of hertz off it
// that beat roughly against it, and above them the carrier's buzz, a comb of ripple harmonics.
// The game transposes this loop from 0.43 to 2.6 times its pitch, so nothing lies below 250 Hz
// that would turn into a hum, nor above 7 kHz that would fold over when it is played fast.
// Every line and every wobble makes whole cycles in the loop's two seconds.
Sound inverter() {
  constexpr double Length = 2.0;
  Sound s = makeSound(Length, InverterRate);
  int frames = s.frames();
  struct Line {
    double frequency, amplitude, wobbleDepth, wobbleRate;
  };
  std::vector<Line> lines = {
      {900, 1.0, 0.06, 1.5},  {1800, 0.14, 0.2, 2.5}, {2700, 0.05, 0.3, 3.5},
      {830, 0.32, 0.6, 3.5},  {970, 0.3, 0.6, 2.5},   {760, 0.12, 0.8, 4.5},
      {1040, 0.12, 0.8, 5.5}, {1270, 0.08, 0.5, 6.0}, {530, 0.06, 0.5, 7.0},
  };
  // The carrier's ripple at 115 Hz is heard only through its harmonics around 2.5 kHz.
  constexpr double Ripple = 115, CarrierCentre = 2500;
  for (int n = 15; n <= 31; ++n) {
    double spread = (n * Ripple - CarrierCentre) / 600;
    lines.push_back({n * Ripple, 0.15 * std::exp(-spread * spread), 0.4, 0.5 * (n % 5 + 1)});
  }
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / InverterRate;
    double v = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
      const Line& l = lines[k];
      // Spread phases keep the lines from lining up into peaks.
      double phase = 2.399963 * static_cast<double>(k);
      double gain = 1 + l.wobbleDepth * std::sin(2 * M_PI * l.wobbleRate * t + phase);
      v += l.amplitude * gain * std::sin(2 * M_PI * l.frequency * t + phase * 1.7);
    }
    s.samples[static_cast<size_t>(i)] = static_cast<float>(v);
  }
  // A little noise hugging the whine and the carrier, so that neither is a pure tone.
  std::vector<float> whineNoise = whiteNoise(frames, 47), carrierNoise = whiteNoise(frames, 48);
  bandPass(whineNoise, InverterRate, 900, 10, true);
  bandPass(carrierNoise, InverterRate, CarrierCentre, 3, true);
  for (int i = 0; i < frames; ++i)
    s.samples[static_cast<size_t>(i)] +=
        0.25f * whineNoise[static_cast<size_t>(i)] + 0.06f * carrierNoise[static_cast<size_t>(i)];
  steepHighPass(s.samples, InverterRate, 250, true);
  steepLowPass(s.samples, InverterRate, 7000, true);
  master(s, Loudness.whine);
  return s;
}

Sound buzzer() {
  Sound s = makeSound(2.1);
  std::vector<Partial> rasp;
  for (int n = 1; n <= 60; ++n) rasp.push_back({static_cast<double>(n), (n % 2 ? 1.0 : 0.5) / n});
  Sound raw = makeSound(2.1);
  addTone(raw, 0.02, 2.0, 120, 0.5, rasp, 0.015, 0);
  std::vector<float> body = raw.samples;
  bandPass(body, Rate, 1250, 1.4);
  for (size_t i = 0; i < s.samples.size(); ++i)
    s.samples[i] = 0.6f * raw.samples[i] + 1.2f * body[i];
  lowPass(s.samples, Rate, 6000);
  fadeEdges(s, 0.01, 0.05);
  master(s, Loudness.chime);
  return s;
}

Sound announcementChime() {
  Sound s = makeSound(1.5);
  const int notes[] = {79, 84, 88};
  for (int i = 0; i < 3; ++i)
    addTone(s, i * 0.26, 1.5 - i * 0.26, noteFrequency(notes[i]), 0.35, Bell, 0.004, 0.45);
  return s;
}

// The station names as the game spells them: the voice's own guesses put "Dovrel" in two
// syllables that split its v from its o.
constexpr const char* StationWords[] = {
    R"(("kestrin" n (((k eh s) 1) ((t r ih n) 0))))",
    R"(("dovrel" n (((d aa v) 1) ((r ax l) 0))))",
    R"(("vantry" n (((v ae n) 1) ((t r iy) 0))))",
};

std::optional<Sound> readSpeech(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file || info.channels != 1 || info.frames <= 0) {
    if (file) sf_close(file);
    return std::nullopt;
  }
  std::vector<float> raw(static_cast<size_t>(info.frames));
  sf_readf_float(file, raw.data(), info.frames);
  sf_close(file);
  Sound speech;
  speech.samples = resample(raw, info.samplerate, Rate);
  if (speech.samples.empty()) return std::nullopt;
  return speech;
}

// Every text spoken by Festival's HTS voice in one run of the program, at the game's rate; nothing
// when the voice fails.
std::optional<std::vector<Sound>> speakAll(const std::vector<std::string>& texts) {
  std::string folderName = (std::filesystem::temp_directory_path() / "velmarod-voice-XXXXXX");
  if (!mkdtemp(folderName.data())) {
    std::fprintf(stderr, "assetgen: no folder for the voice's files\n");
    return std::nullopt;
  }
  const std::filesystem::path folder = folderName;
  const std::filesystem::path script = folder / "speak.scm";
  {
    std::ofstream out(script);
    out << "(voice_cmu_us_slt_arctic_hts)\n";
    for (const char* word : StationWords) out << "(lex.add.entry '" << word << ")\n";
    for (size_t i = 0; i < texts.size(); ++i)
      out << "(utt.save.wave (SynthText \"" << texts[i] << "\") \""
          << (folder / (std::to_string(i) + ".wav")).string() << "\" 'riff)\n";
  }
  const std::string command =
      std::string(FESTIVAL_PROGRAM) + " --batch '" + script.string() + "' >/dev/null 2>&1";
  std::optional<std::vector<Sound>> spoken;
  if (std::system(command.c_str()) == 0) {
    spoken.emplace();
    for (size_t i = 0; i < texts.size(); ++i) {
      std::optional<Sound> speech = readSpeech(folder / (std::to_string(i) + ".wav"));
      if (!speech) {
        spoken.reset();
        break;
      }
      spoken->push_back(std::move(*speech));
    }
  }
  if (!spoken) std::fprintf(stderr, "assetgen: Festival's voice could not say the texts\n");
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return spoken;
}

// A station's public address heard from the cab: the microphone's low cut, the amplifier's soft
// limiting, the horn loudspeaker's narrow band and its presence peak, and the platform's short
// reverberation.
void publicAddress(Sound& sound) {
  steepHighPass(sound.samples, Rate, PublicAddressLow);
  normalise(sound, 1.0);
  constexpr double Drive = 2.0;
  for (float& v : sound.samples) v = static_cast<float>(std::tanh(Drive * v) / std::tanh(Drive));
  steepHighPass(sound.samples, Rate, PublicAddressLow);
  steepLowPass(sound.samples, Rate, PublicAddressHigh);
  peakingEq(sound.samples, Rate, 2500, 1.2, 4);
  addReverberation(sound.samples, Rate, 0.9, 0.2);
}

struct Announcement {
  AssetFile file;
  const char* text;
};
constexpr Announcement Announcements[] = {
    {Asset::FirstStationSound,
     "Kestrin, Kestrin. The train at platform one is for Dovrel and Vantry."},
    {Asset::Announcement0,
     "This train is for Dovrel and Vantry. The doors are closing, please stand clear."},
    {Asset::Announcement1, "The next station is Dovrel."},
    {Asset::Announcement2, "We will soon be arriving at Dovrel. The doors will open on the left."},
    {Asset::Announcement3, "The next station is Vantry, where this train terminates."},
    {Asset::Announcement4,
     "We will soon be arriving at Vantry. Please take all your belongings with you."},
};

// The chime, then from SpeechStart the speech, both already through the public address.
Sound announcement(const Sound& chime, const Sound& speech) {
  constexpr double SpeechStart = 1.35;
  int offset = static_cast<int>(SpeechStart * Rate);
  Sound s = makeSound(SpeechStart + speech.frames() / static_cast<double>(Rate));
  for (int i = 0; i < chime.frames() && i < s.frames(); ++i)
    s.samples[static_cast<size_t>(i)] = chime.samples[static_cast<size_t>(i)];
  for (int i = 0; i < speech.frames() && offset + i < s.frames(); ++i)
    s.samples[static_cast<size_t>(offset + i)] += speech.samples[static_cast<size_t>(i)];
  fadeEdges(s, 0.002, 0.1);
  // Mastered whole, so that a short text after the long chime is as loud as a long one.
  masterLimited(s, Loudness.speech);
  return s;
}

}  // namespace

bool writeSounds(const std::string& assetsDir) {
  bool ok = writeWav(decide(), assetFilePath(assetsDir, Asset::DecideSound)) &&
            writeWav(notch(), assetFilePath(assetsDir, Asset::NotchSound)) &&
            writeWav(tick(), assetFilePath(assetsDir, Asset::CursorSound)) &&
            writeWav(fanfare(), assetFilePath(assetsDir, Asset::TotalSound)) &&
            writeWav(door(), assetFilePath(assetsDir, Asset::DoorSound)) &&
            writeWav(flange(), assetFilePath(assetsDir, Asset::FlangeSound)) &&
            writeWav(brakeRelease(), assetFilePath(assetsDir, Asset::BrakeDecompressSound)) &&
            writeWav(brakeSqueal(), assetFilePath(assetsDir, Asset::BrakeStopSound)) &&
            writeWav(inverter(), assetFilePath(assetsDir, Asset::InverterSound)) &&
            writeWav(buzzer(), assetFilePath(assetsDir, Asset::BuzzerSound)) &&
            writeWav(rolling(), assetFilePath(assetsDir, Asset::RollingSound)) &&
            writeWav(emergencyBrake(), assetFilePath(assetsDir, Asset::EmergencyBrakeSound)) &&
            writeWav(cabAmbience(), assetFilePath(assetsDir, Asset::CabAmbienceSound)) &&
            writeMp3(theme(), assetFilePath(assetsDir, Asset::Theme));
  if (!ok) return false;
  Sound chime = announcementChime();
  publicAddress(chime);
  master(chime, Loudness.chime);
  std::vector<std::string> texts;
  for (const Announcement& a : Announcements) texts.push_back(a.text);
  std::optional<std::vector<Sound>> speeches = speakAll(texts);
  if (!speeches) return false;
  for (size_t i = 0; i < texts.size(); ++i) {
    Sound& speech = (*speeches)[i];
    publicAddress(speech);
    masterLimited(speech, Loudness.speech);
    if (!writeWav(announcement(chime, speech), assetFilePath(assetsDir, Announcements[i].file)))
      return false;
  }
  return true;
}
