/*
 * Plays generated tones through the SDL kit and checks what reaches the audio device. SDL's disk
 * driver writes the mixed output to a raw file, which the tests read back as floats to measure
 * peak and length; the dummy driver serves where only timing and return values matter. The driver
 * is chosen through the environment, so the variables must be set before the kit starts. The kit
 * must be shut down before the file is read, so that the device has finished writing it.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/mixer.h"
#include "platform/sdl/sdl_kit.h"
#include "start_kit.h"

namespace {

namespace fs = std::filesystem;

constexpr float ToneAmplitude = 0.5f;

// Writes a mono 440 Hz sine as a float WAV, so that no rounding to integers disturbs the peak the
// tests measure. A failed ASSERT leaves only this helper, not its caller.
void writeTone(const fs::path& path, int sampleRate, int frames) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i)
    samples[i] = ToneAmplitude * std::sin(6.2831853f * 440.0f * static_cast<float>(i) /
                                          static_cast<float>(sampleRate));
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

// A tone where the kit looks for Assets (beside this program), an audio driver chosen through
// the environment, and a scratch folder; all of it is undone afterwards.
class KitSound : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so it needs a string it can write to.
    std::string pattern = (fs::temp_directory_path() / "velmarod-audio-XXXXXX").string();
    scratch_ = mkdtemp(pattern.data());
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    fs::path assets = fs::path(base) / "Assets";
    SDL_free(base);
    // This must be asked before the folders are created, or the answer would be yes every time and
    // TearDown would leave behind an Assets folder made here.
    createdAssets_ = !fs::exists(assets);
    fs::create_directories(assets / "Sound");
    assets_ = assets;
    // 11025 frames at 44100 a second last a quarter of a second; the long tone lasts four.
    writeTone(assets / "Sound" / ToneName, 44100, 11025);
    writeTone(assets / "Sound" / LongToneName, 44100, 4 * 44100);
  }

  // The kit goes first, so that the device no longer uses the files being removed. Some tests have
  // shut it down already, so shutdown has to bear a second call. The variables are cleared so that
  // the next test starts with no driver chosen.
  void TearDown() override {
    kit_.shutdown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    fs::remove(assets_ / "Sound" / ToneName);
    fs::remove(assets_ / "Sound" / LongToneName);
    if (createdAssets_) fs::remove_all(assets_);
    fs::remove_all(scratch_);
  }

  static constexpr const char* ToneName = "AudioDeviceTestTone.wav";
  // The kit is asked for sounds by backslash paths from Assets, so this must name the same file as
  // ToneName.
  static constexpr const char* TonePath = "Assets\\Sound\\AudioDeviceTestTone.wav";
  static constexpr const char* LongToneName = "AudioDeviceTestLongTone.wav";
  static constexpr const char* LongTonePath = "Assets\\Sound\\AudioDeviceTestLongTone.wav";

  SdlKit kit_;
  fs::path scratch_;
  fs::path assets_;
  bool createdAssets_ = false;
};

TEST_F(KitSound, BlockingPlayReachesTheDeviceAndReturnsWhenFinished) {
  fs::path output = scratch_ / "mixed.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(startKitForTest(kit_, WindowSettings{}), 0);
  ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");

  SoundHandle tone = kit_.loadSound(TonePath);
  ASSERT_NE(tone, NoHandle);
  // A missing file gives NoHandle, and using NoHandle gives -1, which differs from the 0 of a
  // sound that is loaded but not playing.
  EXPECT_EQ(kit_.loadSound("Assets\\Sound\\Missing.wav"), NoHandle);
  EXPECT_EQ(kit_.playSound(NoHandle, PlayMode::WaitUntilEnd), -1);
  EXPECT_EQ(kit_.isSoundPlaying(NoHandle), -1);

  ASSERT_EQ(kit_.playSound(tone, PlayMode::WaitUntilEnd), 0);
  EXPECT_EQ(kit_.isSoundPlaying(tone), 0);
  kit_.shutdown();

  std::ifstream file(output, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<float> mixed(bytes.size() / sizeof(float));
  std::memcpy(mixed.data(), bytes.data(), mixed.size() * sizeof(float));
  // A quarter second at 48000 frames a second is 12000 frames of two floats. This is only a lower
  // bound, since the device also writes silence around the tone.
  ASSERT_GE(mixed.size(), 2u * 12000) << "a quarter second of stereo at the device rate";
  float peak = 0;
  for (float value : mixed) peak = std::max(peak, std::fabs(value));
  EXPECT_NEAR(peak, ToneAmplitude, 0.02f);
}

// The peak is taken over the whole recording, so even a short stretch at volume 255 would raise it
// above the level for 102. The loop keeps the tone sounding however long the delays turn out.
TEST_F(KitSound, AVolumeSetAndTakenBackBeforeThePresentIsNeverHeard) {
  fs::path output = scratch_ / "mixed.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(startKitForTest(kit_, WindowSettings{}), 0);
  SoundHandle tone = kit_.loadSound(TonePath);
  kit_.setSoundVolume(tone, 0);
  ASSERT_EQ(kit_.playSound(tone, PlayMode::Loop), 0);
  kit_.present();

  // The device goes on mixing while the full volume waits for the present, which takes it back.
  kit_.setSoundVolume(tone, 255);
  // Gives the device time to mix; without this wait a volume applied too early could go unrecorded
  // and the test would still pass.
  SDL_Delay(80);
  kit_.setSoundVolume(tone, 0);
  kit_.present();
  kit_.setSoundVolume(tone, 102);
  kit_.present();
  SDL_Delay(80);
  kit_.shutdown();

  std::ifstream file(output, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<float> mixed(bytes.size() / sizeof(float));
  std::memcpy(mixed.data(), bytes.data(), mixed.size() * sizeof(float));
  float peak = 0;
  for (float value : mixed) peak = std::max(peak, std::fabs(value));
  EXPECT_NEAR(peak, ToneAmplitude * gainForVolume(102), 0.01f);
}

TEST_F(KitSound, UnknownDriverFallsBackToASilentDeviceThatStillPlays) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_EQ(startKitForTest(kit_, WindowSettings{}), 0);
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");

  SoundHandle tone = kit_.loadSound(TonePath);
  ASSERT_NE(tone, NoHandle);
  // Looping makes sure the sound is still going when asked; a single quarter second might be over
  // on a slow machine.
  ASSERT_EQ(kit_.playSound(tone, PlayMode::Loop), 0);
  EXPECT_EQ(kit_.isSoundPlaying(tone), 1);
  EXPECT_EQ(kit_.stopSound(tone), 0);
  EXPECT_EQ(kit_.isSoundPlaying(tone), 0);
  // Returns only once the dummy device has consumed the sound.
  ASSERT_EQ(kit_.playSound(tone, PlayMode::WaitUntilEnd), 0);
  EXPECT_EQ(kit_.releaseSound(tone), 0);
  EXPECT_EQ(kit_.isSoundPlaying(tone), -1);
}

// Reads the disk driver's headerless output as interleaved stereo floats. Bytes short of a whole
// float at the end are dropped, and a file that cannot be opened gives an empty result.
std::vector<float> readMixed(const fs::path& output) {
  std::ifstream file(output, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<float> mixed(bytes.size() / sizeof(float));
  std::memcpy(mixed.data(), bytes.data(), mixed.size() * sizeof(float));
  return mixed;
}

// Leaving a scene releases its sounds in the same turn as its last play: the play is still
// heard whole on the device.
TEST_F(KitSound, ASoundReleasedRightAfterItsPlayIsHeardWhole) {
  fs::path output = scratch_ / "mixed.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(startKitForTest(kit_, WindowSettings{}), 0);
  SoundHandle tone = kit_.loadSound(TonePath);
  ASSERT_EQ(kit_.playSound(tone, PlayMode::Background), 0);
  ASSERT_EQ(kit_.releaseSound(tone), 0);
  EXPECT_EQ(kit_.isSoundPlaying(tone), -1);
  // The handle is dead, so the end of the sound cannot be asked for; 600 ms leaves ample room for
  // 250 ms of tone.
  SDL_Delay(600);
  kit_.shutdown();

  // A quarter second of tone at the device's rate, in both channels.
  const std::vector<float> mixed = readMixed(output);
  // Counts left samples that are not silent: 48000 / 4 = 12000 expected, give or take 480. The
  // slack also covers samples where the sine itself is exactly zero. A tone cut off at its release
  // would fall far short.
  int64_t soundingFrames = 0;
  float peak = 0;
  for (size_t i = 0; i + 1 < mixed.size(); i += 2) {
    if (mixed[i] != 0.0f) ++soundingFrames;
    peak = std::max(peak, std::fabs(mixed[i]));
  }
  EXPECT_NEAR(peak, ToneAmplitude, 0.02f);
  EXPECT_NEAR(static_cast<double>(soundingFrames), 48000 / 4.0, 48000 / 100.0);
}

// A front-end confirm sound plays to its end before the scene changes; when the window is closed
// meanwhile the wait ends at once, and the game's loop then ends at its next look at the window.
TEST_F(KitSound, ClosingTheWindowEndsABlockingPlay) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(startKitForTest(kit_, WindowSettings{}), 0);
  SoundHandle tone = kit_.loadSound(LongTonePath);
  ASSERT_NE(tone, NoHandle);
  // The main thread is blocked inside playSound, so the close has to come from another one; SDL
  // allows events to be pushed from any thread.
  std::thread closer([] {
    SDL_Delay(100);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
  });
  // A wait that is cut short still returns 0. The sound itself is not stopped, which is how the
  // check below tells an early return from a full one.
  EXPECT_EQ(kit_.playSound(tone, PlayMode::WaitUntilEnd), 0);
  closer.join();
  EXPECT_EQ(kit_.isSoundPlaying(tone), 1) << "the wait lasted the whole four seconds";
  // Asked twice because the close must be remembered, not used up by the first look.
  EXPECT_NE(kit_.pumpMessages(), 0);
  EXPECT_NE(kit_.pumpMessages(), 0);
}

}  // namespace
