#include <flite/flite.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "assetgen.h"
#include "sound_synth.h"

extern "C" cst_voice* register_cmu_us_slt(const char* voxdir);
extern "C" void unregister_cmu_us_slt(cst_voice* voice);

namespace {

constexpr int Rate = 44100;
// The game plays the inverter between 16 000 and 95 000 Hz; recorded at 37 000 Hz, the pitch at
// a standing start is the recorded one, and the range spans the whine's real rise and fall
// (about 390 Hz to 2.3 kHz for the whine).
constexpr int InverterRate = 37000;

// Levels of the sounds that play together while driving, in dBFS: the announcements' speech (its
// active level), the chime before it, and the inverter under them (its RMS).
constexpr double AnnouncementLevel = -18;
constexpr double ChimeOverSpeech = -2;
constexpr double InverterLevel = -25;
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
  // Quiet enough to sit under the announcements at full volume.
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

// Speech from the linked-in voice at the game's rate, or nothing when the voice fails.
std::optional<Sound> speak(cst_voice* voice, const std::string& text) {
  cst_wave* wave = flite_text_to_wave(text.c_str(), voice);
  if (!wave || wave->num_samples <= 0) {
    std::fprintf(stderr, "assetgen: the voice could not say \"%s\"\n", text.c_str());
    if (wave) delete_wave(wave);
    return std::nullopt;
  }
  std::vector<float> raw(static_cast<size_t>(wave->num_samples));
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = wave->samples[i] / 32768.0f;
  Sound speech;
  speech.samples = resample(raw, wave->sample_rate, Rate);
  delete_wave(wave);
  return speech;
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

void levelTo(Sound& sound, double db) {
  float gain = static_cast<float>(decibels(db) / activeLevel(sound.samples, sound.rate));
  for (float& v : sound.samples) v *= gain;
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
            writeMp3(theme(), assetFilePath(assetsDir, Asset::Theme));
  if (!ok) return false;
  Sound chime = announcementChime();
  publicAddress(chime);
  levelTo(chime, AnnouncementLevel + ChimeOverSpeech);
  flite_init();
  cst_voice* voice = register_cmu_us_slt(nullptr);
  // A little slower than the voice's own pace, as an announcer speaks.
  flite_feat_set_float(voice->features, "duration_stretch", 1.1f);
  bool spoken = true;
  for (const Announcement& a : Announcements) {
    std::optional<Sound> speech = speak(voice, a.text);
    if (!speech) {
      spoken = false;
      break;
    }
    publicAddress(*speech);
    levelTo(*speech, AnnouncementLevel);
    spoken = writeWav(announcement(chime, *speech), assetFilePath(assetsDir, a.file));
    if (!spoken) break;
  }
  unregister_cmu_us_slt(voice);
  return spoken;
}
