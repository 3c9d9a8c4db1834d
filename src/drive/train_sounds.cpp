#include "drive/train_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <span>

#include "layouts/asset_manifest.h"
#include "state/game_state.h"

namespace {

// Slot by slot in load order; only the two announcements before the stop differ between courses.
struct TrainSoundFile {
  const char* courseOne;
  const char* courseTwo;
};

constexpr TrainSoundFile TrainSoundFiles[] = {
    {Asset::DoorSound.path, Asset::DoorSound.path},
    {Asset::FlangeSound.path, Asset::FlangeSound.path},
    {Asset::BrakeDecompressSound.path, Asset::BrakeDecompressSound.path},
    {Asset::BrakeStopSound.path, Asset::BrakeStopSound.path},
    {Asset::NotchSound.path, Asset::NotchSound.path},
    {Asset::InverterSound.path, Asset::InverterSound.path},
    {Asset::Announcement0.path, Asset::Announcement0.path},
    {Asset::Announcement1.path, Asset::Announcement3.path},
    {Asset::Announcement2.path, Asset::Announcement4.path},
    {Asset::BuzzerSound.path, Asset::BuzzerSound.path},
    {Asset::FirstStationSound.path, Asset::FirstStationSound.path},
    {Asset::RollingSound.path, Asset::RollingSound.path},
    {Asset::EmergencyBrakeSound.path, Asset::EmergencyBrakeSound.path},
    {Asset::CabAmbienceSound.path, Asset::CabAmbienceSound.path},
};

// The loops of the course: the squeal and the inverter first, then ours.
constexpr TrainSound TrainLoops[] = {TrainSound::BrakeStop, TrainSound::Inverter,
                                     TrainSound::Rolling, TrainSound::EmergencyBrake,
                                     TrainSound::CabAmbience};

// The inverter's pitch over a speed band: base + perKmh × (v − from), in Hz.
struct PitchBand {
  double upToSpeed;  // km/h, the band's top (inclusive)
  double base;
  double perKmh;
  double from;
};

constexpr double AnySpeed = 1e9;  // the top band's

// clang-format off
constexpr PitchBand PowerPitch[] = {
    {3, 37000, 0, 0},
    {8, 37000, 8000, 3},
    {16, 77000, 0, 0},
    {25, 77000, 2000, 16},
    {AnySpeed, 16000, 562, 25},
};
// clang-format on

constexpr PitchBand BrakePitch[] = {
    {8, 37000, 0, 0},
    {25, 37000, 2000, 8},
    {AnySpeed, 16000, 562, 25},
};

// The inverter keeps quiet for the first 41 frames of a brake application while the air brake
// alone takes hold.
constexpr int32_t InverterQuietBrakingFrames = 42;
constexpr double FullInverterSpeed = 1.0;  // km/h; below it the whine fades with v squared
constexpr double SquealStartSpeed = 4.0;   // km/h; the squeal swells in from here down to 3
constexpr double FullSquealSpeed = 3.0;
constexpr double SquealFadeSpeed = 1.0;  // km/h; below it the squeal fades with the speed

// The rolling noise is recorded at RollingRecordedSpeed and played at RecordedRate there; it
// sounds an octave lower near a stand, and its loudness grows with the square root of the speed
// up to that speed, so that it fades in smoothly from silence.
constexpr int RecordedRate = 44100;
constexpr double RollingRecordedSpeed = 50.0;  // km/h
constexpr double RollingPitchAtRest = 0.5;     // of RecordedRate
// The emergency brake's grind is full from EmergencyGrindFullSpeed up and fades out below it
// with the speed, as the squeal takes over; its pitch drops a little with the wheels.
constexpr double EmergencyGrindFullSpeed = 20.0;  // km/h
constexpr double EmergencyPitchAtRest = 0.7;      // of RecordedRate

constexpr int32_t HalfVolumePerStep = 26;
constexpr int32_t AnnouncementBDistance = 100;
constexpr int32_t JointSpacing = 20;  // metres between repeats of the joint pattern

// Announcement A comes at a distance of its own on each course.
struct CourseAnnouncement {
  int32_t courseNumber;
  int32_t distanceBefore;
};

constexpr CourseAnnouncement AnnouncementADistances[] = {
    {1, 400},
    {2, 305},
};

// Where |d| mod 20 falls in the repeating pattern of joints, and how loud its click is.
struct PatternJoint {
  int32_t remainder;
  bool loud;
};

constexpr PatternJoint PatternJoints[] = {
    {2, true},    // loud
    {5, true},    // loud
    {15, false},  // soft
    {18, false},  // soft
};

// One place on each course where the joints leave the pattern; its clicks follow the pattern's.
struct CourseJoint {
  int32_t courseNumber;
  int32_t distance;
  bool loud;
};

constexpr CourseJoint CourseJoints[] = {
    {1, 355, true},   // loud
    {1, 358, true},   // loud
    {1, 342, false},  // soft
    {1, 345, false},  // soft
    {2, 81, true},    // loud
    {2, 84, true},    // loud
    {2, 68, false},   // soft
    {2, 71, false},   // soft
};

int pitchFor(std::span<const PitchBand> bands, double speed) {
  // The last band has no top.
  const auto band = std::find_if(bands.begin(), bands.end() - 1,
                                 [speed](const PitchBand& b) { return speed <= b.upToSpeed; });
  return static_cast<int>(band->base + band->perKmh * (speed - band->from));
}

int inverterVolume(const TrainState& train, const BrakeGauge& gauge, int fullVolume) {
  const double v = train.speed;
  if (v == 0.0) return 0;
  if (train.brakeNotch >= 1 && gauge.brakingFrames < InverterQuietBrakingFrames) return 0;
  if (v > FullInverterSpeed) return fullVolume;
  return static_cast<int>(fullVolume * v * v);
}

int squealVolume(const TrainState& train, int fullVolume) {
  const double v = train.speed;
  if (train.brakeNotch < 1 || v <= 0.0 || v > SquealStartSpeed) return 0;
  if (v > FullSquealSpeed) return static_cast<int>(fullVolume * (SquealStartSpeed - v));
  if (v <= SquealFadeSpeed) return static_cast<int>(fullVolume * v);
  return fullVolume;
}

int recordedRateShare(double atRest, double speed) {
  return static_cast<int>(RecordedRate *
                          (atRest + (1 - atRest) * std::max(speed, 0.0) / RollingRecordedSpeed));
}

int rollingVolume(const TrainState& train, int fullVolume) {
  if (train.speed <= 0.0) return 0;
  return static_cast<int>(
      fullVolume * std::sqrt(std::min(train.speed, RollingRecordedSpeed) / RollingRecordedSpeed));
}

int emergencyBrakeVolume(const TrainState& train, int fullVolume) {
  if (train.brakeNotch != EmergencyNotch || train.speed <= 0.0) return 0;
  return static_cast<int>(fullVolume * std::min(train.speed, EmergencyGrindFullSpeed) /
                          EmergencyGrindFullSpeed);
}

// Each click restarts the sound, so where two rules meet the later one's volume is heard; that
// volume is kept for holdClickVolume.
void playJointClick(Kit& kit, const CourseResources& course, const SaveData& settings,
                    TrainSoundState& sounds, bool loud) {
  const int32_t step = std::clamp(settings.volumeStep, 0, MaxVolumeStep);
  const int volume = loud ? masterVolume(settings) : step * HalfVolumePerStep;
  const SoundHandle flange = trainSound(course, TrainSound::Flange);
  kit.setSoundVolume(flange, volume);
  kit.playSound(flange, PlayMode::Background);
  sounds.click = flange;
  sounds.clickVolume = volume;
}

}  // namespace

