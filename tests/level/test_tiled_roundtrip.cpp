/*
 * Checks that five shipped levels still mean the same to the game after Tiled has rewritten them.
 * Each one is copied into a temporary directory, exported to .tmx and then back to JSON, and both
 * JSON texts go through LevelLoader, whose fields are compared one by one. The exported text must
 * also pass CheckLevelDocument with an empty result. The trip runs the real program through the
 * shell, so it needs Tiled on the PATH.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "level/level_check.h"
#include "level/level_loader.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HaveTiled() { return std::system("command -v tiled > /dev/null 2>&1") == 0; }

// What a designer does: open a shipped level in Tiled, save it as .tmx, export it as JSON again
// (current Tiled writes tiles and properties as arrays). The game must read the same level.
TEST(TiledRoundTrip, ShippedLevelsSurviveSavingInTiled) {
    if (!HaveTiled()) GTEST_SKIP() << "Tiled is not installed";
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("Levels"));
    // Levels and Tiled stand side by side here as they do in the data directory, so a relative
    // path from a level into ../Tiled resolves the same way.
    std::filesystem::create_directory_symlink(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Tiled", dir.file("Tiled"));
    std::filesystem::create_directories(dir.file("xdg"));
    // With no option given, permissions replaces the whole mode, leaving exactly 0700, which Qt
    // expects of a runtime directory.
    std::filesystem::permissions(dir.file("xdg"), std::filesystem::perms::owner_all);
    for (int n : {1, 3, 13, 19, 20}) {
        SCOPED_TRACE(n);
        std::string original = dir.file("Levels/" + std::to_string(n) + ".json");
        std::filesystem::copy_file(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Levels/" + std::to_string(n) + ".json",
                                   original);
        std::string tmx = dir.file("Levels/" + std::to_string(n) + ".tmx");
        std::string back = dir.file("Levels/" + std::to_string(n) + ".back.json");
        // The offscreen platform lets Tiled, a Qt program, start on a machine with no display.
        std::string env = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + dir.file("xdg") + "' ";
        ASSERT_EQ(
            std::system((env + "tiled --export-map tmx '" + original + "' '" + tmx + "' > /dev/null 2>&1").c_str()), 0);
        ASSERT_EQ(std::system((env + "tiled --export-map json '" + tmx + "' '" + back + "' > /dev/null 2>&1").c_str()),
                  0);
        std::string exported = ReadText(back);
        // This guards the test itself: if Tiled wrote properties as an object keyed by name, the
        // comparisons below could pass without the array form ever being read.
        ASSERT_NE(exported.find("\"name\":\"cookies\""), std::string::npos) << "not the array form";

        LevelLoader a, b;
        ASSERT_TRUE(a.LoadLevelFromText(ReadText(original), "original")) << a.loadError();
        ASSERT_TRUE(b.LoadLevelFromText(exported, "exported")) << b.loadError();
        EXPECT_EQ(a.column, b.column);
        EXPECT_EQ(a.row, b.row);
        EXPECT_EQ(a.moves, b.moves);
        EXPECT_EQ(a.tileLayerData, b.tileLayerData);
        EXPECT_EQ(a.waffleLayerData, b.waffleLayerData);
        EXPECT_EQ(a.itemLayerData, b.itemLayerData);
        EXPECT_EQ(a.cageLayerData, b.cageLayerData);
        EXPECT_EQ(a.usingCookies, b.usingCookies);
        EXPECT_EQ(a.cookieWeight, b.cookieWeight);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(a.TargetType(k), b.TargetType(k));
            EXPECT_EQ(a.TargetAmount(k), b.TargetAmount(k));
            EXPECT_EQ(a.TargetColor(k), b.TargetColor(k));
        }
        EXPECT_EQ(a.score3Star, b.score3Star);
        EXPECT_EQ(a.targetText, b.targetText);
        EXPECT_EQ(a.names, b.names);
        EXPECT_TRUE(CheckLevelDocument(exported, n).empty());
    }
}

}  // namespace
}  // namespace pondara
