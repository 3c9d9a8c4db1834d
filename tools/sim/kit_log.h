/*
 * Puts a logging layer between the game and another kit. Every override makes the forwarded call
 * first and then has logged write one line from the name, the arguments and the answer, with a
 * writeField overload choosing the form of each value by its type. The answer goes back to the
 * game unchanged, so a logged run plays as an unlogged one. An operation without an override here
 * would still be forwarded, but would leave no line.
 */
#pragma once

#include <cstdio>

#include "platform/forwarding_kit.h"

// Passes every operation on to another kit and writes it down, one line per call: its name, its
// arguments and its answer. Two runs of the game that should be the same run give the same log,
// so a change that must not alter what the kit sees is checked by a diff of the two. Handles are
// written i7, m12 and s3, so that a diff can be told to look past their numbers.
class KitLog final : public ForwardingKit {
 public:
  // The file is borrowed: nothing here flushes or closes it, so it must stay open until the last
  // logged call, and main closes it after the run. runSimulation builds this object even when the
  // file is null, but then keeps it out of the chain, because no call may be logged to a null
  // file.
  KitLog(Kit& inner, std::FILE* out) : ForwardingKit(inner), out_(out) {}

  // clang-format off
  int start(const WindowSettings& s) override { return logged("start", ForwardingKit::start(s), s); }
  // A call without an answer is forwarded in a statement of its own and then logged with a fixed
  // 0, which keeps the shape of the line: "shutdown -> 0". That 0 says nothing about success.
  // sleepMilliseconds does the same.
  void shutdown() override { ForwardingKit::shutdown(); logged("shutdown", 0); }
  int setDrawTarget(ImageHandle t) override { return logged("setDrawTarget", ForwardingKit::setDrawTarget(t), t); }
  int clearDrawTarget() override { return logged("clearDrawTarget", ForwardingKit::clearDrawTarget()); }
  int setDrawArea(int x1, int y1, int x2, int y2) override { return logged("setDrawArea", ForwardingKit::setDrawArea(x1, y1, x2, y2), x1, y1, x2, y2); }
  int present() override { return logged("present", ForwardingKit::present()); }
  // The simulation counts its turns at the message pump, so this line divides one turn's calls
  // from the next when two long logs are compared.
  int pumpMessages() override { return logged("pumpMessages", ForwardingKit::pumpMessages()); }
  // The clock's answer is part of the log, so two logs can agree only if both runs saw the same
  // times. The simulation's virtual clock makes that possible; a real clock would differ from run
  // to run.
  int milliseconds() override { return logged("milliseconds", ForwardingKit::milliseconds()); }
  void sleepMilliseconds(int ms) override { ForwardingKit::sleepMilliseconds(ms); logged("sleepMilliseconds", 0, ms); }