void loadCourseSounds(GameState& game, Kit& kit) {
  static_assert(std::size(TrainSoundFiles) == TrainSoundCount, "one file per train sound");
  int slot = 0;
  for (const TrainSoundFile& file : TrainSoundFiles)
    game.resources.course.trainSounds[slot++] =
        kit.loadSound(game.driving.train.courseNumber == 2 ? file.courseTwo : file.courseOne);
}

void startSilentLoops(const GameState& game, Kit& kit) {
  // Silenced before the start rather than after it, so not a moment of any is heard at the
  // volume it was loaded with.
  for (TrainSound loop : TrainLoops) {
    kit.setSoundVolume(trainSound(game.resources.course, loop), 0);
    kit.playSound(trainSound(game.resources.course, loop), PlayMode::Loop);
  }
}

void controlTrainSoundLoops(Kit& kit, const CourseResources& course, const SaveData& settings,
                            const TrainState& train, const BrakeGauge& gauge) {
  const SoundHandle inverter = trainSound(course, TrainSound::Inverter);
  const SoundHandle squeal = trainSound(course, TrainSound::BrakeStop);
  if (kit.isSoundPlaying(inverter) == 1) {
    // With both handles in, the brake's pitch is the one left set.
    if (train.powerNotch >= 1) kit.setSoundFrequency(inverter, pitchFor(PowerPitch, train.speed));
    if (train.brakeNotch >= 1) kit.setSoundFrequency(inverter, pitchFor(BrakePitch, train.speed));
  }
  if (train.powerNotch == 0 && train.brakeNotch == 0) {
    kit.setSoundVolume(inverter, 0);
    kit.setSoundVolume(squeal, 0);
    return;
  }
  const int fullVolume = masterVolume(settings);
  kit.setSoundVolume(inverter, inverterVolume(train, gauge, fullVolume));
  kit.setSoundVolume(squeal, squealVolume(train, fullVolume));
}

