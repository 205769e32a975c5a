#include "sim/bots.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "board/board.h"
#include "board/item.h"
#include "board/node.h"
#include "board/tile.h"
#include "level/level_loader.h"
#include "platform/application.h"
#include "platform/log.h"

namespace pondara::sim {

namespace {
uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

struct Slot {
    TARGET_TYPE type = TARGET_TYPE::NONE;
    int color = 0;
    int left = 0;
};

// The level's four target slots with what each still needs, into `slots` (kept storage).
void ReadSlots(const Board& board, std::vector<Slot>& slots) {
    slots.clear();
    const LevelLoader* l = LevelLoader::instance;
    if (!l) return;
    const TARGET_TYPE types[] = {l->target1Type, l->target2Type, l->target3Type, l->target4Type};
    const int colors[] = {l->target1Color, l->target2Color, l->target3Color, l->target4Color};
    for (int k = 0; k < 4; ++k) slots.push_back({types[k], colors[k], board.TargetLeft(k + 1)});
}

// Takes one unit of the first open slot of `type` (and colour, for cookies); the value when it did.
double Take(std::vector<Slot>& slots, TARGET_TYPE type, int color = -1) {
    for (auto& s : slots)
        if (s.type == type && s.left > 0 && (color < 0 || s.color == color)) {
            --s.left;
            return 10.0;
        }
    return 0.0;
}

bool Has(const std::vector<Slot>& slots, TARGET_TYPE type) {
    for (const auto& s : slots)
        if (s.type == type && s.left > 0) return true;
    return false;
}

// Top, bottom, left, right.
constexpr int kAround[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// Candidates the board should take, best first by their greedy value; ties keep board order.
std::vector<std::pair<double, Swap>> Ranked(Board& board, const std::vector<Swap>& refused) {
    std::vector<std::pair<double, Swap>> ranked;
    const BoardGrid grid = board.Grid();
    SwapLook look(grid);
    SwapPreview preview;
    for (const Swap& s : NeighbourSwaps(grid)) {
        if (std::find(refused.begin(), refused.end(), s) != refused.end()) continue;
        look.Preview(s, preview);
        double v = GreedyValueOf(board, grid, s, preview);
        if (v >= 0) ranked.push_back({v, s});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return ranked;
}

// When the bot's look finds nothing the board would take, any swap not yet refused: the board
// has the last word (it may see a move the look does not).
std::optional<Swap> AnyUntried(Board& board, const std::vector<Swap>& refused, RandomStream& rng) {
    std::vector<Swap> left;
    for (const Swap& s : NeighbourSwaps(board))
        if (std::find(refused.begin(), refused.end(), s) == refused.end()) left.push_back(s);
    if (left.empty()) return std::nullopt;
    return left[static_cast<size_t>(rng.Range(0, static_cast<int>(left.size())))];
}

class RandomBot : public Bot {
public:
    explicit RandomBot(uint64_t seed) : rng_(Mix(seed ^ 0x52414E444F4DULL)) {}
    std::optional<Swap> Choose(BotTurn& t) override {
        Board& board = *t.game.board();
        const BoardGrid grid = board.Grid();
        SwapLook look(grid);
        std::vector<Swap> valid;
        for (const Swap& s : NeighbourSwaps(grid))
            if (std::find(t.refused.begin(), t.refused.end(), s) == t.refused.end() && look.Accepts(s))
                valid.push_back(s);
        if (valid.empty()) return AnyUntried(board, t.refused, rng_);
        return valid[static_cast<size_t>(rng_.Range(0, static_cast<int>(valid.size())))];
    }

private:
    RandomStream rng_;
};

class GreedyBot : public Bot {
public:
    explicit GreedyBot(uint64_t seed) : rng_(Mix(seed ^ 0x475245454459ULL)) {}
    RandomStream& stream() { return rng_; }
    std::optional<Swap> Choose(BotTurn& t) override {
        Board& board = *t.game.board();
        auto ranked = Ranked(board, t.refused);
        if (ranked.empty()) return AnyUntried(board, t.refused, rng_);
        // Equal values: pick one of them at random, so the bot does not always favour the top left.
        size_t ties = 1;
        while (ties < ranked.size() && ranked[ties].first >= ranked[0].first - 1e-9) ++ties;
        return ranked[static_cast<size_t>(rng_.Range(0, static_cast<int>(ties)))].second;
    }

private:
    RandomStream rng_;
};

// Tries the few best-looking moves on copies of the game and keeps the one whose continuations
// did most. A copy is a forked process holding the very game (it plays the rollout and writes the
// value to a pipe; this process never changes), or, where there is no fork, the level replayed
// from its seed with every swap so far (checked to reach the same board). Either copy is switched
// to a random stream of its own before the move is tried, so its refills are not the real game's.
class LookaheadBot : public Bot {
public:
    static constexpr int kCandidates = 3;
    static constexpr int kRollouts = 2;
    static constexpr int kDepth = 2;  // greedy moves after the tried one

    LookaheadBot(uint64_t seed, LookaheadCopies copies)
        : seed_(seed), rng_(Mix(seed ^ 0x4C4F4F4BULL)), greedy_(seed ^ 0x5EEDULL), copies_(copies) {}
    // A replayed copy replaces the live game; a forked one leaves it as it is.
    bool usesCopies() const override { return replayed_; }

    std::optional<Swap> Choose(BotTurn& t) override {
        replayed_ = false;
        Board& board = *t.game.board();
        auto ranked = Ranked(board, t.refused);
        if (ranked.empty()) return AnyUntried(board, t.refused, rng_);
        if (ranked.size() == 1) return ranked[0].second;
        size_t count = std::min<size_t>(kCandidates, ranked.size());
        uint64_t here = BoardHash(board);
        double best = -1e18;
        Swap chosen = ranked[0].second;
        for (size_t k = 0; k < count; ++k) {
            double total = 0;
            for (int r = 0; r < kRollouts; ++r) {
                uint64_t streamSeed =
                    Mix(seed_ ^ Mix(static_cast<uint64_t>(t.moveNumber) << 16 | k << 8 | static_cast<uint64_t>(r)));
                double value = 0;
                Forked forked = Forked::Unavailable;
                if (copies_ == LookaheadCopies::Fork && !replayed_)
                    forked = ForkedRollout(t.game, ranked[k].second, streamSeed, value);
                if (forked == Forked::Failed) return std::nullopt;
                if (forked == Forked::Unavailable) {
                    // From the first replay on, the live game is gone: the rest of this turn replays too.
                    replayed_ = true;
                    if (!ReplayedRollout(t.game.setup(), t.history, here, ranked[k].second, streamSeed, value))
                        return std::nullopt;
                }
                total += value;
            }
            if (total > best) {
                best = total;
                chosen = ranked[k].second;
            }
        }
        return chosen;
    }

private:
    bool ReplayedRollout(const GameSession::Setup& setup, const std::vector<Swap>& history, uint64_t here,
                         const Swap& move, uint64_t streamSeed, double& value) {
        GameSession copy;
        std::string error;
        bool charged = false;
        if (!copy.Start(setup, error)) return Fail("a copy of the game did not start: " + error);
        for (const Swap& s : history)
            if (!copy.PlaySwap(s, charged, error)) return Fail("a copy of the game broke while replaying: " + error);
        if (BoardHash(*copy.board()) != here)
            return Fail("replaying the moves so far did not reach the same board (the game is not deterministic)");
        value = Play(copy, move, streamSeed);
        return true;
    }

    // What the child sends back: the rollout's value and where the greedy bot's stream got to,
    // so the next rollout goes on from there as it would in one process.
    struct Answer {
        double value = 0;
        RandomStream greedyStream;
    };

    enum class Forked { Done, Failed, Unavailable };

    // Unavailable when this system can not fork now (the caller replays instead).
    Forked ForkedRollout(GameSession& game, const Swap& move, uint64_t streamSeed, double& value) {
        int fds[2];
        if (::pipe(fds) != 0) return Forked::Unavailable;
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return Forked::Unavailable;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The copy keeps its saves to itself: the real game's folder must not change.
            std::string own = PrivateDataFolder();
            Answer answer{Play(game, move, streamSeed), greedy_.stream()};
            bool sent = ::write(fds[1], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
            std::error_code ec;
            if (!own.empty()) std::filesystem::remove_all(own, ec);
            ::_exit(sent && !own.empty() ? 0 : 1);  // no destructors, no stdio flush: they are the parent's
        }
        ::close(fds[1]);
        Answer answer;
        size_t got = 0;
        while (got < sizeof answer) {
            ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&answer) + got, sizeof answer - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ::close(fds[0]);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (got != sizeof answer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Fail("a forked copy of the game ended without its answer (wait status " + std::to_string(status) + ")");
            return Forked::Failed;
        }
        value = answer.value;
        greedy_.stream() = answer.greedyStream;
        return Forked::Done;
    }

    // In a forked copy: a new data folder holding what the real one holds, made the game's. The
    // key-value store writes every change at once, so the copied file is all of it; moving the
    // folder closes the inherited connection unused and opens the copy.
    static std::string PrivateDataFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path real = Application::persistentDataPath();
        std::string pattern = (real.parent_path() / "pondara-copy-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return "";
        fs::copy(real, pattern, fs::copy_options::recursive, ec);
        if (ec) return "";
        Application::SetPersistentDataPath(pattern);
        return pattern;
    }

    // Plays the tried move and a few greedy ones after it on `game`, from a stream of its own.
    double Play(GameSession& game, const Swap& move, uint64_t streamSeed) {
        std::string error;
        bool charged = false;
        RandomStream stream(streamSeed);
        RandomStream* previous = Random::SetStream(&stream);
        double before = TargetProgress(*game.board());
        int scoreBefore = game.board()->score;
        bool ok = game.PlaySwap(move, charged, error);
        std::vector<Swap> none, refused;
        for (int d = 0; ok && d < kDepth && !game.ended(); ++d) {
            BotTurn next{game, none, refused, 0};
            auto s = greedy_.Choose(next);
            if (!s) break;
            ok = game.PlaySwap(*s, charged, error);
            if (!charged)
                refused.push_back(*s);
            else
                refused.clear();
        }
        Random::SetStream(previous);
        // A copy that breaks is the game's fault, not the bot's: the real run will meet it too,
        // so only judge the move poorly.
        if (!ok) return -1e6;
        Board& b = *game.board();
        double value = 100.0 * (TargetProgress(b) - before) + 0.001 * (b.score - scoreBefore);
        if (game.ended()) value += game.won() ? 50.0 + b.moveLeft : -50.0;
        return value;
    }

    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    uint64_t seed_;
    RandomStream rng_;
    GreedyBot greedy_;
    LookaheadCopies copies_;
    bool replayed_ = false;  // this turn's copies were replays
};

// A casual player: looks over the board, sees some of the swaps, and mostly takes the best of
// those. The board's own match search tells which swaps it would take.
class HumanBot : public Bot {
public:
    explicit HumanBot(uint64_t seed) : rng_(Mix(seed ^ 0x48554D414EULL)) {}
    std::optional<Swap> Choose(BotTurn& t) override {
        Board& board = *t.game.board();
        const BoardGrid grid = board.Grid();
        SwapLook look(grid);
        std::vector<Swap> swaps;
        std::vector<double> values, plain;
        std::vector<bool> obvious;
        for (const Swap& s : NeighbourSwaps(grid)) {
            if (std::find(t.refused.begin(), t.refused.end(), s) != t.refused.end()) continue;
            SwapPreview p = look.Preview(s);
            if (!p.accepted()) continue;
            bool special = p.combination || p.longestRun >= 4;
            for (const GridCell& piece : p.cleared)
                if (Item::IsBreaker(piece.type) || piece.type == ITEM_TYPE::COOKIE_RAINBOW) special = true;
            swaps.push_back(s);
            values.push_back(GreedyValueOf(board, grid, s, p));
            plain.push_back(PlainValue(p));
            obvious.push_back(special);
        }
        if (swaps.empty()) return AnyUntried(board, t.refused, rng_);
        return swaps[HumanChoice(values, plain, obvious, DefaultHumanStyle(), rng_)];
    }

private:
    // What a player who forgets the targets sees: how big the match is.
    static double PlainValue(const SwapPreview& p) {
        return static_cast<double>(p.cleared.size()) + (p.longestRun >= 4 ? 5.0 : 0.0) + (p.combination ? 10.0 : 0.0);
    }
    RandomStream rng_;
};
}  // namespace

const HumanStyle& DefaultHumanStyle() {
    static const HumanStyle style;
    return style;
}

size_t HumanChoice(const std::vector<double>& values, const std::vector<double>& plainValues,
                   const std::vector<bool>& obvious, const HumanStyle& style, RandomStream& rng) {
    std::vector<size_t> seen;
    for (size_t k = 0; k < values.size(); ++k)
        if (rng.Value() < (obvious[k] ? style.noticeObvious : style.noticePlain)) seen.push_back(k);
    // Nothing caught the eye: a longer look finds some swap, any of them.
    if (seen.empty()) return static_cast<size_t>(rng.Range(0, static_cast<int>(values.size())));
    const std::vector<double>& judged = rng.Value() < style.targetBlindness ? plainValues : values;
    if (rng.Value() >= style.takeBest) return seen[static_cast<size_t>(rng.Range(0, static_cast<int>(seen.size())))];
    std::vector<size_t> best;
    for (size_t k : seen) {
        if (!best.empty() && judged[k] < judged[best[0]] - 1e-9) continue;
        if (!best.empty() && judged[k] > judged[best[0]] + 1e-9) best.clear();
        best.push_back(k);
    }
    return best[static_cast<size_t>(rng.Range(0, static_cast<int>(best.size())))];
}

double TargetProgress(const Board& board) {
    const LevelLoader* l = LevelLoader::instance;
    if (!l) return 0;
    const int amounts[] = {l->target1Amount, l->target2Amount, l->target3Amount, l->target4Amount};
    double total = 0, done = 0;
    for (int k = 0; k < 4; ++k) {
        if (amounts[k] <= 0) continue;
        total += amounts[k];
        done += amounts[k] - std::clamp(board.TargetLeft(k + 1), 0, amounts[k]);
    }
    return total > 0 ? done / total : 1.0;
}

double GreedyValue(const Board& board, const BoardGrid& grid, const Swap& swap) {
    return GreedyValueOf(board, grid, swap, PreviewSwap(grid, swap));
}

double GreedyValueOf(const Board& board, const BoardGrid& grid, const Swap& swap, const SwapPreview& p) {
    if (!p.accepted()) return -1;
    thread_local std::vector<Slot> slots;
    ReadSlots(board, slots);
    double v = 0;
    if (p.combination) v += 40;
    if (p.longestRun >= 5)
        v += 20;
    else if (p.longestRun == 4)
        v += 12;
    thread_local std::vector<int> hitNeighbours;
    hitNeighbours.clear();
    for (size_t k = 0; k < p.cleared.size(); ++k) {
        const GridCell& piece = p.cleared[k];
        const int n = p.clearedCells[k];
        v += 1;  // every piece scores
        if (IsPlainCookieType(piece.type)) v += Take(slots, TARGET_TYPE::COOKIE, piece.color);
        if (IsColumnBreakerType(piece.type) || IsRowBreakerType(piece.type))
            v += Take(slots, TARGET_TYPE::COLUMN_ROW_BREAKER);
        if (piece.type == ITEM_TYPE::COOKIE_RAINBOW) v += Take(slots, TARGET_TYPE::RAINBOW);
        if (Item::IsBreaker(piece.type) || piece.type == ITEM_TYPE::COOKIE_RAINBOW) v += 12;  // it will go off
        // Layers and neighbours as the board stands now, before the swap.
        const GridCell& cell = grid[n];
        if (cell.waffle != WAFFLE_TYPE::NONE) v += Take(slots, TARGET_TYPE::WAFFLE);
        if (cell.cage != CAGE_TYPE::NONE) v += Take(slots, TARGET_TYPE::CAGE);
        const int i = grid.Row(n), j = grid.Column(n);
        for (const auto& d : kAround) {
            int a = grid.At(i + d[0], j + d[1]);
            if (a >= 0 && grid.HasPiece(a) &&
                std::find(hitNeighbours.begin(), hitNeighbours.end(), a) == hitNeighbours.end())
                hitNeighbours.push_back(a);
        }
        // A collectible above a cleared piece comes one cell closer to its way out.
        if (Has(slots, TARGET_TYPE::COLLECTIBLE))
            for (int up = i - 1; up >= 0; --up) {
                int u = grid.At(up, j);
                if (u >= 0 && grid.HasPiece(u) && IsCollectibleType(grid[u].type)) {
                    v += 4;
                    break;
                }
            }
    }
    for (int a : hitNeighbours) {
        ITEM_TYPE o = grid[a].type;
        if (o == ITEM_TYPE::MARSHMALLOW)
            v += 0.8 * Take(slots, TARGET_TYPE::MARSHMALLOW);
        else if (IsChocolateType(o))
            v += 0.8 * Take(slots, TARGET_TYPE::CHOCOLATE);
        else if (IsRockCandyType(o))
            v += 0.8 * Take(slots, TARGET_TYPE::ROCK_CANDY);
        else if (IsGingerbreadType(o))
            v += 0.8 * Take(slots, TARGET_TYPE::GINGERBREAD);
    }
    // Lower runs shake more pieces loose, which makes cascades likelier.
    v += 0.05 * std::max(swap.i, swap.toI());
    return v;
}

std::unique_ptr<Bot> MakeLookaheadBot(uint64_t seed, LookaheadCopies copies) {
    return std::make_unique<LookaheadBot>(seed, copies);
}

std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed) {
    if (name == "random") return std::make_unique<RandomBot>(seed);
    if (name == "greedy") return std::make_unique<GreedyBot>(seed);
    if (name == "lookahead") return MakeLookaheadBot(seed, LookaheadCopies::Fork);
    if (name == "human") return std::make_unique<HumanBot>(seed);
    return nullptr;
}

}  // namespace pondara::sim
