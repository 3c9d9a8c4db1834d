#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "sim/sim_script.h"

// Any text must give either events or one line of error that names the file and a line, never a
// crash or a hang; the events must be in turn order with keys and stick readings the kit can take,
// and applying them all to a kit must stay inside its key table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
  const ParsedScript script = parseScript(text, "fuzz.txt");
  if (!script.error.empty()) {
    if (!script.events.empty() || script.error.find('\n') != std::string::npos ||
        script.error.rfind("fuzz.txt:", 0) != 0)
      __builtin_trap();
    return 0;
  }
  int64_t previousTurn = 1;
  for (const ScriptEvent& event : script.events) {
    if (event.turn < previousTurn) __builtin_trap();
    previousTurn = event.turn;
    if (event.key < 0 || event.key > 255) __builtin_trap();
    if (event.stickX < -1000 || event.stickX > 1000 || event.stickY < -1000 || event.stickY > 1000)
      __builtin_trap();
  }
  HeadlessKit kit;
  size_t next = 0;
  if (!script.events.empty()) applyScriptTurn(script.events, next, script.events.back().turn, kit);
  if (next != script.events.size()) __builtin_trap();
  return 0;
}
