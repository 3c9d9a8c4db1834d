#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "assetgen.h"
#include "sound_synth.h"

extern char** environ;

namespace {

constexpr int Rate = 44100;
// The game plays the inverter between 16 000 and 95 000 Hz; recorded at 37 000 Hz, the pitch at
// a standing start is the recorded one, and the range spans the whine's real rise and fall
// (about 390 Hz to 2.3 kHz for the whine).
constexpr int InverterRate = 37000;
// The inverter's RMS in dBFS, quiet enough to sit under the announcements at full volume.
constexpr double InverterLevel = -25;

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
  normalise(s, decibels(-6));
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
  normalise(s, decibels(-8));
  return s;
}

Sound tick() {
  Sound s = makeSound(0.2);
  addTone(s, 0.0, 0.2, 1180, 0.6, {{1, 1.0}, {2.76, 0.4}, {5.4, 0.1}}, 0.001, 0.03);
  addTone(s, 0.0, 0.2, 590, 0.3, Sine, 0.001, 0.05);
  fadeEdges(s, 0.0005, 0.04);
  normalise(s, decibels(-9));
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
  normalise(s, decibels(-5));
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
  normalise(s, decibels(-5));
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
  normalise(s, decibels(-6));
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
  normalise(s, decibels(-6));
  return s;
}

Sound brakeRelease() {
  Sound s = makeSound(1.4);
  std::vector<float> air = whiteNoise(s.frames(), 41);
  highPass(air, Rate, 900);
  bandPass(air, Rate, 3000, 0.6);
  mixNoise(s, air, 0, 1.0, 0.015, 0.42);
  fadeEdges(s, 0.002, 0.3);
  normalise(s, decibels(-8));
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
  normalise(s, decibels(-8));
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
  float gain = static_cast<float>(decibels(InverterLevel) / rms(s.samples));
  for (float& v : s.samples) v *= gain;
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
  normalise(s, decibels(-7));
  return s;
}

Sound announcementChime() {
  Sound s = makeSound(1.5);
  const int notes[] = {79, 84, 88};
  for (int i = 0; i < 3; ++i)
    addTone(s, i * 0.26, 1.5 - i * 0.26, noteFrequency(notes[i]), 0.35, Bell, 0.004, 0.45);
  return s;
}

// Runs espeak-ng with a fixed voice and rate and returns its speech, or nothing when it cannot.
std::optional<Sound> speak(const std::string& text) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
  std::string voice = "en-gb", speed = "145", pitch = "45";
  const char* argv[] = {"espeak-ng", "-v",          voice.c_str(), "-s",         speed.c_str(),
                        "-p",        pitch.c_str(), "--stdout",    text.c_str(), nullptr};
  pid_t child = 0;
  int failed =
      posix_spawnp(&child, "espeak-ng", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() < 44) return std::nullopt;
  // A streamed RIFF file: read the rate from "fmt " and take every sample after "data".
  auto word = [&](size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24);
  };
  int rate = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = static_cast<uint32_t>(word(at + 4));
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) rate = word(at + 12);
    if (std::memcmp(&bytes[at], "data", 4) == 0) {
      at += 8;
      break;
    }
    at += 8 + size;
  }
  if (rate <= 0 || at >= bytes.size()) return std::nullopt;
  // Resampled to the game's rate by linear interpolation.
  size_t count = (bytes.size() - at) / 2;
  Sound speech = makeSound(static_cast<double>(count) / rate);
  for (int i = 0; i < speech.frames(); ++i) {
    double source = static_cast<double>(i) * rate / Rate;
    size_t k = static_cast<size_t>(source);
    double f = source - static_cast<double>(k);
    auto sample = [&](size_t j) {
      if (j >= count) return 0.0;
      return static_cast<int16_t>(bytes[at + 2 * j] | (bytes[at + 2 * j + 1] << 8)) / 32768.0;
    };
    speech.samples[static_cast<size_t>(i)] =
        static_cast<float>(sample(k) * (1 - f) + sample(k + 1) * f);
  }
  return speech;
}

// A station public-address voice: narrow band, a little room.
void publicAddress(Sound& speech) {
  lowPass(speech.samples, Rate, 5000);
  highPass(speech.samples, Rate, 280);
  std::vector<float> dry = speech.samples;
  const double taps[][2] = {{0.037, 0.22}, {0.061, 0.14}, {0.089, 0.09}, {0.131, 0.05}};
  speech.samples.resize(dry.size() + static_cast<size_t>(0.2 * Rate), 0.0f);
  for (const auto& tap : taps) {
    size_t delay = static_cast<size_t>(tap[0] * Rate);
    for (size_t i = 0; i < dry.size(); ++i)
      speech.samples[i + delay] += static_cast<float>(tap[1]) * dry[i];
  }
}

struct Announcement {
  const char* file;
  const char* text;
};
constexpr Announcement Announcements[] = {
    {"Kestrin", "Kestrin, Kestrin. The train at platform one is for Dovrel and Vantry."},
    {"Announcement_0",
     "This train is for Dovrel and Vantry. The doors are closing, please stand clear."},
    {"Announcement_1", "The next station is Dovrel."},
    {"Announcement_2", "We will soon be arriving at Dovrel. The doors will open on the left."},
    {"Announcement_3", "The next station is Vantry, where this train terminates."},
    {"Announcement_4",
     "We will soon be arriving at Vantry. Please take all your belongings with you."},
};

Sound announcement(const Sound& chime, const std::optional<Sound>& speech) {
  double speechStart = 1.35;
  double length = speech ? speechStart + speech->frames() / static_cast<double>(Rate) + 0.5 : 1.6;
  Sound s = makeSound(length);
  for (int i = 0; i < chime.frames() && i < s.frames(); ++i)
    s.samples[static_cast<size_t>(i)] = chime.samples[static_cast<size_t>(i)];
  if (speech) {
    Sound voice = *speech;
    normalise(voice, decibels(-3));
    int offset = static_cast<int>(speechStart * Rate);
    for (int i = 0; i < voice.frames() && offset + i < s.frames(); ++i)
      s.samples[static_cast<size_t>(offset + i)] += voice.samples[static_cast<size_t>(i)];
  }
  fadeEdges(s, 0.002, 0.1);
  normalise(s, decibels(-4));
  return s;
}

}  // namespace

bool writeSounds(const std::string& assetsDir) {
  std::string dir = assetsDir + "/Sound/";
  bool ok = writeWav(decide(), dir + "Decide.wav") && writeWav(notch(), dir + "Notch.wav") &&
            writeWav(tick(), dir + "Result1.wav") && writeWav(fanfare(), dir + "Result2.wav") &&
            writeWav(door(), dir + "Door.wav") && writeWav(flange(), dir + "Flange.wav") &&
            writeWav(brakeRelease(), dir + "BrakeDecompress.wav") &&
            writeWav(brakeSqueal(), dir + "BrakeStop.wav") &&
            writeWav(inverter(), dir + "Inverter.wav") && writeWav(buzzer(), dir + "Buzzer.wav") &&
            writeMp3(theme(), dir + "Theme.mp3");
  if (!ok) return false;
  Sound chime = announcementChime();
  bool spoke = true;
  for (const Announcement& a : Announcements) {
    std::optional<Sound> speech = spoke ? speak(a.text) : std::nullopt;
    if (!speech && spoke) {
      spoke = false;
      std::fprintf(stderr, "assetgen: espeak-ng is not available; announcements are chimes only\n");
    }
    if (speech) publicAddress(*speech);
    if (!writeWav(announcement(chime, speech), dir + a.file + ".wav")) return false;
  }
  return true;
}
