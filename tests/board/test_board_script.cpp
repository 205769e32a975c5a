// The board's hooks for scripted runs: choosing the level, `swap`, `match`, `settle` and the dump
// section.
#include "board/board_test.h"
#include "level/level_select.h"
#include "platform/script_commands.h"

namespace pondara::test {
namespace {

// Drives script commands from a test without the runner: Run looks a command up by name and steps
// it against the live board, ticking one frame between steps, so the board moves on only while a
// command reports Running.
class ScriptTest : public BoardTest {
protected:
    // Runs a registered script command the way the runner does: once a frame until it ends.
    CommandStatus Run(const std::string& name, std::vector<std::string> args, double seconds = 150.0,
                      std::string* error = nullptr) {
        const ScriptCommands::Step* step = ScriptCommands::Find(name);
        // An unknown name is recorded as a test failure here and returned as Failed, so a test
        // that expects Failed still cannot pass on a misspelt command.
        if (!step) {
            ADD_FAILURE() << "no command " << name;
            return CommandStatus::Failed;
        }
        // One context serves every step of the command, so startedAt stays at the first frame and
        // the command can measure its own age from it.
        ScriptCommandContext ctx;
        ctx.args = std::move(args);
        ctx.line = ++line;
        ctx.startedAt = Time::timeAsDouble();
        double end = ctx.startedAt + seconds;
        for (;;) {
            CommandStatus s = (*step)(ctx);
            // The status is checked before the clock, so a command gets at least one step. When
            // the time runs out the result is still Running, which satisfies neither an expected
            // Done nor an expected Failed.
            if (s != CommandStatus::Running || Time::timeAsDouble() > end) {
                if (error) *error = ctx.error;
                return s;
            }
            Tick();
        }
    }
    int line = 0;
};

TEST_F(ScriptTest, SwapAndSettlePlayATurnLikeAFinger) {
    ASSERT_NE(Load("four_vertical_swap"), nullptr);
    ASSERT_EQ(Run("settle", {}), CommandStatus::Done);
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    ASSERT_EQ(Run("swap", {"3", "2", "TOP"}), CommandStatus::Done);
    // The swap command does not wait for the turn to play out, so the move count and the new piece
    // are read only after the second settle.
    EXPECT_TRUE(board->lockSwap) << "the swap is under way when the command ends";
    ASSERT_EQ(Run("settle", {}), CommandStatus::Done);
    EXPECT_TRUE(BoardSettled(*board));
    EXPECT_EQ(board->moveLeft, 19);
    EXPECT_EQ(TypeAt(2, 2), ITEM_TYPE::COOKIE_1_COLUMN_BREAKER);
}

// Covers a missing argument, an unknown direction, a row that is not a number, a row past the
// board's six, and NONE, which gets a different message from UP.
TEST_F(ScriptTest, BadSwapsAreRejectedWithAReason) {
    ASSERT_NE(Play("three"), nullptr);
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } const cases[] = {
        {{"3", "2"}, "needs a row, a column"},        {{"3", "2", "UP"}, "TOP, RIGHT, BOTTOM or LEFT"},
        {{"x", "2", "TOP"}, "needs a row, a column"}, {{"9", "2", "TOP"}, "no cell (9, 2)"},
        {{"3", "2", "NONE"}, "must be TOP"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Run("swap", c.args, 1.0, &error), CommandStatus::Failed);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Still the full 20: none of the five rejected swaps cost a move.
    EXPECT_EQ(board->moveLeft, 20);
}

TEST_F(ScriptTest, SettleGivesUpAfterTwoMinutesOfGameTime) {
    ASSERT_NE(Play("three"), nullptr);
    // A board held out of play for good (no popup ever gives it back).
    board->state = GAME_STATE::OPENING_POPUP;
    double start = Time::timeAsDouble();
    std::string error;
    // The 200 s allowance is longer than the command's own 120 s limit, so Failed has to come from
    // settle itself; Run's limit would have given Running.
    EXPECT_EQ(Run("settle", {}, 200.0, &error), CommandStatus::Failed);
    EXPECT_NEAR(Time::timeAsDouble() - start, 120.0, 0.1);
    EXPECT_NE(error.find("120 s"), std::string::npos) << error;
}

// The board ends in OPENING_POPUP, the same state that makes settle time out when it is set in
// mid-level. Here settle reports Done because the level has ended.
TEST_F(ScriptTest, SettleEndsOnceTheLevelIsOver) {
    ASSERT_NE(Play("one_move"), nullptr);
    ASSERT_EQ(Run("swap", {"3", "2", "TOP"}), CommandStatus::Done);
    ASSERT_EQ(Run("settle", {}), CommandStatus::Done);
    EXPECT_TRUE(board->levelEnded());
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
}

TEST_F(ScriptTest, MatchDragsTheLongestLineAndRestsOnceTheLevelIsOver) {
    ASSERT_NE(Load("four_vertical_swap"), nullptr);
    std::string error;
    EXPECT_EQ(Run("match", {"now"}, 1.0, &error), CommandStatus::Failed);
    EXPECT_NE(error.find("no arguments"), std::string::npos) << error;
    // The only line of four on the board: blue across row 2 once (3, 2) goes up.
    ASSERT_EQ(Run("match", {}), CommandStatus::Done);
    ASSERT_EQ(Run("settle", {}), CommandStatus::Done);
    // One move spent from 20 also shows that the rejected call with an argument played nothing.
    EXPECT_EQ(board->moveLeft, 19);
    EXPECT_TRUE(Item::IsBreaker(TypeAt(2, 2))) << ToString(TypeAt(2, 2));

    ASSERT_NE(Play("one_move"), nullptr);
    ASSERT_EQ(Run("swap", {"3", "2", "TOP"}), CommandStatus::Done);
    ASSERT_EQ(Run("settle", {}), CommandStatus::Done);
    ASSERT_TRUE(board->levelEnded());
    double before = Time::timeAsDouble();
    EXPECT_EQ(Run("match", {}, 1.0), CommandStatus::Done);
    // Exact equality holds because Run ticks only after a Running status: a command that is Done
    // on its first step leaves the clock untouched.
    EXPECT_EQ(Time::timeAsDouble(), before) << "no finger goes down after the end";
}

TEST_F(ScriptTest, TheDumpListsTheBoardRowByRow) {
    ASSERT_NE(Play("slide_around_fixed_caged"), nullptr);
    nlohmann::json dump = StateDump::Build();
    ASSERT_TRUE(dump.contains("board"));
    const nlohmann::json& b = dump["board"];
    EXPECT_EQ(b["rows"], 6);
    EXPECT_EQ(b["columns"], 6);
    EXPECT_EQ(b["state"], "WAITING_USER_SWAP");
    EXPECT_EQ(b["moveLeft"], 20);
    EXPECT_EQ(b["score"], 0);
    EXPECT_EQ(b["star"], 0);
    EXPECT_EQ(b["targetLeft"], nlohmann::json::array({50, 0, 0, 0}));
    ASSERT_EQ(b["items"].size(), 6u);
    // Compares every cell with the live board, which catches swapped rows and columns; the literal
    // names below pin the spelling and the [row][column] order.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) EXPECT_EQ(b["items"][i][j], ToString(TypeAt(i, j))) << i << "," << j;
    EXPECT_EQ(b["items"][3][3], "ROCK_CANDY_6");
    EXPECT_EQ(b["items"][4][2], "COOKIE_5");
    EXPECT_EQ(b["tiles"][0][0], "LIGHT_TILE");
    EXPECT_EQ(b["cages"][3][2], 1);
    EXPECT_EQ(b["cages"][3][3], 0);
    EXPECT_EQ(b["waffles"][0][0], 0);
    // Outside the level scene there is no board section.
    SceneManager::Register("Empty", [] {});
    // Leaves the level scene, so the checks that need the board have to come before this.
    SceneManager::LoadSceneNow("Empty");
    EXPECT_FALSE(StateDump::Build().contains("board"));
}

TEST_F(ScriptTest, SelectingTheLevel) {
    // A file on its own plays as level 100; with a number, as that level.
    ASSERT_TRUE(SelectLevel(0, Fixture("three")));
    EXPECT_EQ(LevelLoader::instance->level, 100);
    EXPECT_EQ(LevelLoader::instance->row, 6);
    ASSERT_TRUE(SelectLevel(4, Fixture("nine")));
    EXPECT_EQ(LevelLoader::instance->level, 4);
    EXPECT_EQ(LevelLoader::instance->row, 9);
    ASSERT_TRUE(SelectLevel(3, ""));
    EXPECT_EQ(LevelLoader::instance->level, 3);
    EXPECT_GT(LevelLoader::instance->row, 0);
    EXPECT_FALSE(SelectLevel(0, dir.file("missing.json")));
    EXPECT_TRUE(Debug::HasLine("Can not load level data"));
    // The load of level 3 left row above 0, so a 0 here shows that the failed load cleared the
    // earlier level.
    EXPECT_EQ(LevelLoader::instance->row, 0) << "nothing half-read is left for the board";
}

}  // namespace
}  // namespace pondara::test
