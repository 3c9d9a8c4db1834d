#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drive/train_sounds.h"
#include "platform/headless/headless_kit.h"
#include "state/game_state.h"
#include "test_support.h"

// The driving scene's sound files in slot order, as course 1 loads them.
inline const AssetFile TrainSoundFiles[] = {
    Asset::DoorSound,     Asset::FlangeSound,   Asset::BrakeDecompressSound, Asset::BrakeStopSound,
    Asset::NotchSound,    Asset::InverterSound, Asset::Announcement0,        Asset::Announcement1,
    Asset::Announcement2, Asset::BuzzerSound,   Asset::FirstStationSound,
};

// A game on the headless kit with the train's sounds in their slots, in a fresh working directory.
// Each frame of a test is one kit turn, so the sounds of a frame can be read on their own.
class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int slot = 0;
    for (const AssetFile& sound : TrainSoundFiles) {
      writeStandIn(sound);
      game.resources.course.trainSounds[slot++] = kit.loadSound(sound.path);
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
