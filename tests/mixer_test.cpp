#include "platform/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Every allocation in the test program is counted, so that a test can show that mixing makes none.
std::atomic<int64_t> allocations{0};

void* operator new(size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The standard library asks for some buffers without exceptions; they must come from the same
// place as the rest, for the delete below frees them all.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
// Not inlined, so that the compiler does not take the free of what new gave for a mismatch.
[[gnu::noinline]] void operator delete(void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
  std::free(memory);
}

namespace {

int64_t allocationCount() {
  return allocations.load();
}

constexpr int Rate = 48000;
// Longer than the stop fade and the volume glide, as every device buffer is.
constexpr int Block = 1024;

// Mono sound whose frame i holds (i + 1) / 1000, so every output value names its frame.
std::shared_ptr<const SoundData> rampSound(int frames, int sampleRate = Rate) {
  auto sound = std::make_shared<SoundData>();
  sound->sampleRate = sampleRate;
  sound->channels = 1;
  for (int i = 0; i < frames; ++i) sound->samples.push_back(static_cast<float>(i + 1) / 1000);
  return sound;
}

float rampValue(int frame) {
  return static_cast<float>(frame + 1) / 1000;
}

std::vector<float> mixFrames(Mixer& mixer, int frames) {
  std::vector<float> out(2 * frames, 99.0f);
  mixer.mix(out.data(), frames);
  return out;
}

float peak(const std::vector<float>& block) {
  float largest = 0;
  for (float value : block) largest = std::max(largest, std::fabs(value));
  return largest;
}

TEST(Mixer, PlaysAtItsOwnRateSampleExactOnBothChannels) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(100));
  ASSERT_NE(sound, NoHandle);
  mixer.play(sound, false);
  std::vector<float> out = mixFrames(mixer, 120);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(out[2 * i], rampValue(i)) << i;
    ASSERT_EQ(out[2 * i + 1], rampValue(i)) << i;
  }
  for (int i = 200; i < 240; ++i) ASSERT_EQ(out[i], 0.0f) << "past the end, value " << i;
  EXPECT_EQ(mixer.isPlaying(sound), 0);
}

TEST(Mixer, StereoSoundKeepsItsChannelsApart) {
  auto stereo = std::make_shared<SoundData>();
  stereo->sampleRate = Rate;
  stereo->channels = 2;
  stereo->samples = {0.1f, -0.2f, 0.3f, -0.4f};
  Mixer mixer(Rate);
  mixer.play(mixer.add(stereo), false);
  std::vector<float> out = mixFrames(mixer, 3);
  EXPECT_EQ(out, (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0, 0}));
}

TEST(Mixer, FrequencySetsThePlaybackSpeed) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(100));
  ASSERT_EQ(mixer.setFrequency(sound, 2 * Rate), 0);
  mixer.play(sound, false);
  std::vector<float> out = mixFrames(mixer, 60);
  for (int i = 0; i < 50; ++i) ASSERT_FLOAT_EQ(out[2 * i], rampValue(2 * i)) << i;
  EXPECT_EQ(out[2 * 50], 0.0f);

  // At half speed the frames between source samples are interpolated.
  ASSERT_EQ(mixer.setFrequency(sound, Rate / 2), 0);
  mixer.play(sound, false);
  out = mixFrames(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], rampValue(0));
  EXPECT_FLOAT_EQ(out[2], (rampValue(0) + rampValue(1)) / 2);
  EXPECT_FLOAT_EQ(out[4], rampValue(1));
  EXPECT_FLOAT_EQ(out[6], (rampValue(1) + rampValue(2)) / 2);
}

TEST(Mixer, FrequencyChangeKeepsThePlaceInTheSound) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(200));
  mixer.play(sound, true);
  mixFrames(mixer, 10);
  mixer.setFrequency(sound, 2 * Rate);
  std::vector<float> out = mixFrames(mixer, 3);
  EXPECT_FLOAT_EQ(out[0], rampValue(10));
  EXPECT_FLOAT_EQ(out[2], rampValue(12));
  EXPECT_FLOAT_EQ(out[4], rampValue(14));
}

