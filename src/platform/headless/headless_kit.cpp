/*
 * Acts out a kit in memory: calls change plain objects held in slot pools and are written into the
 * record of the current turn. A drawing call that passes its checks goes through recorder(), which
 * refreshes the draw area before the record is appended to currentTurn().draws; sound calls go
 * through recordSound. pumpMessages moves on to the next slot of the ring of turns, so what was
 * recorded before it belongs to the earlier turn. Time is the clock field, moved by pumpMessages,
 * sleeps and blocking plays.
 */
#include "platform/headless/headless_kit.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/asset_path.h"
#include "platform/kit_arguments.h"
#include "platform/model_file.h"

namespace {

// The width and height from a PNG file's header chunk, once its chunks have been walked to the
// end chunk: a file cut short or with garbage after its header is refused, as a decoder would.
std::optional<std::string> readPngSize(const std::string& path, int* width, int* height) {
  // Neither kit caps a picture file's size.
  const std::optional<std::string> file = readWholeFile(path, UINT64_MAX);
  // A returned text is the reason for failure; an empty optional means success, and only then are
  // width and height written.
  if (!file) return "no such file";
  const std::string& bytes = *file;
  static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto byteAt = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
  // PNG stores numbers with the highest byte first: 00 00 02 80 gives 2 * 256 + 128 = 640.
  auto bigEndian = [&](size_t at) {
    return uint32_t{byteAt(at)} << 24 | uint32_t{byteAt(at + 1)} << 16 |
           uint32_t{byteAt(at + 2)} << 8 | uint32_t{byteAt(at + 3)};
  };
  // 33 bytes are the 8 of the signature plus a whole IHDR chunk of 4 + 4 + 13 + 4. The test also
  // keeps the fixed offsets 16 and 20 below inside the file.
  if (bytes.size() < 33 || bytes.compare(0, 8, reinterpret_cast<const char*>(Signature), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return "not a PNG picture";
  const uint32_t pictureWidth = bigEndian(16);
  const uint32_t pictureHeight = bigEndian(20);
  constexpr uint32_t LargestSide = 1 << 16;
  if (pictureWidth == 0 || pictureHeight == 0 || pictureWidth > LargestSide ||
      pictureHeight > LargestSide)
    return "not a PNG picture";
  // Each chunk: length, type, data, checksum.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    // Added up in 64 bits, so a length near 4 GiB cannot wrap round to a small end. Each step
    // moves on by at least 12 bytes, so the loop ends. The checksum itself is not compared.
    const uint64_t end = at + 12 + uint64_t{bigEndian(at)};
    if (end > bytes.size()) break;
    if (bytes.compare(at + 4, 4, "IEND") == 0) {
      *width = static_cast<int>(pictureWidth);
      *height = static_cast<int>(pictureHeight);
      return std::nullopt;
    }
    at = static_cast<size_t>(end);
  }
  return "the picture is cut short";
}

}  // namespace

// Counts the operation and adds a record stamped with the recorder's present target, blend,
// opacity and area; the caller fills in the rest. The returned reference holds only until the next
// append to the same vector, which may move its records.
DrawRecord& DrawRecorder::append(std::vector<DrawRecord>& draws, DrawOp op) {
  counts_[static_cast<size_t>(op)]++;
  DrawRecord& draw = draws.emplace_back();
  draw.op = op;
  draw.target = target;
  draw.blend = blend;
  draw.opacity = opacity;
  draw.area = area;
  return draw;
}

void DrawRecorder::clear(std::vector<DrawRecord>& draws) {
  append(draws, DrawOp::Clear);
}

void DrawRecorder::image(std::vector<DrawRecord>& draws, int x, int y, ImageHandle image,
                         bool transparent) {
  DrawRecord& draw = append(draws, DrawOp::Image);
  draw.image = image;
  draw.x1 = x;
  draw.y1 = y;
  draw.transparent = transparent;
}

void DrawRecorder::rectImage(std::vector<DrawRecord>& draws, int x, int y, int sourceX, int sourceY,
                             int width, int height, ImageHandle image, bool transparent) {
  DrawRecord& draw = append(draws, DrawOp::RectImage);
  draw.image = image;
  draw.x1 = x;
  draw.y1 = y;
  draw.sourceX = sourceX;
  draw.sourceY = sourceY;
  draw.width = width;
  draw.height = height;
  draw.transparent = transparent;
}

void DrawRecorder::stretched(std::vector<DrawRecord>& draws, int x1, int y1, int x2, int y2,
                             ImageHandle image, bool transparent) {
  DrawRecord& draw = append(draws, DrawOp::Stretched);
  draw.image = image;
  draw.x1 = x1;
  draw.y1 = y1;
  draw.x2 = x2;
  draw.y2 = y2;
  draw.transparent = transparent;
}

void DrawRecorder::rectRotated(std::vector<DrawRecord>& draws, int x, int y, int sourceX,
                               int sourceY, int width, int height, float pivotX, float pivotY,
                               double scale, double angle, ImageHandle image, bool transparent) {
  DrawRecord& draw = append(draws, DrawOp::RectRotated);
  draw.image = image;
  draw.x1 = x;
  draw.y1 = y;
  draw.sourceX = sourceX;
  draw.sourceY = sourceY;
  draw.width = width;
  draw.height = height;
  draw.pivotX = pivotX;
  draw.pivotY = pivotY;
  draw.scale = scale;
  draw.angle = angle;
  draw.transparent = transparent;
}

void DrawRecorder::box(std::vector<DrawRecord>& draws, int x1, int y1, int x2, int y2,
                       Colour colour, bool filled) {
  DrawRecord& draw = append(draws, DrawOp::Box);
  draw.x1 = x1;
  draw.y1 = y1;
  draw.x2 = x2;
  draw.y2 = y2;
  draw.colour = colour;
  draw.filled = filled;
}

void DrawRecorder::lineAA(std::vector<DrawRecord>& draws, float x1, float y1, float x2, float y2,
                          Colour colour, float thickness) {
  DrawRecord& draw = append(draws, DrawOp::LineAA);
  // The casts cut toward zero: 12.9 becomes 12 and -0.5 becomes 0.
  draw.x1 = static_cast<int>(x1);
  draw.y1 = static_cast<int>(y1);
  draw.x2 = static_cast<int>(x2);
  draw.y2 = static_cast<int>(y2);
  draw.colour = colour;
  draw.thickness = thickness;
}

void DrawRecorder::copyBackBuffer(std::vector<DrawRecord>& draws, int x1, int y1, int x2, int y2,
                                  ImageHandle image) {
  DrawRecord& draw = append(draws, DrawOp::CopyBackBuffer);
  draw.image = image;
  draw.x1 = x1;
  draw.y1 = y1;
  draw.x2 = x2;
  draw.y2 = y2;
}

void DrawRecorder::text(std::vector<DrawRecord>& draws, int x, int y, const char* text,
                        Colour colour) {
  DrawRecord& draw = append(draws, DrawOp::Text);
  draw.x1 = x;
  draw.y1 = y;
  // Copied into the record, so the caller's buffer may change afterwards. It must not be null,
  // which drawText checks beforehand.
  draw.text = text;
  draw.colour = colour;
}

// The transform is stored by value, so moving the model later leaves earlier records as they were.
void DrawRecorder::model(std::vector<DrawRecord>& draws, ModelHandle model, Vec3 position,
                         Vec3 rotation) {
  DrawRecord& draw = append(draws, DrawOp::Model);
  draw.model = model;
  draw.position = position;
  draw.rotation = rotation;
}

void DrawRecorder::clipRange(std::vector<DrawRecord>& draws, float nearDistance,
                             float farDistance) {
  DrawRecord& draw = append(draws, DrawOp::ClipRange);
  // The record has no fields for distances, so position carries them: near first, then far, then
  // an unused 0.
  draw.position = {nearDistance, farDistance, 0};
}

void DrawRecorder::camera(std::vector<DrawRecord>& draws, Vec3 position, float vertical,
                          float horizontal, float twist) {
  DrawRecord& draw = append(draws, DrawOp::Camera);
  draw.position = position;
  draw.rotation = {vertical, horizontal, twist};
}

HeadlessKit::HeadlessKit(std::string assetsParent) : assetsParent_(std::move(assetsParent)) {
  // The ring starts as one slot that already holds turn 0; widening it here keeps that turn, so
  // calls before the first pumpMessages have a record to go to.
  keepTurns(DefaultKeptTurns);
}

const HeadlessImage* HeadlessKit::image(ImageHandle handle) const {
  return images_.find(handle);
}

const HeadlessModel* HeadlessKit::model(ModelHandle handle) const {
  return models_.find(handle);
}

const HeadlessSound* HeadlessKit::sound(SoundHandle handle) const {
  return sounds_.find(handle);
}

std::optional<HeardSound> HeadlessKit::soundAsHeard(SoundHandle handle) const {
  const HeadlessSound* found = sounds_.find(handle);
  if (!found) return std::nullopt;
  // The volume is the one taken at the last present or play, while a new frequency counts at once.
  return HeardSound{gainForVolume(found->heardVolume), found->frequency};
}

void HeadlessKit::keepTurns(int count) {
  // Slots that receive no turn say so, so that turn() refuses the turns they never held.
  TurnRecord none;
  none.number = -1;
  std::vector<TurnRecord> kept(static_cast<size_t>(std::max(count, 1)), none);
  // With 4 slots at turn 10 this visits turns 7 to 10, which land in slots 3, 0, 1 and 2. Early in
  // a run the 0 keeps it from asking for negative turns.
  for (int number = std::max(0, turnNumber_ - static_cast<int>(kept.size()) + 1);
       number <= turnNumber_; ++number) {
    TurnRecord& old = keptTurns_[slotOfTurn(number)];
    // When the ring grows, some turns asked for are already overwritten. Going from 4 slots to 8
    // at turn 10 asks for turn 3, but its old slot 3 holds turn 7, so it is passed over.
    if (old.number == number) kept[static_cast<size_t>(number) % kept.size()] = std::move(old);
  }
  keptTurns_ = std::move(kept);
}

const TurnRecord& HeadlessKit::turn(int number) const {
  // A negative number is kept away from slotOfTurn, which would turn it into a huge unsigned
  // value. The number check then catches turns already overwritten and turns not yet begun.
  const TurnRecord* kept = number >= 0 ? &keptTurns_[slotOfTurn(number)] : nullptr;
  if (!kept || kept->number != number)
    throw std::out_of_range("turn " + std::to_string(number) + " is not kept");
  return *kept;
}

size_t HeadlessKit::recordBytes() const {
  size_t bytes = keptTurns_.capacity() * sizeof(TurnRecord);
  for (const TurnRecord& turn : keptTurns_) {
    bytes += turn.draws.capacity() * sizeof(DrawRecord);
    bytes += turn.sounds.capacity() * sizeof(SoundRecord);
    bytes += turn.sleeps.capacity() * sizeof(int);
    // Short texts live inside the record itself.
    for (const DrawRecord& draw : turn.draws)
      if (draw.text.capacity() > std::string().capacity()) bytes += draw.text.capacity() + 1;
  }
  return bytes;
}

DrawRecorder& HeadlessKit::recorder() {
  // Worked out at each draw, because the area depends on the current target and, for the back
  // buffer, on the window size given to start.
  recorder_.area = drawArea();
  return recorder_;
}

void HeadlessKit::recordSound(SoundOp op, SoundHandle sound, PlayMode mode, int value) {
  soundCounts_[static_cast<size_t>(op)]++;
  // The handle must be live, since find's result is used unchecked; callers test it first. The
  // volume is read at this moment, so a caller that changes it must do so before recording.
  currentTurn().sounds.push_back({op, sound, mode, value, sounds_.find(sound)->volume});
}

int HeadlessKit::start(const WindowSettings& settings) {
  if (startFails) return -1;
  window = settings;
  started = true;
  return 0;
}

void HeadlessKit::shutdown() {
  shutDown = true;
}

int HeadlessKit::setDrawTarget(ImageHandle target) {
  // Only off-screen screens can be drawn into, not loaded pictures.
  const HeadlessImage* screen = image(target);
  if (target != BackBuffer && (!screen || !screen->screen)) return -1;
  recorder_.target = target;
  // An area belongs to one target, so choosing a target, even the same one again, drops it.
  wholeArea_ = true;
  return 0;
}

int HeadlessKit::clearDrawTarget() {
  if (clearDrawTargetFails) return -1;
  recorder().clear(currentTurn().draws);
  return 0;
}

int HeadlessKit::setDrawArea(int x1, int y1, int x2, int y2) {
  const DrawArea whole = wholeTarget();
  // Clamped against the target of this moment, so the target has to be chosen first.
  area_ = clampedDrawArea(x1, y1, x2, y2, whole.x2, whole.y2);
  wholeArea_ = false;
  return 0;
}

DrawArea HeadlessKit::wholeTarget() const {
  // A target with no live image behind it is taken to be the back buffer, which is as large as the
  // window.
  if (const HeadlessImage* screen = images_.find(recorder_.target))
    return {0, 0, screen->width, screen->height};
  return {0, 0, window.width, window.height};
}

int HeadlessKit::present() {
  if (presentFails) return -1;
  currentTurn().presents++;
  presentCount_++;
  // A volume changed while a sound plays reaches heardVolume here. A failed present returns before
  // this and leaves the old values.
  sounds_.forEach([](HeadlessSound& sound) { sound.heardVolume = sound.volume; });
  return 0;
}

int HeadlessKit::pumpMessages() {
  if (windowClosed || windowLost != nullptr) return -1;
  clock += millisecondsPerTurn;
  // Runs while the old turn is still current, so what the callback draws or plays is recorded
  // there, although it is told the next turn's number. It may close the window, hence the second
  // test.
  if (beforeTurn) beforeTurn(*this, turnNumber() + 1);
  if (windowClosed || windowLost != nullptr) return -1;
  // Any turn this slot held is dropped: with 4 slots, turn 4 replaces turn 0.
  TurnRecord& next = keptTurns_[slotOfTurn(++turnNumber_)];
  next.number = turnNumber_;
  next.draws.clear();
  next.sounds.clear();
  next.sleeps.clear();
  next.presents = 0;
  return 0;
}

int HeadlessKit::milliseconds() {
  return clock;
}

void HeadlessKit::sleepMilliseconds(int milliseconds) {
  currentTurn().sleeps.push_back(milliseconds);
  // Zero and negative sleeps are recorded too, but the clock does not run backwards.
  if (milliseconds > 0) clock += milliseconds;
}

ImageHandle HeadlessKit::loadImage(const char* path) {
  auto file = resolveAssetPath(assetsParent_, path);
  HeadlessImage loaded;
  const std::optional<std::string> failure =
      file ? readPngSize(*file, &loaded.width, &loaded.height) : "not a path under Assets";
  if (failure) {
    loadReport_.fileNotLoaded(path, *failure);
    return NoHandle;
  }
  loaded.path = path;
  return images_.add(loaded);
}

ImageHandle HeadlessKit::makeScreen(int width, int height, bool withAlpha) {
  if (makeScreenFails || !isScreenSize(width, height)) return NoHandle;
  return images_.add(HeadlessImage{width, height, true, withAlpha, ""});
}

int HeadlessKit::releaseImage(ImageHandle image) {
  if (!images_.release(image)) return -1;
  // Drawing must not go on into a released screen, so the target falls back to the whole back
  // buffer.
  if (recorder_.target == image) {
    recorder_.target = BackBuffer;
    wholeArea_ = true;
  }
  return 0;
}

int HeadlessKit::imageSize(ImageHandle image, int* width, int* height) {
  const HeadlessImage* found = this->image(image);
  if (!found) return -1;
  if (width != nullptr) *width = found->width;
  if (height != nullptr) *height = found->height;
  return 0;
}

int HeadlessKit::setBlendMode(BlendMode mode, int opacity) {
  recorder_.blend = mode;
  // Without blending the opacity is fixed at 255: None with 100 records 255, while another mode
  // with 300 is clamped to 255.
  recorder_.opacity = mode == BlendMode::None ? 255 : std::clamp(opacity, 0, 255);
  return 0;
}

int HeadlessKit::drawImage(int x, int y, ImageHandle image, bool transparent) {
  // A dead handle is refused before anything is recorded, so it adds neither a record nor a count.
  if (!imageLive(image)) return -1;
  recorder().image(currentTurn().draws, x, y, image, transparent);
  return 0;
}

int HeadlessKit::drawRectImage(int x, int y, int sourceX, int sourceY, int width, int height,
                               ImageHandle image, bool transparent) {
  if (!imageLive(image)) return -1;
  recorder().rectImage(currentTurn().draws, x, y, sourceX, sourceY, width, height, image,
                       transparent);
  return 0;
}

int HeadlessKit::drawStretched(int x1, int y1, int x2, int y2, ImageHandle image,
                               bool transparent) {
  if (!imageLive(image)) return -1;
  recorder().stretched(currentTurn().draws, x1, y1, x2, y2, image, transparent);
  return 0;
}

int HeadlessKit::drawRectRotated(int x, int y, int sourceX, int sourceY, int width, int height,
                                 float pivotX, float pivotY, double scale, double angle,
                                 ImageHandle image, bool transparent) {
  if (!imageLive(image)) return -1;
  recorder().rectRotated(currentTurn().draws, x, y, sourceX, sourceY, width, height, pivotX, pivotY,
                         scale, angle, image, transparent);
  return 0;
}

int HeadlessKit::drawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled) {
  recorder().box(currentTurn().draws, x1, y1, x2, y2, colour, filled);
  return 0;
}

