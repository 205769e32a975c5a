/*
 * Lets scripts play and inspect the board through the commands `swap`, `match` and `settle`, and
 * adds the "board" section to the state dump. A swap is turned from a cell and a direction into
 * two screen points, then into a FingerDrag that feeds Input one pointer event per step, so it
 * enters by the same route as a player's finger. The handlers do one step per call and return
 * Running until they finish, so a drag must be kept between calls. `match` chooses its swap by
 * trying neighbouring pairs on the resting board. `match` and `settle` share BoardSettled and one
 * time limit.
 */
#include "board/board_extensions.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "board/board.h"
#include "level/level_loader.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/script_commands.h"
#include "platform/time.h"

namespace pondara {

namespace {
// Measured from the command's own start time, so each `match` or `settle` line gets the full limit
// afresh.
constexpr double kSettleLimitSeconds = 120.0;
// Accepts a whole decimal number and leaves `out` untouched on failure. strtol stops at the first
// character it cannot use, so "12x" leaves `end` on the x and is refused. The range check keeps
// the cast to int lossless and also catches numbers too big for long, which strtol clamps to its
// limits.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -100000 || v > 100000) return false;
    out = static_cast<int>(v);
    return true;
}

// A plain fish's colour, 0 where no plain fish can move.
int MovableColour(Board& board, int i, int j) {
    Node* n = board.GetNode(i, j);
    Item* p = n ? n->item.get() : nullptr;
    return p && p->IsCookie() && p->Movable() ? p->color : 0;
}

// The longest line the exchange of two neighbouring cells would make through either of them, and
// its colour.
int LineAfterSwap(Board& board, int i1, int j1, int i2, int j2, int& colour) {
    // Reads the board as it would be after the exchange without touching it: each of the two cells
    // answers with the other's colour, and the rest answer with their own.
    auto at = [&](int i, int j) {
        if (i == i1 && j == j1) return MovableColour(board, i2, j2);
        if (i == i2 && j == j2) return MovableColour(board, i1, j1);
        return MovableColour(board, i, j);
    };
    int best = 0;
    for (auto [i, j] : {std::pair{i1, j1}, std::pair{i2, j2}}) {
        int c = at(i, j);
        if (c == 0) continue;
        // Both counts start at 1 for the cell itself and grow outwards until the edge or another
        // colour. If a 2 arrives between 2 2 and 2 in a row, `across` becomes 1 + 2 + 1 = 4.
        int across = 1, down = 1;
        for (int k = j - 1; k >= 0 && at(i, k) == c; --k) ++across;
        for (int k = j + 1; k < board.columns() && at(i, k) == c; ++k) ++across;
        for (int k = i - 1; k >= 0 && at(k, j) == c; --k) ++down;
        for (int k = i + 1; k < board.rows() && at(k, j) == c; ++k) ++down;
        int line = std::max(across, down);
        // `colour` is written only together with a line of three or more, so a result of 0 leaves
        // the caller's value alone. On equal lengths the first cell's line stays.
        if (line >= 3 && line > best) {
            best = line;
            colour = c;
        }
    }
    return best;
}

// The swap of two plain fish that lines up the most, a colour the targets still ask for first.
bool FindMatchingSwap(Board& board, int& bi, int& bj, SWAP_DIRECTION& bd) {
    const LevelLoader* level = LevelLoader::instance;
    auto wanted = [&](int colour) {
        // Without a level loader no colour counts as wanted, and swaps are then ranked by length
        // alone.
        if (!level) return false;
        for (int k = 1; k <= 4; ++k)
            if (level->TargetType(k) == TARGET_TYPE::COOKIE && level->TargetColor(k) == colour &&
                board.TargetLeft(k) > 0)
                return true;
        return false;
    };
    int bestValue = 0;
    for (int i = 0; i < board.rows(); ++i)
        for (int j = 0; j < board.columns(); ++j)
            for (auto [di, dj, d] :
                 {std::tuple{0, 1, SWAP_DIRECTION::RIGHT}, std::tuple{1, 0, SWAP_DIRECTION::BOTTOM}}) {
                // Trying just the right and lower neighbour visits each pair once; the left and
                // upper ones were tried from the other cell.
                if (i + di >= board.rows() || j + dj >= board.columns()) continue;
                int a = MovableColour(board, i, j), b = MovableColour(board, i + di, j + dj);
                // 0 means there is no plain fish to move there, and exchanging two equal colours
                // would leave the board as it was.
                if (a == 0 || b == 0 || a == b) continue;
                int colour = 0;
                int line = LineAfterSwap(board, i, j, i + di, j + dj, colour);
                // The bonus puts a wanted colour ahead of a longer line: a wanted three is worth
                // 13, an unwanted five is worth 5.
                int value = line == 0 ? 0 : line + (wanted(colour) ? 10 : 0);
                // The strict comparison keeps the first of equal swaps in row order, so the choice
                // is repeatable. A value of 0 never passes, so the outputs stay untouched when the
                // function returns false.
                if (value > bestValue) {
                    bestValue = value;
                    bi = i;
                    bj = j;
                    bd = d;
                }
            }
    return bestValue > 0;
}
}  // namespace

