#include "drive/train_sounds.h"

#include <algorithm>
#include <cstdlib>

#include "app/game_state.h"

namespace {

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

// Each click restarts the sound, so where two rules meet the later one's volume is heard.
// The loop's volume reset at the next turn can still turn a soft click up before it ends.
void playClick(const GameState& game, Kit& kit, bool loud) {
  const int32_t step = std::clamp(game.settings.saveData.volumeStep, 0, MaxVolumeStep);
  const SoundHandle flange = game.resources.sceneSounds[static_cast<int>(TrainSound::Flange)];
  kit.setSoundVolume(flange,
                     loud ? masterVolume(game.settings.saveData) : step * HalfVolumePerStep);
  kit.playSound(flange, PlayMode::Background);
}

}  // namespace

void playTrainSound(const GameState& game, Kit& kit, TrainSound sound) {
  kit.playSound(game.resources.sceneSounds[static_cast<int>(sound)], PlayMode::Background);
}

void playStreamSounds(const GameState& game, Kit& kit, int32_t distanceBefore) {
  const TrainState& train = game.driving.train;
  for (const CourseAnnouncement& announcement : AnnouncementADistances)
    if (announcement.courseNumber == train.courseNumber &&
        announcement.distanceBefore == distanceBefore)
      playTrainSound(game, kit, TrainSound::AnnouncementA);
  if (distanceBefore == AnnouncementBDistance) playTrainSound(game, kit, TrainSound::AnnouncementB);

  const int32_t d = train.distanceToStop;
  for (const PatternJoint& joint : PatternJoints)
    if (std::abs(d) % JointSpacing == joint.remainder) playClick(game, kit, joint.loud);
  for (const CourseJoint& joint : CourseJoints)
    if (joint.courseNumber == train.courseNumber && joint.distance == d)
      playClick(game, kit, joint.loud);
}
