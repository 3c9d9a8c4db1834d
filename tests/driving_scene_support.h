#pragma once

// The driving scene through whole loop turns on the headless kit, from a course's load frame on,
// with every file a course loads in place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "drive/train_sounds.h"
#include "drive_test_support.h"
#include "world_test_support.h"

// The notch click lasts 100 ms, so that a wait for it shows on the kit's clock.
constexpr int NotchClickFrames = 4410;

class DrivingSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeCourseAssets();
    writeStandIn(Asset::CabPicture);
    writeStandIn(Asset::CabSheet);
    for (const AssetFile& sound : TrainSoundFiles) writeStandIn(sound);
    writeStandIn(Asset::NotchSound, NotchClickFrames);
    kit.keepTurns(2);
  }

  // Start-up, then the driving scene as the run set-up or the result screen leaves it: the next
  // turn is the course's load frame.
  void enterCourse(int32_t tutorialStep, int32_t courseNumber = 1,
                   ControlType controls = ControlType::Keyboard) {
    ASSERT_TRUE(startUp(game, kit));
    game.settings.saveData.controlType = controls;
    game.run.tutorialStep = tutorialStep;
    game.run.courseNumber = courseNumber;
    game.run.drivePhase = DrivePhase::Loading;
    changeScene(game.scene, SceneId::Driving);
    advanceFrameCounters(game.scene);
  }

  // The same, then the load frame: the next turn is the course's first running frame.
  void startCourse(int32_t tutorialStep, int32_t courseNumber = 1,
                   ControlType controls = ControlType::Keyboard) {
    enterCourse(tutorialStep, courseNumber, controls);
    turn();
    ASSERT_EQ(game.run.drivePhase, DrivePhase::Running);
  }

  // One loop turn, counted by the kit as the game's own loop would.
  void turn() {
    kit.pumpMessages();
    runTurn(game, kit);
  }

  // Turns for as long as going() holds, failing after limit of them.
  template <class Going>
  ::testing::AssertionResult turnWhile(Going going, int limit) {
    return stepWhile(
        going, [this] { turn(); }, limit);
  }

  // One turn with the keys down, and the next with them up again.
  void press(std::initializer_list<int> keys) {
    for (int key : keys) kit.keys[key] = true;
    turn();
    for (int key : keys) kit.keys[key] = false;
  }
  void press(int key) { press({key}); }

  // The train halts on the next frame in B1, d metres from the marker, its notches counted.
  void haltNextFrame(int32_t d) {
    TrainState& train = game.driving.train;
    train.distanceToStop = d;
    train.brakeNotch = 1;
    train.powerNotch = 0;
    train.speed = 0.05;
    game.driving.record.lastNotchSum = 1;
  }

  SoundHandle soundOf(TrainSound sound) const { return trainSound(game.resources.course, sound); }

  std::vector<DrawRecord> draws() { return kit.currentTurn().draws; }

  // This turn's draws of pieces of one picture.
  std::vector<DrawRecord> drawsOf(ImageHandle image) {
    std::vector<DrawRecord> found;
    for (const DrawRecord& d : kit.currentTurn().draws)
      if (d.image == image && d.op != DrawOp::CopyBackBuffer) found.push_back(d);
    return found;
  }

  std::vector<SoundRecord> soundsThisTurn(SoundOp op) {
    std::vector<SoundRecord> found;
    for (const SoundRecord& record : kit.currentTurn().sounds)
      if (record.op == op) found.push_back(record);
    return found;
  }

  int playsThisTurn(TrainSound sound) {
    int count = 0;
    for (const SoundRecord& record : soundsThisTurn(SoundOp::Play))
      if (record.sound == soundOf(sound)) count++;
    return count;
  }

  int copiesThisTurn() {
    int copies = 0;
    for (const DrawRecord& d : kit.currentTurn().draws)
      copies += d.op == DrawOp::CopyBackBuffer && d.image == game.screens.snapshotScreen;
    return copies;
  }

  WorkingDirectory folder;
  HeadlessKit kit;
  std::unique_ptr<GameState> owned = std::make_unique<GameState>();
  GameState& game = *owned;
};