int HeadlessKit::drawLineAA(float x1, float y1, float x2, float y2, Colour colour,
                            float thickness) {
  recorder().lineAA(currentTurn().draws, x1, y1, x2, y2, colour, thickness);
  return 0;
}

int HeadlessKit::copyBackBuffer(int x1, int y1, int x2, int y2, ImageHandle image) {
  const HeadlessImage* found = this->image(image);
  // The source is the window-sized back buffer whatever the current target is, so both the
  // window's size and the receiving image's size go into the test.
  if (!found || !copyFits(x1, y1, x2, y2, found->width, found->height, window.width, window.height))
    return -1;
  recorder().copyBackBuffer(currentTurn().draws, x1, y1, x2, y2, image);
  return 0;
}

int HeadlessKit::setFont(const char* face, int size, int thickness, FontType type) {
  if (!isFont(face, size)) return -1;
  fontFace = face;
  fontSize = size;
  fontThickness = thickness;
  fontType = type;
  return 0;
}

int HeadlessKit::textWidth(const char* text) {
  // Half the font size per character: a stand-in width that tests can predict.
  if (text == nullptr) return -1;
  int characters = 0;
  // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "né" is 3
  // bytes but 2 characters, so at font size 16 its width is 2 * 16 / 2 = 16.
  for (const char* c = text; *c; ++c)
    if ((*c & 0xC0) != 0x80) characters++;
  return characters * fontSize / 2;
}

