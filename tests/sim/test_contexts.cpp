// Several games in one process, each in an engine context of its own, and the look-ahead bot's
// copies of a game: a fork of the process against a replay of the level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "platform/engine_context.h"
#include "platform/time.h"
#include "sim/board_probe.h"
#include "sim/bots.h"
#include "sim/session.h"
#include "support/sim_process.h"

namespace pondara::sim {
namespace {

// Plays short bot-driven games and compares their traces and board hashes, to check that the clock
// and the board belong to whichever engine context is current. A Game starts its session when
// built, and each Step asks the bot for a swap, plays it and records the outcome. Whoever drives a
// Game must first make current the context it was built in. The look-ahead test uses a Game only
// for its session and lists, and plays the other bot's swaps itself.
class Contexts : public test::SimProcessTest {};

// What a game did, move by move, as far as anyone outside can tell.
struct Trace {
    // The three lists grow together, one entry per Step, refused swaps included. Equal traces
    // therefore also mean the same number of swaps.
    std::vector<uint64_t> hashes;
    std::vector<int> scores;
    std::vector<int64_t> clock;
    bool operator==(const Trace&) const = default;
};

// One game driven by a bot, a swap at a time.
struct Game {
    GameSession session;
    std::unique_ptr<Bot> bot;
    std::vector<Swap> history, refused;
    int moves = 0;
    Trace trace;