bool BoardSettled(const Board& board) {
    // An ended level counts as settled once `matching` is 0, whatever its state. A level in play
    // must pass all the checks below, as the waiting state alone does not rule out a locked swap
    // or a pending turn end.
    if (board.levelEnded()) return board.matching == 0;
    return board.state == GAME_STATE::WAITING_USER_SWAP && board.IsIdle() && !board.lockSwap && !board.turnEndPending();
}

nlohmann::json DumpBoard(Board& board) {
    using nlohmann::json;
    json items = json::array(), tiles = json::array(), waffles = json::array(), cages = json::array();
    for (int i = 0; i < board.rows(); ++i) {
        json itemRow = json::array(), tileRow = json::array(), waffleRow = json::array(), cageRow = json::array();
        for (int j = 0; j < board.columns(); ++j) {
            Node* n = board.GetNode(i, j);
            Item* piece = n ? n->item.get() : nullptr;
            itemRow.push_back(ToString(piece ? piece->type : ITEM_TYPE::NONE));
            tileRow.push_back(ToString(n && n->tile ? n->tile->type : TILE_TYPE::NONE));
            // Waffles and cages are written as the numbers of their enum values, while items and
            // tiles are written as names.
            waffleRow.push_back(n && n->waffle ? static_cast<int>(n->waffle->type) : 0);
            cageRow.push_back(n && n->cage ? static_cast<int>(n->cage->type) : 0);
        }
        items.push_back(std::move(itemRow));
        tiles.push_back(std::move(tileRow));
        waffles.push_back(std::move(waffleRow));
        cages.push_back(std::move(cageRow));
    }
    json out = json::object();
    out["rows"] = board.rows();
    out["columns"] = board.columns();
    out["state"] = ToString(board.state);
    out["moveLeft"] = board.moveLeft;
    out["score"] = board.score;
    out["star"] = board.star;
    out["targetLeft"] = json::array({board.target1Left, board.target2Left, board.target3Left, board.target4Left});
    out["items"] = std::move(items);
    out["tiles"] = std::move(tiles);
    out["waffles"] = std::move(waffles);
    out["cages"] = std::move(cages);
    return out;
}

bool FingerDrag::Step() {
    if (done()) return false;
    // With the default of four move frames, call 0 presses, calls 1 to 4 move and call 5 releases.
    // Those six calls return true and the seventh returns false.
    if (frame_ == 0) {
        Input::PointerDown(from_);
    } else if (frame_ <= moveFrames_) {
        // Runs from 1/4 to 4/4 for four moves, so the finger is already at `to_` before it lifts.
        // With zero move frames this branch is not reached, so there is no division by zero.
        float t = static_cast<float>(frame_) / static_cast<float>(moveFrames_);
        Input::PointerMove(Vec2::Lerp(from_, to_, t));
    } else {
        Input::PointerUp(to_);
    }
    ++frame_;
    return true;
}

