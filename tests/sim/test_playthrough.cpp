// Playthroughs on the real board: determinism, the invariant checks, the bots' view of the
// board against what the board really does, and the tool end to end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/board.h"
#include "board/board_extensions.h"
#include "board/item.h"
#include "board/node.h"
#include "board/tile.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "sim/board_probe.h"
#include "sim/bots.h"
#include "sim/playthrough.h"
#include "sim/session.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace pondara::sim {
namespace {

class Playthrough : public test::SimProcessTest {
protected:
    static RunTask Task(int level, const char* bot, uint64_t seed, ClockMode clock = ClockMode::Jump) {
        RunTask t;
        t.level = level;
        t.bot = bot;
        t.seed = seed;
        t.clock = clock;
        t.traceHashes = true;
        return t;
    }
    static GameSession::Setup Level(int level, uint64_t seed) {
        GameSession::Setup setup;
        setup.level = level;
        setup.seed = seed;
        return setup;
    }
};

TEST_F(Playthrough, EveryBotFinishesShippedLevelsWithoutABrokenInvariant) {
    for (const char* bot : {"random", "greedy", "human"})
        for (int level : {1, 5, 9, 14, 20}) {
            RunResult r = PlayRun(Task(level, bot, 4242));
            EXPECT_FALSE(r.failed()) << "level " << level << " " << bot << ": " << r.error;
            EXPECT_GT(r.movesUsed, 0);
            EXPECT_LE(r.movesUsed, r.movesTotal);
            EXPECT_EQ(static_cast<int>(r.moveHashes.size()), r.movesUsed);
            EXPECT_GE(r.turns, r.movesUsed);
            if (!r.won()) {
                EXPECT_EQ(r.movesUsed, r.movesTotal) << "a lost run spends every move";
            }
            if (r.won()) {
                EXPECT_GT(r.score, 0);
            }
            EXPECT_GE(r.cascadeMax, 1);
        }
}

// Coral across the whole top row lets nothing new in: the board runs out of pieces that can
// move, and recolouring can not always give a move. Every run must still come to an end.
TEST_F(Playthrough, ABoardClosedAtTheTopAlwaysComesToAnEnd) {
    for (const char* bot : {"random", "greedy"})
        for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
            RunTask t = Task(0, bot, seed);
            t.levelFile = std::string(PONDARA_TEST_FIXTURES) + "/board/coral_top_row.json";
            RunResult r = PlayRun(t);
            EXPECT_FALSE(r.failed()) << bot << " seed " << seed << ": " << r.error;
        }
}

TEST_F(Playthrough, SameLevelSeedAndBotGiveTheSameBoardAfterEveryMove) {
    for (const char* bot : {"random", "greedy"}) {
        RunResult a = PlayRun(Task(3, bot, 99));
        RunResult b = PlayRun(Task(3, bot, 99));
        ASSERT_FALSE(a.failed()) << a.error;
        EXPECT_EQ(a.moveHashes, b.moveHashes) << bot;
        EXPECT_EQ(a.finalHash, b.finalHash);
        EXPECT_EQ(a.score, b.score);
        // Another seed is another game.
        RunResult c = PlayRun(Task(3, bot, 100));
        EXPECT_NE(a.moveHashes, c.moveHashes) << bot;
    }
}

