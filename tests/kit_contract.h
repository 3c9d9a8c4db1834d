#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_arguments.h"
#include "platform/mixer.h"

// The contract of kit.h, held by one list of cases over both kits: the headless kit in the unit
// tests, the SDL kit on a display. A game run that passes headless must behave alike in the
// window, so whatever one kit refuses, clamps or answers, the other must too.
//
// Each kit comes as a side, a type with:
//   static void startSuite(), endSuite()   what the kit needs once for all the cases
//   kit()                                   the kit, started in a 320 × 240 window
//   std::filesystem::path assetsParent()    the folder in which the kit looks for Assets
//   DrawArea areaDrawn()                    the part of the back buffer that a draw reaches now,
//                                           {} when none

namespace kit_contract {

constexpr int WindowWidth = 320;
constexpr int WindowHeight = 240;
constexpr int ToneRate = 44100;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A whole PNG of width × height grey pixels, written without a compressor (stored deflate blocks),
// so that both kits read the very same file: one its size, the other its pixels.
inline std::string pngFile(int width, int height) {
  auto crc = [](const std::string& bytes) {
    uint32_t value = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
      value ^= byte;
      for (int bit = 0; bit < 8; ++bit) value = value >> 1 ^ (0xEDB88320u & (0u - (value & 1)));
    }
    return ~value;
  };
  auto bigEndian = [](uint32_t value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    return bigEndian(static_cast<uint32_t>(data.size())) + type + data +
           bigEndian(crc(type + data));
  };
  std::string rows;
  for (int y = 0; y < height; ++y)
    rows += '\0' + std::string(static_cast<size_t>(width) * 4, '\x80');
  uint32_t a = 1, b = 0;
  for (unsigned char byte : rows) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  const auto length = static_cast<uint16_t>(rows.size());
  const std::string zlib =
      std::string{'\x78', '\x01', '\x01'} +
      std::string{static_cast<char>(length), static_cast<char>(length >> 8),
                  static_cast<char>(~length), static_cast<char>(~length >> 8)} +
      rows + bigEndian(b << 16 | a);
  const std::string header = bigEndian(static_cast<uint32_t>(width)) +
                             bigEndian(static_cast<uint32_t>(height)) + std::string{8, 6, 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
         chunk("IEND", "");
}

inline void writeTone(const std::filesystem::path& path, int frames, int channels) {
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = ToneRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << path;
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(0.06f * i);
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

constexpr const char* ModelText = "Metasequoia Document\nFormat Text Ver 1.1\nEof\n";

// The files the cases load, under Assets/Contract beside the kit, and one outside Assets.
inline void writeFixtures(const std::filesystem::path& parent) {
  const std::filesystem::path folder = parent / "Assets" / "Contract";
  writeFile(folder / "Picture.png", pngFile(4, 2));
  writeFile(parent / "ContractOutside" / "Picture.png", pngFile(4, 2));
  writeFile(folder / "Broken.png", std::string(300, 'Z'));
  writeFile(folder / "Model.mqo", ModelText);
  writeFile(parent / "ContractOutside" / "Model.mqo", ModelText);
  writeFile(folder / "Broken.mqo", "Metasequoia Document\nFormat Text Ver 1.1\n");
  // Models that read well to their end, the rest of the file being nothing: one at the size cap
  // and one a byte over it. Both are sparse files, so they cost no disk.
  for (const auto& [name, size] : {std::pair{"AtTheCap.mqo", LargestModelFile},
                                   std::pair{"OverTheCap.mqo", LargestModelFile + 1}}) {
    writeFile(folder / name, ModelText);
    std::filesystem::resize_file(folder / name, size);
  }
  writeTone(folder / "Tone.wav", ToneRate / 20, 1);
  writeTone(folder / "LongTone.wav", ToneRate * 3, 1);
  writeTone(parent / "ContractOutside" / "Tone.wav", ToneRate / 20, 1);
  writeTone(folder / "Empty.wav", 0, 1);
  writeTone(folder / "ThreeChannels.wav", ToneRate / 20, 3);
  writeFile(folder / "Broken.wav", std::string(300, 'Z'));
}

inline void removeFixtures(const std::filesystem::path& parent) {
  std::filesystem::remove_all(parent / "Assets" / "Contract");
  std::filesystem::remove_all(parent / "ContractOutside");
}

// The objects of every kind that a case works on.
struct Objects {
  ImageHandle picture = NoHandle;
  ImageHandle screen = NoHandle;
  ModelHandle model = NoHandle;
  SoundHandle sound = NoHandle;
};

inline Objects loadObjects(Kit& kit) {
  return {kit.loadImage("Assets\\Contract\\Picture.png"), kit.makeScreen(8, 8, true),
          kit.loadModel("Assets\\Contract\\Model.mqo"),
          kit.loadSound("Assets\\Contract\\Tone.wav")};
}

inline void releaseObjects(Kit& kit, const Objects& objects) {
  kit.releaseImage(objects.picture);
  kit.releaseImage(objects.screen);
  kit.releaseModel(objects.model);
  kit.releaseSound(objects.sound);
}

// An area that holds no pixel is the same whichever corners it has.
inline DrawArea withoutEmpty(DrawArea area) {
  return area.x1 < area.x2 && area.y1 < area.y2 ? area : DrawArea{};
}

// A call with the objects it is given and what it returns; a handle it returns is given by value.
struct Call {
  const char* what;
  int (*call)(Kit& kit, const Objects& objects);
  int expected;
};

}  // namespace kit_contract

template <class Side>
class KitContract : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Side::startSuite(); }
  static void TearDownTestSuite() { Side::endSuite(); }
  void SetUp() override { kit_contract::writeFixtures(side.assetsParent()); }

  Side side;
};