int HeadlessKit::drawText(int x, int y, const char* text, Colour colour) {
  if (text == nullptr) return -1;
  recorder().text(currentTurn().draws, x, y, text, colour);
  return 0;
}

ModelHandle HeadlessKit::loadModel(const char* path) {
  auto file = resolveAssetPath(assetsParent_, path);
  const std::optional<std::string> bytes =
      file ? readWholeFile(*file, LargestModelFile) : std::nullopt;
  if (!bytes) {
    loadReport_.fileNotLoaded(
        path, file ? "missing, unreadable or too large" : "not a path under Assets");
    return NoHandle;
  }
  // Read as the real kit reads it, so that a damaged model is missing here as it is there.
  std::string error;
  // The parsed model is dropped; only success matters here. pathInsideAssets has a value at this
  // point, since resolveAssetPath accepted the same path through it.
  if (!parseModelFile(*bytes, *pathInsideAssets(path), &error)) {
    loadReport_.fileNotLoaded(path, error);
    return NoHandle;
  }
  return models_.add(HeadlessModel{path, {}, {}});
}

ModelHandle HeadlessKit::copyModel(ModelHandle model) {
  const HeadlessModel* source = this->model(model);
  if (!source) return NoHandle;
  // The copy starts with a default position and rotation, not with those of its source, and stays
  // usable after the source is released.
  return models_.add(HeadlessModel{source->path, {}, {}});
}

