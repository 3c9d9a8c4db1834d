#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/load_report.h"
#include "platform/mixer.h"
#include "platform/slot_pool.h"

// A kit without window or devices, for tests and the simulation tool. It keeps real objects
// behind its handles (picture sizes read from the files, model transforms, sound states), a
// virtual clock that only sleepMilliseconds and sound waits advance, input that the caller sets
// turn by turn, and a record of what the latest turns drew and played. A turn begins at every
// pumpMessages call. Only the last few turns' records are kept, plus counts over the whole run, so
// that a run of any length stays flat in memory.

enum class DrawOp {
  Clear,
  Image,
  RectImage,
  Stretched,
  RectRotated,
  Box,
  LineAA,
  CopyBackBuffer,
  Text,
  Model,
  Camera,
  ClipRange,
};
constexpr int DrawOpCount = static_cast<int>(DrawOp::ClipRange) + 1;

struct DrawRecord {
  DrawOp op = DrawOp::Clear;
  ImageHandle image = NoHandle;  // the picture drawn, or the screen copied into
  ModelHandle model = NoHandle;
  ImageHandle target = BackBuffer;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // destination point or rectangle
  int sourceX = 0, sourceY = 0, width = 0, height = 0;
  float pivotX = 0, pivotY = 0, thickness = 0;
  double scale = 0, angle = 0;
  bool transparent = false;
  bool filled = false;
  BlendMode blend = BlendMode::None;
  int opacity = 255;
  DrawArea area;  // the part of the target the draw may reach
  Colour colour;
  std::string text;         // text draws only
  Vec3 position, rotation;  // models and camera
};

// Writes drawing operations down as DrawRecords, one per operation, each with the target, blend
// and area it was drawn with, and counts them over the whole run. The headless kit records all it
// draws through one; a kit that draws for real can note some of its draws through one, in the form
// that readers of the headless kit's records know.
class DrawRecorder {
 public:
  // What the next draws are drawn with, kept up to date by the kit that owns the recorder.
  ImageHandle target = BackBuffer;
  BlendMode blend = BlendMode::None;
  int opacity = 255;
  DrawArea area;

  int64_t count(DrawOp op) const { return counts_[static_cast<size_t>(op)]; }

  // Each appends the record of one operation to draws.
  void clear(std::vector<DrawRecord>& draws);
  void image(std::vector<DrawRecord>& draws, int x, int y, ImageHandle image, bool transparent);
  void rectImage(std::vector<DrawRecord>& draws, int x, int y, int sourceX, int sourceY, int width,
                 int height, ImageHandle image, bool transparent);
  void stretched(std::vector<DrawRecord>& draws, int x1, int y1, int x2, int y2, ImageHandle image,
                 bool transparent);
  void rectRotated(std::vector<DrawRecord>& draws, int x, int y, int sourceX, int sourceY,
                   int width, int height, float pivotX, float pivotY, double scale, double angle,
                   ImageHandle image, bool transparent);
  void box(std::vector<DrawRecord>& draws, int x1, int y1, int x2, int y2, Colour colour,
           bool filled);
  // The line's ends are kept in whole pixels.
  void lineAA(std::vector<DrawRecord>& draws, float x1, float y1, float x2, float y2, Colour colour,
              float thickness);
  void copyBackBuffer(std::vector<DrawRecord>& draws, int x1, int y1, int x2, int y2,
                      ImageHandle image);
  void text(std::vector<DrawRecord>& draws, int x, int y, const char* text, Colour colour);
  void model(std::vector<DrawRecord>& draws, ModelHandle model, Vec3 position, Vec3 rotation);
  void clipRange(std::vector<DrawRecord>& draws, float nearDistance, float farDistance);
  void camera(std::vector<DrawRecord>& draws, Vec3 position, float vertical, float horizontal,
              float twist);

 private:
  DrawRecord& append(std::vector<DrawRecord>& draws, DrawOp op);

  std::array<int64_t, DrawOpCount> counts_ = {};
};

enum class SoundOp { Play, Stop, Volume, Frequency };
constexpr int SoundOpCount = static_cast<int>(SoundOp::Frequency) + 1;