TYPED_TEST_SUITE_P(KitContract);

// Every operation on NoHandle or on a released handle does nothing and returns -1, or NoHandle,
// even once the released handle's slot holds a new object.
TYPED_TEST_P(KitContract, OperationsOnNoHandleOrAReleasedHandleDoNothing) {
  using namespace kit_contract;
  Kit& kit = this->side.kit();
  static const Call calls[] = {
      {"releaseImage", [](auto& k, auto& o) { return k.releaseImage(o.picture); }, -1},
      {"releaseImage of a screen", [](auto& k, auto& o) { return k.releaseImage(o.screen); }, -1},
      {"imageSize",
       [](auto& k, auto& o) {
         int width = 7, height = 7;
         return k.imageSize(o.picture, &width, &height) + (width == 7 && height == 7 ? 0 : 100);
       },
       -1},
      {"setDrawTarget", [](auto& k, auto& o) { return k.setDrawTarget(o.screen); }, -1},
      {"drawImage", [](auto& k, auto& o) { return k.drawImage(0, 0, o.picture, true); }, -1},
      {"drawRectImage",
       [](auto& k, auto& o) { return k.drawRectImage(0, 0, 0, 0, 2, 2, o.picture, true); }, -1},
      {"drawStretched",
       [](auto& k, auto& o) { return k.drawStretched(0, 0, 9, 9, o.picture, false); }, -1},
      {"drawRectRotated",
       [](auto& k, auto& o) {
         return k.drawRectRotated(0, 0, 0, 0, 2, 2, 0, 0, 1, 1, o.picture, true);
       },
       -1},
      {"copyBackBuffer", [](auto& k, auto& o) { return k.copyBackBuffer(0, 0, 8, 8, o.screen); },
       -1},
      {"copyModel", [](auto& k, auto& o) { return k.copyModel(o.model).value; }, -1},
      {"releaseModel", [](auto& k, auto& o) { return k.releaseModel(o.model); }, -1},
      {"setModelPosition", [](auto& k, auto& o) { return k.setModelPosition(o.model, Vec3{}); },
       -1},
      {"setModelRotation", [](auto& k, auto& o) { return k.setModelRotation(o.model, Vec3{}); },
       -1},
      {"drawModel", [](auto& k, auto& o) { return k.drawModel(o.model); }, -1},
      {"releaseSound", [](auto& k, auto& o) { return k.releaseSound(o.sound); }, -1},
      {"playSound once",
       [](auto& k, auto& o) { return k.playSound(o.sound, PlayMode::Background); }, -1},
      {"playSound looping", [](auto& k, auto& o) { return k.playSound(o.sound, PlayMode::Loop); },
       -1},
      {"playSound waiting",
       [](auto& k, auto& o) { return k.playSound(o.sound, PlayMode::WaitUntilEnd); }, -1},
      {"stopSound", [](auto& k, auto& o) { return k.stopSound(o.sound); }, -1},
      {"setSoundVolume", [](auto& k, auto& o) { return k.setSoundVolume(o.sound, 100); }, -1},
      {"setSoundFrequency", [](auto& k, auto& o) { return k.setSoundFrequency(o.sound, 22050); },
       -1},
      {"isSoundPlaying", [](auto& k, auto& o) { return k.isSoundPlaying(o.sound); }, -1},
  };

  const Objects released = loadObjects(kit);
  ASSERT_NE(released.picture, NoHandle);
  ASSERT_NE(released.screen, NoHandle);
  ASSERT_NE(released.model, NoHandle);
  ASSERT_NE(released.sound, NoHandle);
  const ModelHandle copy = kit.copyModel(released.model);
  ASSERT_NE(copy, NoHandle);
  releaseObjects(kit, released);
  // Their slots go to new objects, which the released handles must not reach.
  const Objects live = loadObjects(kit);
  for (const Objects& dead : {Objects{}, released}) {
    for (const Call& c : calls)
      EXPECT_EQ(c.call(kit, dead), c.expected)
          << c.what << (dead.picture == NoHandle ? " on NoHandle" : " on a released handle");
    EXPECT_EQ(this->side.kit().soundAsHeard(dead.sound), std::nullopt);
  }
  // A copy outlives its source, and the new objects are whole.
  EXPECT_EQ(kit.drawModel(copy), 0);
  EXPECT_EQ(kit.releaseModel(copy), 0);
  EXPECT_EQ(kit.drawImage(0, 0, live.picture, true), 0);
  EXPECT_EQ(kit.setDrawTarget(live.screen), 0);
  EXPECT_EQ(kit.setDrawTarget(BackBuffer), 0);
  EXPECT_EQ(kit.drawModel(live.model), 0);
  EXPECT_EQ(kit.isSoundPlaying(live.sound), 0);
  releaseObjects(kit, live);
}

