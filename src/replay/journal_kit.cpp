/*
 * Records the wrapped kit's input answers as script events that carry their turn, for a replay to
 * read back. begin takes over the descriptor and writes the header; after that the overrides ask
 * ForwardingKit first, and an answer that changed goes through write and append into the buffer.
 * pumpMessages settles one turn's sound answers before it moves turn_ on, which keeps the lines in
 * turn order. finish or finishOnWindowLoss ends the journal, and a file_ of -1 makes later writes
 * do nothing.
 */
#include "replay/journal_kit.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

JournalKit::~JournalKit() {
  if (file_ >= 0) close(file_);
}

bool JournalKit::begin(int file, const JournalHeader& header, std::string& why) {
  file_ = file;
  append(journalHeaderText(header));
  // why has to arrive empty, because writeHeld reports success by finding it still empty.
  return writeHeld(why);
}

void JournalKit::flushWithNote(std::string_view note) {
  if (file_ < 0) return;
  closeTurnAnswers();
  append("# ");
  // The "# " and the newline take three characters of the line's limit, so a longer note is cut.
  append(note.substr(0, MaxScriptLineLength - 3));
  append("\n");
  flush();
}

void JournalKit::finish(int64_t turnsRun, bool gameQuit) {
  if (file_ < 0) return;
  closeTurnAnswers();
  if (!gameQuit && !closeWritten_) {
    ScriptEvent close;
    // The closing belongs to the turn that did not run: after 10 turns it is written for turn 11.
    close.turn = turnsRun + 1;
    close.action = ScriptAction::Close;
    write(close);
  }
  flush();
  if (file_ >= 0) close(file_);
  file_ = -1;
}

void JournalKit::finishOnWindowLoss(std::string_view how) {
  if (file_ < 0) return;
  closeTurnAnswers();
  writeClose();
  flushWithNote(how);
  close(file_);
  file_ = -1;
}

void JournalKit::writeClose() {
  if (closeWritten_) return;
  ScriptEvent close;
  close.turn = turn_ + 1;
  close.action = ScriptAction::Close;
  write(close);
  closeWritten_ = true;
}

void JournalKit::append(std::string_view text) {
  if (file_ < 0) return;
  if (held_ + text.size() > buffer_.size()) flush();
  text.copy(buffer_.data() + held_, text.size());
  held_ += text.size();
}

void JournalKit::flush() {
  // A full disk ends the journal, not the session.
  std::string why;
  if (!writeHeld(why))
    std::fprintf(stderr, "Velmarod: the session's journal stops here: %s\n", why.c_str());
}

bool JournalKit::writeHeld(std::string& why) {
  size_t written = 0;
  while (file_ >= 0 && written < held_) {
    // A write may take part of the data: with 100 bytes held and 60 taken, the next round offers
    // the last 40.
    const ssize_t count = ::write(file_, buffer_.data() + written, held_ - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      why = count < 0 ? std::strerror(errno) : "nothing was written";
      close(file_);
      file_ = -1;
    } else {
      written += static_cast<size_t>(count);
    }
  }
  // Emptied after a failure too, so the session goes on without a full buffer.
  held_ = 0;
  return why.empty();
}

void JournalKit::write(const ScriptEvent& event) {
  if (file_ < 0 || event.turn < 1) return;
  char line[MaxScriptLineLength];
  append(std::string_view(line, formatScriptLine(event, line)));
}

// A turn without questions leaves the standing answers in force. Otherwise bits and count are
// compared, but not the turn: when turn 5 has written two answers, 1 then 0, the same two on turn
// 6 write nothing.
void JournalKit::closeTurnAnswers() {
  if (turnAnswers_.soundAnswerCount == 0) return;
  if (turnAnswers_.soundAnswers != standingAnswers_.soundAnswers ||
      turnAnswers_.soundAnswerCount != standingAnswers_.soundAnswerCount) {
    write(turnAnswers_);
    standingAnswers_ = turnAnswers_;
  }
  turnAnswers_.soundAnswers = 0;
  turnAnswers_.soundAnswerCount = 0;
}

int JournalKit::pumpMessages() {
  closeTurnAnswers();
  const int status = ForwardingKit::pumpMessages();
  if (status != 0) {
    // Read before writeClose sets the flag, so the note is not repeated if a later call fails
    // again.
    const bool closedNow = !closeWritten_;
    writeClose();
    // A window taken from outside says so, and its journal is written out at once.
    const char* how = ForwardingKit::windowLoss();
    if (closedNow && how != nullptr) flushWithNote(how);
    return status;
  }
  ++turn_;
  turnAnswers_.turn = turn_;
  turnAnswers_.action = ScriptAction::SoundAnswers;
  return 0;
}

int JournalKit::keyDown(int code) {
  const int answer = ForwardingKit::keyDown(code);
  if (code < 0 || code >= 256) return answer;
  // The game only asks whether a key's answer is 1.
  const bool down = answer == 1;
  if (down != answered_.keys[code]) {
    answered_.keys[code] = down;
    ScriptEvent event;
    event.turn = turn_;
    event.action = down ? ScriptAction::KeyDown : ScriptAction::KeyUp;
    event.key = code;
    write(event);
  }
  return answer;
}

int JournalKit::padMask() {
  const int mask = ForwardingKit::padMask();
  if (mask != answered_.padMask) {
    answered_.padMask = mask;
    ScriptEvent event;
    event.turn = turn_;
    event.action = ScriptAction::PadMask;
    event.padMask = static_cast<uint32_t>(mask);
    write(event);
  }
  return mask;
}

int JournalKit::padStick(int* x, int* y) {
  const int status = ForwardingKit::padStick(x, y);
  if (*x != answered_.stickX || *y != answered_.stickY) {
    answered_.stickX = *x;
    answered_.stickY = *y;
    ScriptEvent event;
    event.turn = turn_;
    event.action = ScriptAction::Stick;
    event.stickX = *x;
    event.stickY = *y;
    write(event);
  }
  return status;
}

int JournalKit::isSoundPlaying(SoundHandle sound) {
  const int answer = ForwardingKit::isSoundPlaying(sound);
  // The game only asks whether the answer is 1. Answers past a line's room are not kept, and a
  // replay answers 0 to them; the game asks at most two a turn.
  ScriptEvent& answers = turnAnswers_;
  if (turn_ >= 1 && answers.soundAnswerCount < MaxSoundAnswers) {
    // Question n goes to bit n: answers 1, 0, 1 leave the value 5 with a count of 3, and a replay
    // shifts them back out in that order.
    if (answer == 1) answers.soundAnswers |= 1u << answers.soundAnswerCount;
    answers.soundAnswerCount++;
  }
  return answer;
}
