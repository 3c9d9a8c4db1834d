#include "hud/result_screen.h"

#include <cstdio>
#include <cstdlib>

#include "hud/cab_display.h"
#include "layouts/asset_manifest.h"
#include "layouts/result_sheet.h"
#include "platform/handle_slots.h"
#include "scene/composition.h"
#include "scene/sprite_drawing.h"
#include "state/driving_slots.h"
#include "state/game_state.h"

namespace {

// The timeline in frames of the phase; the stop's own frame is 0.
constexpr int32_t SwapFrame = 30;  // the panel's fresh screen, sheet and sounds arrive
constexpr int32_t VeilFadeFrames = 15;
constexpr int32_t VeilOpacity = 128;
constexpr int32_t BannerFrame = 50;  // the panel is shown from here
constexpr int32_t BannerRestFrame = 65;
constexpr int32_t BannerSlideStep = 10;  // pixels a frame
constexpr int32_t EveryFrameUntil = 100;
constexpr int32_t RedrawInterval = 10;  // then only every tenth frame, while rows still come
constexpr int32_t SettledFrame = 170;
constexpr int32_t DepartureBoardFrame = 70;
constexpr int32_t ArrowFrame = 75;
constexpr int32_t ArrivalBoardFrame = 80;
constexpr int32_t ScorePanelFrame = 90;
constexpr int32_t PieceFadeFrames = 10;
constexpr double PieceFadeStep = 25.5;
constexpr int32_t PositionRowFrame = 110;
constexpr int32_t TimeRowFrame = 120;
constexpr int32_t HandlingRowFrame = 130;
constexpr int32_t RulesRowFrame = 140;
constexpr int32_t TotalFrame = 160;
constexpr int32_t DecideFrame = 180;

// Each row counts in with a tick, the total with a fanfare.
struct RowSound {
  int32_t frame;
  ResultSound sound;
};
constexpr RowSound RowSounds[] = {
    {PositionRowFrame, ResultSound::Row}, {TimeRowFrame, ResultSound::Row},
    {HandlingRowFrame, ResultSound::Row}, {RulesRowFrame, ResultSound::Row},
    {TotalFrame, ResultSound::Total},
};

constexpr Colour Black = makeColour(0, 0, 0);
constexpr Colour Grey = makeColour(97, 97, 97);

constexpr int32_t FirstCourse = 1;
constexpr int32_t SecondCourse = 2;

// The result screen's sounds, each loaded in place of the course's sound it frees.
struct ResultSoundFile {
  ResultSound sound;
  TrainSound freed;
  const char* path;
};
constexpr ResultSoundFile ResultSoundFiles[] = {
    {ResultSound::Decide, TrainSound::Door, Asset::DecideSound.path},
    {ResultSound::Row, TrainSound::Flange, Asset::CursorSound.path},
    {ResultSound::Total, TrainSound::BrakeDecompress, Asset::TotalSound.path},
};

// The desk in the composition screen has been shown over the stop until now; the panel is built
// in a clean screen of its own. The cab's sheet and the sounds of the train in motion are done
// with; each goes before its successor loads, so the two are never held together.
void loadResult(GameState& game, Kit& kit) {
  renewScreen(kit, game.screens.compositionScreen, LogicalWidth, LogicalHeight, true);
  CourseResources& course = game.resources.course;
  ResultResources& result = game.resources.result;
  releaseSlot(course.cabSheet, kit);
  result.sheet = kit.loadImage(Asset::ResultSheet.path);
  for (const ResultSoundFile& file : ResultSoundFiles) {
    releaseSlot(trainSound(course, file.freed), kit);
    resultSound(result, file.sound) = kit.loadSound(file.path);
  }
}

// Nothing drawn into the panel is ever cleared, so it is drawn again only while it changes.
bool panelDrawn(int32_t f) {
  if (f <= EveryFrameUntil) return true;
  return f < SettledFrame && f % RedrawInterval == 0;
}

// A piece fades in over ten frames from its first one, then stands opaque.
void setPieceBlend(Kit& kit, int32_t f, int32_t firstFrame) {
  if (f < firstFrame + PieceFadeFrames)
    kit.setBlendMode(BlendMode::Alpha, static_cast<int>((f - firstFrame) * PieceFadeStep));
  else
    kit.setBlendMode(BlendMode::None, 255);
}

SignLabel signLabel(int32_t value) {
  if (value > 0) return SignLabel::Positive;
  if (value < 0) return SignLabel::Negative;
  return SignLabel::Zero;
}

const Sprite& labelFor(const Sprite (&labels)[3], int32_t value) {
  return labels[static_cast<int>(signLabel(value))];
}

// Right-aligned on NumbersEndX, measured in the row's own font.
void drawRowText(Kit& kit, ResultRow row, const char* text) {
  const ResultTextRow& place = ResultTextRows[static_cast<int>(row)];
  kit.setFont(place.face, place.size, place.thickness, FontType::AntiAliased8x8);
  kit.drawText(NumbersEndX - kit.textWidth(text), place.y, text, place.grey ? Grey : Black);
}

void drawRowNumber(Kit& kit, ResultRow row, int32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%d", value);
  drawRowText(kit, row, text);
}

void drawPieces(const GameState& game, Kit& kit, int32_t f) {
  const ImageHandle sheet = game.resources.result.sheet;
  if (f < BannerRestFrame) {
    kit.setBlendMode(BlendMode::Alpha, (f - BannerFrame) * FadeStep);
    kit.drawRectImage((f - BannerRestFrame) * BannerSlideStep, ResultBanner.y, ResultBanner.sourceX,
                      ResultBanner.sourceY, ResultBanner.width, ResultBanner.height, sheet, true);
    return;
  }
  kit.setBlendMode(BlendMode::None, 255);
  drawSprite(kit, sheet, ResultBanner);
  if (f >= DepartureBoardFrame) {
    setPieceBlend(kit, f, DepartureBoardFrame);
    kit.drawImage(StationBoardX, DepartureBoardY, game.resources.course.departureBoard, false);
  }
  if (f >= ArrowFrame) {
    setPieceBlend(kit, f, ArrowFrame);
    drawSprite(kit, sheet, ResultArrow);
  }
  if (f >= ArrivalBoardFrame) {
    setPieceBlend(kit, f, ArrivalBoardFrame);
    kit.drawImage(StationBoardX, ArrivalBoardY, game.resources.course.arrivalBoard, false);
  }
  if (f >= ScorePanelFrame) {
    setPieceBlend(kit, f, ScorePanelFrame);
    drawSprite(kit, sheet, ScorePanel);
  }
}

void drawRows(const GameState& game, Kit& kit, int32_t f) {
  const ImageHandle sheet = game.resources.result.sheet;
  const RunScore& score = game.driving.score;
  const TrainState& train = game.driving.train;
  if (f >= PositionRowFrame) {
    drawRowNumber(kit, ResultRow::PositionScore, score.positionScore);
    char metres[16];
    std::snprintf(metres, sizeof metres, "%d.%02d", std::abs(train.distanceToStop), 0);
    drawRowText(kit, ResultRow::StopDistance, metres);
    drawSprite(kit, sheet, labelFor(PositionLabels, train.distanceToStop));
  }
  if (f >= TimeRowFrame) {
    const int32_t offset = score.arrivalOffset;
    drawRowNumber(kit, ResultRow::TimeScore, score.timeScore);
    drawRowNumber(kit, ResultRow::ArrivalOffset, std::abs(offset));
    drawSprite(kit, sheet, labelFor(TimeLabels, offset));
  }
  if (f >= HandlingRowFrame) drawRowNumber(kit, ResultRow::Handling, score.handlingScore);
  if (f >= RulesRowFrame) drawRowNumber(kit, ResultRow::Rules, score.ruleScore);
  if (f >= TotalFrame) {
    drawRowNumber(kit, ResultRow::Total,
                  score.positionScore + score.timeScore + score.handlingScore + score.ruleScore);
    const bool keyboard = game.settings.saveData.controlType == ControlType::Keyboard;
    drawSprite(kit, sheet, ResultPrompts[keyboard ? 0 : 1]);
  }
}

void drawPanel(const GameState& game, Kit& kit, int32_t f) {
  kit.setDrawTarget(game.screens.compositionScreen);
  if (f >= BannerFrame) {
    drawPieces(game, kit, f);
    kit.setBlendMode(BlendMode::None, 255);
    if (f >= BannerRestFrame) drawRows(game, kit, f);
  }
  for (const RowSound& sound : RowSounds)
    if (sound.frame == f)
      kit.playSound(resultSound(game.resources.result, sound.sound), PlayMode::Background);
  kit.setDrawTarget(BackBuffer);
}

int veilOpacity(int32_t f) {
  if (f < SwapFrame) return 0;
  if (f < SwapFrame + VeilFadeFrames) return (f - SwapFrame) * VeilOpacity / VeilFadeFrames;
  return VeilOpacity;
}

// The stop's picture under the veil, and the panel over both once it has something to show. Until
// the swap the desk and the composition screen still hold the cab of the stop, which keeps the
// stop's picture unchanged.
void composeWindow(const GameState& game, Kit& kit, int32_t f) {
  const int width = game.settings.windowWidth;
  const int height = game.settings.windowHeight;
  kit.setBlendMode(BlendMode::None, 255);
  kit.drawImage(0, 0, game.screens.snapshotScreen, false);
  kit.setBlendMode(BlendMode::Alpha, veilOpacity(f));
  kit.drawStretched(0, 0, width, height, game.screens.veilScreen, false);
  kit.setBlendMode(BlendMode::None, 255);
  if (f < SwapFrame)
    composeCabDisplay(kit, game.screens.deskScreen, game.screens.compositionScreen, width, height);
  else if (f >= BannerFrame)
    kit.drawStretched(0, 0, width, height, game.screens.compositionScreen, true);
}

// The release step at the end of this turn unloads the course and this screen; the next course
// loads its own.
void leaveResults(GameState& game, Kit& kit) {
  kit.playSound(resultSound(game.resources.result, ResultSound::Decide), PlayMode::WaitUntilEnd);
  if (game.run.courseNumber == FirstCourse) {
    changeScene(game.scene, SceneId::Driving);
    game.run.courseNumber = SecondCourse;
    game.run.drivePhase = DrivePhase::Loading;
  } else {
    changeScene(game.scene, SceneId::Splash);
  }
}

}  // namespace

void runResultScreen(GameState& game, Kit& kit) {
  const int32_t f = game.scene.frameInScene;
  if (f == SwapFrame) loadResult(game, kit);
  if (panelDrawn(f)) drawPanel(game, kit, f);
  composeWindow(game, kit, f);
  if (f >= DecideFrame && pressed(game.input, Action::Decide)) leaveResults(game, kit);
}
