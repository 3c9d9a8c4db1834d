#pragma once

// The built velmarod-sim run as a process in the working directory, and reading its trace.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The built tool, run in the working directory.
struct SimRun {
  int status = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

inline std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

inline std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every run has a time limit, so that a sim that never ends fails its test in a minute instead of
// holding the suite until ctest gives up; the sanitised build on a loaded machine is several times
// slower than a plain one, and the longest run takes a few seconds in a plain build.
constexpr int SimSecondsAllowed = 60;
// What timeout(1) gives when the limit passes, and when the program then had to be killed.
constexpr int TimedOutStatus = 124;
constexpr int KilledStatus = 137;

inline SimRun runSim(const std::vector<std::string>& arguments) {
  std::string command =
      "timeout --kill-after=5 " + std::to_string(SimSecondsAllowed) + " " + quoted(VELMAROD_SIM);
  for (const std::string& argument : arguments) {
    command += ' ';
    command += quoted(argument);
  }
  command += " >sim.out 2>sim.err";
  const int waited = std::system(command.c_str());
  SimRun run;
  run.status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
  if (run.status == TimedOutStatus || run.status == KilledStatus)
    ADD_FAILURE() << "velmarod-sim did not end within " << SimSecondsAllowed << " s: " << command;
  run.output = readText("sim.out");
  run.errors = readText("sim.err");
  std::filesystem::remove("sim.out");
  std::filesystem::remove("sim.err");
  return run;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) found.push_back(line);
  return found;
}

inline bool has(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// The value of one field of a trace line, as written: "speed" gives "12.345678".
inline std::string traceField(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const size_t at = line.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  size_t end = start;
  if (line[start] == '"') {
    end = line.find('"', start + 1) + 1;
  } else {
    while (end < line.size() && line[end] != ',' && line[end] != '}') ++end;
  }
  return line.substr(start, end - start);
}

// Presses of one key, three turns apart, from the given turn on; returns the turn after them.
inline int presses(std::string& script, int turn, const char* key, int count) {
  for (int i = 0; i < count; ++i, turn += 3)
    script += std::to_string(turn) + " press " + key + "\n";
  return turn;
}

// One course as a driver takes it: brake off at the departure second, full power, then coasting,
// then six brake notches at the place that brings the train to rest by the marker.
inline void driveCourse(std::string& script, int departureTurn, int powerTurns, int coastTurns) {
  const int released = presses(script, departureTurn, "Left", 9);
  const int powered = presses(script, released, "Down", 5);
  const int coasting = presses(script, powered + powerTurns, "Up", 5);
  presses(script, coasting + coastTurns, "Right", 6);
}
