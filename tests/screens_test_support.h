#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless_kit.h"
#include "test_support.h"

// Confirm and cursor sound lengths in milliseconds, which a blocking play adds to the clock.
constexpr int DecideSoundMilliseconds = 100;
constexpr int NotchSoundMilliseconds = 50;

// A scan code no action reads: a turn "holding" it releases every action key, so the next press
// counts again.
constexpr int NoKey = 0;

// Every front-end picture and sound, small: pictures only need a size, sounds a length.
inline void writeFrontEndAssets() {
  for (const AssetFile& picture :
       {Asset::TitlePicture, Asset::MenuPicture, Asset::SettingsPicture, Asset::InspectionPicture,
        Asset::Logo, Asset::TitleSheet, Asset::MenuSheet, Asset::SettingsSheet, Asset::LeverNotice})
    writeStandIn(picture);
  writeStandIn(Asset::DecideSound, 4410);
  writeStandIn(Asset::NotchSound, 2205);
  writeStandIn(Asset::CursorSound, 441);
  // The kit tells formats by their contents, so a WAV stands in for the theme.
  writeStandIn(Asset::Theme, 44100);
}

// A started game in a fresh working directory, run turn by turn through the real loop.
class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFrontEndAssets();
    ASSERT_TRUE(startUp(game, kit));
  }

  // Starts the game on the load frame of the given scene, as if it had just been entered.
  void enterScene(SceneId scene) {
    game.scene.id = scene;
    game.scene.frameInScene = -10;
  }

  // One turn with the given keys and pad bits held during it only.
  void turn(std::initializer_list<int> heldKeys = {}, int heldPadBits = 0) {
    for (int key : heldKeys) kit.keys[key] = true;
    kit.padMaskValue = heldPadBits;
    ASSERT_TRUE(continueLoop(game, kit));
    runTurn(game, kit);
    for (int key : heldKeys) kit.keys[key] = false;
    kit.padMaskValue = 0;
  }

  // Runs idle turns until the next turn's scene code sees frameInScene = frame (a load frame is
  // followed by frame 1).
  void runUntilFrame(int32_t frame) {
    const int turns = std::max(0, frame - game.scene.frameInScene);
    ASSERT_TRUE(stepWhile([&] { return game.scene.frameInScene < frame; }, [&] { turn(); }, turns))
        << "frame " << frame << " never came";
    ASSERT_EQ(game.scene.frameInScene, frame);
  }

  const TurnRecord& lastTurn() { return kit.currentTurn(); }

  // What the last turn drew, without the loop's clears.
  std::vector<DrawRecord> drawsOfLastTurn() {
    std::vector<DrawRecord> draws;
    for (const DrawRecord& draw : lastTurn().draws)
      if (draw.op != DrawOp::Clear) draws.push_back(draw);
    return draws;
  }

  std::vector<DrawRecord> drawsOf(ImageHandle image) {
    std::vector<DrawRecord> draws;
    for (const DrawRecord& draw : lastTurn().draws)
      if (draw.image == image && draw.op != DrawOp::Clear) draws.push_back(draw);
    return draws;
  }

  std::vector<SoundRecord> soundsOfLastTurn(SoundOp op) {
    std::vector<SoundRecord> sounds;
    for (const SoundRecord& sound : lastTurn().sounds)
      if (sound.op == op) sounds.push_back(sound);
    return sounds;
  }

  WorkingDirectory folder;
  HeadlessKit kit;
  GameState game;
};

// The same with a pad connected at start-up, as a pad or lever player has it.
class FrontEndWithPadTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    game.input.padPresent = true;
    kit.padCountValue = 1;
  }
};