void controlRunningLoops(Kit& kit, const CourseResources& course, const SaveData& settings,
                         const TrainState& train) {
  const int fullVolume = masterVolume(settings);
  const SoundHandle rolling = trainSound(course, TrainSound::Rolling);
  const SoundHandle grind = trainSound(course, TrainSound::EmergencyBrake);
  kit.setSoundFrequency(rolling, recordedRateShare(RollingPitchAtRest, train.speed));
  kit.setSoundVolume(rolling, rollingVolume(train, fullVolume));
  kit.setSoundFrequency(grind, recordedRateShare(EmergencyPitchAtRest, train.speed));
  kit.setSoundVolume(grind, emergencyBrakeVolume(train, fullVolume));
}

void muteTrainSoundLoops(const GameState& game, Kit& kit) {
  for (TrainSound loop : TrainLoops) kit.setSoundVolume(trainSound(game.resources.course, loop), 0);
}

void stopTrainSoundLoops(const GameState& game, Kit& kit) {
  for (TrainSound loop : TrainLoops) kit.stopSound(trainSound(game.resources.course, loop));
}

// The kit's volume is the sound's, for its running plays too, and the loop sets every slot to the
// full volume each turn: so the driving scene sets a click's own volume again in every turn while
// it plays. The kit sounds only the last volume set in a turn, so the full one is never heard.
// Which turns ask the kit whether the click plays is kept as it is, since a journal holds the
// answers turn by turn: a turn asks when the course's flange sound is the latest click.
void holdClickVolume(const GameState& game, Kit& kit) {
  const SoundHandle flange = trainSound(game.resources.course, TrainSound::Flange);
  const TrainSoundState& sounds = game.driving.sounds;
  if (flange == sounds.click && kit.isSoundPlaying(flange) == 1)
    kit.setSoundVolume(flange, sounds.clickVolume);
}

void playTrainSound(Kit& kit, const CourseResources& course, TrainSound sound) {
  kit.playSound(trainSound(course, sound), PlayMode::Background);
}

void playStreamSounds(Kit& kit, const CourseResources& course, const SaveData& settings,
                      DrivingState& driving, int32_t distanceBefore) {
  const TrainState& train = driving.train;
  for (const CourseAnnouncement& announcement : AnnouncementADistances)
    if (announcement.courseNumber == train.courseNumber &&
        announcement.distanceBefore == distanceBefore)
      playTrainSound(kit, course, TrainSound::AnnouncementA);
  if (distanceBefore == AnnouncementBDistance)
    playTrainSound(kit, course, TrainSound::AnnouncementB);

  const int32_t d = train.distanceToStop;
  for (const PatternJoint& joint : PatternJoints)
    if (std::abs(d) % JointSpacing == joint.remainder)
      playJointClick(kit, course, settings, driving.sounds, joint.loud);
  for (const CourseJoint& joint : CourseJoints)
    if (joint.courseNumber == train.courseNumber && joint.distance == d)
      playJointClick(kit, course, settings, driving.sounds, joint.loud);
}
