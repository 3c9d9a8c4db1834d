/*
 * Checks that asset paths with either slash resolve under a base directory, and that both
 * functions return nullopt for paths outside the Assets tree.
 */
#include "platform/asset_path.h"

#include <gtest/gtest.h>

TEST(AssetPath, TurnsBackslashesAndPutsTheTreeBesideTheGiven) {
  EXPECT_EQ(resolveAssetPath("/opt/game", "Assets\\Image\\Title.png"),
            "/opt/game/Assets/Image/Title.png");
  // A trailing slash on the base must not be doubled.
  EXPECT_EQ(resolveAssetPath("/opt/game/", "Assets\\Model\\Rail.mqo"),
            "/opt/game/Assets/Model/Rail.mqo");
  // An empty base leaves the path relative, with no leading slash.
  EXPECT_EQ(resolveAssetPath("", "Assets/Sound/Horn.wav"), "Assets/Sound/Horn.wav");
  EXPECT_EQ(pathInsideAssets("Assets\\Model\\Rail.mqo"), "Model/Rail.mqo");
  EXPECT_EQ(pathInsideAssets("Assets/Image/Title.png"), "Image/Title.png");
}

TEST(AssetPath, RefusesPathsThatLeaveTheTree) {
  // AssetsX shows that the whole first component must match, not just its opening letters; Assets
  // alone names no file.
  for (const char* path :
       {"", "\\etc\\passwd", "/etc/passwd", "Assets\\..\\..\\secret", "Assets/Image/../../x.png",
        "..", "Image\\Title.png", "Assets", "Assets\\", "AssetsX\\a.png", "Assets\\..",
        static_cast<const char*>(nullptr)}) {
    const std::string shown = path ? path : "null";
    EXPECT_EQ(resolveAssetPath("/opt/game", path), std::nullopt) << shown;
    EXPECT_EQ(pathInsideAssets(path), std::nullopt) << shown;
  }
}
