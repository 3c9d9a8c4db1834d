/*
 * Wraps a kit so that single operations can be changed without writing out the rest. Each
 * operation hands its arguments unchanged to the wrapped kit and returns that kit's result, so
 * handles, error codes and state all belong to the inner kit. Calls go one way: what the inner kit
 * calls on itself does not pass through an override in a class derived from this one.
 */
#pragma once

#include "platform/kit.h"

// A kit that passes every operation on to another kit. A kit that differs from another in a few
// operations (one that never sleeps, say) derives from it and overrides only those; an override
// reaches the other kit's own operation through ForwardingKit::.
class ForwardingKit : public Kit {
 public:
  // Only a reference is kept, so the inner kit must outlive this one. It may itself be a
  // forwarding kit, which lets several wrappers be stacked.
  explicit ForwardingKit(Kit& inner) : inner_(inner) {}

  int start(const WindowSettings& settings) override { return inner_.start(settings); }
  // Shuts down the inner kit for everyone who uses it. Destroying the wrapper does not do this,
  // since the class declares no destructor that would.
  void shutdown() override { inner_.shutdown(); }
  int setDrawTarget(ImageHandle target) override { return inner_.setDrawTarget(target); }
  int clearDrawTarget() override { return inner_.clearDrawTarget(); }
  int setDrawArea(int x1, int y1, int x2, int y2) override {
    return inner_.setDrawArea(x1, y1, x2, y2);
  }
  int present() override { return inner_.present(); }
  int pumpMessages() override { return inner_.pumpMessages(); }
  const char* windowLoss() override { return inner_.windowLoss(); }
  // The handler is registered with the inner kit, not kept here; a derived class that wants to see
  // the loss first must pass its own handler on instead.
  void setDisplayLossHandler(DisplayLossHandler handler, void* context) override {
    inner_.setDisplayLossHandler(handler, context);
  }
  int milliseconds() override { return inner_.milliseconds(); }
  // An override here catches the caller's sleeps only. A wait inside the inner kit, such as
  // HeadlessKit's blocking playSound, moves that kit's clock directly and is not seen.
  void sleepMilliseconds(int milliseconds) override { inner_.sleepMilliseconds(milliseconds); }

  // Handles come straight from the inner kit, so one made through the wrapper also works on the
  // inner kit directly, and the other way round.
  ImageHandle loadImage(const char* path) override { return inner_.loadImage(path); }
  ImageHandle makeScreen(int width, int height, bool withAlpha) override {
    return inner_.makeScreen(width, height, withAlpha);
  }
  int releaseImage(ImageHandle image) override { return inner_.releaseImage(image); }
  // The pointers go on as they are, so the inner kit decides what a null one means.
  int imageSize(ImageHandle image, int* width, int* height) override {
    return inner_.imageSize(image, width, height);
  }
  int setBlendMode(BlendMode mode, int opacity) override {
    return inner_.setBlendMode(mode, opacity);
  }
  // The draw operations do not call one another here, so a class that wants to see every draw must
  // override each of them.
  int drawImage(int x, int y, ImageHandle image, bool transparent) override {
    return inner_.drawImage(x, y, image, transparent);
  }
  int drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                    ImageHandle image, bool transparent) override {
    return inner_.drawRectImage(x, y, sourceX, sourceY, width, height, image, transparent);
  }
  int drawStretched(int x1, int y1, int x2, int y2, ImageHandle image, bool transparent) override {
    return inner_.drawStretched(x1, y1, x2, y2, image, transparent);
  }
  int drawRectRotated(int x, int y, int sourceX, int sourceY, int width, int height, float pivotX,
                      float pivotY, double scale, double angle, ImageHandle image,
                      bool transparent) override {
    return inner_.drawRectRotated(x, y, sourceX, sourceY, width, height, pivotX, pivotY, scale,
                                  angle, image, transparent);
  }
  int drawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled) override {
    return inner_.drawBox(x1, y1, x2, y2, colour, filled);
  }
  int drawLineAA(float x1, float y1, float x2, float y2, Colour colour, float thickness) override {
    return inner_.drawLineAA(x1, y1, x2, y2, colour, thickness);
  }
  int copyBackBuffer(int x1, int y1, int x2, int y2, ImageHandle image) override {
    return inner_.copyBackBuffer(x1, y1, x2, y2, image);
  }

  int setFont(const char* face, int size, int thickness, FontType type) override {
    return inner_.setFont(face, size, thickness, type);
  }
  int textWidth(const char* text) override { return inner_.textWidth(text); }
  int drawText(int x, int y, const char* text, Colour colour) override {
    return inner_.drawText(x, y, text, colour);
  }

  ModelHandle loadModel(const char* path) override { return inner_.loadModel(path); }
  ModelHandle copyModel(ModelHandle model) override { return inner_.copyModel(model); }
  int releaseModel(ModelHandle model) override { return inner_.releaseModel(model); }
  int setModelPosition(ModelHandle model, Vec3 position) override {
    return inner_.setModelPosition(model, position);
  }
  int setModelRotation(ModelHandle model, Vec3 rotation) override {
    return inner_.setModelRotation(model, rotation);
  }
  int drawModel(ModelHandle model) override { return inner_.drawModel(model); }
  int setClipRange(float nearDistance, float farDistance) override {
    return inner_.setClipRange(nearDistance, farDistance);
  }
  int setCamera(Vec3 position, float vertical, float horizontal, float twist) override {
    return inner_.setCamera(position, vertical, horizontal, twist);
  }

  SoundHandle loadSound(const char* path) override { return inner_.loadSound(path); }
  int releaseSound(SoundHandle sound) override { return inner_.releaseSound(sound); }
  int playSound(SoundHandle sound, PlayMode mode) override { return inner_.playSound(sound, mode); }
  int stopSound(SoundHandle sound) override { return inner_.stopSound(sound); }
  int setSoundVolume(SoundHandle sound, int volume) override {
    return inner_.setSoundVolume(sound, volume);
  }
  int setSoundFrequency(SoundHandle sound, int frequency) override {
    return inner_.setSoundFrequency(sound, frequency);
  }
  int isSoundPlaying(SoundHandle sound) override { return inner_.isSoundPlaying(sound); }

  int keyDown(int code) override { return inner_.keyDown(code); }
  int padMask() override { return inner_.padMask(); }
  int padCount() override { return inner_.padCount(); }
  int padStick(int* x, int* y) override { return inner_.padStick(x, y); }
  int setPadDeadZone(double fraction) override { return inner_.setPadDeadZone(fraction); }

 private:
  // Not owned. As a reference it cannot be pointed at another kit later, and it leaves the class
  // without assignment.
  Kit& inner_;
};