TEST_F(Playthrough, ATapInTheBonusPhaseEndsItSoonerWithTheSameResult) {
    // Frame by frame, as a window plays: the sped-up run must be the same game, only in fewer steps.
    for (int level : {1, 2}) {
        RunTask task = Task(level, "greedy", 4242, ClockMode::Frames);
        RunResult plain = PlayRun(task);
        task.tapInBonus = true;
        RunResult tapped = PlayRun(task);
        ASSERT_TRUE(plain.won()) << "level " << level << ": " << plain.error;
        ASSERT_LT(plain.movesUsed, plain.movesTotal) << "level " << level << " left no moves for a bonus phase";
        EXPECT_EQ(tapped.outcome, plain.outcome) << level;
        EXPECT_EQ(tapped.score, plain.score) << level;
        EXPECT_EQ(tapped.stars, plain.stars) << level;
        EXPECT_EQ(tapped.finalHash, plain.finalHash) << level;
        EXPECT_EQ(tapped.moveHashes, plain.moveHashes) << level;
        // The same frames, but for the last step's few that run past the win popup.
        EXPECT_NEAR(tapped.frames, plain.frames, Board::kBonusSpeedUp - 1) << level;
        // The bonus phase lasts seconds; at four frames a step most of its frames are saved.
        EXPECT_LT(tapped.steps + 3 * 60, plain.steps) << level;
        EXPECT_EQ(Engine::speedUp(), 1) << "the win popup puts the clock back";
    }
}

TEST_F(Playthrough, PreviewLeavesTheBoardAsItWasAndAgreesWithTheBoard) {
    // Every swap the preview calls good is taken by the board, every one it calls bad is sent back.
    GameSession game;
    std::string error;
    ASSERT_TRUE(game.Start(Level(10, 5), error)) << error;
    int taken = 0, sentBack = 0;
    for (int round = 0; round < 12 && !game.ended(); ++round) {
        Board& b = *game.board();
        uint64_t before = BoardHash(b);
        auto swaps = NeighbourSwaps(b);
        ASSERT_FALSE(swaps.empty());
        std::vector<bool> accepted;
        for (const Swap& s : swaps) accepted.push_back(PreviewSwap(b, s).accepted());
        EXPECT_EQ(BoardHash(b), before) << "a preview changed the board";
        EXPECT_EQ(CheckRestingBoard(b), "");
        // Try one refused swap (if any) and then one accepted swap.
        for (bool wanted : {false, true}) {
            for (size_t k = 0; k < swaps.size(); ++k) {
                if (accepted[k] != wanted) continue;
                bool charged = false;
                ASSERT_TRUE(game.PlaySwap(swaps[k], charged, error)) << error;
                EXPECT_EQ(charged, wanted) << ToString(swaps[k]);
                (wanted ? taken : sentBack)++;
                break;
            }
            if (game.ended()) break;
        }
    }
    EXPECT_GT(taken, 5);
    EXPECT_GT(sentBack, 5);
}

TEST_F(Playthrough, InvariantChecksCatchEachKindOfBrokenBoard) {
    GameSession game;
    std::string error;
    struct Case {
        const char* name;
        std::function<void(Board&)> breakIt;
        const char* fragment;
    };
    const Case cases[] = {
        {"a counter left raised", [](Board& b) { b.droppingItems = 1; }, "droppingItems is 1"},
        {"a counter below zero", [](Board& b) { b.flyingItems = -1; }, "flyingItems"},
        {"a negative target", [](Board& b) { b.target1Left = -2; }, "target 1 is below zero"},
        {"a cell that forgot its piece", [](Board& b) { b.GetNode(4, 4)->item = nullptr; }, "names cell (4, 4)"},
        {"a second piece its cell does not hold",
         [](Board& b) {
             Node* n = b.GetNode(4, 4);
             Item* held = n->item.get();
             n->InstantiateItem(ITEM_TYPE::COOKIE_3);
             n->item = held;
         },
         "a resting COOKIE_3 names cell (4, 4), which holds a"},
        {"a piece that names the wrong cell", [](Board& b) { b.GetNode(4, 4)->item->node = b.GetNode(0, 0); },
         "whose node is (0, 0)"},
        {"a piece resting on no floor", [](Board& b) { b.GetNode(4, 4)->tile->type = TILE_TYPE::PASS_THROUGH; },
         "PASS_THROUGH"},
        {"a piece still marked falling", [](Board& b) { b.GetNode(4, 4)->item->dropping = true; }, "still falling"},
        {"a piece left mid-swap",
         [](Board& b) {
             b.GetNode(4, 4)->item->swapDirection = {0, 1, 0};
         },
         "still in a swap"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(game.Start(Level(2, 17), error)) << error;
        Board& b = *game.board();
        ASSERT_NE(b.GetNode(4, 4), nullptr);
        ASSERT_NE(b.GetNode(4, 4)->item.get(), nullptr);
        ASSERT_EQ(CheckRestingBoard(b), "") << "the level starts sound";
        c.breakIt(b);
        std::string found = CheckRestingBoard(b) + CheckCounters(b);
        EXPECT_NE(found.find(c.fragment), std::string::npos) << c.name << ": \"" << found << "\"";
    }
}

TEST_F(Playthrough, ABrokenLevelFileFailsTheRunWithTheReason) {
    test::TempDir dir;
    std::ofstream(dir.file("broken.json")) << "{\"width\": 9, \"height\": ";
    RunTask t = Task(0, "greedy", 1);
    t.levelFile = dir.file("broken.json");
    RunResult r = PlayRun(t);
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error.find("the level did not start"), std::string::npos) << r.error;
}

