// The in-level tutorials of the shipped levels, played by finger drags and taps on the virtual
// clock: each picture points at a swap the board takes, the pictures follow the moves, and the
// tutorial ends where its level says (a swap sent back, or never by a move).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "board/board.h"
#include "board/board_extensions.h"
#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_select.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "support/finger.h"
#include "support/temp_dir.h"
#include "support/virtual_clock.h"
#include "ui/help.h"

namespace pondara {
namespace {

using test::kFrame;
using test::RunUntil;
using test::Tick;

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetEcho(false);
        Application::SetPersistentDataPath(dir.path());
        RegisterScenes();
    }
    void TearDown() override {
        Engine::Reset();
        Debug::SetEcho(true);
    }

    bool Settled() const {
        return board && board->state == GAME_STATE::WAITING_USER_SWAP && board->IsIdle() && !board->lockSwap;
    }
    // The shipped level `level` as the highest opened one, so that its tutorial runs.
    void Play(int level) {
        Random::InitState(11);
        ASSERT_TRUE(SelectLevel(level, ""));
        SceneManager::LoadSceneNow(kPlayScene);
        ASSERT_NE(GameData::instance, nullptr);
        GameData::instance->SaveOpendedLevel(level);
        board = Board::Find();
        ASSERT_NE(board, nullptr);
    }
    static GameObject* Picture(int level, int step) {
        return GameObject::Find("Level " + std::to_string(level) + " Step " + std::to_string(step));
    }
    bool WaitForPicture(int level, int step) {
        return RunUntil([&] { return Picture(level, step) != nullptr && Settled(); }, 15);
    }
    // The cells of the board a picture leaves uncovered by its dark mask (all of them when it has
    // no mask).
    std::vector<int> OpenCells(GameObject* picture) const {
        std::vector<int> open;
        for (int i = 0; i < board->rows(); ++i)
            for (int j = 0; j < board->columns(); ++j) {
                Node* n = board->GetNode(i, j);
                if (!n || !n->tile || n->tile->type == TILE_TYPE::NONE) continue;
                int order = board->NodeOrder(i, j);
                if (!picture->transform().Find("Mask " + std::to_string(order))) open.push_back(order);
            }
        return open;
    }
    void Drag(int i, int j, SWAP_DIRECTION direction) { test::FingerSwap(i, j, direction); }
    // Drags the piece in cell `a` onto its neighbour `b` (order numbers).
    void DragCells(int a, int b) {
        int c = board->columns();
        int di = b / c - a / c, dj = b % c - a % c;
        SWAP_DIRECTION d = di > 0   ? SWAP_DIRECTION::BOTTOM
                           : di < 0 ? SWAP_DIRECTION::TOP
                           : dj > 0 ? SWAP_DIRECTION::RIGHT
                                    : SWAP_DIRECTION::LEFT;
        Drag(a / c, a % c, d);
    }
    // Plain fish's colours, 0 where no plain fish can move.
    int ColourAt(int i, int j) const {
        Node* n = board->GetNode(i, j);
        Item* p = n ? n->item.get() : nullptr;
        return p && p->IsCookie() && p->Movable() ? p->color : 0;
    }
    // Whether exchanging the plain fish of two neighbouring cells would line up three.
    bool SwapMatches(int i1, int j1, int i2, int j2) const {
        auto colour = [&](int i, int j) {
            if (i == i1 && j == j1) return ColourAt(i2, j2);
            if (i == i2 && j == j2) return ColourAt(i1, j1);
            if (i < 0 || j < 0 || i >= board->rows() || j >= board->columns()) return 0;
            return ColourAt(i, j);
        };
        for (auto [i, j] : {std::pair{i1, j1}, std::pair{i2, j2}}) {
            int c = colour(i, j);
            int across = 1, down = 1;
            for (int k = j - 1; colour(i, k) == c; --k) ++across;
            for (int k = j + 1; colour(i, k) == c; ++k) ++across;
            for (int k = i - 1; colour(k, j) == c; --k) ++down;
            for (int k = i + 1; colour(k, j) == c; ++k) ++down;
            if (across >= 3 || down >= 3) return true;
        }
        return false;
    }
    // Two neighbouring plain fish whose swap makes no line (the board sends it back), or whose
    // swap does make one.
    bool FindSwap(bool matching, int& i, int& j, SWAP_DIRECTION& d) const {
        for (i = 0; i < board->rows(); ++i)
            for (j = 0; j < board->columns(); ++j)
                for (auto [di, dj, dir] :
                     {std::tuple{0, 1, SWAP_DIRECTION::RIGHT}, std::tuple{1, 0, SWAP_DIRECTION::BOTTOM}}) {
                    if (ColourAt(i, j) == 0 || ColourAt(i + di, j + dj) == 0) continue;
                    if (ColourAt(i, j) == ColourAt(i + di, j + dj) && matching) continue;
                    if (SwapMatches(i, j, i + di, j + dj) != matching) continue;
                    d = dir;
                    return true;
                }
        return false;
    }
    static bool TutorialRunning() { return Help::instance && Help::instance->help; }

    test::TempDir dir;
    Board* board = nullptr;
};

// ---- the pictures follow the moves, each one's open cells are a swap the board takes; level 6's
// one picture ends with its swap

