/*
 * Drives HeadlessKit directly, without the game, and reads back what it recorded. pumpMessages
 * starts a turn, and the draws, presents and sounds that follow are counted, the draws also being
 * stored in that turn's record. Old records are dropped while the totals go on growing, so a test
 * can check either the latest turns or the whole run. Calls made before the first pumpMessages
 * land in turn 0, which is why several tests draw without pumping.
 */
#include "platform/headless/headless_kit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "test_support.h"

namespace {

// Written with backslashes, while SetUp creates the same files with forward slashes, so a load
// finds its file only if the kit takes both spellings as one path.
constexpr const char* ModelPath = "Assets\\Model\\Rail.mqo";
constexpr const char* ImagePath = "Assets\\Image\\A.png";
constexpr const char* SoundPath = "Assets\\Sound\\A.wav";

class HeadlessKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeEmptyModel("Assets/Model/Rail.mqo");
    writePngHeader("Assets/Image/A.png", 64, 32);
    writeTestWav("Assets/Sound/A.wav", 441);
  }

  // A turn as the game draws it, its box marked with the turn's number.
  void drawTurn(const std::vector<ModelHandle>& models, SoundHandle sound) {
    // Has to come first: it moves the kit on to a new turn, and everything below is recorded
    // there. A failed ASSERT here leaves only drawTurn, not the test that called it.
    ASSERT_EQ(kit.pumpMessages(), 0);
    kit.clearDrawTarget();
    kit.setCamera({0, 2, 0}, 0, 0, 0);
    for (ModelHandle model : models) kit.drawModel(model);
    kit.drawBox(kit.turnNumber(), 0, 10, 10, makeColour(1, 2, 3), true);
    kit.drawText(0, 0, "Next stop", makeColour(255, 255, 255));
    kit.setSoundVolume(sound, 200);
    kit.present();
    kit.sleepMilliseconds(33);
  }

  // Declared before kit, so it is built first and destroyed last; the kit's relative paths are
  // used only while it exists.
  WorkingDirectory folder;
  HeadlessKit kit;
};

// Memory must stop growing although 4000 turns of 600 models make 2,400,000 model draws. The
// totals therefore cannot be sums over the kept turns; they have to be counted as the calls come
// in.
TEST_F(HeadlessKitTest, RecordsStayFlatOverALongRunWhileTheCountsCoverItAll) {
  constexpr int Turns = 4000;
  constexpr int ModelsPerTurn = 600;
  std::vector<ModelHandle> models = {kit.loadModel(ModelPath)};
  ASSERT_NE(models[0], NoHandle);
  while (models.size() < ModelsPerTurn) models.push_back(kit.copyModel(models[0]));
  const SoundHandle sound = kit.loadSound(SoundPath);

  size_t settledBytes = 0;
  for (int turn = 1; turn <= Turns; ++turn) {
    drawTurn(models, sound);
    // Taken after twice the kept turns, when each kept record has been filled and reused. It stays
    // 0 if the run is too short to get here, and the comparison below then fails.
    if (turn == 2 * HeadlessKit::DefaultKeptTurns) settledBytes = kit.recordBytes();
  }
  EXPECT_EQ(kit.recordBytes(), settledBytes) << "once every kept turn has been used";
  EXPECT_LT(settledBytes, size_t{2} << 20);
  EXPECT_EQ(kit.keptTurns(), HeadlessKit::DefaultKeptTurns);
  EXPECT_EQ(kit.turnNumber(), Turns);
  // The 4 beside the models are the clear, the camera, the box and the text; present and
  // setSoundVolume add no draw record.
  EXPECT_EQ(kit.currentTurn().draws.size(), ModelsPerTurn + 4u);

  EXPECT_EQ(kit.drawCount(DrawOp::Model), int64_t{Turns} * ModelsPerTurn);
  EXPECT_EQ(kit.drawCount(DrawOp::Clear), Turns);
  EXPECT_EQ(kit.drawCount(DrawOp::Text), Turns);
  EXPECT_EQ(kit.drawCount(DrawOp::Image), 0);
  EXPECT_EQ(kit.soundCount(SoundOp::Volume), Turns);
  EXPECT_EQ(kit.soundCount(SoundOp::Play), 0);
  EXPECT_EQ(kit.presentCount(), Turns);
}

