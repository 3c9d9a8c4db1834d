#include "platform/sdl/sdl_kit.h"

SdlKit::SdlKit() = default;
SdlKit::~SdlKit() = default;
int SdlKit::start(const WindowSettings&) {
  return -1;
}
void SdlKit::shutdown() {}
int SdlKit::setDrawTarget(ImageHandle) {
  return -1;
}
int SdlKit::clearDrawTarget() {
  return -1;
}
int SdlKit::present() {
  return -1;
}
int SdlKit::pumpMessages() {
  return -1;
}
int SdlKit::milliseconds() {
  return -1;
}
void SdlKit::sleepMilliseconds(int) {}
ImageHandle SdlKit::loadImage(const char*) {
  return -1;
}
ImageHandle SdlKit::makeScreen(int, int, bool) {
  return -1;
}
int SdlKit::releaseImage(ImageHandle) {
  return -1;
}
int SdlKit::imageSize(ImageHandle, int*, int*) {
  return -1;
}
int SdlKit::setBlendMode(BlendMode, int) {
  return -1;
}
int SdlKit::drawImage(int, int, ImageHandle, bool) {
  return -1;
}
int SdlKit::drawRectImage(int, int, int, int, int, int, ImageHandle, bool) {
  return -1;
}
int SdlKit::drawStretched(int, int, int, int, ImageHandle, bool) {
  return -1;
}
int SdlKit::drawRectRotated(int, int, int, int, int, int, float, float, double, double, ImageHandle,
                            bool) {
  return -1;
}
int SdlKit::drawBox(int, int, int, int, Colour, bool) {
  return -1;
}
int SdlKit::drawLineAA(float, float, float, float, Colour, float) {
  return -1;
}
int SdlKit::copyBackBuffer(int, int, int, int, ImageHandle) {
  return -1;
}
int SdlKit::setFont(const char*, int, int, FontType) {
  return -1;
}
int SdlKit::textWidth(const char*) {
  return -1;
}
int SdlKit::drawText(int, int, const char*, Colour) {
  return -1;
}
int SdlKit::keyDown(int) {
  return -1;
}
int SdlKit::padMask() {
  return -1;
}
int SdlKit::padCount() {
  return -1;
}
int SdlKit::padStick(int*, int*) {
  return -1;
}
int SdlKit::setPadDeadZone(double) {
  return -1;
}