bool SwapGesturePoints(int i, int j, SWAP_DIRECTION direction, Vec2& from, Vec2& to, std::string& error) {
    // `from` and `to` are written only after every check has passed; on failure just `error` is
    // set.
    Board* board = Board::Find();
    if (!board) {
        error = "no board in this scene";
        return false;
    }
    Camera* cam = Camera::main();
    if (!cam) {
        error = "no camera";
        return false;
    }
    // Only the starting cell has to exist; the neighbour is not checked.
    if (!board->GetNode(i, j)) {
        error = Format("there is no cell (%d, %d) on this %d x %d board", i, j, board->rows(), board->columns());
        return false;
    }
    int di = 0, dj = 0;
    switch (direction) {
        // Rows are counted downwards, so TOP is one row less and BOTTOM one row more.
        case SWAP_DIRECTION::TOP: di = -1; break;
        case SWAP_DIRECTION::BOTTOM: di = 1; break;
        case SWAP_DIRECTION::LEFT: dj = -1; break;
        case SWAP_DIRECTION::RIGHT: dj = 1; break;
        default: error = "the direction must be TOP, RIGHT, BOTTOM or LEFT"; return false;
    }
    from = cam->WorldToScreenPoint(board->NodeWorldPosition(i, j));
    // A finger travels the whole way to the neighbour's centre (even past the board's edge).
    to = cam->WorldToScreenPoint(board->NodeWorldPosition(i + di, j + dj));
    return true;
}

// The words of a swap line, and where the level to be played is known, whether the cell lies on
// its board (a drag may go past the edge: the game must handle that one).
std::string CheckSwapArguments(const std::vector<std::string>& args) {
    int i = 0, j = 0;
    std::optional<SWAP_DIRECTION> dir;
    // The assignment inside the condition keeps the parsed direction and tests it at once. An
    // empty result string means there is nothing to complain about.
    if (args.size() != 3 || !ParseInt(args[0], i) || !ParseInt(args[1], j) || !(dir = SwapDirectionFromString(args[2])))
        return "swap needs a row, a column and TOP, RIGHT, BOTTOM or LEFT";
    const LevelLoader* level = LevelLoader::instance;
    // Until a level is loaded its size is unknown, so only the words themselves can be checked.
    if (!level || !level->loaded()) return {};
    if (i < 0 || j < 0 || i >= level->row || j >= level->column)
        return Format("swap: there is no cell (%d, %d) on the level's %d x %d board", i, j, level->row, level->column);
    return {};
}

// A script command's finger drag, kept per script line: a new line (or the same line run again)
// starts a new finger.
struct ScriptedDrag {
    std::unique_ptr<FingerDrag> finger;
    // The line and the start time together name one run of a command, so repeating the same line
    // in a loop does not pick up the old finger.
    int line = -1;
    double started = -1;

    // Comparing doubles for equality works here because `started` is a plain copy of
    // ctx.startedAt, not a computed value.
    bool Current(const ScriptCommandContext& ctx) const {
        return finger && line == ctx.line && started == ctx.startedAt;
    }
    // Puts a finger on the piece at (i, j) to drag it toward `direction`; false with the error.
    bool Start(ScriptCommandContext& ctx, const char* command, int i, int j, SWAP_DIRECTION direction) {
        // Dropping the old finger first means that a failed start leaves nothing for Current() to
        // accept.
        finger.reset();
        Vec2 from, to;
        std::string error;
        if (!SwapGesturePoints(i, j, direction, from, to, error)) {
            ctx.error = std::string(command) + ": " + error;
            return false;
        }
        finger = std::make_unique<FingerDrag>(from, to);
        line = ctx.line;
        started = ctx.startedAt;
        return true;
    }
    CommandStatus Step() {
        // The release itself still counts as Running; the command is Done one call later, when the
        // finger has nothing left to send.
        if (finger->Step()) return CommandStatus::Running;
        finger.reset();
        return CommandStatus::Done;
    }
};