int HeadlessKit::releaseModel(ModelHandle model) {
  return models_.release(model) ? 0 : -1;
}

int HeadlessKit::setModelPosition(ModelHandle model, Vec3 position) {
  HeadlessModel* found = models_.find(model);
  if (!found || !isFinite(position)) return -1;
  found->position = position;
  return 0;
}

int HeadlessKit::setModelRotation(ModelHandle model, Vec3 rotation) {
  HeadlessModel* found = models_.find(model);
  if (!found || !isFinite(rotation)) return -1;
  found->rotation = rotation;
  return 0;
}

int HeadlessKit::drawModel(ModelHandle model) {
  const HeadlessModel* found = this->model(model);
  if (!found) return -1;
  recorder().model(currentTurn().draws, model, found->position, found->rotation);
  return 0;
}

int HeadlessKit::setClipRange(float nearDistance, float farDistance) {
  if (!isClipRange(nearDistance, farDistance)) return -1;
  recorder().clipRange(currentTurn().draws, nearDistance, farDistance);
  return 0;
}

int HeadlessKit::setCamera(Vec3 position, float vertical, float horizontal, float twist) {
  if (!isFinite(position) || !isFinite(Vec3{vertical, horizontal, twist})) return -1;
  recorder().camera(currentTurn().draws, position, vertical, horizontal, twist);
  return 0;
}

