// The course's sounds through a whole scripted session on the headless kit, as the game played
// them before it had loops of its own in the free slots: every start on its turn, at its volume and
// pitch, the squeal and the inverter as heard at the moments that matter, and our loops silent
// wherever the course's are.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/forwarding_kit.h"
#include "platform/headless/headless_kit.h"
#include "replay/input_script.h"
#include "replay/replay_kit.h"
#include "sim_test_support.h"
#include "state/driving_slots.h"
#include "state/game_state.h"
#include "state/version.h"
#include "test_support.h"

namespace {

// One start of a sound: the turn, the file, and the volume and pitch it started at.
struct Start {
  int turn;
  std::string sound;
  int volume;
  int pitch;
  bool operator==(const Start&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Start& start) {
  return out << start.turn << " " << start.sound << " @" << start.volume << " " << start.pitch
             << " Hz";
}

// Sits between the game and the headless kit and notes every start as the kit has the sound then.
class StartNotingKit final : public ForwardingKit {
 public:
  explicit StartNotingKit(HeadlessKit& kit) : ForwardingKit(kit), kit_(kit) {}

  int playSound(SoundHandle sound, PlayMode mode) override {
    if (const HeadlessSound* known = kit_.sound(sound)) {
      const std::string& path = known->path;
      starts.push_back(
          {kit_.turnNumber(), path.substr(path.rfind('\\') + 1), known->volume, known->frequency});
    }
    return ForwardingKit::playSound(sound, mode);
  }

  std::vector<Start> starts;

 private:
  HeadlessKit& kit_;
};

// A loop as the turn's present left it heard: nothing when it is not playing.
struct HeardLoop {
  int volume = 0;
  int pitch = 0;
};

constexpr TrainSound Loops[] = {TrainSound::BrakeStop, TrainSound::Inverter, TrainSound::Rolling,
                                TrainSound::EmergencyBrake, TrainSound::CabAmbience};

// What one turn left heard, and whether it ran with the course's loops silenced: a paused frame,
// the result screen or the tutorial's closing messages.
struct TurnHeard {
  bool silenced = false;
  std::array<HeardLoop, std::size(Loops)> loops;
  int32_t brakeNotch = 0;
  double speed = 0;
};

struct SessionSounds {
  std::vector<Start> starts;
  std::vector<TurnHeard> turns;  // turn n at n - 1
};

bool loopsSilenced(const GameState& game) {
  if (game.scene.id != SceneId::Driving) return false;
  const DrivePhase phase = game.run.drivePhase;
  return phase == DrivePhase::Results || phase == DrivePhase::TutorialEnd ||
         (phase == DrivePhase::Running && game.driving.train.pauseSelection != NotPaused);
}

// The game from start-up for `turns` turns on the build's own assets, played by the script.
SessionSounds playSession(const std::string& scriptText, int turns) {
  WorkingDirectory folder;
  const ParsedScript script = parseScript(scriptText, "session.txt", GameVersion);
  EXPECT_EQ(script.error, "");
  HeadlessKit kit(std::filesystem::path(VELMAROD_ASSETS_DIR).parent_path().string());
  StartNotingKit noting(kit);
  ReplayKit scripted(noting, script, false);
  auto game = std::make_unique<GameState>();

  SessionSounds session;
  bool silenced = false;  // as the turn about to run begins
  kit.beforeTurn = [&](HeadlessKit& k, int turn) {
    if (turn > 1) {
      TurnHeard heard;
      heard.silenced = silenced;
      heard.brakeNotch = game->driving.train.brakeNotch;
      heard.speed = game->driving.train.speed;
      for (size_t i = 0; i < std::size(Loops); ++i) {
        const SoundHandle handle = trainSound(game->resources.course, Loops[i]);
        const HeadlessSound* loop = k.sound(handle);
        if (loop && k.isSoundPlaying(handle) == 1)
          heard.loops[i] = {loop->heardVolume, loop->frequency};
      }
      session.turns.push_back(heard);
    }
    silenced = loopsSilenced(*game);
    if (turn > turns) k.windowClosed = true;
  };
  EXPECT_EQ(runGame(scripted, *game), 0);
  EXPECT_EQ(session.turns.size(), static_cast<size_t>(turns));
  session.starts = std::move(noting.starts);
  return session;
}

// A normal run at the volume step the settings start with (3: full volume 153): course 1 paused
// under power for 90 turns through the menu and stopped by the marker in B6; course 2 left
// coasting past the marker into the overrun brake. Each result is confirmed.
constexpr int PauseTurn = 1300, PauseLength = 90;
constexpr int NormalRunTurns = 5300;

std::string normalRunScript() {
  std::string script = "183 press Space\n185 press Down\n188 press Space\n";
  const int released = presses(script, 940, "Left", 9);
  const int powered = presses(script, released, "Down", 5);
  script += std::to_string(PauseTurn) + " press Escape\n" + std::to_string(PauseTurn + 10) +
            " press Down\n" + std::to_string(PauseTurn + 20) + " press Up\n" +
            std::to_string(PauseTurn + PauseLength) + " press Space\n";
  const int coasting = presses(script, powered + 630 + PauseLength, "Up", 5);
  presses(script, coasting + 510, "Right", 6);
  script += "2920 press Space\n";
  const int releasedTwo = presses(script, 3221, "Left", 9);
  const int poweredTwo = presses(script, releasedTwo, "Down", 5);
  presses(script, poweredTwo + 390, "Up", 5);
  script += "5240 press Space\n";
  return script;
}

// The tutorial driven as the tutorial's own test drives it, through its closing messages.
constexpr int TutorialTurns = 3832;

std::string tutorialScript() {
  std::string script = "183 press Space\n187 press Space\n";
  driveCourse(script, 189 + 40 * 30, 21 * 30, 510);
  return script;
}

bool isOurs(const std::string& sound) {
  return sound == "Rolling.wav" || sound == "EmergencyBrake.wav" || sound == "CabAmbience.wav";
}

class SimSoundRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    normalRun = new SessionSounds(playSession(normalRunScript(), NormalRunTurns));
    tutorial = new SessionSounds(playSession(tutorialScript(), TutorialTurns));
  }
  static void TearDownTestSuite() {
    delete normalRun;
    delete tutorial;
  }
  static SessionSounds* normalRun;
  static SessionSounds* tutorial;
};

