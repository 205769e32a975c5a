#pragma once
// Plays fixture levels on a board of their own scene (the board with its level singletons and a
// camera; no interface), headless, on the virtual clock, through the same pointer events a finger
// gives. The popups the board opens are its stand-ins, found by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/board_extensions.h"
#include "board/register.h"
#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "level/level_select.h"
#include "level/register.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/register.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/finger.h"
#include "support/temp_dir.h"
#include "support/virtual_clock.h"

namespace pondara::test {

class BoardTest : public ::testing::Test {
protected:
    static constexpr const char* kBoardScene = "BoardLevel";

    // The level singletons, a camera that shows the whole grid, and the board with its popups.
    static void BuildBoardScene() {
        GameObject::Create("Configure")->AddComponent<Configure>();
        GameObject* data = GameObject::Create("GameData");
        data->AddComponent<InitialPreferences>();
        data->AddComponent<GameData>();
        GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
        LevelLoader* loader = LevelLoader::instance;
        int rows = loader ? loader->row : 9;
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Camera>()->orthographicSize =
            std::max(8.53f, rows * Board::NodeSize() * 0.5f + 3.6f);
        GameObject* boardObject = GameObject::Create("Board");
        boardObject->SetActive(false);
        auto* b = boardObject->AddComponent<Board>();
        BoardPopup* popups[] = {&b->targetPopup, &b->completedPopup, &b->winPopup,
                                &b->losePopup,   &b->noMatchesPopup, &b->plus5MovesPopup};
        const char* names[] = {"TargetPopup", "CompletedPopup",  "WinPopup",
                               "LosePopup",   "NoMatchesdPopup", "Plus5MovesPopup"};
        for (size_t k = 0; k < std::size(popups); ++k) popups[k]->name = names[k];
        boardObject->SetActive(true);
    }

    void SetUp() override {
        Engine::Reset();
        Debug::SetEcho(false);
        Debug::ClearLines();
        Application::SetPersistentDataPath(dir.path());
        RegisterPlatform();
        RegisterLevel();
        RegisterBoard();
        SceneManager::Register(kBoardScene, BuildBoardScene);
    }

    void TearDown() override {
        Engine::Reset();
        BoardSound::SetPlayer({});
        TutorialLink::current = nullptr;
        AdsLink::current = nullptr;
        BoardPointer::SetOverUITest({});
        Debug::SetEcho(true);
    }

    static std::string Fixture(const std::string& name) {
        return std::string(PONDARA_TEST_FIXTURES) + "/board/" + name + ".json";
    }

    // Opens a fixture level in the level scene and plays until the board waits for the player.
    // Loads a fixture level in the level scene and runs the frame that builds the board.
    // PONDARA_TEST_SEED replays every scenario with another refill.
    // `beforeStart` runs once the scene exists, before the board builds itself.
    // `level` is the number it plays as (100 when 0, like a level file on the command line).
    Board* Load(const std::string& fixture, uint64_t seed = 7, const std::function<void()>& beforeStart = {},
                int level = 0) {
        if (const char* env = std::getenv("PONDARA_TEST_SEED"); env && seed == 7)
            seed = std::strtoull(env, nullptr, 10);
        Random::InitState(seed);
        if (!SelectLevel(level, Fixture(fixture))) {
            ADD_FAILURE() << "fixture " << fixture << " does not load";
            return nullptr;
        }
        SceneManager::LoadSceneNow(levelScene);
        board = Board::Find();
        if (!board) ADD_FAILURE() << "no board in the level scene";
        if (beforeStart) beforeStart();
        Tick();
        return board;
    }

    // Loads a fixture level and plays until the board waits for the player.
    Board* Play(const std::string& fixture, uint64_t seed = 7, int level = 0) {
        if (!Load(fixture, seed, {}, level)) return nullptr;
        if (!RunUntil([this] { return BoardSettled(*board); }, 10.0))
            ADD_FAILURE() << "the board of " << fixture << " never waited for the player";
        return board;
    }

    static void Advance(double seconds) { Engine::Advance(seconds, kFrame); }

    bool Settle(double seconds = 60.0) {
        return RunUntil([this] { return BoardSettled(*board); }, seconds);
    }

    // Ticks through the next wave of destructions: until some piece is being destroyed, then until
    // none is. Right after it the cells hold what the wave left (nothing has fallen yet).
    bool NextDestructionWave(double seconds = 10.0) {
        return RunUntil([this] { return board->destroyingItems > 0; }, seconds) &&
               RunUntil([this] { return board->destroyingItems == 0; }, seconds);
    }

    static Vec2 ScreenOf(Vec3 world) { return Camera::main()->WorldToScreenPoint(world); }
    Vec2 CellOnScreen(int i, int j) const { return ScreenOf(board->NodeWorldPosition(i, j)); }

    // A finger drag of the piece at (i, j) toward a neighbour, frame by frame.
    void Swap(int i, int j, SWAP_DIRECTION direction) { test::FingerSwap(i, j, direction); }

    // A drag of `distance` world units from the centre of (i, j), in a direction given in world axes.
    void Drag(int i, int j, Vec3 worldOffset) {
        Vec3 start = board->NodeWorldPosition(i, j);
        FingerDrag finger(ScreenOf(start), ScreenOf(start + worldOffset));
        while (finger.Step()) Tick();
        Tick(2);
    }

    void Tap(int i, int j) { test::FingerTap(CellOnScreen(i, j)); }

    Item* At(int i, int j) const {
        Node* n = board->GetNode(i, j);
        return n ? n->item.get() : nullptr;
    }
    ITEM_TYPE TypeAt(int i, int j) const {
        Item* p = At(i, j);
        return p ? p->type : ITEM_TYPE::NONE;
    }
    int ScoreItem() const { return Configure::instance ? Configure::instance->scoreItem : 0; }

    // The pieces standing now, to tell later which of them are gone.
    using Cell = std::pair<int, int>;
    std::vector<std::pair<Ref<Item>, Cell>> Snapshot() const {
        std::vector<std::pair<Ref<Item>, Cell>> pieces;
        for (Node* n : board->nodes)
            if (n->item) pieces.emplace_back(n->item, Cell{n->i, n->j});
        return pieces;
    }
    static std::set<Cell> Gone(const std::vector<std::pair<Ref<Item>, Cell>>& before) {
        std::set<Cell> cells;
        for (const auto& [ref, at] : before)
            if (!ref) cells.insert(at);
        return cells;
    }

    // No run of three stands among the resting pieces.
    bool NoRunStands() const { return board->GetMatches(FIND_DIRECTION::NONE, 3).empty(); }

    TempDir dir;
    Board* board = nullptr;
    // The scene Load() plays the fixture in; tests of the whole level scene name theirs.
    std::string levelScene = kBoardScene;
};

}  // namespace pondara::test