    Game(const char* botName, int level, uint64_t seed) : bot(MakeBot(botName, seed)) {
        GameSession::Setup setup;
        setup.level = level;
        setup.seed = seed;
        std::string error;
        EXPECT_TRUE(session.Start(setup, error)) << error;
    }
    // The cap counts charged moves only: charged, refused, charged leaves three trace entries but
    // moves at 2. The null check comes first because Step reads the board without checking it.
    bool done() const { return !session.board() || session.ended() || moves >= 6; }
    void Step() {
        ASSERT_FALSE(done());
        BotTurn turn{session, history, refused, moves};
        auto swap = bot->Choose(turn);
        ASSERT_TRUE(bot->error().empty()) << bot->error();
        ASSERT_TRUE(swap.has_value());
        bool charged = false;
        std::string error;
        ASSERT_TRUE(session.PlaySwap(*swap, charged, error)) << error;
        // Refused swaps are kept here as well, so the history holds every swap in the order it was
        // played; the look-ahead test rebuilds a game from such a list.
        history.push_back(*swap);
        if (charged) {
            // The refused list covers only the time since the last charged move, so the bot is not
            // held to refusals from an earlier board.
            refused.clear();
            ++moves;
        } else {
            refused.push_back(*swap);
        }
        trace.hashes.push_back(BoardHash(*session.board()));
        trace.scores.push_back(session.board()->score);
        trace.clock.push_back(Time::microseconds());
    }
};

TEST_F(Contexts, TwoGamesPlayedInTurnsEachDoExactlyWhatTheyDoAlone) {
    struct Case {
        const char* bot;
        int level;
        uint64_t seed;
    };
    const Case cases[][2] = {
        {{"greedy", 3, 11}, {"greedy", 9, 12}},
        {{"random", 14, 5}, {"greedy", 14, 6}},  // the same level: nothing of one may leak into the other
    };
    for (const auto& pair : cases) {
        Trace alone[2];
        for (int g = 0; g < 2; ++g) {
            Game game(pair[g].bot, pair[g].level, pair[g].seed);
            while (!game.done() && !HasFatalFailure()) game.Step();
            // The trace is copied out because the game dies at the end of this pass, before the
            // next one starts.
            alone[g] = game.trace;
            ASSERT_FALSE(alone[g].hashes.empty());
        }

        EngineContext first, second;
        EngineContext* contexts[2] = {&first, &second};
        std::unique_ptr<Game> games[2];
        // MakeCurrent hands back the context that was current until now; it is kept to be restored
        // at the end. Each game is built with its own context current, so that its session starts
        // there.
        EngineContext& root = EngineContext::MakeCurrent(first);
        games[0] = std::make_unique<Game>(pair[0].bot, pair[0].level, pair[0].seed);
        EngineContext::MakeCurrent(second);
        games[1] = std::make_unique<Game>(pair[1].bot, pair[1].level, pair[1].seed);
        // An ASSERT inside Step returns only from Step, so the loop has to look for the failure
        // itself. It ends after a round in which neither game moved; a game that finishes early is
        // skipped while the other plays on.
        for (bool any = true; any && !HasFatalFailure();) {
            any = false;
            for (int g = 0; g < 2; ++g) {
                // The switch comes before done(), which already reads the session's board.
                EngineContext::MakeCurrent(*contexts[g]);
                if (games[g]->done()) continue;
                games[g]->Step();
                any = true;
            }
        }
        for (int g = 0; g < 2; ++g) {
            EXPECT_EQ(games[g]->trace, alone[g]) << "game " << g << " of level " << pair[g].level;
            // Each game is torn down in the context it was played in.
            EngineContext::MakeCurrent(*contexts[g]);
            games[g].reset();
        }
        // The first context must be current again before first and second go out of scope, and the
        // next pair's solo games are played in it.
        EngineContext::MakeCurrent(root);
    }
}

TEST_F(Contexts, ANewContextStartsEmptyAndLeavingItGivesBackTheGameThatWas) {
    Game outer("greedy", 2, 3);
    outer.Step();
    uint64_t hash = BoardHash(*outer.session.board());
    int64_t now = Time::microseconds();
    {
        // The inner game is declared after the scope, so it is destroyed first, while its own
        // context is still current.
        EngineContext::Scope scope;
        EXPECT_EQ(Time::microseconds(), 0);
        EXPECT_EQ(Board::Find(), nullptr);
        Game inner("greedy", 7, 4);
        inner.Step();
        EXPECT_NE(BoardHash(*inner.session.board()), hash);
    }
    ASSERT_NE(outer.session.board(), nullptr);
    EXPECT_EQ(BoardHash(*outer.session.board()), hash);
    EXPECT_EQ(Time::microseconds(), now);
    outer.Step();  // and it plays on
}

// The look-ahead bot with each kind of copy, on the same runs: the same moves, and a forked copy
// leaves the live game exactly as it was.
TEST_F(Contexts, ForkedAndReplayedLookaheadCopiesChooseTheSameMoves) {
    for (int level : {4, 12}) {
        std::vector<Swap> chosen[2];
        for (LookaheadCopies copies : {LookaheadCopies::Fork, LookaheadCopies::Replay}) {
            Game game("greedy", level, 77);
            // This bot picks the swaps; the greedy one inside the Game is never asked. Both kinds
            // of copy get the same seed, so only the way of copying differs.
            auto bot = MakeLookaheadBot(77, copies);
            for (int move = 0; move < 4 && !game.done(); ++move) {
                uint64_t before = BoardHash(*game.session.board());
                int64_t now = Time::microseconds();
                BotTurn turn{game.session, game.history, game.refused, game.moves};
                auto swap = bot->Choose(turn);
                ASSERT_TRUE(bot->error().empty()) << bot->error();
                ASSERT_TRUE(swap.has_value());
                if (bot->usesCopies()) {
                    // The live game was replaced: rebuild it from its swaps.
                    std::string error;
                    bool charged = false;
                    ASSERT_TRUE(game.session.Start(game.session.setup(), error)) << error;
                    // The whole history is replayed, refused swaps too, and charged is ignored
                    // because the move count was kept in the Game.
                    for (const Swap& s : game.history) ASSERT_TRUE(game.session.PlaySwap(s, charged, error)) << error;
                } else {
                    EXPECT_EQ(Time::microseconds(), now);
                }
                // Kept or rebuilt, the board must match the one the bot was asked about before its
                // swap is played.
                ASSERT_EQ(BoardHash(*game.session.board()), before);
                chosen[copies == LookaheadCopies::Fork ? 0 : 1].push_back(*swap);
                bool charged = false;
                std::string error;
                ASSERT_TRUE(game.session.PlaySwap(*swap, charged, error)) << error;
                game.history.push_back(*swap);
                if (charged) {
                    game.refused.clear();
                    ++game.moves;
                } else {
                    game.refused.push_back(*swap);
                }
            }
        }
        // Two empty lists would compare equal, so at least one choice is required.
        ASSERT_FALSE(chosen[0].empty());
        EXPECT_EQ(chosen[0], chosen[1]) << "level " << level;
    }
}

}  // namespace
}  // namespace pondara::sim
