#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/train.h"
#include "drive/train_sounds.h"
#include "drive_test_support.h"

namespace {

class TrainSounds : public DriveTest {
 protected:
  // One segment boundary crossed, from d + 1 to d.
  std::vector<SoundRecord> crossInto(int32_t d) {
    nextTurn();
    game.driving.train.distanceToStop = d;
    playStreamSounds(kit, game.resources.course, game.settings.saveData, game.driving, d + 1);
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
  playTrainSound(kit, game.resources.course, TrainSound::Buzzer);
  ASSERT_EQ(playsThisTurn().size(), 1u);
  EXPECT_EQ(playsThisTurn()[0].sound, handleOf(TrainSound::Buzzer));
  EXPECT_EQ(playsThisTurn()[0].mode, PlayMode::Background);

  nextTurn();
  trainSound(game.resources.course, TrainSound::Door) = NoHandle;
  playTrainSound(kit, game.resources.course, TrainSound::Door);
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

// The sound loops of the running frame: each test frame is one kit turn that runs the running
// frame's first steps, speed and brake gauge, then the loop control.
class TrainSoundLoops : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    game.settings.saveData.volumeStep = 5;
    startSilentLoops(game, kit);
  }

  void frame() {
    nextTurn();
    updateSpeed(game.driving.train);
    updateBrakeGauge(game.driving.gauge, game.driving.train);
    controlTrainSoundLoops(kit, game.resources.course, game.settings.saveData, game.driving.train,
                           game.driving.gauge);
  }

  // The loop control alone, at a speed set by the test.
  void frameAt(double speed) {
    nextTurn();
    game.driving.train.speed = speed;
    controlTrainSoundLoops(kit, game.resources.course, game.settings.saveData, game.driving.train,
                           game.driving.gauge);
  }

  // The volume set last this turn, the one the turn's present makes heard; -1 when none was set.
  int volume(TrainSound sound) {
    int last = -1;
    for (const SoundRecord& record : kit.currentTurn().sounds)
      if (record.op == SoundOp::Volume && record.sound == handleOf(sound)) last = record.value;
    return last;
  }

  // The inverter's frequencies set this turn, in order.
  std::vector<int> pitches() {
    std::vector<int> set;
    for (const SoundRecord& record : kit.currentTurn().sounds)
      if (record.op == SoundOp::Frequency) set.push_back(record.value);
    return set;
  }

  void notches(int32_t brake, int32_t power) {
    game.driving.train.brakeNotch = brake;
    game.driving.train.powerNotch = power;
  }

  TrainState& train = game.driving.train;
};

TEST(CourseSounds, ACourseLoadsItsElevenSoundsIntoTheirSlotsAndAMissingFileLeavesAGap) {
  WorkingDirectory folder;
  for (const AssetFile& sound : TrainSoundFiles) writeStandIn(sound);
  writeStandIn(Asset::Announcement3);
  std::vector<std::string> expected;
  for (const AssetFile& sound : TrainSoundFiles) expected.push_back(sound.path);

  for (int32_t course : {1, 2}) {
    HeadlessKit kit;
    auto game = std::make_unique<GameState>();
    game->driving.train.courseNumber = course;
    loadCourseSounds(*game, kit);
    if (course == 2) {
      expected[7] = "Assets\\Sound\\Announcement_3.wav";
      expected[8] = "";  // Announcement_4.wav is missing
    }
    const SoundHandle* sounds = game->resources.course.trainSounds;
    int loaded = 0;
    for (int slot = 0; slot < 11; ++slot) {
      const HeadlessSound* sound = kit.sound(sounds[slot]);
      loaded += sound != nullptr;
      EXPECT_EQ(sound ? sound->path : "", expected[slot])
          << "course " << course << " slot " << slot;
    }
    EXPECT_EQ(kit.liveSounds(), loaded) << "no sound beyond the eleven";
    // In slot order: handles come out of a fresh kit in the order of their loads.
    for (int slot = 1; slot < 11; ++slot) {
      if (sounds[slot] == NoHandle) continue;
      EXPECT_GT(sounds[slot].value, sounds[slot - 1].value);
    }
  }
}

TEST_F(TrainSoundLoops, BothLoopsStartFromTheirBeginningSilentSquealFirst) {
  std::vector<SoundRecord> plays = playsThisTurn();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].sound, handleOf(TrainSound::BrakeStop));
  EXPECT_EQ(plays[1].sound, handleOf(TrainSound::Inverter));
  for (const SoundRecord& play : plays) {
    EXPECT_EQ(play.mode, PlayMode::Loop);
    EXPECT_EQ(play.volume, 0) << play.sound;
    EXPECT_EQ(kit.sound(play.sound)->heardVolume, 0) << play.sound;
    EXPECT_EQ(kit.isSoundPlaying(play.sound), 1) << play.sound;
  }
}