SessionSounds* SimSoundRun::normalRun = nullptr;
SessionSounds* SimSoundRun::tutorial = nullptr;

TEST_F(SimSoundRun, EveryCourseSoundStartsOnItsTurnAtItsVolumeAndPitch) {
  // Every start but the clicks' and the notches', as the game played them before our loops.
  const std::vector<Start> expected = {
      {183, "Decide.wav", 153, 44100},
      {184, "Theme.mp3", 153, 44100},
      {185, "Result1.wav", 153, 44100},
      {190, "BrakeStop.wav", 0, 44100},
      {190, "Inverter.wav", 0, 37000},
      {280, "Kestrin.wav", 153, 44100},
      {640, "Announcement_0.wav", 153, 44100},
      {790, "Door.wav", 153, 44100},
      {910, "Buzzer.wav", 153, 44100},
      {964, "BrakeDecompress.wav", 153, 44100},
      {1469, "Announcement_1.wav", 153, 44100},
      {2227, "Announcement_2.wav", 153, 44100},
      {2843, "Result1.wav", 153, 44100},
      {2853, "Result1.wav", 153, 44100},
      {2863, "Result1.wav", 153, 44100},
      {2873, "Result1.wav", 153, 44100},
      {2893, "Result2.wav", 153, 44100},
      {2920, "Decide.wav", 153, 44100},
      {2921, "BrakeStop.wav", 0, 44100},
      {2921, "Inverter.wav", 0, 37000},
      {3071, "Door.wav", 153, 44100},
      {3191, "Buzzer.wav", 153, 44100},
      {3245, "BrakeDecompress.wav", 153, 44100},
      {3471, "Announcement_3.wav", 153, 44100},
      {4339, "Announcement_4.wav", 153, 44100},
      {5150, "Result1.wav", 153, 44100},
      {5160, "Result1.wav", 153, 44100},
      {5170, "Result1.wav", 153, 44100},
      {5180, "Result1.wav", 153, 44100},
      {5200, "Result2.wav", 153, 44100},
      {5240, "Decide.wav", 153, 44100},
  };
  std::vector<Start> others;
  // The clicks and notches by file and volume: how many, the first and the last turn.
  struct Repeated {
    int count = 0, first = 0, last = 0;
    bool operator==(const Repeated&) const = default;
  };
  std::map<std::string, Repeated> repeated;
  std::vector<Start> ours;
  for (const Start& start : normalRun->starts) {
    if (isOurs(start.sound)) {
      ours.push_back(start);
    } else if (start.sound == "Flange.wav" || start.sound == "Notch.wav") {
      Repeated& r = repeated[start.sound + " @" + std::to_string(start.volume) + " " +
                             std::to_string(start.pitch)];
      if (r.count++ == 0) r.first = start.turn;
      r.last = start.turn;
    } else {
      others.push_back(start);
    }
  }
  EXPECT_EQ(others, expected);
  const std::map<std::string, Repeated> expectedRepeated = {
      {"Flange.wav @153 44100", {84, 1145, 4898}},
      {"Flange.wav @78 44100", {82, 1197, 5000}},
      {"Notch.wav @153 44100", {50, 188, 4937}},
  };
  EXPECT_EQ(repeated, expectedRepeated);

  // Ours start with the course's two loops, silent.
  const std::vector<Start> expectedOurs = {
      {190, "Rolling.wav", 0, 44100},         {190, "EmergencyBrake.wav", 0, 44100},
      {190, "CabAmbience.wav", 0, 44100},     {2921, "Rolling.wav", 0, 44100},
      {2921, "EmergencyBrake.wav", 0, 44100}, {2921, "CabAmbience.wav", 0, 44100},
  };
  EXPECT_EQ(ours, expectedOurs);
}