TEST_F(HeadlessKitTest, KeptTurnsAreReachedByTheirNumber) {
  struct Case {
    int keepBefore;  // set before the first turn
    int keepAfter;   // set after turn 10, then two more turns
    int oldestKept;  // of the 12 turns
  };
  // With {3, 6, 8}, turns 8 to 10 are left when the limit rises, and raising it cannot bring back
  // turn 7, so 8 to 12 remain. With {12, 2, 11}, lowering it leaves only the last two. A limit of
  // 0 acts as 1, since the current turn is always kept.
  const Case cases[] = {
      {3, 3, 10}, {3, 6, 8}, {12, 2, 11}, {20, 20, 0}, {1, 1, 12}, {0, 0, 12},
  };
  for (const Case& c : cases) {
    HeadlessKit caseKit;
    caseKit.keepTurns(c.keepBefore);
    auto runTurn = [&] {
      caseKit.pumpMessages();
      caseKit.drawBox(caseKit.turnNumber(), 0, 1, 1, makeColour(0, 0, 0), true);
    };
    for (int turn = 1; turn <= 10; ++turn) runTurn();
    caseKit.keepTurns(c.keepAfter);
    runTurn();
    runTurn();
    // Runs one past both ends, so a negative number and a turn not yet begun must throw just as a
    // dropped turn does.
    for (int number = -1; number <= 13; ++number) {
      if (number < c.oldestKept || number > 12) {
        EXPECT_THROW(caseKit.turn(number), std::out_of_range)
            << c.keepBefore << " then " << c.keepAfter << ", turn " << number;
        continue;
      }
      const TurnRecord& kept = caseKit.turn(number);
      EXPECT_EQ(kept.number, number);
      // Turn 0 is the record before the first pumpMessages, so it has no box.
      ASSERT_EQ(kept.draws.size(), number == 0 ? 0u : 1u) << number;
      if (number > 0) {
        EXPECT_EQ(kept.draws[0].x1, number);
      }
    }
    EXPECT_EQ(&caseKit.turn(12), &caseKit.currentTurn());
  }
}

TEST_F(HeadlessKitTest, DrawRecordsCarryHandlesThatLeadToTheirObjects) {
  const ModelHandle model = kit.loadModel(ModelPath);
  const ImageHandle image = kit.loadImage(ImagePath);
  // Adds no record of its own; the position shows up in the next draw of the model.
  kit.setModelPosition(model, {1, 2, 3});
  kit.drawModel(model);
  kit.drawImage(5, 6, image, true);
  const std::vector<DrawRecord>& draws = kit.currentTurn().draws;
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].model, model);
  EXPECT_EQ(draws[0].image, NoHandle);
  EXPECT_EQ(draws[0].position, (Vec3{1, 2, 3}));
  // The object keeps the path as the caller gave it, backslashes included.
  EXPECT_EQ(kit.model(draws[0].model)->path, ModelPath);
  EXPECT_EQ(draws[1].image, image);
  EXPECT_EQ(draws[1].model, NoHandle);
  EXPECT_EQ(kit.image(draws[1].image)->path, ImagePath);
}

