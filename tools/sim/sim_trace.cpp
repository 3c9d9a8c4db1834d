/*
 * Writes a simulated run as JSON text, one object a line, straight to the trace's open file.
 * Before a turn, the names behind the scene's sound handles are copied into the trace; after it,
 * the turn's line is put together from the game state and the kit's record of that turn. Sound
 * names come from the kit while it still knows the handle, otherwise from that copy, so the first
 * step has to come before the turn runs. With a null file, all three writing steps return at once.
 */
#include "sim/sim_trace.h"

#include <string_view>

namespace {

struct NamedScene {
  SceneId id;
  const char* name;
};

constexpr NamedScene SceneNames[] = {
    {SceneId::Splash, "Splash"},     {SceneId::Title, "Title"},
    {SceneId::Menu, "Menu"},         {SceneId::Settings, "Settings"},
    {SceneId::RunSetup, "RunSetup"}, {SceneId::Inspection, "Inspection"},
    {SceneId::Driving, "Driving"},   {SceneId::Quit, "Quit"},
};

// The file name without its folders: asset paths are written with backslashes.
std::string_view bareName(std::string_view path) {
  // Either separator counts, whichever comes last: "a\b/c.wav" gives "c.wav", and a path without
  // one is returned whole.
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view soundName(const Trace& trace, SoundHandle sound, const HeadlessKit& kit) {
  if (const HeadlessSound* live = kit.sound(sound)) return bareName(live->path);
  for (int slot = 0; slot < SceneSoundCount; ++slot)
    if (trace.sceneSounds.handles[slot] == sound) return bareName(trace.sceneSounds.names[slot]);
  // A handle known to neither place yields an empty view, which ends up as "" in the sounds array.
  return {};
}

void writeJsonString(std::FILE* file, std::string_view text) {
  std::fputc('"', file);
  for (char c : text) {
    if (c == '"' || c == '\\')
      std::fprintf(file, "\\%c", c);
    else if (static_cast<unsigned char>(c) < 0x20)
      std::fprintf(file, "\\u%04x", c);
    else
      std::fputc(c, file);
  }
  std::fputc('"', file);
}

}  // namespace

const char* sceneName(SceneId scene) {
  for (const NamedScene& named : SceneNames)
    if (named.id == scene) return named.name;
  // A scene id without a row in the table is traced as an empty name, so a new scene needs a row
  // too.
  return "";
}

void noteTurnStart(Trace& trace, const GameState& game, const HeadlessKit& kit) {
  if (!trace.file) return;
  SceneSoundNames& known = trace.sceneSounds;
  const std::array<SoundHandle, SceneSoundCount> sounds = sceneSounds(game.resources);
  for (int slot = 0; slot < SceneSoundCount; ++slot) {
    const SoundHandle sound = sounds[slot];
    // An unchanged handle keeps its stored name, even if the kit has since released the sound.
    if (known.handles[slot] == sound) continue;
    const HeadlessSound* loaded = kit.sound(sound);
    known.handles[slot] = sound;
    known.names[slot] = loaded ? loaded->path : "";
  }
}

void writeTurnLine(Trace& trace, int turn, const GameState& game, HeadlessKit& kit) {
  std::FILE* file = trace.file;
  if (!file) return;
  const TrainState& train = game.driving.train;
  const RunScore& score = game.driving.score;
  const SaveData& settings = game.settings.saveData;

  std::fprintf(file, "{\"turn\":%d,\"scene\":", turn);
  writeJsonString(file, sceneName(game.scene.id));
  std::fprintf(file,
               ",\"frameInScene\":%d,\"drivePhase\":%d,\"course\":%d,\"tutorialStep\":%d,"
               "\"clock\":\"%02d:%02d:%02d\",\"speed\":%.6f,\"brakeNotch\":%d,\"powerNotch\":%d,"
               "\"distanceToStop\":%d,\"shownPressure\":%d,\"pauseSelection\":%d,"
               "\"notchChanges\":%d,\"score\":{\"position\":%d,\"time\":%d,\"handling\":%d,"
               "\"rules\":%d},\"sounds\":[",
               game.scene.frameInScene, static_cast<int>(game.run.drivePhase),
               game.run.courseNumber, game.run.tutorialStep, train.hour, train.minute, train.second,
               train.speed, train.brakeNotch, train.powerNotch, train.distanceToStop,
               game.driving.gauge.shownPressure, train.pauseSelection,
               game.driving.record.notchChanges, score.positionScore, score.timeScore,
               score.handlingScore, score.ruleScore);
  bool first = true;
  for (const SoundRecord& record : kit.currentTurn().sounds) {
    // Other sound operations leave no entry; a sound played twice is listed twice, in recorded
    // order.
    if (record.op != SoundOp::Play) continue;
    if (!first) std::fputc(',', file);
    writeJsonString(file, soundName(trace, record.sound, kit));
    first = false;
  }
  std::fprintf(file, "],\"volumeStep\":%d,\"controlType\":%d}\n", settings.volumeStep,
               static_cast<int>(settings.controlType));
}

void writeExitLine(Trace& trace, int status, int turns, const HeadlessKit& kit) {
  if (!trace.file) return;
  std::fprintf(trace.file,
               "{\"exit\":%d,\"turns\":%d,\"liveImages\":%d,\"liveModels\":%d,\"liveSounds\":%d}\n",
               status, turns, kit.liveImages(), kit.liveModels(), kit.liveSounds());
}