  ImageHandle loadImage(const char* path) override { return logged("loadImage", ForwardingKit::loadImage(path), path); }
  ImageHandle makeScreen(int w, int h, bool alpha) override { return logged("makeScreen", ForwardingKit::makeScreen(w, h, alpha), w, h, alpha); }
  int releaseImage(ImageHandle i) override { return logged("releaseImage", ForwardingKit::releaseImage(i), i); }
  // The pointers are handed on as they are and read only when the line is written, after the inner
  // kit has filled them in. A 640 by 480 image with handle 7 and answer 0 gives "imageSize i7 640
  // 480 -> 0". padStick relies on the same order.
  int imageSize(ImageHandle i, int* w, int* h) override { return logged("imageSize", ForwardingKit::imageSize(i, w, h), i, w, h); }
  int setBlendMode(BlendMode mode, int opacity) override { return logged("setBlendMode", ForwardingKit::setBlendMode(mode, opacity), mode, opacity); }
  int drawImage(int x, int y, ImageHandle i, bool t) override { return logged("drawImage", ForwardingKit::drawImage(x, y, i, t), x, y, i, t); }
  int drawRectImage(int x, int y, int sx, int sy, int w, int h, ImageHandle i, bool t) override { return logged("drawRectImage", ForwardingKit::drawRectImage(x, y, sx, sy, w, h, i, t), x, y, sx, sy, w, h, i, t); }
  int drawStretched(int x1, int y1, int x2, int y2, ImageHandle i, bool t) override { return logged("drawStretched", ForwardingKit::drawStretched(x1, y1, x2, y2, i, t), x1, y1, x2, y2, i, t); }
  // The pivot is in floats while scale and angle are doubles, so the two pairs are written with
  // different numbers of digits. Keep the parameter types as they are, or unchanged runs will give
  // different logs.
  int drawRectRotated(int x, int y, int sx, int sy, int w, int h, float px, float py, double scale, double angle, ImageHandle i, bool t) override { return logged("drawRectRotated", ForwardingKit::drawRectRotated(x, y, sx, sy, w, h, px, py, scale, angle, i, t), x, y, sx, sy, w, h, px, py, scale, angle, i, t); }
  int drawBox(int x1, int y1, int x2, int y2, Colour c, bool filled) override { return logged("drawBox", ForwardingKit::drawBox(x1, y1, x2, y2, c, filled), x1, y1, x2, y2, c, filled); }
  int drawLineAA(float x1, float y1, float x2, float y2, Colour c, float thickness) override { return logged("drawLineAA", ForwardingKit::drawLineAA(x1, y1, x2, y2, c, thickness), x1, y1, x2, y2, c, thickness); }
  int copyBackBuffer(int x1, int y1, int x2, int y2, ImageHandle i) override { return logged("copyBackBuffer", ForwardingKit::copyBackBuffer(x1, y1, x2, y2, i), x1, y1, x2, y2, i); }

  int setFont(const char* face, int size, int thickness, FontType type) override { return logged("setFont", ForwardingKit::setFont(face, size, thickness, type), face, size, thickness, type); }
  int textWidth(const char* text) override { return logged("textWidth", ForwardingKit::textWidth(text), text); }
  int drawText(int x, int y, const char* text, Colour c) override { return logged("drawText", ForwardingKit::drawText(x, y, text, c), x, y, text, c); }

  ModelHandle loadModel(const char* path) override { return logged("loadModel", ForwardingKit::loadModel(path), path); }
  ModelHandle copyModel(ModelHandle m) override { return logged("copyModel", ForwardingKit::copyModel(m), m); }
  int releaseModel(ModelHandle m) override { return logged("releaseModel", ForwardingKit::releaseModel(m), m); }
  int setModelPosition(ModelHandle m, Vec3 p) override { return logged("setModelPosition", ForwardingKit::setModelPosition(m, p), m, p); }
  int setModelRotation(ModelHandle m, Vec3 r) override { return logged("setModelRotation", ForwardingKit::setModelRotation(m, r), m, r); }
  int drawModel(ModelHandle m) override { return logged("drawModel", ForwardingKit::drawModel(m), m); }
  int setClipRange(float n, float f) override { return logged("setClipRange", ForwardingKit::setClipRange(n, f), n, f); }
  int setCamera(Vec3 p, float v, float h, float twist) override { return logged("setCamera", ForwardingKit::setCamera(p, v, h, twist), p, v, h, twist); }

  SoundHandle loadSound(const char* path) override { return logged("loadSound", ForwardingKit::loadSound(path), path); }
  int releaseSound(SoundHandle s) override { return logged("releaseSound", ForwardingKit::releaseSound(s), s); }
  int playSound(SoundHandle s, PlayMode mode) override { return logged("playSound", ForwardingKit::playSound(s, mode), s, mode); }
  int stopSound(SoundHandle s) override { return logged("stopSound", ForwardingKit::stopSound(s), s); }
  int setSoundVolume(SoundHandle s, int volume) override { return logged("setSoundVolume", ForwardingKit::setSoundVolume(s, volume), s, volume); }
  int setSoundFrequency(SoundHandle s, int hz) override { return logged("setSoundFrequency", ForwardingKit::setSoundFrequency(s, hz), s, hz); }
  int isSoundPlaying(SoundHandle s) override { return logged("isSoundPlaying", ForwardingKit::isSoundPlaying(s), s); }