// A model's or the camera's place and turn are taken only when finite.
TYPED_TEST_P(KitContract, NonFiniteValuesAreRefused) {
  using namespace kit_contract;
  Kit& kit = this->side.kit();
  const ModelHandle model = kit.loadModel("Assets\\Contract\\Model.mqo");
  ASSERT_NE(model, NoHandle);
  struct Case {
    Vec3 value;
    int expected;
  };
  const Case cases[] = {
      {{1, -2, 3e6f}, 0},      {{NaN, 0, 0}, -1},     {{0, Infinity, 0}, -1},
      {{0, 0, -Infinity}, -1}, {{NaN, NaN, NaN}, -1},
  };
  for (const Case& c : cases) {
    const Vec3 v = c.value;
    SCOPED_TRACE(::testing::Message() << v.x << " " << v.y << " " << v.z);
    EXPECT_EQ(kit.setModelPosition(model, v), c.expected);
    EXPECT_EQ(kit.setModelRotation(model, v), c.expected);
    EXPECT_EQ(kit.setCamera(v, 0, 0, 0), c.expected);
    EXPECT_EQ(kit.setCamera({}, v.x, v.y, v.z), c.expected);
  }
  kit.releaseModel(model);
}

TYPED_TEST_P(KitContract, ClipRangesRunForwardFromBeforeTheEye) {
  using namespace kit_contract;
  Kit& kit = this->side.kit();
  struct Case {
    float nearDistance, farDistance;
    int expected;
  };
  const Case cases[] = {
      {0.1f, 1000, 0}, {0, 1000, -1},     {-1, 1000, -1}, {10, 10, -1},
      {10, 5, -1},     {1, Infinity, -1}, {NaN, 100, -1}, {1, NaN, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit.setClipRange(c.nearDistance, c.farDistance), c.expected)
        << c.nearDistance << " to " << c.farDistance;
}

// The back buffer is copied only from inside the window and into an image of the copy's size.
TYPED_TEST_P(KitContract, CopiesComeFromInsideTheWindowAtTheImagesSize) {
  using namespace kit_contract;
  Kit& kit = this->side.kit();
  const ImageHandle screen = kit.makeScreen(8, 8, false);
  ASSERT_NE(screen, NoHandle);
  const std::pair<DrawArea, int> cases[] = {
      {{0, 0, 8, 8}, 0},      {{312, 232, 320, 240}, 0}, {{0, 0, 9, 8}, -1},
      {{8, 8, 0, 0}, -1},     {{-1, 0, 7, 8}, -1},       {{0, -1, 8, 7}, -1},
      {{313, 0, 321, 8}, -1}, {{0, 233, 8, 241}, -1},
  };
  for (const auto& [from, expected] : cases)
    EXPECT_EQ(kit.copyBackBuffer(from.x1, from.y1, from.x2, from.y2, screen), expected)
        << from.x1 << "," << from.y1 << " - " << from.x2 << "," << from.y2;
  kit.releaseImage(screen);
}

// Every other check of an argument that both kits make, with the return codes they give.
TYPED_TEST_P(KitContract, OtherArgumentsAreTakenOrRefusedAlike) {
  using namespace kit_contract;
  Kit& kit = this->side.kit();
  static const Call calls[] = {
      {"a screen", [](auto& k, auto&) { return k.releaseImage(k.makeScreen(1, 1, false)); }, 0},
      {"a screen no pixel wide", [](auto& k, auto&) { return k.makeScreen(0, 8, true).value; }, -1},
      {"a screen no pixel high", [](auto& k, auto&) { return k.makeScreen(8, 0, false).value; },
       -1},
      {"a screen of negative size", [](auto& k, auto&) { return k.makeScreen(-1, -1, true).value; },
       -1},
      {"a loaded picture as draw target",
       [](auto& k, auto& o) { return k.setDrawTarget(o.picture); }, -1},
      {"a size asked for its width alone",
       [](auto& k, auto& o) {
         int width = 0;
         return k.imageSize(o.picture, &width, nullptr) + (width == 4 ? 0 : 100);
       },
       0},
      {"a volume above 255, clamped",
       [](auto& k, auto& o) { return k.setSoundVolume(o.sound, 300); }, 0},
      {"a volume below 0, clamped", [](auto& k, auto& o) { return k.setSoundVolume(o.sound, -5); },
       0},
      {"a playback rate", [](auto& k, auto& o) { return k.setSoundFrequency(o.sound, 8000); }, 0},
      {"a playback rate of 0 Hz", [](auto& k, auto& o) { return k.setSoundFrequency(o.sound, 0); },
       -1},
      {"a negative playback rate",
       [](auto& k, auto& o) { return k.setSoundFrequency(o.sound, -8000); }, -1},
      {"a font", [](auto& k, auto&) { return k.setFont("Arial", 16, 4, FontType::Plain); }, 0},
      {"a font without a face",
       [](auto& k, auto&) { return k.setFont(nullptr, 16, 4, FontType::Plain); }, -1},
      {"a font of size 0", [](auto& k, auto&) { return k.setFont("Arial", 0, 4, FontType::Plain); },
       -1},
      {"a font of negative size",
       [](auto& k, auto&) { return k.setFont("Arial", -3, 4, FontType::Plain); }, -1},
      // textWidth is a stand-in on the headless kit by design, so only what both give is held here.
      {"the width of no text", [](auto& k, auto&) { return k.textWidth(""); }, 0},
      {"longer text is wider",
       [](auto& k, auto&) {
         return k.textWidth("Ab") > 0 && k.textWidth("Abcd") > k.textWidth("Ab") ? 0 : -1;
       },
       0},
      {"the width of a null text", [](auto& k, auto&) { return k.textWidth(nullptr); }, -1},
      {"an empty text", [](auto& k, auto&) { return k.drawText(0, 0, "", Colour{}); }, 0},
      {"a null text", [](auto& k, auto&) { return k.drawText(0, 0, nullptr, Colour{}); }, -1},
      {"a stick read into nowhere", [](auto& k, auto&) { return k.padStick(nullptr, nullptr); }, 0},
      {"a key code below the table", [](auto& k, auto&) { return k.keyDown(-1); }, 0},
      {"a key code past the table", [](auto& k, auto&) { return k.keyDown(256); }, 0},
      {"an opacity past 255", [](auto& k, auto&) { return k.setBlendMode(BlendMode::Alpha, 999); },
       0},
      {"a box with its corners swapped",
       [](auto& k, auto&) { return k.drawBox(5, 5, 1, 1, Colour{}, false); }, 0},
      {"a clear", [](auto& k, auto&) { return k.clearDrawTarget(); }, 0},
      {"a present", [](auto& k, auto&) { return k.present(); }, 0},
  };
  const Objects objects = loadObjects(kit);
  ASSERT_NE(objects.sound, NoHandle);
  for (const Call& c : calls) EXPECT_EQ(c.call(kit, objects), c.expected) << c.what;
  kit.setBlendMode(BlendMode::None, 255);
  releaseObjects(kit, objects);
}

// A load gives a handle only for a file inside Assets that the kit can use in full.
TYPED_TEST_P(KitContract, LoadsTakeOnlyUsableFilesInsideAssets) {
  using namespace kit_contract;
  Kit& kit = this->side.kit();
  enum class Kind { Image, Model, Sound };
  struct Case {
    Kind kind;
    std::string path;
    bool loads;
  };
  const std::string absolute = (this->side.assetsParent() / "Assets" / "Contract").string();
  const Case cases[] = {
      {Kind::Image, "Assets\\Contract\\Picture.png", true},
      {Kind::Image, "Assets/Contract/Picture.png", true},
      {Kind::Image, "ContractOutside\\Picture.png", false},
      {Kind::Image, "Assets\\..\\ContractOutside\\Picture.png", false},
      {Kind::Image, absolute + "/Picture.png", false},
      {Kind::Image, "", false},
      {Kind::Image, "Assets\\Contract\\Missing.png", false},
      {Kind::Image, "Assets\\Contract\\Broken.png", false},
      {Kind::Model, "Assets\\Contract\\Model.mqo", true},
      {Kind::Model, "Assets\\Contract\\AtTheCap.mqo", true},
      {Kind::Model, "Assets\\Contract\\OverTheCap.mqo", false},
      {Kind::Model, "ContractOutside\\Model.mqo", false},
      {Kind::Model, "Assets\\..\\ContractOutside\\Model.mqo", false},
      {Kind::Model, absolute + "/Model.mqo", false},
      {Kind::Model, "", false},
      {Kind::Model, "Assets\\Contract\\Missing.mqo", false},
      {Kind::Model, "Assets\\Contract\\Broken.mqo", false},
      {Kind::Sound, "Assets\\Contract\\Tone.wav", true},
      {Kind::Sound, "ContractOutside\\Tone.wav", false},
      {Kind::Sound, "Assets\\..\\ContractOutside\\Tone.wav", false},
      {Kind::Sound, absolute + "/Tone.wav", false},
      {Kind::Sound, "", false},
      {Kind::Sound, "Assets\\Contract\\Missing.wav", false},
      {Kind::Sound, "Assets\\Contract\\Broken.wav", false},
      {Kind::Sound, "Assets\\Contract\\Empty.wav", false},
      {Kind::Sound, "Assets\\Contract\\ThreeChannels.wav", false},
  };
  for (const Case& c : cases) {
    const char* path = c.path.c_str();
    switch (c.kind) {
      case Kind::Image: {
        const ImageHandle image = kit.loadImage(path);
        // A picture may be found damaged only when it is first drawn: it then draws nothing.
        EXPECT_EQ(image != NoHandle && kit.drawImage(0, 0, image, false) == 0, c.loads) << path;
        kit.releaseImage(image);
        break;
      }
      case Kind::Model: {
        const ModelHandle model = kit.loadModel(path);
        EXPECT_EQ(model != NoHandle, c.loads) << path;
        kit.releaseModel(model);
        break;
      }
      case Kind::Sound: {
        const SoundHandle sound = kit.loadSound(path);
        EXPECT_EQ(sound != NoHandle, c.loads) << path;
        kit.releaseSound(sound);
        break;
      }
    }
  }
  EXPECT_EQ(kit.loadImage(nullptr), NoHandle);
  EXPECT_EQ(kit.loadModel(nullptr), NoHandle);
  EXPECT_EQ(kit.loadSound(nullptr), NoHandle);
}

TYPED_TEST_P(KitContract, TheDrawAreaIsClampedToTheTargetUntilTheTargetIsChosenAgain) {
  using namespace kit_contract;
  Kit& kit = this->side.kit();
  struct Case {
    DrawArea asked;
    DrawArea reached;
  };
  const Case cases[] = {
      {{20, 10, 100, 50}, {20, 10, 100, 50}},
      {{100, 50, 20, 10}, {20, 10, 100, 50}},
      {{-5, -5, 400, 300}, {0, 0, WindowWidth, WindowHeight}},
      {{300, 200, 500, 900}, {300, 200, WindowWidth, WindowHeight}},
      {{400, 10, 500, 50}, {}},
      {{10, 10, 10, 50}, {}},
  };
  for (const Case& c : cases) {
    const DrawArea& a = c.asked;
    ASSERT_EQ(kit.setDrawArea(a.x1, a.y1, a.x2, a.y2), 0);
    EXPECT_EQ(withoutEmpty(this->side.areaDrawn()), c.reached)
        << a.x1 << "," << a.y1 << " - " << a.x2 << "," << a.y2;
  }
  ASSERT_EQ(kit.setDrawTarget(BackBuffer), 0);
  EXPECT_EQ(this->side.areaDrawn(), (DrawArea{0, 0, WindowWidth, WindowHeight}));
}

// A volume is heard from the next present, or at once by a play started after it; a playback
// rate at once. Both are kept as they were when refused.
TYPED_TEST_P(KitContract, ASoundIsHeardAtTheVolumeAndRateLastSet) {
  using namespace kit_contract;
  auto& kit = this->side.kit();
  const SoundHandle sound = kit.loadSound("Assets\\Contract\\LongTone.wav");
  ASSERT_NE(sound, NoHandle);
  auto heard = [&] { return kit.soundAsHeard(sound).value_or(HeardSound{-1, -1}); };
  EXPECT_FLOAT_EQ(heard().gain, gainForVolume(255));
  EXPECT_EQ(heard().frequency, ToneRate);

  ASSERT_EQ(kit.setSoundVolume(sound, 102), 0);
  EXPECT_FLOAT_EQ(heard().gain, gainForVolume(255)) << "before the present";
  kit.present();
  EXPECT_FLOAT_EQ(heard().gain, gainForVolume(102)) << "after the present";
  ASSERT_EQ(kit.setSoundVolume(sound, 300), 0);
  ASSERT_EQ(kit.playSound(sound, PlayMode::Loop), 0);
  EXPECT_FLOAT_EQ(heard().gain, gainForVolume(255)) << "played after a volume past 255";
  ASSERT_EQ(kit.setSoundVolume(sound, -7), 0);
  kit.present();
  EXPECT_FLOAT_EQ(heard().gain, 0) << "a volume below 0";

  ASSERT_EQ(kit.setSoundFrequency(sound, 22050), 0);
  EXPECT_EQ(heard().frequency, 22050);
  EXPECT_EQ(kit.setSoundFrequency(sound, 0), -1);
  EXPECT_EQ(heard().frequency, 22050) << "a refused rate changes nothing";
  kit.stopSound(sound);
  kit.releaseSound(sound);
}

// Whether a sound plays, as far as the headless kit can know it without a device: a play that
// runs to its own end is over only once its time has passed, which the headless kit's clock
// alone decides.
TYPED_TEST_P(KitContract, IsSoundPlayingAnswersAlike) {
  using namespace kit_contract;
  Kit& kit = this->side.kit();
  const SoundHandle shortTone = kit.loadSound("Assets\\Contract\\Tone.wav");
  const SoundHandle longTone = kit.loadSound("Assets\\Contract\\LongTone.wav");
  ASSERT_NE(shortTone, NoHandle);
  ASSERT_NE(longTone, NoHandle);
  EXPECT_EQ(kit.isSoundPlaying(longTone), 0) << "never played";
  ASSERT_EQ(kit.playSound(longTone, PlayMode::Loop), 0);
  EXPECT_EQ(kit.isSoundPlaying(longTone), 1) << "looping";
  ASSERT_EQ(kit.stopSound(longTone), 0);
  EXPECT_EQ(kit.isSoundPlaying(longTone), 0) << "stopped";
  ASSERT_EQ(kit.playSound(longTone, PlayMode::Background), 0);
  EXPECT_EQ(kit.isSoundPlaying(longTone), 1) << "just started once";
  ASSERT_EQ(kit.stopSound(longTone), 0);
  ASSERT_EQ(kit.playSound(shortTone, PlayMode::WaitUntilEnd), 0);
  EXPECT_EQ(kit.isSoundPlaying(shortTone), 0) << "waited for to its end";
  ASSERT_EQ(kit.releaseSound(shortTone), 0);
  EXPECT_EQ(kit.isSoundPlaying(shortTone), -1) << "released";
  kit.releaseSound(longTone);
}

REGISTER_TYPED_TEST_SUITE_P(KitContract, OperationsOnNoHandleOrAReleasedHandleDoNothing,
                            NonFiniteValuesAreRefused, ClipRangesRunForwardFromBeforeTheEye,
                            CopiesComeFromInsideTheWindowAtTheImagesSize,
                            OtherArgumentsAreTakenOrRefusedAlike,
                            LoadsTakeOnlyUsableFilesInsideAssets,
                            TheDrawAreaIsClampedToTheTargetUntilTheTargetIsChosenAgain,
                            ASoundIsHeardAtTheVolumeAndRateLastSet, IsSoundPlayingAnswersAlike);