TEST_F(Playthrough, EachRunStartsAsANewPlayerWithItsKeysInMemory) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameSession session;
        std::string error;
        ASSERT_TRUE(session.Start(Level(3, 17), error)) << error;
        EXPECT_EQ(PlayerPrefs::OpenPath(), ":memory:");
        EXPECT_FALSE(PlayerPrefs::HasKey("left by the run before"));
        PlayerPrefs::SetInt("left by the run before", 1);
        const std::string folder = Application::persistentDataPath();
        EXPECT_FALSE(fs::exists(folder + "/prefs.sqlite"));
        // Whatever the run before saved is gone, files and folders alike; the folder stays.
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_FALSE(fs::exists(folder + "/left"));
        EXPECT_FALSE(fs::exists(folder + "/left.dat"));
        fs::create_directories(folder + "/left/inner");
        std::ofstream(folder + "/left/inner/save.dat") << "x";
        std::ofstream(folder + "/left.dat") << "x";
    }
}

TEST_F(Playthrough, LookaheadBotPlaysFromCopiesAndTheRealGameStaysReproducible) {
    RunResult a = PlayRun(Task(5, "lookahead", 8));
    ASSERT_FALSE(a.failed()) << a.error;
    RunResult b = PlayRun(Task(5, "lookahead", 8));
    EXPECT_EQ(a.moveHashes, b.moveHashes);
}

// ---- the tool itself

