#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/forwarding_kit.h"
#include "replay/input_script.h"

// A kit that answers the game's input from a script, turn by turn, and passes everything else on
// to the kit it wraps: keys, the pad mask, the stick, the answers whether a sound is playing and
// the window closing, and, for a journal, whether a pad was there at start-up. The sim plays
// scripts through it on the headless kit, and the game plays journals through it in the window,
// so that both read a journal the same way.
class ReplayKit : public ForwardingKit {
 public:
  // The script is kept by reference. With liveAfterEnd the wrapped kit's own input takes over once
  // the turn of the script's last line has run, as when a player watches a replay to its end and
  // plays on; without it the script's last state holds for good.
  ReplayKit(Kit& inner, const ParsedScript& script, bool liveAfterEnd);

  // The script's events of the turn about to begin are applied first: a close there ends the loop
  // before the wrapped kit starts that turn.
  int pumpMessages() override;
  int keyDown(int code) override;
  int padMask() override;
  int padCount() override;
  int padStick(int* x, int* y) override;
  int isSoundPlaying(SoundHandle sound) override;

  // The script is still answering: its last line's turn has not yet run.
  bool replaying() const;

 private:
  const ParsedScript& script_;
  bool liveAfterEnd_;
  int64_t lastScriptTurn_ = 0;
  size_t nextEvent_ = 0;
  int64_t turn_ = 0;  // the turn running; 0 before the first
  bool closed_ = false;
  InputAnswers scripted_;
  // Until its first playing line a script leaves the sound answers to the wrapped kit.
  bool soundAnswersScripted_ = false;
  ScriptEvent soundAnswers_;
  int soundQuestion_ = 0;  // questions asked in this turn so far
};
