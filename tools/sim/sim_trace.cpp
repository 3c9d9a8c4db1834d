#include "sim/sim_trace.h"

#include <string_view>

namespace {

struct CourseStart {
  int32_t hour, minute, second;
  int32_t distanceToStop;
};

// Indexed by courseStartRow.
constexpr CourseStart CourseStarts[] = {
    {10, 59, 20, 455},  // course 1 of a tutorial run
    {10, 59, 35, 455},  // course 1 of a scored run
    {11, 1, 10, 320},   // course 2
};
constexpr int32_t StartBrakeNotch = 9;  // every course starts in the emergency notch
constexpr int32_t StartCredit = 25;  // handling and rules lose points from it

int courseStartRow(const RunSelection& run) {
  if (run.courseNumber == 2) return 2;
  return run.tutorialStep == NormalRunTutorialStep ? 1 : 0;
}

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
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view soundName(const Trace& trace, SoundHandle sound, const HeadlessKit& kit) {
  if (const HeadlessSound* live = kit.sound(sound)) return bareName(live->path);
  for (int slot = 0; slot < SceneSoundSlots; ++slot)
    if (trace.sceneSounds.handles[slot] == sound) return bareName(trace.sceneSounds.names[slot]);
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

PendingDrivingFields pendingDrivingFields(const RunSelection& run) {
  const CourseStart& start = CourseStarts[courseStartRow(run)];
  PendingDrivingFields fields{};
  fields.hour = start.hour;
  fields.minute = start.minute;
  fields.second = start.second;
  fields.speed = 0.0;
  fields.brakeNotch = StartBrakeNotch;
  fields.powerNotch = 0;
  fields.distanceToStop = start.distanceToStop;
  fields.shownPressure = 0;
  fields.pauseSelection = NotPaused;
  fields.notchChanges = 0;
  // Position and time are first written at the stop.
  fields.positionScore = 0;
  fields.timeScore = 0;
  fields.handlingScore = StartCredit;
  fields.ruleScore = StartCredit;
  return fields;
}

const char* sceneName(SceneId scene) {
  for (const NamedScene& named : SceneNames)
    if (named.id == scene) return named.name;
  return "";
}

void noteTurnStart(Trace& trace, const GameState& game, const HeadlessKit& kit) {
  if (!trace.file) return;
  SceneSoundNames& known = trace.sceneSounds;
  for (int slot = 0; slot < SceneSoundSlots; ++slot) {
    const SoundHandle sound = game.resources.sceneSounds[slot];
    if (known.handles[slot] == sound) continue;
    const HeadlessSound* loaded = kit.sound(sound);
    known.handles[slot] = sound;
    known.names[slot] = loaded ? loaded->path : "";
  }
}

void writeTurnLine(Trace& trace, int turn, const GameState& game, HeadlessKit& kit) {
  std::FILE* file = trace.file;
  if (!file) return;
  const PendingDrivingFields driving = pendingDrivingFields(game.run);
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
               game.run.courseNumber, game.run.tutorialStep, driving.hour, driving.minute,
               driving.second, driving.speed, driving.brakeNotch, driving.powerNotch,
               driving.distanceToStop, driving.shownPressure, driving.pauseSelection,
               driving.notchChanges, driving.positionScore, driving.timeScore,
               driving.handlingScore, driving.ruleScore);
  bool first = true;
  for (const SoundRecord& record : kit.currentTurn().sounds) {
    if (record.op != SoundOp::Play) continue;
    if (!first) std::fputc(',', file);
    writeJsonString(file, soundName(trace, record.sound, kit));
    first = false;
  }
  std::fprintf(file, "],\"volumeStep\":%d,\"controlType\":%d}\n", settings.volumeStep,
               static_cast<int>(settings.controlType));
}

void writeExitLine(Trace& trace, int status, int turns) {
  if (trace.file) std::fprintf(trace.file, "{\"exit\":%d,\"turns\":%d}\n", status, turns);
}
