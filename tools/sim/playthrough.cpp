/*
 * Plays one task to its end in a loop: check the resting board, ask the bot for a swap, play it,
 * book the result. The history of swaps is the full record of the run; Rebuild replays it after a
 * bot has used the session to try things out, and a board hash confirms that the replay reached
 * the same position. Each exit goes through one closure, so failed runs report their numbers too.
 */
#include "sim/playthrough.h"

#include <algorithm>

#include "board/board.h"
#include "platform/log.h"
#include "sim/bots.h"
#include "sim/session.h"

namespace pondara::sim {

namespace {
// Replays the swaps so far on a fresh start of the level and checks it reaches `expected`.
bool Rebuild(GameSession& game, const std::vector<Swap>& history, uint64_t expected, std::string& error) {
    // Start clears the log and the step count, so both then cover the replay and what follows it.
    if (!game.Start(game.setup(), error)) return false;
    bool charged = false;
    for (const Swap& s : history)
        if (!game.PlaySwap(s, charged, error)) return false;
    if (BoardHash(*game.board()) != expected) {
        error = "replaying the run's swaps did not reach the same board (the game is not deterministic)";
        return false;
    }
    return true;
}

void NoteLogErrors(RunResult& r) {
    for (const auto& line : Debug::Lines())
        if (line.rfind("error: ", 0) == 0 && r.logErrors++ == 0) r.firstLogError = line;
}
}  // namespace

RunResult PlayRun(const RunTask& task) {
    RunResult r = ResultFor(task);
    GameSession game;
    GameSession::Setup setup;
    setup.level = task.level;
    setup.levelFile = task.levelFile;
    setup.seed = task.seed;
    setup.clock = task.clock;
    setup.limitSeconds = task.runLimitSeconds;
    setup.tapInBonus = task.tapInBonus;

    std::vector<Swap> history, refused;
    auto finish = [&](RunOutcome outcome, const std::string& error) {
        r.outcome = outcome;
        r.error = error;
        if (Board* b = game.board()) {
            r.score = b->score;
            r.stars = outcome == RunOutcome::Won ? b->star : 0;
            r.finalHash = BoardHash(*b);
        }
        r.turns = static_cast<int>(history.size());
        r.gameSeconds = game.gameSeconds();
        r.frames = game.frames();
        r.steps = game.steps();
        NoteLogErrors(r);
        return r;
    };
    auto fail = [&](const std::string& why) {
        return finish(RunOutcome::Failed,
                      Format("%s, after %d moves (%zu swaps tried)", why.c_str(), r.movesUsed, history.size()));
    };

    std::string error;
    auto bot = MakeBot(task.bot, task.seed);
    if (!bot) return fail("unknown bot \"" + task.bot + "\"");
    if (!game.Start(setup, error)) return fail("the level did not start: " + error);
    r.movesTotal = game.board()->moveLeft;

    for (;;) {
        Board* b = game.board();
        // Checked ahead of ended(), so a run whose final board breaks an invariant counts as
        // failed even if the level was won.
        std::string broken = CheckRestingBoard(*b);
        if (!broken.empty()) return fail("broken invariant: " + broken);
        if (game.ended()) break;
        uint64_t before = BoardHash(*b);
        BotTurn turn{game, history, refused, r.movesUsed};
        auto choice = bot->Choose(turn);
        if (!bot->error().empty()) return fail(bot->error());
        if (!choice)
            return fail(
                Format("no swap left to try: the board sent back all %zu swaps of neighbouring pieces and did "
                       "not regenerate",
                       refused.size()));
        // Starting over replaces the board, so b must not be used after this; game.board() fetches
        // the current one.
        if (bot->usesCopies() && !Rebuild(game, history, before, error)) return fail(error);
        bool charged = false;
        if (!game.PlaySwap(*choice, charged, error)) return fail(error + " (swap " + ToString(*choice) + ")");
        // Refused swaps go into the history as well, because a replay has to repeat them. With
        // three swaps of which one was sent back, turns is 3 and movesUsed is 2.
        history.push_back(*choice);
        if (!charged) {
            refused.push_back(*choice);
            continue;
        }
        // A charged move changed the board, so swaps refused before it are worth trying again.
        refused.clear();
        ++r.movesUsed;
        int depth = game.lastTurnDepth();
        r.cascadeSum += depth;
        r.cascadeMax = std::max(r.cascadeMax, depth);
        if (task.traceHashes) r.moveHashes.push_back(BoardHash(*game.board()));
    }
    return finish(game.won() ? RunOutcome::Won : RunOutcome::Lost, "");
}

}  // namespace pondara::sim
