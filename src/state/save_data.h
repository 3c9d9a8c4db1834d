#pragma once

#include <cstdint>
#include <string>

enum class ControlType : int32_t { Keyboard = 0, Pad = 1, Lever = 2 };

// The largest value of each setting; every setting starts at 0.
constexpr int32_t MaxScreenMode = 4;
constexpr int32_t MaxVolumeStep = 5;
constexpr ControlType MaxControlType = ControlType::Lever;

// The player's settings, stored as the 48-byte file "savedata": twelve little-endian 32-bit words.
// Words that the game does not read are carried through unchanged.
struct SaveData {
  int32_t firstWord = 1;
  int32_t reservedLow[3] = {};
  int32_t screenMode = 3;  // 0 full screen, 1..4 windows from 1920 × 1080 down to 1280 × 720
  int32_t volumeStep = 3;  // 0..5; the kit volume is volumeStep × 51
  ControlType controlType = ControlType::Keyboard;
  int32_t reservedHigh[5] = {};
};

constexpr int SaveDataSize = 48;
constexpr const char* SaveDataFile = "savedata";

// The record as the file's bytes and back: bytes holds SaveDataSize of them.
void saveDataToBytes(const SaveData& data, unsigned char* bytes);
void saveDataFromBytes(const unsigned char* bytes, SaveData& data);

// The kit volume (0..255) for the master volume step; a damaged step outside 0..5 reads as the
// nearer end rather than overflowing.
int masterVolume(const SaveData& data);

// Fills data with the defaults, then with as many leading bytes as the file holds (at most 48).
// A missing file is created with the defaults, through a link whose file is missing too; one that
// cannot be read is left alone. Never waits, not even on a named pipe.
void loadOrCreate(SaveData& data, const std::string& path = SaveDataFile);

// Writes the whole record. An ordinary file is replaced whole where its folder allows; anything
// else (a device, a pipe, a hard-linked file, a file in a folder we cannot write to) is written in
// place, as a plain write would. False when nothing was written.
bool save(const SaveData& data, const std::string& path = SaveDataFile);