TEST(Mixer, LoopWrapsWithoutAGap) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(5));
  mixer.play(sound, true);
  std::vector<float> out = mixFrames(mixer, 12);
  for (int i = 0; i < 12; ++i) ASSERT_EQ(out[2 * i], rampValue(i % 5)) << i;
  EXPECT_EQ(mixer.isPlaying(sound), 1);

  // Slowed down, the loop interpolates from its last frame into its first.
  Mixer slow(Rate);
  SoundHandle slowSound = slow.add(rampSound(5, Rate / 2));
  slow.play(slowSound, true);
  out = mixFrames(slow, 12);
  EXPECT_FLOAT_EQ(out[2 * 9], (rampValue(4) + rampValue(0)) / 2);
  EXPECT_FLOAT_EQ(out[2 * 10], rampValue(0));
}

TEST(Mixer, ThreeVoicesSumAndAFourthPlayRestartsTheOldest) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(100));
  PlayId first = mixer.play(sound, false);
  mixFrames(mixer, 10);
  PlayId second = mixer.play(sound, false);
  mixFrames(mixer, 10);
  PlayId third = mixer.play(sound, false);
  std::vector<float> out = mixFrames(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], rampValue(20) + rampValue(10) + rampValue(0));

  PlayId fourth = mixer.play(sound, false);
  out = mixFrames(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], rampValue(0) + rampValue(11) + rampValue(1));
  EXPECT_FALSE(mixer.isPlayRunning(sound, first));
  for (PlayId running : {second, third, fourth}) EXPECT_TRUE(mixer.isPlayRunning(sound, running));
}

// A sum over the ceiling is turned down to it, not clipped: both frames come out at the ceiling.
TEST(Mixer, MixIsHeldAtTheCeiling) {
  auto loud = std::make_shared<SoundData>();
  loud->sampleRate = Rate;
  loud->channels = 1;
  loud->samples = {0.8f, -0.8f};
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(loud);
  mixer.play(sound, false);
  mixer.play(sound, false);
  std::vector<float> out = mixFrames(mixer, 2);
  EXPECT_EQ(out, (std::vector<float>{MixCeiling, MixCeiling, -MixCeiling, -MixCeiling}));
}

// The driving scene's worst case: all sixteen slots hold a sound at full scale, every one of their
// three voices plays it at full volume, all in step. No frame passes the ceiling, the first
// already sits on it, the mix allocates nothing, and once the sounds end the gain comes back up
// within the release so that a quiet sound is passed sample for sample.
TEST(Mixer, EverySlotAndVoiceAtFullScaleStaysUnderTheCeiling) {
  constexpr int Slots = 16;
  constexpr int LoudFrames = Rate / 10;
  Mixer mixer(Rate);
  auto fullScale = std::make_shared<SoundData>();
  fullScale->sampleRate = Rate;
  fullScale->channels = 2;
  for (int i = 0; i < LoudFrames; ++i) {
    const float sign = i % 7 < 4 ? 1.0f : -1.0f;  // square-ish, so that it swings both ways
    fullScale->samples.insert(fullScale->samples.end(), {sign, sign});
  }
  for (int slot = 0; slot < Slots; ++slot) {
    SoundHandle sound = mixer.add(fullScale);
    for (int voice = 0; voice < Mixer::VoicesPerSound; ++voice) mixer.play(sound, false);
  }
  std::vector<float> out(2 * LoudFrames);
  const int64_t before = allocationCount();
  mixer.mix(out.data(), LoudFrames);
  EXPECT_EQ(allocationCount(), before);
  EXPECT_EQ(out[0], MixCeiling);
  EXPECT_EQ(out[8], -MixCeiling);
  EXPECT_LE(peak(out), MixCeiling);

  mixFrames(mixer, Rate / 20);  // the release's 50 ms
  SoundHandle quiet = mixer.add(rampSound(100));
  mixer.play(quiet, false);
  std::vector<float> after = mixFrames(mixer, 100);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(after[2 * i], rampValue(i)) << i;
}

