/*
 * Wraps a kit so that a run can be checked for stale handles and missing files without changing
 * what the game sees. Each override that takes a handle first looks it up among the released
 * values of its kind, then forwards the call and hands back the inner result untouched, so a
 * misuse is recorded but still reaches the kit below. Releases that return 0 feed those lookups,
 * and loads fill the two path lists. The class fails nothing by itself; whoever owns it reads the
 * public members afterwards.
 */
#pragma once

// A kit that passes everything on and watches how the game uses its handles: every call that
// names a handle already released, and every load that gave nothing back.

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/forwarding_kit.h"

class WatchingKit final : public ForwardingKit {
 public:
  using ForwardingKit::ForwardingKit;

  // "drawImage names released image 1048577", at most MaxNoted of them; count holds them all.
  std::vector<std::string> misuses;
  int misuseCount = 0;
  std::set<std::string> askedLoads;      // every path a load named
  // A path that fails twice is listed twice here, though askedLoads holds it once.
  std::vector<std::string> failedLoads;  // paths, in the order they were asked for

  int setDrawTarget(ImageHandle target) override {
    check("setDrawTarget", target);
    return ForwardingKit::setDrawTarget(target);
  }
  // The load runs first, as the argument, so noteLoad can pair the kit's answer with the path.
  ImageHandle loadImage(const char* path) override {
    return noteLoad(ForwardingKit::loadImage(path), path);
  }
  // The check has to come before the release is noted, or a first release would count as its own
  // misuse. Releasing handle 7 twice gives one note: the first call finds no 7 and stores it, the
  // second finds it.
  int releaseImage(ImageHandle image) override {
    check("releaseImage", image);
    return noteRelease(ForwardingKit::releaseImage(image), image);
  }
  int imageSize(ImageHandle image, int* width, int* height) override {
    check("imageSize", image);
    return ForwardingKit::imageSize(image, width, height);
  }
  int drawImage(int x, int y, ImageHandle image, bool transparent) override {
    check("drawImage", image);
    return ForwardingKit::drawImage(x, y, image, transparent);
  }
  int drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                    ImageHandle image, bool transparent) override {
    check("drawRectImage", image);
    return ForwardingKit::drawRectImage(x, y, sourceX, sourceY, width, height, image, transparent);
  }
  int drawStretched(int x1, int y1, int x2, int y2, ImageHandle image, bool transparent) override {
    check("drawStretched", image);
    return ForwardingKit::drawStretched(x1, y1, x2, y2, image, transparent);
  }
  int drawRectRotated(int x, int y, int sourceX, int sourceY, int width, int height, float pivotX,
                      float pivotY, double scale, double angle, ImageHandle image,
                      bool transparent) override {
    check("drawRectRotated", image);
    return ForwardingKit::drawRectRotated(x, y, sourceX, sourceY, width, height, pivotX, pivotY,
                                          scale, angle, image, transparent);
  }
  int copyBackBuffer(int x1, int y1, int x2, int y2, ImageHandle image) override {
    check("copyBackBuffer", image);
    return ForwardingKit::copyBackBuffer(x1, y1, x2, y2, image);
  }

  ModelHandle loadModel(const char* path) override {
    return noteLoad(ForwardingKit::loadModel(path), path);
  }
  // A copy names no file, so one that fails leaves failedLoads alone; only a released source is
  // noted.
  ModelHandle copyModel(ModelHandle model) override {
    check("copyModel", model);
    return ForwardingKit::copyModel(model);
  }
  int releaseModel(ModelHandle model) override {
    check("releaseModel", model);
    return noteRelease(ForwardingKit::releaseModel(model), model);
  }
  int setModelPosition(ModelHandle model, Vec3 position) override {
    check("setModelPosition", model);
    return ForwardingKit::setModelPosition(model, position);
  }
  int setModelRotation(ModelHandle model, Vec3 rotation) override {
    check("setModelRotation", model);
    return ForwardingKit::setModelRotation(model, rotation);
  }
  int drawModel(ModelHandle model) override {
    check("drawModel", model);
    return ForwardingKit::drawModel(model);
  }

  SoundHandle loadSound(const char* path) override {
    return noteLoad(ForwardingKit::loadSound(path), path);
  }
  int releaseSound(SoundHandle sound) override {
    check("releaseSound", sound);
    return noteRelease(ForwardingKit::releaseSound(sound), sound);
  }
  int playSound(SoundHandle sound, PlayMode mode) override {
    check("playSound", sound);
    return ForwardingKit::playSound(sound, mode);
  }
  int stopSound(SoundHandle sound) override {
    check("stopSound", sound);
    return ForwardingKit::stopSound(sound);
  }
  int setSoundVolume(SoundHandle sound, int volume) override {
    check("setSoundVolume", sound);
    return ForwardingKit::setSoundVolume(sound, volume);
  }
  int setSoundFrequency(SoundHandle sound, int frequency) override {
    check("setSoundFrequency", sound);
    return ForwardingKit::setSoundFrequency(sound, frequency);
  }
  int isSoundPlaying(SoundHandle sound) override {
    check("isSoundPlaying", sound);
    return ForwardingKit::isSoundPlaying(sound);
  }

 private:
  static constexpr int MaxNoted = 20;

  // Kits never hand out a handle value twice, so a released value stays dead for good.
  template <class Kind>
  std::unordered_set<int32_t>& released() {
    // The set is chosen at compile time. A further kind needs its own set and its own line here,
    // since without a match the function would have nothing to return.
    if constexpr (std::is_same_v<Kind, ImageKind>) return releasedImages_;
    if constexpr (std::is_same_v<Kind, ModelKind>) return releasedModels_;
    if constexpr (std::is_same_v<Kind, SoundKind>) return releasedSounds_;
  }

  template <class Kind>
  void check(const char* call, KitHandle<Kind> handle) {
    if (!released<Kind>().contains(handle.value)) return;
    // The old count is compared, so misuses 1 to 20 see 0 to 19 and add text; the 21st sees 20 and
    // only raises the count.
    if (misuseCount++ < MaxNoted)
      misuses.push_back(std::string(call) + " names released " + Kind::name + " " +
                        std::to_string(handle.value));
  }

  // A release that returns anything but 0 leaves the handle live, so later calls with it are not
  // misuses.
  template <class Kind>
  int noteRelease(int result, KitHandle<Kind> handle) {
    if (result == 0) released<Kind>().insert(handle.value);
    return result;
  }

  // Both lists copy the path's text, so the caller's buffer may go afterwards; path must not be
  // null, because it is turned into a std::string.
  template <class Kind>
  KitHandle<Kind> noteLoad(KitHandle<Kind> handle, const char* path) {
    askedLoads.insert(path);
    if (handle == NoHandle) failedLoads.push_back(path);
    return handle;
  }

  std::unordered_set<int32_t> releasedImages_;
  std::unordered_set<int32_t> releasedModels_;
  std::unordered_set<int32_t> releasedSounds_;
};
