#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/train_sounds.h"
#include "drive_test_support.h"

namespace {

class TrainSounds : public DriveTest {
 protected:
  // One segment boundary crossed, from d + 1 to d.
  std::vector<SoundRecord> crossInto(int32_t d) {
    nextTurn();
    game.driving.train.distanceToStop = d;
    playStreamSounds(game, kit, d + 1);
    return playsThisTurn();
  }

  // The volumes the flange click was started at while crossing into d, in play order.
  std::vector<int> clicksAt(int32_t d) {
    std::vector<int> volumes;
    for (const SoundRecord& play : crossInto(d))
      if (play.sound == handleOf(TrainSound::Flange)) volumes.push_back(play.volume);
    return volumes;
  }
};

TEST_F(TrainSounds, PlayStartsTheSlotOnceInTheBackgroundAndAnEmptySlotIsSilent) {
  playTrainSound(game, kit, TrainSound::Buzzer);
  ASSERT_EQ(playsThisTurn().size(), 1u);
  EXPECT_EQ(playsThisTurn()[0].sound, handleOf(TrainSound::Buzzer));
  EXPECT_EQ(playsThisTurn()[0].mode, PlayMode::Background);

  nextTurn();
  game.resources.sceneSounds[static_cast<int>(TrainSound::Door)] = NoHandle;
  playTrainSound(game, kit, TrainSound::Door);
  EXPECT_TRUE(kit.currentTurn().sounds.empty());
}

TEST_F(TrainSounds, AnnouncementsByTheDistanceBeforeTheCrossing) {
  struct Case {
    int32_t courseNumber, distanceBefore;
    int announcementA, announcementB;
  };
  const Case cases[] = {
      {1, 400, 1, 0}, {1, 305, 0, 0}, {1, 100, 0, 1}, {1, 399, 0, 0},
      {2, 305, 1, 0}, {2, 400, 0, 0}, {2, 100, 0, 1}, {2, 306, 0, 0},
  };
  for (const Case& c : cases) {
    game.driving.train.courseNumber = c.courseNumber;
    crossInto(c.distanceBefore - 1);
    EXPECT_EQ(playsThisTurn(TrainSound::AnnouncementA), c.announcementA)
        << c.courseNumber << " at " << c.distanceBefore;
    EXPECT_EQ(playsThisTurn(TrainSound::AnnouncementB), c.announcementB)
        << c.courseNumber << " at " << c.distanceBefore;
  }
}

TEST_F(TrainSounds, JointsClickLoudAndSoftByDistanceEitherSideOfTheMarker) {
  game.settings.saveData.volumeStep = 3;
  game.driving.train.courseNumber = 2;
  std::vector<std::string> heard;
  for (int32_t d = 25; d >= -25; --d)
    for (int volume : clicksAt(d))
      heard.push_back(std::to_string(d) + "@" + std::to_string(volume));
  const std::vector<std::string> expected = {
      "25@153", "22@153", "18@78",  "15@78",  "5@153",   "2@153",
      "-2@153", "-5@153", "-15@78", "-18@78", "-22@153", "-25@153",
  };
  EXPECT_EQ(heard, expected);
}

TEST_F(TrainSounds, EachCourseShiftsThePatternAtOnePlace) {
  struct Case {
    int32_t courseNumber, d;
    std::vector<int> volumes;  // in play order: where two rules meet, the last is heard
  };
  const Case cases[] = {
      {1, 355, {78, 153}}, {1, 358, {78, 153}}, {1, 342, {153, 78}}, {1, 345, {153, 78}},
      {2, 81, {153}},      {2, 84, {153}},      {2, 68, {78}},       {2, 71, {78}},
      {2, 355, {78}},      {1, 81, {}},         {1, 68, {}},         {2, 342, {153}},
  };
  game.settings.saveData.volumeStep = 3;
  for (const Case& c : cases) {
    game.driving.train.courseNumber = c.courseNumber;
    EXPECT_EQ(clicksAt(c.d), c.volumes) << "course " << c.courseNumber << " at " << c.d;
  }
}

TEST_F(TrainSounds, ClickVolumesFollowTheVolumeStep) {
  struct Case {
    int32_t volumeStep;
    int loud, soft;
  };
  const Case cases[] = {{0, 0, 0}, {1, 51, 26}, {5, 255, 130}};
  for (const Case& c : cases) {
    game.settings.saveData.volumeStep = c.volumeStep;
    EXPECT_EQ(clicksAt(2), std::vector<int>{c.loud}) << c.volumeStep;
    EXPECT_EQ(clicksAt(18), std::vector<int>{c.soft}) << c.volumeStep;
  }
}

}  // namespace
