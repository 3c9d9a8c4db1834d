#include "replay/replay_kit.h"

ReplayKit::ReplayKit(Kit& inner, const ParsedScript& script, bool liveAfterEnd)
    : ForwardingKit(inner), script_(script), liveAfterEnd_(liveAfterEnd) {
  if (!script.events.empty()) lastScriptTurn_ = script.events.back().turn;
}

bool ReplayKit::replaying() const {
  return !liveAfterEnd_ || turn_ <= lastScriptTurn_;
}

int ReplayKit::pumpMessages() {
  if (closed_) return 1;
  const int64_t turn = turn_ + 1;
  const std::vector<ScriptEvent>& events = script_.events;
  for (; nextEvent_ < events.size() && events[nextEvent_].turn <= turn; ++nextEvent_) {
    const ScriptEvent& event = events[nextEvent_];
    switch (event.action) {
      case ScriptAction::KeyDown:
      case ScriptAction::KeyUp:
        scripted_.keys[event.key] = event.action == ScriptAction::KeyDown;
        break;
      case ScriptAction::PadMask:
        scripted_.padMask = static_cast<int>(event.padMask);
        break;
      case ScriptAction::Stick:
        scripted_.stickX = event.stickX;
        scripted_.stickY = event.stickY;
        break;
      case ScriptAction::Close:
        closed_ = true;
        break;
      case ScriptAction::SoundAnswers:
        soundAnswersScripted_ = true;
        soundAnswers_ = event;
        break;
    }
  }
  if (closed_) return 1;
  const int status = ForwardingKit::pumpMessages();
  if (status != 0) return status;
  turn_ = turn;
  soundQuestion_ = 0;
  return 0;
}

int ReplayKit::keyDown(int code) {
  if (!replaying()) return ForwardingKit::keyDown(code);
  return code >= 0 && code < 256 && scripted_.keys[code] ? 1 : 0;
}

int ReplayKit::padMask() {
  return replaying() ? scripted_.padMask : ForwardingKit::padMask();
}

int ReplayKit::padCount() {
  // A journal says whether the session had a pad; the pad of the machine it plays on does not
  // count, or a lever player's replay would be read by keyboard and the other way about.
  if (script_.header) return script_.header->pad ? 1 : 0;
  return ForwardingKit::padCount();
}

int ReplayKit::padStick(int* x, int* y) {
  if (!replaying()) return ForwardingKit::padStick(x, y);
  *x = scripted_.stickX;
  *y = scripted_.stickY;
  return 0;
}

int ReplayKit::isSoundPlaying(SoundHandle sound) {
  if (!replaying() || !soundAnswersScripted_) return ForwardingKit::isSoundPlaying(sound);
  const int question = soundQuestion_++;
  // The game only asks whether the answer is 1, so a journal keeps no other.
  if (question >= soundAnswers_.soundAnswerCount) return 0;
  return (soundAnswers_.soundAnswers >> question) & 1u ? 1 : 0;
}
