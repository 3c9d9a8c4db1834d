#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forwarding_kit.h"
#include "replay/input_script.h"

// A kit that writes down, as a journal, every answer of the wrapped kit that the game's logic
// reads and the headless kit would not give the same way: key changes, the pad mask, the stick,
// the answers whether a sound is playing, and the window closing. Lines are kept in a buffer of
// fixed size and written out when it fills, at each flush and at the end, so that recording a turn
// allocates nothing and a crash loses only what came after the last flush.
class JournalKit : public ForwardingKit {
 public:
  explicit JournalKit(Kit& inner) : ForwardingKit(inner) {}
  ~JournalKit() override;
  JournalKit(const JournalKit&) = delete;
  JournalKit& operator=(const JournalKit&) = delete;

  // Starts writing into file, an open descriptor the kit then owns, with the header. False, with
  // the file closed and why saying what failed, when the header cannot be written whole.
  bool begin(int file, const JournalHeader& header, std::string& why);
  // A comment line, "# " and the text, then everything held goes to the file.
  void flushWithNote(std::string_view note);
  // The last turn's answers, the closing of a window the loop did not see close (a failing kit),
  // unless the game quit by itself; then everything is written and the file closed.
  void finish(int64_t turnsRun, bool gameQuit);
  // The window was taken away in the middle of the turn running: its closing, how it went, and
  // everything held goes to the file, which is closed. For a display cut off, when no call of the
  // kit comes back.
  void finishOnWindowLoss(std::string_view how);

  int pumpMessages() override;
  int keyDown(int code) override;
  int padMask() override;
  int padStick(int* x, int* y) override;
  int isSoundPlaying(SoundHandle sound) override;

 private:
  void write(const ScriptEvent& event);
  void append(std::string_view text);
  void flush();
  // Writes out everything held; otherwise closes the file and says why.
  bool writeHeld(std::string& why);
  // Writes the running turn's sound answers when they differ from those standing.
  void closeTurnAnswers();
  // The window's closing before the next turn, once.
  void writeClose();

  int file_ = -1;
  std::array<char, 16384> buffer_;
  size_t held_ = 0;
  int64_t turn_ = 0;  // the turn running; 0 before the first
  bool closeWritten_ = false;
  InputAnswers answered_;
  ScriptEvent standingAnswers_;  // as the last playing line left them
  ScriptEvent turnAnswers_;      // this turn's, so far
};
