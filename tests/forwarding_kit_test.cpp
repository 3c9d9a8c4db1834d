/*
 * Plays one fixed script of kit calls twice, once straight on a HeadlessKit and once through a
 * ForwardingKit wrapped round a second HeadlessKit, and expects no difference. Both kits get the
 * same held input and read the same files, so a gap can only come from the forwarding. The
 * comparison has three parts: the numbers the calls gave back, the draws and sounds recorded turn
 * by turn, and the state left in the kits at the end. An operation added to the kit is covered
 * only once the script calls it too.
 */
#include "platform/forwarding_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/headless/headless_kit.h"
#include "test_support.h"

namespace {

// Every operation once, with arguments that all differ, so that an argument passed on in the
// wrong place shows. Returns the numbers the kit returned and wrote back, in order; the handles
// it returned show in what it recorded of their use.
std::vector<double> useEveryOperation(Kit& kit) {
  std::vector<double> results;
  auto note = [&](double result) { results.push_back(result); };
  WindowSettings settings;
  settings.width = 640;
  settings.height = 480;
  settings.caption = "forwarding";
  note(kit.start(settings));
  note(kit.pumpMessages());

  const ImageHandle picture = kit.loadImage("Assets\\Image\\Picture.png");
  // This screen is never released, while the picture is released near the end, so the closing
  // count of live images shows whether the release was passed on.
  const ImageHandle screen = kit.makeScreen(64, 48, false);
  int width = 0, height = 0;
  note(kit.imageSize(picture, &width, &height));
  note(width);
  note(height);
  note(kit.setDrawTarget(screen));
  note(kit.clearDrawTarget());
  note(kit.setDrawArea(2, 3, 40, 30));
  note(kit.setBlendMode(BlendMode::Alpha, 128));
  note(kit.drawImage(1, 2, picture, true));
  note(kit.drawRectImage(3, 4, 5, 6, 7, 8, picture, false));
  note(kit.drawStretched(9, 10, 11, 12, picture, true));
  note(kit.drawRectRotated(13, 14, 15, 16, 17, 18, 19.5f, 20.5f, 1.5, 0.25, picture, false));
  note(kit.drawBox(21, 22, 23, 24, makeColour(1, 2, 3), true));
  note(kit.drawLineAA(25.5f, 26.5f, 27.5f, 28.5f, makeColour(4, 5, 6), 2.5f));
  note(kit.setDrawTarget(BackBuffer));
  note(kit.copyBackBuffer(0, 0, 64, 48, screen));
  note(kit.setFont("Arial", 24, 3, FontType::AntiAliased4x4));
  note(kit.textWidth("width"));
  note(kit.drawText(29, 30, "text", makeColour(7, 8, 9)));

  const ModelHandle model = kit.loadModel("Assets\\Model\\Thing.mqo");
  // The source is released further down and the copy is kept, so a release that went to the wrong
  // model, or nowhere, changes what is left.
  const ModelHandle copy = kit.copyModel(model);
  note(kit.setModelPosition(copy, {1, 2, 3}));
  note(kit.setModelRotation(copy, {0.1f, 0.2f, 0.3f}));
  note(kit.setClipRange(0.5f, 500));
  note(kit.setCamera({4, 5, 6}, 0.4f, 0.5f, 0.6f));
  note(kit.drawModel(copy));
  note(kit.releaseModel(model));

  const SoundHandle sound = kit.loadSound("Assets\\Sound\\Tone.wav");
  note(kit.setSoundVolume(sound, 200));
  note(kit.setSoundFrequency(sound, 22050));
  note(kit.playSound(sound, PlayMode::Loop));
  note(kit.isSoundPlaying(sound));
  note(kit.stopSound(sound));
  note(kit.releaseSound(sound));

  note(kit.present());
  // The sleep gives no result to note. It shows in the sleeps recorded for the turn, which
  // expectSameRecords compares.
  kit.sleepMilliseconds(33);
  note(kit.milliseconds());
  note(kit.keyDown(KeyCode::Space));
  // holdInput sets Space but not Escape, so the two questions tell whether the key code itself is
  // passed on.
  note(kit.keyDown(KeyCode::Escape));
  note(kit.padMask());
  note(kit.padCount());
  int stickX = 0, stickY = 0;
  note(kit.padStick(&stickX, &stickY));
  note(stickX);
  note(stickY);
  note(kit.setPadDeadZone(0.25));
  note(kit.releaseImage(picture));
  kit.shutdown();
  return results;
}

// Must be called on both kits before the script runs. The two stick readings differ in size and
// sign, so swapped pointers in padStick show up in the noted results.
void holdInput(HeadlessKit& kit) {
  kit.keys[KeyCode::Space] = true;
  kit.padCountValue = 1;
  kit.padMaskValue = PadBit::Button1 | PadBit::Left;
  kit.stickXValue = 300;
  kit.stickYValue = -400;
}

// Ties references to the fields, so the result must not outlive the record. A field left out of
// this list is not compared.
auto fieldsOf(const DrawRecord& d) {
  return std::tie(d.op, d.image, d.model, d.target, d.x1, d.y1, d.x2, d.y2, d.sourceX, d.sourceY,
                  d.width, d.height, d.pivotX, d.pivotY, d.thickness, d.scale, d.angle,
                  d.transparent, d.filled, d.blend, d.opacity, d.area, d.colour, d.text, d.position,
                  d.rotation);
}

auto fieldsOf(const SoundRecord& s) {
  return std::tie(s.op, s.sound, s.mode, s.value, s.volume);
}

// What the kit saw of the calls, draw by draw and sound by sound, as it recorded them.
void expectSameRecords(const HeadlessKit& forwarded, const HeadlessKit& direct) {
  ASSERT_EQ(forwarded.turnNumber(), direct.turnNumber());
  // The kit keeps a limited number of turns, so the loop below may read them all only while none
  // has been dropped.
  ASSERT_LE(direct.turnNumber(), direct.keptTurns());
  for (int turn = 0; turn <= direct.turnNumber(); ++turn) {
    const TurnRecord& seen = forwarded.turn(turn);
    const TurnRecord& expected = direct.turn(turn);
    EXPECT_EQ(seen.presents, expected.presents) << "turn " << turn;
    EXPECT_EQ(seen.sleeps, expected.sleeps) << "turn " << turn;
    // Equal sizes are asserted first because the loop indexes both lists by the expected count.
    ASSERT_EQ(seen.draws.size(), expected.draws.size()) << "turn " << turn;
    for (size_t i = 0; i < expected.draws.size(); ++i)
      EXPECT_TRUE(fieldsOf(seen.draws[i]) == fieldsOf(expected.draws[i]))
          << "turn " << turn << ", draw " << i;
    ASSERT_EQ(seen.sounds.size(), expected.sounds.size()) << "turn " << turn;
    for (size_t i = 0; i < expected.sounds.size(); ++i)
      EXPECT_TRUE(fieldsOf(seen.sounds[i]) == fieldsOf(expected.sounds[i]))
          << "turn " << turn << ", sound " << i;
  }
}

TEST(ForwardingKit, EveryOperationReachesTheInnerKitAsIfCalledDirectly) {
  WorkingDirectory folder;
  writePngHeader("Assets/Image/Picture.png", 32, 16);
  writeEmptyModel("Assets/Model/Thing.mqo");
  writeTestWav("Assets/Sound/Tone.wav", 4410);

  HeadlessKit direct;
  holdInput(direct);
  const std::vector<double> directResults = useEveryOperation(direct);

  HeadlessKit inner;
  holdInput(inner);
  ForwardingKit forwarding(inner);
  EXPECT_EQ(useEveryOperation(forwarding), directResults);

  // A failed assertion in here returns from the helper only, so the checks below still run.
  expectSameRecords(inner, direct);
  EXPECT_EQ(inner.window.width, direct.window.width);
  EXPECT_EQ(inner.window.height, direct.window.height);
  EXPECT_STREQ(inner.window.caption, direct.window.caption);
  EXPECT_EQ(inner.fontFace, direct.fontFace);
  EXPECT_EQ(inner.fontSize, direct.fontSize);
  EXPECT_EQ(inner.fontThickness, direct.fontThickness);
  EXPECT_EQ(inner.fontType, direct.fontType);
  EXPECT_EQ(inner.padDeadZone, direct.padDeadZone);
  EXPECT_EQ(inner.liveImages(), direct.liveImages());
  EXPECT_EQ(inner.liveModels(), direct.liveModels());
  EXPECT_EQ(inner.liveSounds(), direct.liveSounds());
  // shutdown returns nothing, so only the kit's own flag shows that it arrived.
  EXPECT_TRUE(inner.started && inner.shutDown);
}

}  // namespace