SoundHandle HeadlessKit::loadSound(const char* path) {
  auto file = resolveAssetPath(assetsParent_, path);
  if (!file) {
    loadReport_.fileNotLoaded(path, "not a path under Assets");
    return NoHandle;
  }
  SF_INFO info{};
  SNDFILE* opened = sf_open(file->c_str(), SFM_READ, &info);
  if (!opened) {
    loadReport_.fileNotLoaded(path,
                              std::ifstream(*file) ? "not a sound it can read" : "no such file");
    return NoHandle;
  }
  sf_close(opened);
  // The real kit plays mono and stereo sounds that hold at least one frame.
  if (info.frames <= 0 || info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    loadReport_.fileNotLoaded(path, "no playable sound in it");
    return NoHandle;
  }
  HeadlessSound loaded;
  loaded.path = path;
  loaded.frames = static_cast<int>(info.frames);
  loaded.naturalRate = info.samplerate;
  loaded.frequency = info.samplerate;
  return sounds_.add(loaded);
}

int HeadlessKit::releaseSound(SoundHandle sound) {
  return sounds_.release(sound) ? 0 : -1;
}

int HeadlessKit::soundLengthMilliseconds(const HeadlessSound& sound) const {
  if (sound.frequency <= 0) return 0;
  // Multiplied in 64 bits, as 3,000,000 frames times 1000 would overflow an int. 22050 frames at
  // 44100 give 500 ms.
  return static_cast<int>(static_cast<long long>(sound.frames) * 1000 / sound.frequency);
}