TEST(Mixer, VolumeStepsAreEvenInDecibelsFromSilenceToFullScale) {
  EXPECT_EQ(gainForVolume(255), 1.0f);
  EXPECT_EQ(gainForVolume(0), 0.0f);
  EXPECT_EQ(gainForVolume(300), 1.0f);
  EXPECT_EQ(gainForVolume(-5), 0.0f);
  float stepRatio = gainForVolume(204) / gainForVolume(255);
  EXPECT_LT(stepRatio, 0.5f);
  for (int volume : {51, 102, 153})
    EXPECT_NEAR(gainForVolume(volume + 51) / gainForVolume(volume), 1 / stepRatio, 1e-4) << volume;
}

TEST(Mixer, VolumeAppliesToPlaysAndToAPlayAlreadyRunning) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(4 * Block));
  mixer.setVolume(sound, 0);
  mixer.play(sound, true);
  EXPECT_EQ(peak(mixFrames(mixer, Block)), 0.0f);

  mixer.setVolume(sound, 153);
  mixer.commitVolumes();
  mixFrames(mixer, Block);  // the change glides in over a few milliseconds
  std::vector<float> out = mixFrames(mixer, Block);
  EXPECT_FLOAT_EQ(out[0], rampValue(2 * Block) * gainForVolume(153));
}

TEST(Mixer, AVolumeSetAndTakenBackInOneTurnIsNeverHeard) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(8 * Block));
  mixer.setVolume(sound, 0);
  mixer.play(sound, true);
  mixer.commitVolumes();
  // The turn raises the loop to full volume and silences it again; the device mixes a block
  // between the two calls, and more before the turn ends.
  mixer.setVolume(sound, 255);
  EXPECT_EQ(peak(mixFrames(mixer, Block)), 0.0f);
  mixer.setVolume(sound, 0);
  EXPECT_EQ(peak(mixFrames(mixer, Block)), 0.0f);
  mixer.commitVolumes();
  EXPECT_EQ(peak(mixFrames(mixer, Block)), 0.0f);

  // The next turn asks for 153 twice around a full-volume set: the loop glides to 153 only.
  mixer.setVolume(sound, 153);
  mixer.setVolume(sound, 255);
  EXPECT_EQ(peak(mixFrames(mixer, Block)), 0.0f);
  mixer.setVolume(sound, 153);
  mixer.commitVolumes();
  std::vector<float> out = mixFrames(mixer, Block);
  for (int i = 0; i < Block; ++i)
    ASSERT_LE(out[2 * i], rampValue(4 * Block + i) * gainForVolume(153)) << i;
  EXPECT_EQ(out[2 * (Block - 1)], rampValue(5 * Block - 1) * gainForVolume(153));
}

TEST(Mixer, APlayStartsAtTheVolumeAskedForItWithoutWaitingForTheCommit) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(4 * Block));
  mixer.setVolume(sound, 102);
  mixer.play(sound, false);
  std::vector<float> out = mixFrames(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], rampValue(0) * gainForVolume(102));
  EXPECT_FLOAT_EQ(out[2], rampValue(1) * gainForVolume(102));
}

TEST(Mixer, StopSilencesEveryVoiceByTheNextBlock) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(4 * Block));
  mixer.play(sound, true);
  mixer.play(sound, false);
  mixFrames(mixer, 10);
  ASSERT_EQ(mixer.stop(sound), 0);
  EXPECT_EQ(mixer.isPlaying(sound), 0);
  mixFrames(mixer, Block);
  EXPECT_EQ(peak(mixFrames(mixer, Block)), 0.0f);

  // A play right after a stop starts from the beginning on a free voice and lets the stopped
  // voices finish their fade.
  mixer.play(sound, true);
  mixer.play(sound, false);
  mixFrames(mixer, 10);
  mixer.stop(sound);
  mixer.play(sound, false);
  std::vector<float> out = mixFrames(mixer, Block);
  EXPECT_FLOAT_EQ(out[0], 2 * rampValue(10) + rampValue(0));
  EXPECT_FLOAT_EQ(out[Block], rampValue(Block / 2));
}