struct WalkCase {
    int level;
    int taughtSteps;                // pictures that teach a swap, one per move
    bool swapBackEnds;              // a swap sent back on the last, free picture ends the tutorial
    bool endsOnTaughtSwap = false;  // no free picture: the taught swap itself ends it
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << c.taughtSteps << " taught swaps"
        << (c.swapBackEnds ? ", ends on a swap sent back" : "");
}

class TutorialWalk : public TutorialTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TutorialWalk, EachPictureLeavesOpenASwapTheBoardTakesAndASwapSentBackEndsOnlyWhereTaught) {
    const WalkCase& c = GetParam();
    Play(c.level);
    for (int step = 1; step <= c.taughtSteps; ++step) {
        ASSERT_TRUE(WaitForPicture(c.level, step)) << "picture " << step;
        EXPECT_EQ(Help::instance->step, step);
        EXPECT_TRUE(board->hintItems.empty()) << "no idle hint while a tutorial runs";
        std::vector<int> open = OpenCells(Picture(c.level, step));
        ASSERT_EQ(open.size(), 2u) << "picture " << step << " teaches one swap";
        int moves = board->moveLeft;
        DragCells(open[0], open[1]);
        Tick();
        EXPECT_EQ(Picture(c.level, step), nullptr) << "a swap puts picture " << step << " away";
        ASSERT_TRUE(RunUntil([this] { return Settled(); }, 20));
        EXPECT_EQ(board->moveLeft, moves - 1) << "the swap picture " << step << " points at is taken";
    }
    if (c.endsOnTaughtSwap) {
        EXPECT_FALSE(TutorialRunning());
        EXPECT_EQ(Picture(c.level, c.taughtSteps + 1), nullptr);
        double wait = Configure::instance->hintDelay + 2;
        EXPECT_TRUE(RunUntil([this] { return !board->hintItems.empty(); }, wait)) << "the idle hint starts again";
        return;
    }
    // The last picture teaches no swap: its board is open, and any swap goes.
    int last = c.taughtSteps + 1;
    ASSERT_TRUE(WaitForPicture(c.level, last));
    EXPECT_EQ(OpenCells(Picture(c.level, last)).size(), static_cast<size_t>(board->rows() * board->columns()));
    int i = 0, j = 0;
    SWAP_DIRECTION d = SWAP_DIRECTION::NONE;
    ASSERT_TRUE(FindSwap(false, i, j, d));
    int moves = board->moveLeft;
    Drag(i, j, d);
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 10));
    EXPECT_EQ(board->moveLeft, moves) << "the swap went back";
    EXPECT_EQ(TutorialRunning(), !c.swapBackEnds);
    EXPECT_EQ(GameObject::Find("Tutorial Controller") != nullptr, !c.swapBackEnds);
    if (c.swapBackEnds) {
        double wait = Configure::instance->hintDelay + 2;
        EXPECT_TRUE(RunUntil([this] { return !board->hintItems.empty(); }, wait)) << "the idle hint starts again";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialWalk,
                         ::testing::Values(WalkCase{2, 2, true}, WalkCase{3, 4, true}, WalkCase{4, 2, false},
                                           WalkCase{5, 1, false}, WalkCase{6, 1, true, true}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// ---- level 13: the second picture comes through the next button only

TEST_F(TutorialTest, LevelThirteenMovesOnOnlyByItsNextButtonAndNoMoveEndsIt) {
    Play(13);
    ASSERT_TRUE(WaitForPicture(13, 1));
    GameObject* first = Picture(13, 1);
    Transform* next = first->transform().Find("NextButton");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->gameObject()->activeInHierarchy()) << "the first picture offers next";

    auto move = [this] {
        int i = 0, j = 0;
        SWAP_DIRECTION d = SWAP_DIRECTION::NONE;
        ASSERT_TRUE(FindSwap(true, i, j, d));
        int moves = board->moveLeft;
        Drag(i, j, d);
        ASSERT_TRUE(RunUntil([this] { return Settled(); }, 20));
        Tick(30);
        EXPECT_EQ(board->moveLeft, moves - 1);
    };
    move();
    EXPECT_NE(Picture(13, 1), nullptr) << "a move neither hides nor replaces the first picture";
    EXPECT_EQ(Picture(13, 2), nullptr);
    EXPECT_EQ(Help::instance->step, 1);
    EXPECT_TRUE(TutorialRunning());

    // A finger on the next button: the board under it takes nothing.
    Vec2 at = Camera::main()->WorldToScreenPoint(next->position());
    Input::PointerDown(at);
    Tick();
    EXPECT_TRUE(Configure::instance->touchIsSwallowed);
    Input::PointerUp(at);
    Tick(2);
    EXPECT_FALSE(Configure::instance->touchIsSwallowed);
    EXPECT_EQ(Picture(13, 1), nullptr);
    ASSERT_NE(Picture(13, 2), nullptr);
    EXPECT_EQ(Help::instance->step, 2);
    EXPECT_TRUE(board->IsIdle() && !board->lockSwap) << "the tap moved no piece";

    move();
    EXPECT_NE(Picture(13, 2), nullptr) << "the second picture stays through a move";
    EXPECT_TRUE(TutorialRunning());
    EXPECT_TRUE(board->hintItems.empty());
}

}  // namespace
}  // namespace pondara