int HeadlessKit::playSound(SoundHandle sound, PlayMode mode) {
  HeadlessSound* found = sounds_.find(sound);
  if (!found) return -1;
  // Recorded before a blocking wait, so the entry stands ahead of what whenSoundWaitEnds records.
  recordSound(SoundOp::Play, sound, mode, 0);
  HeadlessSound& playing = *found;
  playing.heardVolume = playing.volume;
  playing.looping = mode == PlayMode::Loop;
  playing.playStartedAt = clock;
  if (mode == PlayMode::WaitUntilEnd) {
    // Like the real kit, the wait ends early when the window is closed meanwhile.
    const int end = clock + soundLengthMilliseconds(playing);
    // With a 500 ms sound begun at 1000 the wait ends at 1500. A closeWindowAt of 1200 stops the
    // clock there and closes the window; one of 800 is already past, so the clock stays at 1000
    // and the window closes just the same.
    if (closeWindowAt >= 0 && closeWindowAt < end) {
      clock = std::max(clock, closeWindowAt);
      windowClosed = true;
    } else {
      clock = end;
    }
    playing.playStartedAt = -1;
    if (whenSoundWaitEnds) whenSoundWaitEnds(*this);
  }
  return 0;
}

int HeadlessKit::stopSound(SoundHandle sound) {
  HeadlessSound* found = sounds_.find(sound);
  if (!found) return -1;
  recordSound(SoundOp::Stop, sound, PlayMode::Background, 0);
  found->playStartedAt = -1;
  found->looping = false;
  return 0;
}