  // With a script, the kit wrapped here is the replay kit, so the input answers in the log are the
  // ones the game was given, not the state of the headless kit beneath.
  int keyDown(int code) override { return logged("keyDown", ForwardingKit::keyDown(code), code); }
  int padMask() override { return logged("padMask", ForwardingKit::padMask()); }
  int padCount() override { return logged("padCount", ForwardingKit::padCount()); }
  int padStick(int* x, int* y) override { return logged("padStick", ForwardingKit::padStick(x, y), x, y); }
  int setPadDeadZone(double fraction) override { return logged("setPadDeadZone", ForwardingKit::setPadDeadZone(fraction), fraction); }
  // clang-format on

 private:
  // The line is written once the call has answered, so that values it wrote through a pointer
  // argument show.
  template <class Answer, class... Arguments>
  Answer logged(const char* name, Answer answer, const Arguments&... arguments) {
    // The answer was worked out before this body began, so a call that does not return leaves no
    // line at all. The comma fold below writes the arguments from left to right in the order the
    // override lists them. A drawBox from 1, 2 to 3, 4, filled, in red 255, green 0, blue 16, with
    // answer 0, gives "drawBox 1 2 3 4 #ff0010 1 -> 0".
    std::fputs(name, out_);
    (writeField(arguments), ...);
    std::fputs(" ->", out_);
    // The answer's own type picks its form too, so loadImage ends in something like "-> i7" and
    // drawImage in a plain number.
    writeField(answer);
    std::fputc('\n', out_);
    return answer;
  }

  void writeField(int value) { std::fprintf(out_, " %d", value); }
  void writeField(bool value) { std::fprintf(out_, " %d", value ? 1 : 0); }
  // Every digit, so that no change hides in the rounding.
  void writeField(float value) { std::fprintf(out_, " %.9g", value); }
  // Seventeen significant digits tell any two doubles apart, as nine do for floats: 0.1 is written
  // 0.10000000000000001 here and 0.100000001 as a float.
  void writeField(double value) { std::fprintf(out_, " %.17g", value); }
  // A null pointer must not reach %s, so it is written as "", which makes null and an empty text
  // look alike in the log.
  void writeField(const char* text) { std::fprintf(out_, " \"%s\"", text ? text : ""); }
  // Reads the value at the time of writing. A null pointer gives 0, the same as a real zero.
  void writeField(const int* value) { std::fprintf(out_, " %d", value ? *value : 0); }
  void writeField(ImageHandle handle) { std::fprintf(out_, " i%d", handle.value); }
  void writeField(ModelHandle handle) { std::fprintf(out_, " m%d", handle.value); }
  void writeField(SoundHandle handle) { std::fprintf(out_, " s%d", handle.value); }
  void writeField(Colour c) { std::fprintf(out_, " #%02x%02x%02x", c.red, c.green, c.blue); }
  void writeField(Vec3 v) { std::fprintf(out_, " (%.9g %.9g %.9g)", v.x, v.y, v.z); }
  // Enumerations are logged by number, so reordering the enumerators changes the log even when the
  // game behaves the same.
  void writeField(BlendMode mode) { writeField(static_cast<int>(mode)); }
  void writeField(PlayMode mode) { writeField(static_cast<int>(mode)); }
  void writeField(FontType type) { writeField(static_cast<int>(type)); }
  // The size and the full-screen flag share one field, as in "640x480 full=0", and the two texts
  // follow in quotes with the same treatment of null as elsewhere.
  void writeField(const WindowSettings& s) {
    std::fprintf(out_, " %dx%d full=%d", s.width, s.height, s.fullScreen ? 1 : 0);
    writeField(s.caption);
    writeField(s.iconPath);
  }

  std::FILE* out_;
};
