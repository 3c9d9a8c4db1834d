#include "platform/sdl/sdl_kit.h"

ModelHandle SdlKit::loadModel(const char* path) {
  if (!started_) return NoHandle;
  return models_.load(assetsParent_, path);
}

ModelHandle SdlKit::copyModel(ModelHandle model) {
  return models_.copy(model);
}

int SdlKit::releaseModel(ModelHandle model) {
  return models_.release(model);
}

int SdlKit::setModelPosition(ModelHandle model, Vec3 position) {
  return models_.setPosition(model, position);
}

int SdlKit::setModelRotation(ModelHandle model, Vec3 rotation) {
  return models_.setRotation(model, rotation);
}

int SdlKit::drawModel(ModelHandle model) {
  if (!started_) return -1;
  drawnSincePresent_ = true;
  backBufferClear_ = backBufferClear_ && drawTarget_ != BackBuffer;
  if (drawTarget_ != BackBuffer) {
    noteDrawn(0, 0, static_cast<float>(targetWidth()), static_cast<float>(targetHeight()), false);
    if (Picture* screen = pictures_.find(drawTarget_)) screen->depthUsed = true;
  }
  return models_.draw(model, targetWidth(), targetHeight());
}

int SdlKit::setClipRange(float nearDistance, float farDistance) {
  return models_.setClipRange(nearDistance, farDistance);
}

int SdlKit::setCamera(Vec3 position, float vertical, float horizontal, float twist) {
  return models_.setCamera(position, vertical, horizontal, twist);
}