int HeadlessKit::setSoundVolume(SoundHandle sound, int volume) {
  HeadlessSound* found = sounds_.find(sound);
  if (!found) return -1;
  // Changed before recording, so the record's volume is the clamped new one while its value is the
  // number asked for. heardVolume waits for the next present or play.
  found->volume = clampedVolume(volume);
  recordSound(SoundOp::Volume, sound, PlayMode::Background, volume);
  return 0;
}

int HeadlessKit::setSoundFrequency(SoundHandle sound, int frequency) {
  HeadlessSound* found = sounds_.find(sound);
  if (!found || !isFrequency(frequency)) return -1;
  // Takes effect on a running play too, since its length is worked out from the current frequency:
  // 44100 frames last 1000 ms at 44100 but 2000 ms at 22050.
  found->frequency = frequency;
  recordSound(SoundOp::Frequency, sound, PlayMode::Background, frequency);
  return 0;
}

int HeadlessKit::isSoundPlaying(SoundHandle sound) {
  const HeadlessSound* found = this->sound(sound);
  if (!found) return -1;
  if (found->playStartedAt < 0) return 0;
  if (found->looping) return 1;
  // A play begun at 1000 that lasts 500 ms counts as running up to 1499 and as over at 1500.
  // Nothing is updated when it ends; the answer comes from the clock at each call.
  return clock < found->playStartedAt + soundLengthMilliseconds(*found) ? 1 : 0;
}

int HeadlessKit::keyDown(int code) {
  // The range test comes first, so a code outside 0 to 255 reads as not pressed instead of
  // reaching past keys.
  return code >= 0 && code < 256 && keys[code] ? 1 : 0;
}

int HeadlessKit::padMask() {
  // Without a pad the scripted mask is hidden, so a test must set padCountValue as well; padStick
  // treats its values the same way.
  return padCountValue > 0 ? padMaskValue : 0;
}

int HeadlessKit::padCount() {
  return padCountValue;
}

int HeadlessKit::padStick(int* x, int* y) {
  if (x != nullptr) *x = padCountValue > 0 ? stickXValue : 0;
  if (y != nullptr) *y = padCountValue > 0 ? stickYValue : 0;
  return 0;
}

int HeadlessKit::setPadDeadZone(double fraction) {
  padDeadZone = fraction;
  return 0;
}
