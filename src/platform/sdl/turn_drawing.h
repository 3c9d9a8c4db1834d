#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit.h"

// What one turn draws, kept until present. On a software rasteriser drawing is nearly all a
// turn costs, and a menu or a standing train draws the very same picture turn after turn; a turn
// whose drawing matches the one the window shows, and could not come out differently, is left out.
// The headless kit's DrawOp names what a test reads back; these are what the real kit keeps.

enum class CommandOp : uint32_t {
  Begin,  // the target, draw area and blending the turn starts from
  Target,
  Clear,
  Area,
  Blend,
  Image,
  RectImage,
  Stretched,
  RectRotated,
  Box,
  Line,
  Text,
  Model
};

// One drawing operation and its arguments, each kept as the bits it was given: two commands are
// equal exactly when they draw the same, and no -0 or NaN is taken for another value.
struct DrawCommand {
  CommandOp op = CommandOp::Clear;
  uint32_t count = 0;  // words written
  std::array<uint32_t, 22> words{};
  bool operator==(const DrawCommand&) const = default;

  template <class... Arguments>
  static DrawCommand of(CommandOp op, Arguments... arguments) {
    DrawCommand command{op};
    (command.put(arguments), ...);
    return command;
  }
  DrawCommand& put(ImageHandle image) { return put(image.value); }
  DrawCommand& put(int32_t value) { return putWord(static_cast<uint32_t>(value)); }
  DrawCommand& put(bool value) { return putWord(value ? 1 : 0); }
  DrawCommand& put(float value) { return putWord(std::bit_cast<uint32_t>(value)); }
  DrawCommand& put(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    putWord(static_cast<uint32_t>(bits));
    return putWord(static_cast<uint32_t>(bits >> 32));
  }
  DrawCommand& put(Colour colour) {
    return putWord(static_cast<uint32_t>(colour.red) << 16 |
                   static_cast<uint32_t>(colour.green) << 8 | colour.blue);
  }
  DrawCommand& putWord(uint32_t word) {
    words[count++] = word;
    return *this;
  }
};

// Reads a command's words back in the order they were put.
struct DrawCommandReader {
  const DrawCommand& command;
  uint32_t next = 0;

  int32_t integer() { return static_cast<int32_t>(command.words[next++]); }
  bool flag() { return command.words[next++] != 0; }
  float real() { return std::bit_cast<float>(command.words[next++]); }
  double wide() {
    const uint64_t low = command.words[next++];
    const uint64_t high = command.words[next++];
    return std::bit_cast<double>(high << 32 | low);
  }
  Colour colour() {
    const uint32_t word = command.words[next++];
    return makeColour(word >> 16 & 0xff, word >> 8 & 0xff, word & 0xff);
  }
};

// How a draw uses a target or a screen it reads.
enum class TargetUse {
  Read,       // drawn from
  Clear,      // colour and depth cleared
  Cover,      // every pixel's colour written, whatever was there, as an opaque draw over all of it
  Draw,       // drawn over what is there
  DrawModel,  // drawn over what is there, depth-tested against what is there
};

struct TurnDrawing {
  std::vector<DrawCommand> commands;
  std::string texts;  // the Text commands' strings, each ended by a NUL, one after another
  // Set when the turn's picture depends on something drawn in an earlier turn: a draw onto a
  // target the turn did not clear or cover first, or a screen drawn from and then drawn into.
  bool buildsOnEarlierTurns = false;

  // The targets and screens the turn has used, each with its first use since the turn began.
  struct FirstUse {
    ImageHandle target;
    TargetUse use;
  };
  std::array<FirstUse, 16> used{};
  int usedCount = 0;
};

// Empties the drawing for a new turn, keeping its memory.
void startTurnDrawing(TurnDrawing& turn);
void noteTargetUse(TurnDrawing& turn, ImageHandle target, TargetUse use);
// True when both turns draw the same commands with the same texts.
bool sameDrawing(const TurnDrawing& a, const TurnDrawing& b);