struct SoundRecord {
  SoundOp op = SoundOp::Play;
  SoundHandle sound = NoHandle;
  PlayMode mode = PlayMode::Background;
  int value = 0;   // volume or frequency
  int volume = 0;  // the sound's volume when the record was made
};

struct TurnRecord {
  int number = 0;  // turn 0 holds what happened before the first pumpMessages
  std::vector<DrawRecord> draws;
  std::vector<SoundRecord> sounds;
  std::vector<int> sleeps;
  int presents = 0;
};

struct HeadlessImage {
  int width = 0;
  int height = 0;
  bool screen = false;
  bool withAlpha = true;
  std::string path;
};

struct HeadlessModel {
  std::string path;
  Vec3 position, rotation;
};

struct HeadlessSound {
  std::string path;
  int frames = 0;
  int naturalRate = 44100;
  int frequency = 44100;
  int volume = 255;       // as last set
  int heardVolume = 255;  // as a real device sounds it: taken at each present and each play
  bool looping = false;
  int playStartedAt = -1;  // virtual milliseconds of the latest play, -1 when stopped
};

class HeadlessKit final : public Kit {
 public:
  // assetsParent is the folder that holds Assets; an empty one means the working directory.
  explicit HeadlessKit(std::string assetsParent = "");

  // What the caller scripts.
  // Runs at each pumpMessages with the number of the turn about to begin; it may close the window.
  std::function<void(HeadlessKit&, int turn)> beforeTurn;
  // Runs inside every blocking play as its wait ends, before the play returns to the caller.
  std::function<void(HeadlessKit&)> whenSoundWaitEnds;
  bool keys[256] = {};
  int padMaskValue = 0;
  int padCountValue = 0;
  int stickXValue = 0;
  int stickYValue = 0;
  bool windowClosed = false;
  // Set to what took the window away from outside: pumpMessages then returns -1 as when closed.
  const char* windowLost = nullptr;
  int closeWindowAt = -1;  // virtual milliseconds at which a sound wait sees the window close
  bool startFails = false;
  bool presentFails = false;          // present returns -1 and presents nothing
  bool clearDrawTargetFails = false;  // clearDrawTarget returns -1 and clears nothing
  bool makeScreenFails = false;       // makeScreen returns NoHandle, as when memory runs out
  int millisecondsPerTurn = 0;        // work a turn takes, added to the clock at each pumpMessages

  // What the kit saw.
  WindowSettings window;
  bool started = false;
  bool shutDown = false;
  double padDeadZone = 0.35;
  // Given by setDisplayLossHandler; a test calls it as a real kit would when its display is cut.
  DisplayLossHandler displayLossHandler = nullptr;
  void* displayLossContext = nullptr;
  std::string fontFace;
  int fontSize = 0;
  int fontThickness = 0;
  FontType fontType = FontType::Plain;
  int clock = 0;

  // How many of the latest turns keep their records, the current one included (at least 1).
  static constexpr int DefaultKeptTurns = 4;
  void keepTurns(int count);
  int keptTurns() const { return static_cast<int>(keptTurns_.size()); }
  TurnRecord& currentTurn() { return keptTurns_[slotOfTurn(turnNumber_)]; }
  // The record of a kept turn; throws std::out_of_range for a turn not kept or not yet begun.
  const TurnRecord& turn(int number) const;
  int turnNumber() const { return turnNumber_; }
  // Counts over the whole run, kept turns or not.
  int64_t drawCount(DrawOp op) const { return recorder_.count(op); }
  int64_t soundCount(SoundOp op) const { return soundCounts_[static_cast<size_t>(op)]; }
  int64_t presentCount() const { return presentCount_; }
  // Bytes the kept records hold, their vectors' spare capacity included.
  size_t recordBytes() const;

  int liveImages() const { return images_.liveCount(); }
  int liveModels() const { return models_.liveCount(); }
  int liveSounds() const { return sounds_.liveCount(); }
  // The object behind a live handle, with the path it was loaded from; null for any other handle.
  const HeadlessImage* image(ImageHandle handle) const;
  const HeadlessModel* model(ModelHandle handle) const;
  const HeadlessSound* sound(SoundHandle handle) const;
  // How a real device would hear the sound from now on; nothing for a dead handle.
  std::optional<HeardSound> soundAsHeard(SoundHandle handle) const;
  ImageHandle drawTarget() const { return recorder_.target; }
  DrawArea drawArea() const { return wholeArea_ ? wholeTarget() : area_; }