void RegisterBoardExtensions() {
    ScriptCommands::RegisterCheck("swap", CheckSwapArguments);
    ScriptCommands::Register("swap", [](ScriptCommandContext& ctx) -> CommandStatus {
        // Static, so the drag survives from one call to the next. `swap` and `match` each have
        // their own.
        static ScriptedDrag drag;
        if (!drag.Current(ctx)) {
            int i = 0, j = 0;
            std::optional<SWAP_DIRECTION> dir;
            if (ctx.args.size() != 3 || !ParseInt(ctx.args[0], i) || !ParseInt(ctx.args[1], j) ||
                !(dir = SwapDirectionFromString(ctx.args[2]))) {
                ctx.error = "swap needs a row, a column and TOP, RIGHT, BOTTOM or LEFT";
                return CommandStatus::Failed;
            }
            // Unlike `match`, this does not wait for the board to rest; a script that needs that
            // runs `settle` first.
            if (!drag.Start(ctx, "swap", i, j, *dir)) return CommandStatus::Failed;
        }
        return drag.Step();
    });

    // "match": once the board rests, drags two plain fish into the longest line it can, a colour
    // the targets still need first; nothing once the level has ended.
    ScriptCommands::Register("match", [](ScriptCommandContext& ctx) -> CommandStatus {
        static ScriptedDrag drag;
        if (!ctx.args.empty()) {
            ctx.error = "match takes no arguments";
            return CommandStatus::Failed;
        }
        if (!drag.Current(ctx)) {
            // A finger left from an earlier run is dropped here, as this call may return several
            // times before a new one is started.
            drag.finger.reset();
            Board* board = Board::Find();
            if (!board) {
                ctx.error = "match: no board in this scene";
                return CommandStatus::Failed;
            }
            if (board->levelEnded()) return CommandStatus::Done;
            if (!BoardSettled(*board)) {
                // Returning without a finger brings the next call back to this check, so the swap
                // is chosen on the board as it is once at rest.
                if (Time::timeAsDouble() - ctx.startedAt <= kSettleLimitSeconds) return CommandStatus::Running;
                ctx.error = "match: the board did not come to rest";
                return CommandStatus::Failed;
            }
            int i = 0, j = 0;
            SWAP_DIRECTION d = SWAP_DIRECTION::NONE;
            // Special pieces are not considered, so this can fail on a board where a player still
            // has a move with them.
            if (!FindMatchingSwap(*board, i, j, d)) {
                ctx.error = "match: no swap of two plain fish lines up three";
                return CommandStatus::Failed;
            }
            if (!drag.Start(ctx, "match", i, j, d)) return CommandStatus::Failed;
        }
        return drag.Step();
    });

    ScriptCommands::Register("settle", [](ScriptCommandContext& ctx) -> CommandStatus {
        if (!ctx.args.empty()) {
            ctx.error = "settle takes no arguments";
            return CommandStatus::Failed;
        }
        Board* board = Board::Find();
        if (!board) {
            ctx.error = "settle: no board in this scene";
            return CommandStatus::Failed;
        }
        // Tested before the time limit, so a board found at rest on a late call still succeeds.
        if (BoardSettled(*board)) return CommandStatus::Done;
        if (Time::timeAsDouble() - ctx.startedAt > kSettleLimitSeconds) {
            ctx.error = Format("settle: the board did not come to rest within %.0f s (state %s)", kSettleLimitSeconds,
                               ToString(board->state));
            return CommandStatus::Failed;
        }
        return CommandStatus::Running;
    });

    StateDump::Register("board", []() -> nlohmann::json {
        Board* board = Board::Find();
        // With no board in the scene the section is JSON null, which a reader can tell apart from
        // an empty board.
        return board ? DumpBoard(*board) : nlohmann::json();
    });
}

}  // namespace pondara
