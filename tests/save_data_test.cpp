#include "app/save_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace {

const std::vector<unsigned char> DefaultBytes = saveBytes({1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0});

TEST(SaveData, MissingFileIsCreatedWithTheDefaultBytes) {
  WorkingDirectory folder;
  SaveData data;
  data.volumeStep = 5;
  loadOrCreate(data);
  EXPECT_EQ(data.screenMode, 3);
  EXPECT_EQ(data.volumeStep, 3);
  EXPECT_EQ(data.controlType, ControlType::Keyboard);
  EXPECT_EQ(readBytes("savedata"), DefaultBytes);
}

TEST(SaveData, ShortEmptyAndLongFilesReplaceOnlyTheBytesTheyHold) {
  struct Case {
    const char* name;
    std::vector<unsigned char> file;
    int32_t screenMode, volumeStep;
    ControlType controlType;
  };
  std::vector<unsigned char> eighteen = saveBytes({7, 0, 0, 0, 1});
  eighteen.push_back(0x05);  // low byte of volumeStep only
  eighteen.push_back(0x00);
  std::vector<unsigned char> longer = saveBytes({1, 0, 0, 0, 2, 4, 1, 0, 0, 0, 0, 0, 9, 9});
  const Case cases[] = {
      {"empty", {}, 3, 3, ControlType::Keyboard},
      {"eighteen bytes", eighteen, 1, 5, ControlType::Keyboard},
      {"longer than 48", longer, 2, 4, ControlType::Pad},
  };
  for (const Case& c : cases) {
    WorkingDirectory folder;
    writeBytes("savedata", c.file);
    SaveData data;
    loadOrCreate(data);
    EXPECT_EQ(data.screenMode, c.screenMode) << c.name;
    EXPECT_EQ(data.volumeStep, c.volumeStep) << c.name;
    EXPECT_EQ(data.controlType, c.controlType) << c.name;
    EXPECT_EQ(readBytes("savedata"), c.file) << c.name << ": the file is never repaired";
  }
}

TEST(SaveData, SaveWritesTheRecordWholeKeepingUnreadWords) {
  WorkingDirectory folder;
  std::vector<int> words = {42, -1, 2, 3, 0, 5, 2, 10, 11, 12, 13, 14};
  writeBytes("savedata", saveBytes(words));
  SaveData data;
  loadOrCreate(data);
  data.screenMode = 4;
  ASSERT_TRUE(save(data));
  words[4] = 4;
  EXPECT_EQ(readBytes("savedata"), saveBytes(words));
}

TEST(SaveData, FailedSaveReportsAndLeavesTheOldFile) {
  WorkingDirectory folder;
  writeBytes("savedata", DefaultBytes);
  std::filesystem::create_directory("savedata.new");  // the write cannot be staged
  SaveData data;
  data.volumeStep = 0;
  EXPECT_FALSE(save(data));
  EXPECT_EQ(readBytes("savedata"), DefaultBytes);
}

TEST(SaveData, SaveFollowsALinkToTheRealFile) {
  WorkingDirectory folder;
  writeBytes("kept/settings", DefaultBytes);
  std::filesystem::create_symlink("kept/settings", "savedata");
  SaveData data;
  data.screenMode = 1;
  ASSERT_TRUE(save(data));
  EXPECT_TRUE(std::filesystem::is_symlink("savedata"));
  EXPECT_EQ(readBytes("kept/settings"), saveBytes({1, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0}));
}

TEST(SaveData, UnreadableFileGivesDefaultsAndIsLeftAlone) {
  WorkingDirectory folder;
  std::filesystem::create_directory("savedata");  // exists but cannot be read as a file
  SaveData data;
  loadOrCreate(data);
  EXPECT_EQ(data.volumeStep, 3);
  EXPECT_TRUE(std::filesystem::is_directory("savedata"));
}

}  // namespace

namespace {

TEST(SaveData, MasterVolumeOfEveryStepAndOfDamagedOnes) {
  const std::pair<int32_t, int> cases[] = {{0, 0},  {1, 51},  {3, 153},         {5, 255},
                                           {-7, 0}, {6, 255}, {2147483647, 255}};
  for (auto [step, volume] : cases) {
    SaveData data;
    data.volumeStep = step;
    EXPECT_EQ(masterVolume(data), volume) << step;
  }
}

}  // namespace
