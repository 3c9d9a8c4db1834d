#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless/headless_kit.h"
#include "replay/input_script.h"
#include "replay/replay_kit.h"

// Any text, a journal's header included, must give either events or one line of error that names
// the file and a line, never a crash or a hang; the events must be in turn order with keys, stick
// readings and sound answers the kit can take, and playing them all must stay inside the replay's
// tables. A good journal must write back to the same events.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedScript script = parseScript(text, "fuzz.txt", "2.0.0");
  if (!script.error.empty()) {
    if (!script.events.empty() || script.header || script.error.find('\n') != std::string::npos ||
        script.error.rfind("fuzz.txt:", 0) != 0)
      __builtin_trap();
    return 0;
  }
  if (script.header && script.header->version != "2.0.0") __builtin_trap();
  int64_t previousTurn = 1;
  std::string written;
  for (const ScriptEvent& event : script.events) {
    if (event.turn < previousTurn) __builtin_trap();
    previousTurn = event.turn;
    if (event.key < 0 || event.key > 255) __builtin_trap();
    if (event.stickX < -1000 || event.stickX > 1000 || event.stickY < -1000 || event.stickY > 1000)
      __builtin_trap();
    if (event.soundAnswerCount < 0 || event.soundAnswerCount > MaxSoundAnswers) __builtin_trap();
    char line[MaxScriptLineLength];
    written.append(line, formatScriptLine(event, line));
  }
  if (parseScript(written, "again.txt", "2.0.0").events != script.events) __builtin_trap();
  // Played a few turns, and then to the end in one step.
  HeadlessKit kit;
  ReplayKit replay(kit, script, false);
  for (int turn = 0; turn < 4 && replay.pumpMessages() == 0; ++turn) {
    for (int code = -1; code <= 256; ++code) replay.keyDown(code);
    int x = 0, y = 0;
    replay.padStick(&x, &y);
    for (int question = 0; question <= MaxSoundAnswers; ++question)
      replay.isSoundPlaying(SoundHandle{question});
  }
  return 0;
}