TEST_F(TrainSoundLoops, InverterPitchByThePowerAndBrakeTablesCutToWholeHertz) {
  struct Case {
    int32_t brake, power;
    double speed;
    int pitch;
  };
  const Case cases[] = {
      {0, 1, 0.0, 37000},  {0, 1, 3.0, 37000},   {0, 1, 5.0, 53000},  {0, 2, 8.0, 77000},
      {0, 5, 12.0, 77000}, {0, 3, 16.25, 77500}, {0, 3, 25.0, 95000}, {0, 3, 25.9, 16505},
      {0, 4, 40.0, 24430}, {1, 0, 2.0, 37000},   {4, 0, 8.0, 37000},  {4, 0, 10.0, 41000},
      {8, 0, 25.0, 71000}, {9, 0, 25.9, 16505},  {2, 3, 20.0, 61000}, {8, 5, 30.0, 18810},
  };
  for (const Case& c : cases) {
    notches(c.brake, c.power);
    frameAt(c.speed);
    ASSERT_FALSE(pitches().empty()) << c.speed;
    // With both handles in the power pitch is set first and the brake's wins.
    EXPECT_EQ(pitches().back(), c.pitch) << "B" << c.brake << " P" << c.power << " " << c.speed;
    EXPECT_EQ(pitches().size(), (c.brake >= 1) + (c.power >= 1)) << c.speed;
  }

  // Coasting leaves the pitch alone, and so does a stopped inverter.
  notches(0, 0);
  frameAt(40.0);
  EXPECT_TRUE(pitches().empty());
  stopTrainSoundLoops(game, kit);
  notches(3, 3);
  frameAt(20.0);
  EXPECT_TRUE(pitches().empty());
}

TEST_F(TrainSoundLoops, InverterSilentAtAStandAndRisingWithTheSquareOfTheSpeedToOneKmh) {
  struct Case {
    double speed;
    int volume;
  };
  const Case cases[] = {{0.0, 0}, {0.05, 0}, {0.5, 63}, {0.9, 206}, {1.0, 255}, {1.01, 255}};
  notches(0, 1);
  for (const Case& c : cases) {
    frameAt(c.speed);
    EXPECT_EQ(volume(TrainSound::Inverter), c.volume) << c.speed;
  }

  // Starting off in P1: silent while standing, then up to full volume once past 1 km/h.
  train.speed = 0.0;
  frameAt(0.0);
  int last = volume(TrainSound::Inverter);
  EXPECT_EQ(last, 0);
  for (int frames = 0; train.speed <= 1.0; ++frames) {
    ASSERT_LT(frames, 200) << "P1 never took the train past 1 km/h";
    frame();
    ASSERT_GE(volume(TrainSound::Inverter), last) << train.speed;
    last = volume(TrainSound::Inverter);
    ASSERT_LE(last, train.speed < 1.0 ? 254 : 255) << train.speed;
    EXPECT_EQ(pitches(), std::vector<int>{37000});
  }
  EXPECT_EQ(last, 255);
}

TEST_F(TrainSoundLoops,
       ABrakeApplicationSilencesTheInverterFor41FramesThenItWhinesAtTheBrakePitch) {
  notches(0, 0);
  train.speed = 40.0;
  frame();
  notches(4, 0);
  for (int n = 1; n <= 41; ++n) {
    frame();
    ASSERT_EQ(volume(TrainSound::Inverter), 0) << "frame " << n;
    ASSERT_EQ(pitches().size(), 1u);
  }
  frame();
  EXPECT_EQ(volume(TrainSound::Inverter), 255);
  EXPECT_EQ(pitches(), std::vector<int>{static_cast<int>(16000 + 562 * (train.speed - 25))});
  for (int n = 0; n < 30; ++n) frame();
  EXPECT_EQ(game.driving.gauge.brakingFrames, 60);

  // Stepping the brake up after a long application sets the count back to 45, as the notch input
  // does: the whine goes on.
  notches(5, 0);
  game.driving.gauge.brakingFrames = 45;
  frame();
  EXPECT_EQ(volume(TrainSound::Inverter), 255);
  // A fresh application from B0 is quiet again.
  notches(0, 0);
  frame();
  notches(1, 0);
  frame();
  EXPECT_EQ(volume(TrainSound::Inverter), 0);
}