// A scene may play a sound and let go of it in the same turn: the play is still heard to its
// end, sample for sample, while the handle is dead at once and a loop fades out as if stopped.
TEST(Mixer, AReleasedSoundFinishesItsPlaysWhileItsHandleIsDeadAtOnce) {
  Mixer mixer(Rate);
  std::shared_ptr<const SoundData> door = rampSound(600);
  SoundHandle once = mixer.add(door);
  SoundHandle loop = mixer.add(rampSound(4 * Block));
  mixer.play(once, false);
  mixer.play(loop, true);
  mixFrames(mixer, 10);
  ASSERT_EQ(mixer.release(once), 0);
  ASSERT_EQ(mixer.release(loop), 0);
  for (SoundHandle dead : {once, loop}) {
    EXPECT_EQ(mixer.play(dead, false), NoPlay);
    EXPECT_EQ(mixer.isPlaying(dead), -1);
    EXPECT_EQ(mixer.stop(dead), -1);
    EXPECT_EQ(mixer.setVolume(dead, 0), -1);
    EXPECT_EQ(mixer.release(dead), -1);
  }

  // The loop is gone within a few milliseconds; the other play goes on where it was, to its end.
  std::vector<float> out = mixFrames(mixer, Block);
  for (int i = Block / 4; i < 590; ++i) ASSERT_EQ(out[2 * i + 1], rampValue(10 + i)) << i;
  for (int i = 590; i < Block; ++i) ASSERT_EQ(out[2 * i], 0.0f) << i;

  // The sound's samples are freed by the next control call, never by the mix.
  EXPECT_EQ(door.use_count(), 2);
  SoundHandle next = mixer.add(rampSound(10));
  EXPECT_EQ(door.use_count(), 1);
  // Its slot is used again, but the old handles must not reach the new sound.
  EXPECT_NE(next, once);
  EXPECT_NE(next, loop);
  EXPECT_EQ(mixer.play(once, false), NoPlay);
  EXPECT_EQ(mixer.isPlaying(next), 0);
}

// Releasing a sound that is not heard keeps nothing of it.
TEST(Mixer, ASilentSoundIsFreedWhenReleased) {
  Mixer mixer(Rate);
  std::shared_ptr<const SoundData> data = rampSound(100);
  SoundHandle played = mixer.add(data);
  mixer.play(played, false);
  mixFrames(mixer, 200);
  ASSERT_EQ(mixer.release(played), 0);
  EXPECT_EQ(data.use_count(), 1);
}

TEST(Mixer, InvalidHandlesDoNothing) {
  Mixer mixer(Rate);
  SoundHandle sound = mixer.add(rampSound(10));
  for (SoundHandle handle :
       {SoundHandle{NoHandle}, SoundHandle{sound.value + 1}, SoundHandle{0x7FFFFFFF}}) {
    EXPECT_EQ(mixer.play(handle, false), NoPlay) << handle;
    EXPECT_EQ(mixer.stop(handle), -1) << handle;
    EXPECT_EQ(mixer.setVolume(handle, 100), -1) << handle;
    EXPECT_EQ(mixer.setFrequency(handle, 44100), -1) << handle;
    EXPECT_EQ(mixer.isPlaying(handle), -1) << handle;
    EXPECT_EQ(mixer.release(handle), -1) << handle;
  }
  EXPECT_EQ(mixer.setFrequency(sound, 0), -1);
  EXPECT_EQ(mixer.add(std::make_shared<SoundData>(SoundData{Rate, 1, {}})), NoHandle);
  EXPECT_EQ(mixer.isPlaying(sound), 0);
}

}  // namespace