TEST_F(HeadlessKitTest, ReleasedHandlesOfEveryKindStayDeadWhenTheirSlotIsReused) {
  const ImageHandle image = kit.loadImage(ImagePath);
  const ModelHandle model = kit.loadModel(ModelPath);
  const SoundHandle sound = kit.loadSound(SoundPath);
  ASSERT_EQ(kit.releaseImage(image), 0);
  ASSERT_EQ(kit.releaseModel(model), 0);
  ASSERT_EQ(kit.releaseSound(sound), 0);
  // A screen and a loaded picture are both ImageHandles, so the screen may take the slot the
  // picture left, yet must get another handle value.
  const ImageHandle nextImage = kit.makeScreen(8, 8, true);
  const ModelHandle nextModel = kit.loadModel(ModelPath);
  const SoundHandle nextSound = kit.loadSound(SoundPath);
  EXPECT_NE(nextImage, image);
  EXPECT_NE(nextModel, model);
  EXPECT_NE(nextSound, sound);

  int width = 0, height = 0;
  EXPECT_EQ(kit.imageSize(image, &width, &height), -1);
  EXPECT_EQ(kit.setDrawTarget(image), -1);
  EXPECT_EQ(kit.drawModel(model), -1);
  EXPECT_EQ(kit.copyModel(model), NoHandle);
  EXPECT_EQ(kit.playSound(sound, PlayMode::Background), -1);
  EXPECT_EQ(kit.isSoundPlaying(sound), -1);
  // A draw refused for a dead handle leaves no trace in the turn.
  EXPECT_TRUE(kit.currentTurn().draws.empty());
  EXPECT_EQ(std::tuple(kit.liveImages(), kit.liveModels(), kit.liveSounds()), std::tuple(1, 1, 1));
}

// A failed call must leave the counts alone, so after one failure and one success of each the turn
// holds a single present and a single draw, the clear.
TEST_F(HeadlessKitTest, PresentAndClearFailOnRequest) {
  kit.presentFails = true;
  kit.clearDrawTargetFails = true;
  EXPECT_NE(kit.present(), 0);
  EXPECT_NE(kit.clearDrawTarget(), 0);
  EXPECT_EQ(kit.presentCount(), 0);
  EXPECT_EQ(kit.drawCount(DrawOp::Clear), 0);
  kit.presentFails = false;
  kit.clearDrawTargetFails = false;
  EXPECT_EQ(kit.present(), 0);
  EXPECT_EQ(kit.clearDrawTarget(), 0);
  EXPECT_EQ(kit.currentTurn().presents, 1);
  EXPECT_EQ(kit.currentTurn().draws.size(), 1u);
}

}  // namespace

TEST_F(HeadlessKitTest, DrawsCarryTheDrawAreaUntilTheTargetChanges) {
  WindowSettings settings;
  settings.width = 640;
  settings.height = 480;
  // Gives the back buffer its 640 by 480 size, which the first box's area shows, so it must
  // precede the draws.
  ASSERT_EQ(kit.start(settings), 0);
  const ImageHandle screen = kit.makeScreen(100, 50, true);
  const ModelHandle model = kit.loadModel(ModelPath);
  kit.drawBox(0, 0, 1, 1, makeColour(1, 2, 3), true);
  kit.setDrawArea(600, 400, 10, 20);  // corners in either order
  kit.drawModel(model);
  kit.setDrawArea(-5, 30, 700, 900);  // clamped to the window
  kit.drawBox(0, 0, 1, 1, makeColour(1, 2, 3), true);
  kit.setDrawTarget(screen);
  kit.drawBox(0, 0, 1, 1, makeColour(1, 2, 3), true);
  // Belongs to the screen only: going back to the back buffer resets the area to the full window,
  // so the last model draw has neither this area nor the earlier clamped one.
  kit.setDrawArea(10, 10, 20, 20);
  kit.setDrawTarget(BackBuffer);
  kit.drawModel(model);

  std::vector<DrawArea> areas;
  for (const DrawRecord& draw : kit.currentTurn().draws) areas.push_back(draw.area);
  // One area for each of the five draws, as setting an area or a target records nothing. The
  // corners 600, 400, 10, 20 come back sorted as 10, 20, 600, 400, and -5, 30, 700, 900 is cut to
  // 0, 30, 640, 480.
  EXPECT_EQ(areas, (std::vector<DrawArea>{{0, 0, 640, 480},
                                          {10, 20, 600, 400},
                                          {0, 30, 640, 480},
                                          {0, 0, 100, 50},
                                          {0, 0, 640, 480}}));
}