TEST_F(TrainSoundLoops, CoastingSilencesBothLoopsWhateverTheSpeed) {
  notches(0, 0);
  for (double speed : {0.0, 2.0, 3.5, 40.0}) {
    frameAt(speed);
    EXPECT_EQ(volume(TrainSound::Inverter), 0) << speed;
    EXPECT_EQ(volume(TrainSound::BrakeStop), 0) << speed;
  }
}

TEST_F(TrainSoundLoops, SquealSwellsFromFourKmhHoldsFromThreeToOneAndFadesToTheStand) {
  struct Case {
    double speed;
    int volume;
  };
  const Case cases[] = {
      {4.5, 0}, {4.0, 0}, {3.5, 127}, {3.0, 255}, {2.0, 255}, {1.0, 255}, {0.5, 127}, {0.0, 0},
  };
  for (int32_t brake : {1, 8, 9}) {
    notches(brake, 0);
    for (const Case& c : cases) {
      frameAt(c.speed);
      EXPECT_EQ(volume(TrainSound::BrakeStop), c.volume) << "B" << brake << " " << c.speed;
    }
  }
  // Power alone never squeals.
  notches(0, 2);
  frameAt(2.0);
  EXPECT_EQ(volume(TrainSound::BrakeStop), 0);
}

TEST_F(TrainSoundLoops, MutingKeepsBothLoopsRunningAndStoppingEndsThemSquealFirst) {
  nextTurn();
  muteTrainSoundLoops(game, kit);
  EXPECT_EQ(volume(TrainSound::BrakeStop), 0);
  EXPECT_EQ(volume(TrainSound::Inverter), 0);
  EXPECT_EQ(kit.isSoundPlaying(handleOf(TrainSound::Inverter)), 1);

  nextTurn();
  stopTrainSoundLoops(game, kit);
  const std::vector<SoundRecord>& stops = kit.currentTurn().sounds;
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].op, SoundOp::Stop);
  EXPECT_EQ(stops[0].sound, handleOf(TrainSound::BrakeStop));
  EXPECT_EQ(stops[1].sound, handleOf(TrainSound::Inverter));
  EXPECT_EQ(kit.isSoundPlaying(handleOf(TrainSound::BrakeStop)), 0);
  EXPECT_EQ(kit.isSoundPlaying(handleOf(TrainSound::Inverter)), 0);

  // Without their sounds nothing happens at all.
  trainSound(game.resources.course, TrainSound::BrakeStop) = NoHandle;
  trainSound(game.resources.course, TrainSound::Inverter) = NoHandle;
  nextTurn();
  notches(3, 3);
  frameAt(20.0);
  muteTrainSoundLoops(game, kit);
  stopTrainSoundLoops(game, kit);
  EXPECT_TRUE(kit.currentTurn().sounds.empty());
}

// Our own loops in the slots the course leaves free, beside the course's two.
class OwnSoundLoops : public TrainSoundLoops {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    for (TrainSound loop : OwnLoops) {
      const std::string name = fileOf(loop);
      writeTestWav("Assets/Sound/" + name + ".wav", 441);
      trainSound(game.resources.course, loop) =
          kit.loadSound(("Assets\\Sound\\" + name + ".wav").c_str());
    }
    game.settings.saveData.volumeStep = 5;
    startSilentLoops(game, kit);
  }

  static std::string fileOf(TrainSound loop) {
    return loop == TrainSound::Rolling          ? "Rolling"
           : loop == TrainSound::EmergencyBrake ? "EmergencyBrake"
                                                : "CabAmbience";
  }

  // The running frame's loop control, the course's then ours, at a speed set by the test.
  void runningAt(double speed) {
    frameAt(speed);
    controlRunningLoops(kit, game.resources.course, game.settings.saveData, game.driving.train);
  }

  int pitch(TrainSound sound) {
    int last = -1;
    for (const SoundRecord& record : kit.currentTurn().sounds)
      if (record.op == SoundOp::Frequency && record.sound == handleOf(sound)) last = record.value;
    return last;
  }

  static constexpr TrainSound OwnLoops[] = {TrainSound::Rolling, TrainSound::EmergencyBrake,
                                            TrainSound::CabAmbience};
};