  int start(const WindowSettings& settings) override;
  void shutdown() override;
  int setDrawTarget(ImageHandle target) override;
  int clearDrawTarget() override;
  int setDrawArea(int x1, int y1, int x2, int y2) override;
  int present() override;
  int pumpMessages() override;
  const char* windowLoss() override { return windowLost; }
  void setDisplayLossHandler(DisplayLossHandler handler, void* context) override {
    displayLossHandler = handler;
    displayLossContext = context;
  }
  int milliseconds() override;
  void sleepMilliseconds(int milliseconds) override;

  ImageHandle loadImage(const char* path) override;
  ImageHandle makeScreen(int width, int height, bool withAlpha) override;
  int releaseImage(ImageHandle image) override;
  int imageSize(ImageHandle image, int* width, int* height) override;
  int setBlendMode(BlendMode mode, int opacity) override;
  int drawImage(int x, int y, ImageHandle image, bool transparent) override;
  int drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                    ImageHandle image, bool transparent) override;
  int drawStretched(int x1, int y1, int x2, int y2, ImageHandle image, bool transparent) override;
  int drawRectRotated(int x, int y, int sourceX, int sourceY, int width, int height, float pivotX,
                      float pivotY, double scale, double angle, ImageHandle image,
                      bool transparent) override;
  int drawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled) override;
  int drawLineAA(float x1, float y1, float x2, float y2, Colour colour, float thickness) override;
  int copyBackBuffer(int x1, int y1, int x2, int y2, ImageHandle image) override;

  int setFont(const char* face, int size, int thickness, FontType type) override;
  int textWidth(const char* text) override;
  int drawText(int x, int y, const char* text, Colour colour) override;

  ModelHandle loadModel(const char* path) override;
  ModelHandle copyModel(ModelHandle model) override;
  int releaseModel(ModelHandle model) override;
  int setModelPosition(ModelHandle model, Vec3 position) override;
  int setModelRotation(ModelHandle model, Vec3 rotation) override;
  int drawModel(ModelHandle model) override;
  int setClipRange(float nearDistance, float farDistance) override;
  int setCamera(Vec3 position, float vertical, float horizontal, float twist) override;

  SoundHandle loadSound(const char* path) override;
  int releaseSound(SoundHandle sound) override;
  int playSound(SoundHandle sound, PlayMode mode) override;
  int stopSound(SoundHandle sound) override;
  int setSoundVolume(SoundHandle sound, int volume) override;
  int setSoundFrequency(SoundHandle sound, int frequency) override;
  int isSoundPlaying(SoundHandle sound) override;

  int keyDown(int code) override;
  int padMask() override;
  int padCount() override;
  int padStick(int* x, int* y) override;
  int setPadDeadZone(double fraction) override;

 private:
  // The recorder, given the area the next draw may reach.
  DrawRecorder& recorder();
  void recordSound(SoundOp op, SoundHandle sound, PlayMode mode, int value);
  int soundLengthMilliseconds(const HeadlessSound& sound) const;
  bool imageLive(ImageHandle image) const { return images_.find(image) != nullptr; }
  DrawArea wholeTarget() const;
  size_t slotOfTurn(int number) const { return static_cast<size_t>(number) % keptTurns_.size(); }

  std::string assetsParent_;
  LoadReport loadReport_;
  SlotPool<ImageHandle, HeadlessImage> images_;
  SlotPool<ModelHandle, HeadlessModel> models_;
  SlotPool<SoundHandle, HeadlessSound> sounds_;
  // A ring of the latest turns: turn n lives at slotOfTurn(n). A slot taken by a new turn keeps
  // its vectors' capacity, so a steady run stops allocating for records after its first turns.
  std::vector<TurnRecord> keptTurns_{1};
  int turnNumber_ = 0;
  std::array<int64_t, SoundOpCount> soundCounts_ = {};
  int64_t presentCount_ = 0;
  DrawRecorder recorder_;
  bool wholeArea_ = true;  // no draw area set since the target was chosen
  DrawArea area_;
};
