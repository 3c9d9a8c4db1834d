#include "platform/asset_path.h"

#include <gtest/gtest.h>

TEST(AssetPath, TurnsBackslashesAndPutsTheTreeBesideTheGiven) {
  EXPECT_EQ(resolveAssetPath("/opt/game", "Assets\\Image\\Title.png"),
            "/opt/game/Assets/Image/Title.png");
  EXPECT_EQ(resolveAssetPath("/opt/game/", "Assets\\Model\\Rail.mqo"),
            "/opt/game/Assets/Model/Rail.mqo");
}

TEST(AssetPath, RefusesPathsThatLeaveTheTree) {
  for (const char* path : {"", "\\etc\\passwd", "/etc/passwd", "Assets\\..\\..\\secret",
                           "Assets/Image/../../x.png", ".."})
    EXPECT_EQ(resolveAssetPath("/opt/game", path), std::nullopt) << path;
}
