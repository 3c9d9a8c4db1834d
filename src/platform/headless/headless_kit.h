#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/kit.h"

// A kit without window or devices, for tests and the simulation tool. It keeps real handle
// tables (picture sizes read from the files, model transforms, sound states), a virtual clock that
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
  int32_t handle = NoHandle;  // the image or model drawn, or the image copied into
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
  std::string text;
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
  // Runs inside every blocking play as its wait ends, before the play returns to the caller.
  std::function<void(HeadlessKit&)> whenSoundWaitEnds;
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
  int liveImages() const { return static_cast<int>(images_.size()); }
  int liveModels() const { return static_cast<int>(models_.size()); }
  int liveSounds() const { return static_cast<int>(sounds_.size()); }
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
  DrawRecord& record(DrawOp op, int32_t handle);
  void recordSound(SoundOp op, SoundHandle sound, PlayMode mode, int value);
  int soundLengthMilliseconds(const HeadlessSound& sound) const;
  bool imageLive(ImageHandle image) const { return images_.count(image) != 0; }

  std::string assetsParent_;
  std::map<ImageHandle, HeadlessImage> images_;
  std::map<ModelHandle, HeadlessModel> models_;
  std::map<SoundHandle, HeadlessSound> sounds_;
  int32_t nextHandle_ = 1;
  ImageHandle target_ = BackBuffer;
  BlendMode blend_ = BlendMode::None;
  int opacity_ = 255;
};
