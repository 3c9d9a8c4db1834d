#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drive/train_sounds.h"
#include "platform/headless/headless_kit.h"
#include "state/game_state.h"
#include "test_support.h"

// The driving scene's sound files in slot order, as a course loads them.
inline const char* const TrainSoundFiles[] = {
    "Door",           "Flange",         "BrakeDecompress", "BrakeStop", "Notch",   "Inverter",
    "Announcement_0", "Announcement_1", "Announcement_2",  "Buzzer",    "Kestrin",
};

// A game on the headless kit with the train's sounds in their slots, in a fresh working directory.
// Each frame of a test is one kit turn, so the sounds of a frame can be read on their own.
class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int slot = 0;
    for (const char* name : TrainSoundFiles) {
      writeTestWav(std::string("Assets/Sound/") + name + ".wav", 441);
      game.resources.course.trainSounds[slot++] =
          kit.loadSound((std::string("Assets\\Sound\\") + name + ".wav").c_str());
    }
    ASSERT_NE(handleOf(TrainSound::FirstStation), NoHandle);
  }

  SoundHandle handleOf(TrainSound sound) const { return trainSound(game.resources.course, sound); }

  // Starts a new turn record, so that what follows is read apart from what came before.
  void nextTurn() { kit.pumpMessages(); }

  // The plays of this turn, in order.
  std::vector<SoundRecord> playsThisTurn() {
    std::vector<SoundRecord> plays;
    for (const SoundRecord& record : kit.currentTurn().sounds)
      if (record.op == SoundOp::Play) plays.push_back(record);
    return plays;
  }

  int playsThisTurn(TrainSound sound) {
    int count = 0;
    for (const SoundRecord& record : playsThisTurn())
      if (record.sound == handleOf(sound)) count++;
    return count;
  }

  WorkingDirectory folder;
  HeadlessKit kit;
  std::unique_ptr<GameState> owned = std::make_unique<GameState>();
  GameState& game = *owned;
};
