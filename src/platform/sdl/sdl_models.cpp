#include "platform/sdl/sdl_kit.h"

ModelHandle SdlKit::loadModel(const char*) {
  return NoHandle;
}
ModelHandle SdlKit::copyModel(ModelHandle) {
  return NoHandle;
}
int SdlKit::releaseModel(ModelHandle) {
  return -1;
}
int SdlKit::setModelPosition(ModelHandle, Vec3) {
  return -1;
}
int SdlKit::setModelRotation(ModelHandle, Vec3) {
  return -1;
}
int SdlKit::drawModel(ModelHandle) {
  return -1;
}
int SdlKit::setClipRange(float, float) {
  return -1;
}
int SdlKit::setCamera(Vec3, float, float, float) {
  return -1;
}
