#pragma once

#include <string>

#include "platform/kit.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/model_renderer.h"

// The real kit: an SDL2 window with an OpenGL 3.3 core context, the keyboard, one game pad and
// the audio device. Pictures and models live in GL objects; sound goes through AudioDevice.
class SdlKit final : public Kit {
 public:
  SdlKit();
  ~SdlKit() override;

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

  // Defined in sdl_models.cpp, forwarding to models_.
  ModelHandle loadModel(const char* path) override;
  ModelHandle copyModel(ModelHandle model) override;
  int releaseModel(ModelHandle model) override;
  int setModelPosition(ModelHandle model, Vec3 position) override;
  int setModelRotation(ModelHandle model, Vec3 rotation) override;
  int drawModel(ModelHandle model) override;
  int setClipRange(float nearDistance, float farDistance) override;
  int setCamera(Vec3 position, float vertical, float horizontal, float twist) override;

  // Defined in sdl_sound.cpp, forwarding to audio_.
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
  std::string assetsParent_;  // the executable's folder, which holds Assets
  AudioDevice audio_;
  ModelRenderer models_;
  // Window, GL and input state follow.
};