TEST_F(SimSoundRun, TheSquealAndTheInverterAreHeardAsBefore) {
  // The turn's volume and pitch of the squeal and the inverter at the moments that matter.
  struct Moment {
    int turn;
    const char* what;
    HeardLoop squeal, inverter;
  };
  const Moment moments[] = {
      {970, "P1 at a stand", {0, 44100}, {0, 37000}},
      {971, "the whine fades in", {0, 44100}, {1, 37000}},
      {987, "and is full past 1 km/h", {0, 44100}, {153, 37000}},
      {1300, "the turn the pause opens", {0, 44100}, {153, 92919}},
      {1301, "paused", {0, 44100}, {0, 92919}},
      {1390, "the turn the pause closes", {0, 44100}, {0, 92919}},
      {1391, "running again", {0, 44100}, {153, 93066}},
      {1715, "coasting", {0, 44100}, {0, 28487}},
      {2268, "the brake's first 41 frames", {0, 44100}, {0, 24012}},
      {2269, "then the brake's whine", {0, 44100}, {153, 23964}},
      {2732, "the last running frame", {15, 44100}, {1, 37000}},
      {2733, "stopped at the marker", {0, 0}, {0, 0}},
      {4937, "the overrun brake", {0, 44100}, {0, 54493}},
      {5022, "the squeal at full", {153, 44100}, {0, 37000}},
      {5040, "stopped past the marker", {0, 0}, {0, 0}},
  };
  for (const Moment& m : moments) {
    const TurnHeard& heard = normalRun->turns[m.turn - 1];
    EXPECT_EQ(heard.loops[0].volume, m.squeal.volume) << m.turn << " " << m.what;
    EXPECT_EQ(heard.loops[0].pitch, m.squeal.pitch) << m.turn << " " << m.what;
    EXPECT_EQ(heard.loops[1].volume, m.inverter.volume) << m.turn << " " << m.what;
    EXPECT_EQ(heard.loops[1].pitch, m.inverter.pitch) << m.turn << " " << m.what;
  }
}

TEST_F(SimSoundRun, OurLoopsNeverSoundWhileTheCoursesAreSilenced) {
  struct Session {
    const char* name;
    const SessionSounds* sounds;
    int silencedTurns;  // paused frames, result screens, closing messages
  };
  const Session sessions[] = {
      // The pause, then each result screen from the turn after the stop to its Decide.
      {"normal run", normalRun, PauseLength + (2920 - 2733) + (5240 - 5040)},
      // The closing messages, from the turn after the stop on the marker to the splash.
      {"tutorial", tutorial, 3802 - 3092},
  };
  for (const Session& session : sessions) {
    int silenced = 0;
    std::array<int, std::size(Loops)> loudest = {};
    for (size_t turn = 1; turn <= session.sounds->turns.size(); ++turn) {
      const TurnHeard& heard = session.sounds->turns[turn - 1];
      for (size_t i = 0; i < std::size(Loops); ++i) {
        loudest[i] = std::max(loudest[i], heard.loops[i].volume);
        if (heard.silenced) {
          EXPECT_EQ(heard.loops[i].volume, 0)
              << session.name << " turn " << turn << " loop " << static_cast<int>(Loops[i]);
        }
      }
      silenced += heard.silenced;
    }
    EXPECT_EQ(silenced, session.silencedTurns) << session.name;
    // Not a vacuous silence: each loop but the grind is heard somewhere in each session.
    for (size_t i : {0, 1, 2, 4})
      EXPECT_GT(loudest[i], 0) << session.name << " loop " << static_cast<int>(Loops[i]);
  }
  // The grind is heard under the overrun brake at speed.
  int grinding = 0;
  for (const TurnHeard& heard : normalRun->turns) {
    if (heard.loops[3].volume == 0) continue;
    ++grinding;
    EXPECT_EQ(heard.brakeNotch, EmergencyNotch);
  }
  EXPECT_GT(grinding, 0);
}

}  // namespace