std::string Shell(const std::string& command, int& status) {
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int raw = ::pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The tool with these arguments (and shell redirections).
std::string Sim(const std::string& arguments, int& status) {
    return Shell(std::string(PONDARA_SIM_BINARY) + " " + arguments, status);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(PondaraSim, WorkersGiveTheSameRunsAsOneProcessAndWriteEveryOutput) {
    test::TempDir tmp;
    fs::path dir = tmp.path();
    std::string base = "--levels 1-2 --runs 2 --bot random,greedy --seed 5 ";
    int status = 0;
    std::string one = Sim(base + "--json " + (dir / "one.jsonl").string() + " 2>&1", status);
    EXPECT_EQ(status, 0) << one;
    std::string many = Sim(base + "--jobs 3 --json " + (dir / "many.jsonl").string() + " --csv " +
                               (dir / "t.csv").string() + " --chart " + (dir / "c.svg").string() + " 2>&1",
                           status);
    EXPECT_EQ(status, 0) << many;
    std::string a = ReadAll(dir / "one.jsonl"), b = ReadAll(dir / "many.jsonl");
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 8);
    // Game time and frame counts included: the runs are the same runs.
    EXPECT_EQ(a, b);
    // The table does not depend on --jobs; the last line (time, processes, memory) does.
    auto table = [](const std::string& out) { return out.substr(0, out.find(" runs in ")); };
    EXPECT_NE(one.find("8 runs in "), std::string::npos) << one;
    EXPECT_EQ(table(one), table(many));
    // No progress bar when the output is not a terminal.
    EXPECT_EQ(many.find('\r'), std::string::npos);
    EXPECT_NE(ReadAll(dir / "t.csv").find("\n2,greedy,2,"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "c.svg").find("</svg>"), std::string::npos);

    // A run printed in the table replays alone from its seed.
    std::string firstLine = a.substr(0, a.find('\n'));
    RunResult first;
    std::string error;
    ASSERT_TRUE(ResultFromJson(firstLine, first, error)) << error;
    Sim("--levels 1 --bot random --replay-seed " + std::to_string(first.seed) + " --json " +
            (dir / "replay.jsonl").string(),
        status);
    EXPECT_EQ(status, 0);
    RunResult again;
    ASSERT_TRUE(ResultFromJson(ReadAll(dir / "replay.jsonl"), again, error)) << error;
    EXPECT_EQ(again.finalHash, first.finalHash);
    EXPECT_EQ(again.score, first.score);
}

TEST(PondaraSim, BadCommandLinesAndMissingFilesExitWithTwo) {
    int status = 0;
    std::string out = Sim("--runs zero 2>&1", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("--runs"), std::string::npos);
    out = Sim("--level-file /nonexistent/level.json 2>&1", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("/nonexistent/level.json"), std::string::npos);
    // A level that is not there, or does not load, is named before anything is played.
    out = Sim("--levels 1,9999 --runs 1 2>&1", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("level 9999 can not be played"), std::string::npos) << out;
    EXPECT_EQ(out.find("runs in"), std::string::npos) << "nothing was played";
    test::TempDir dir;
    std::ofstream(dir.file("broken.json")) << "{\"width\": 9}";
    out = Sim("--level-file " + dir.file("broken.json") + " 2>&1", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("missing \"height\""), std::string::npos) << out;
}

// A turn-closing routine holds the board for 0.2 s after its decision and then lets go of the
// swap lock. A swap the player starts in that window (the board takes touches then) must keep
// the lock until it is over, or a second swap can start while the first is still moving.
TEST_F(Playthrough, ASwapStartedWhileATurnLetsGoKeepsTheBoardLocked) {
    GameSession game;
    std::string error;
    ASSERT_TRUE(game.Start(Level(2, 17), error)) << error;
    Board& b = *game.board();
    Swap good{};
    bool found = false;
    for (const Swap& s : NeighbourSwaps(b))
        if (PreviewSwap(b, s).makesRun) {
            good = s;
            found = true;
            break;
        }
    ASSERT_TRUE(found);
    // What a special piece's routine does when it ends: a search that finds nothing.
    b.FindMatches();
    int guard = 0;
    while (b.matching > 0 && ++guard < 1000) Engine::Tick(kFrameSeconds);
    ASSERT_EQ(b.matching, 0);
    ASSERT_FALSE(b.lockSwap) << "the board takes touches while the routine finishes";

    Vec2 from, to;
    ASSERT_TRUE(SwapGesturePoints(good.i, good.j, good.direction, from, to, error)) << error;
    FingerDrag finger(from, to);
    Item* moved = b.GetNode(good.i, good.j)->item.get();
    Ref<Item> watch = moved;
    bool swapping = false;
    for (int frame = 0; frame < 600; ++frame) {
        finger.Step();
        Engine::Tick(kFrameSeconds);
        Item* p = watch.get();
        bool inSwap = p && (p->swapDirection.x != 0 || p->swapDirection.y != 0);
        if (inSwap) {
            swapping = true;
            EXPECT_TRUE(b.lockSwap) << "the lock was let go while the swap was still moving (frame " << frame << ")";
            if (!b.lockSwap) break;
        } else if (swapping) {
            break;
        }
    }
    EXPECT_TRUE(swapping);
    ASSERT_TRUE(game.Settle(error)) << error;
    EXPECT_EQ(CheckRestingBoard(b), "");
}

}  // namespace
}  // namespace pondara::sim