TEST_F(OwnSoundLoops, OurLoopsStartSilentAfterTheCoursesTwo) {
  const std::vector<SoundRecord> plays = playsThisTurn();
  ASSERT_EQ(plays.size(), 5u);
  const TrainSound order[] = {TrainSound::BrakeStop, TrainSound::Inverter, TrainSound::Rolling,
                              TrainSound::EmergencyBrake, TrainSound::CabAmbience};
  for (size_t i = 0; i < plays.size(); ++i) {
    EXPECT_EQ(plays[i].sound, handleOf(order[i])) << i;
    EXPECT_EQ(plays[i].mode, PlayMode::Loop) << i;
    EXPECT_EQ(plays[i].volume, 0) << i;
  }
}

// Whatever the handles, the rolling noise is silent at a stand, swells with the square root of
// the speed to full volume at 50 km/h and rises in pitch from half its rate at a stand.
TEST_F(OwnSoundLoops, RollingFollowsTheSpeedWhateverTheHandles) {
  struct Case {
    double speed;
    int volume, pitch;
  };
  const Case cases[] = {
      {0.0, 0, 22050},    {0.5, 25, 22270},   {12.5, 127, 27562},
      {25.0, 180, 33075}, {50.0, 255, 44100}, {70.0, 255, 52920},
  };
  for (auto [brake, power] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{4, 0}}) {
    notches(brake, power);
    for (const Case& c : cases) {
      runningAt(c.speed);
      EXPECT_EQ(volume(TrainSound::Rolling), c.volume) << brake << power << " " << c.speed;
      EXPECT_EQ(pitch(TrainSound::Rolling), c.pitch) << c.speed;
      // The cab's ambience is left at the master volume the loop gives every slot.
      EXPECT_EQ(volume(TrainSound::CabAmbience), -1) << c.speed;
    }
  }
}

TEST_F(OwnSoundLoops, TheEmergencyBrakeGrindsOnlyInB9AtSpeedAndFadesBelow20Kmh) {
  struct Case {
    int32_t brake;
    double speed;
    int volume;
  };
  const Case cases[] = {{9, 40.0, 255}, {9, 20.0, 255}, {9, 10.0, 127}, {9, 2.0, 25},
                        {9, 0.0, 0},    {8, 40.0, 0},   {1, 10.0, 0},   {0, 40.0, 0}};
  for (const Case& c : cases) {
    notches(c.brake, 0);
    runningAt(c.speed);
    EXPECT_EQ(volume(TrainSound::EmergencyBrake), c.volume) << "B" << c.brake << " " << c.speed;
  }
}

// Paused, every loop runs on silent; at the platform or the tutorial's end all five stop, the
// course's first, and stay silent while the loop sets every slot to the full volume.
TEST_F(OwnSoundLoops, OurLoopsAreSilentWhereverTheCoursesAre) {
  notches(9, 0);
  runningAt(30.0);
  nextTurn();
  muteTrainSoundLoops(game, kit);
  for (TrainSound loop : OwnLoops) {
    EXPECT_EQ(volume(loop), 0) << fileOf(loop);
    EXPECT_EQ(kit.isSoundPlaying(handleOf(loop)), 1) << fileOf(loop);
  }

  nextTurn();
  stopTrainSoundLoops(game, kit);
  const std::vector<SoundRecord>& stops = kit.currentTurn().sounds;
  ASSERT_EQ(stops.size(), 5u);
  EXPECT_EQ(stops[0].sound, handleOf(TrainSound::BrakeStop));
  EXPECT_EQ(stops[1].sound, handleOf(TrainSound::Inverter));
  for (TrainSound loop : OwnLoops) EXPECT_EQ(kit.isSoundPlaying(handleOf(loop)), 0);
}
