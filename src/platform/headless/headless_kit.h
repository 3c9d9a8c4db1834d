#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/slot_pool.h"

// A kit without window or devices, for tests and the simulation tool. It keeps real objects
// behind its handles (picture sizes read from the files, model transforms, sound states), a
// virtual clock that
// only sleepMilliseconds and sound waits advance, input that the caller sets turn by turn, and a
// record of what each turn drew and played. A turn begins at every pumpMessages call.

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
  Colour colour;
  std::string text;         // the text drawn, or the drawn model's path
  Vec3 position, rotation;  // models and camera
};

enum class SoundOp { Play, Stop, Volume, Frequency };

struct SoundRecord {
  SoundOp op = SoundOp::Play;
  SoundHandle sound = NoHandle;
  PlayMode mode = PlayMode::Background;
  int value = 0;   // volume or frequency
  int volume = 0;  // the sound's volume when the record was made
};

struct TurnRecord {
  std::vector<DrawRecord> draws;
  std::vector<SoundRecord> sounds;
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
  int volume = 255;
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
  bool keys[256] = {};
  int padMaskValue = 0;
  int padCountValue = 0;
  int stickXValue = 0;
  int stickYValue = 0;
  bool windowClosed = false;
  int closeWindowAt = -1;  // virtual milliseconds at which a sound wait sees the window close
  bool startFails = false;
  int millisecondsPerTurn = 0;  // work a turn takes, added to the clock at each pumpMessages

  // What the kit saw.
  std::vector<TurnRecord> turns{1};  // turns[0] holds what happened before the first turn
  std::vector<int> sleeps;
  WindowSettings window;
  bool started = false;
  bool shutDown = false;
  double padDeadZone = 0.35;
  std::string fontFace;
  int fontSize = 0;
  int fontThickness = 0;
  FontType fontType = FontType::Plain;
  int clock = 0;

  TurnRecord& currentTurn() { return turns.back(); }
  int turnNumber() const { return static_cast<int>(turns.size()) - 1; }
  int liveImages() const { return images_.liveCount(); }
  int liveModels() const { return models_.liveCount(); }
  int liveSounds() const { return sounds_.liveCount(); }
  // The object behind a live handle, with the path it was loaded from; null for any other handle.
  const HeadlessImage* image(ImageHandle handle) const;
  const HeadlessModel* model(ModelHandle handle) const;
  const HeadlessSound* sound(SoundHandle handle) const;
  ImageHandle drawTarget() const { return target_; }

  int start(const WindowSettings& settings) override;
  void shutdown() override;
  int setDrawTarget(ImageHandle target) override;
  int clearDrawTarget() override;
  int present() override;
  int pumpMessages() override;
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
  DrawRecord& record(DrawOp op);
  void recordSound(SoundOp op, SoundHandle sound, PlayMode mode, int value);
  int soundLengthMilliseconds(const HeadlessSound& sound) const;
  bool imageLive(ImageHandle image) const { return images_.find(image) != nullptr; }

  std::string assetsParent_;
  SlotPool<ImageHandle, HeadlessImage> images_;
  SlotPool<ModelHandle, HeadlessModel> models_;
  SlotPool<SoundHandle, HeadlessSound> sounds_;
  ImageHandle target_ = BackBuffer;
  BlendMode blend_ = BlendMode::None;
  int opacity_ = 255;
};
