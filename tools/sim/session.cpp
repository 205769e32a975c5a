#include "sim/session.h"

#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "board/board.h"
#include "board/board_extensions.h"
#include "level/level_select.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "scenes/register.h"
#include "scenes/scenes.h"

namespace fs = std::filesystem;

namespace pondara::sim {

namespace {
std::string& DataDir() {
    static std::string dir;
    return dir;
}

std::string Counters(const Board& b) {
    return Format("state %s, lockSwap %d, moveLeft %d, destroying %d, dropping %d, flying %d, matching %d",
                  ToString(b.state), b.lockSwap ? 1 : 0, b.moveLeft, b.destroyingItems, b.droppingItems, b.flyingItems,
                  b.matching);
}
}  // namespace

ClockStats& Clock() {
    static ClockStats stats;
    return stats;
}

void StepClock(ClockMode mode) {
    int64_t frame = Time::ToMicroseconds(kFrameSeconds);
    if (mode == ClockMode::Frames) {
        ++Clock().frameTicks;
        Engine::Tick(kFrameSeconds);
        return;
    }
    int64_t now = Time::microseconds(), most = Time::ToMicroseconds(kMaxJumpSeconds);
    bool frameBound = false;
    int64_t next = Engine::NextTimedEventTime(frameBound);
    if (!frameBound && !Routines::WaitingForFixedStep()) {
        // Only timed things pending: a 0.1 s poll whose condition is false now stays false until
        // something else happens, so its checks up to then are skipped instead of ticked.
        next = std::min(Routines::NextLivelyDueTime(), Engine::NextTimerDue());
        bool startDue = false;
        int64_t tweenIn = Tweens::NextTimedEventIn(startDue);
        if (tweenIn != INT64_MAX) next = std::min(next, now + std::max<int64_t>(1, tweenIn));
        int64_t until = next == INT64_MAX ? now + most : std::min(next, now + most);
        Routines::SkipFailingPolls(until);
        ++Clock().pollSkips;
    }
    // Never a tick of no time: it would change nothing and come round again.
    int64_t dt = next == INT64_MAX ? most : std::clamp<int64_t>(next - now, 1, most);
    uint64_t shape = Engine::hierarchyVersion();
    if (frameBound && dt < frame) {
        // Whatever waits for a frame gets a whole one, as it would at 60 fps; a longer step is
        // fine for it too (it measures elapsed time), so up to the next timed moment is taken.
        dt = frame;
        ++Clock().frameTicks;
    } else if (dt == most) {
        ++Clock().idleJumps;
    } else {
        ++Clock().jumps;
    }
    Engine::Tick(static_cast<double>(dt) / 1e6);
    if (Engine::hierarchyVersion() != shape) ++Clock().reshaped;
}

bool PrepareProcess(std::string& error) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Debug::SetEcho(false);
    if (DataDir().empty()) {
        // Progress is saved after every win: keep those writes in memory-backed storage when there is some.
        std::error_code ec;
        std::string base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                               ? std::string("/dev/shm")
                               : fs::temp_directory_path(ec).string();
        std::string pattern = base + "/pondara-sim-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) {
            error = "can not make a private data folder under " + base;
            return false;
        }
        DataDir() = buf.data();
    }
    Application::SetPersistentDataPath(DataDir());
    if (PlayerPrefs::OpenPath() != ":memory:" && !PlayerPrefs::Open(":memory:")) {
        error = "can not open an in-memory key-value store";
        return false;
    }
    return true;
}

void CleanUpProcess() {
    if (DataDir().empty()) return;
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(DataDir(), ec);
    DataDir().clear();
}

std::string LevelProblem(int level, const std::string& levelFile) {
    Engine::Reset();
    Debug::ClearLines();
    RegisterScenes();
    bool ok = SelectLevel(level, levelFile);
    std::string why;
    if (!ok) why = Debug::Lines().empty() ? "the level can not be loaded" : Debug::Lines().back();
    Engine::Reset();
    return why;
}

bool GameSession::Start(const Setup& setup, std::string& error) {
    setup_ = setup;
    steps_ = 0;
    tappedInBonus_ = false;
    Engine::Reset();
    Input::Reset();
    Random::SetStream(nullptr);
    Debug::ClearLines();
    // Every run starts as a new player: no progress file, no stored keys.
    if (!DataDir().empty()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(DataDir(), ec)) fs::remove_all(entry.path(), ec);
    }
    // The reset closed the store: the run gets an empty one in memory again, not a file (the
    // game saves keys on every win).
    if (!PlayerPrefs::Open(":memory:")) {
        error = "can not open an in-memory key-value store";
        return false;
    }
    RegisterScenes();
    if (!SelectLevel(setup.level, setup.levelFile)) {
        const auto& lines = Debug::Lines();
        error = lines.empty() ? "the level can not be loaded" : lines.back();
        return false;
    }
    Random::InitState(setup.seed);
    if (!SceneManager::LoadSceneNow(kPlayScene)) {
        error = "the level scene can not be loaded";
        return false;
    }
    board_ = Board::Find();
    if (!board()) {
        error = "the level scene has no board";
        return false;
    }
    return Settle(error);
}

Board* GameSession::board() const { return board_.get(); }

bool GameSession::ended() const {
    Board* b = board();
    return b && b->levelEnded();
}

bool GameSession::won() const {
    Board* b = board();
    return b && b->levelEnded() && b->IsLevelCompleted();
}

double GameSession::gameSeconds() const { return Time::timeAsDouble(); }
int64_t GameSession::frames() const { return Time::frameCount(); }

void GameSession::Track() {
    Board* b = board();
    if (b && b->state == GAME_STATE::WAITING_USER_SWAP && b->lockSwap) turnDepth_ = std::max(turnDepth_, b->dropTime);
}

bool GameSession::Advance(std::string& error) {
    if (setup_.tapInBonus && !tappedInBonus_) TapIfInBonus();
    StepClock(setup_.clock);
    ++steps_;
    Track();
    Board* b = board();
    if (!b) {
        error = "the board disappeared";
        return false;
    }
    error = CheckCounters(*b);
    if (!error.empty()) return false;
    if (Time::timeAsDouble() > setup_.limitSeconds) {
        error = Format("the board did not come to rest within %.0f s of game time (%s)", setup_.limitSeconds,
                       Counters(*b).c_str());
        return false;
    }
    return true;
}

void GameSession::TapIfInBonus() {
    Board* b = board();
    if (!b || !b->inBonusPhase()) return;
    // On the board, where an impatient finger lands.
    std::string ignored;
    for (int i = 0; i < b->rows(); ++i)
        for (int j = 0; j < b->columns(); ++j) {
            Vec2 at, unused;
            if (!SwapGesturePoints(i, j, SWAP_DIRECTION::RIGHT, at, unused, ignored)) continue;
            Input::PointerDown(at);
            Input::PointerUp(at);
            tappedInBonus_ = true;
            return;
        }
}

bool GameSession::Settle(std::string& error) {
    for (;;) {
        Board* b = board();
        if (!b) {
            error = "the board disappeared";
            return false;
        }
        // A poll that can go on now (the hint search waiting for the board to be free, say) gets
        // to: a player's next touch comes later than the next 0.1 s check, and a bot that
        // touched at once would starve it.
        if (BoardSettled(*b) && (!b->levelEnded() || b->IsIdle()) && !Routines::PollReady()) return true;
        if (!Advance(error)) return false;
    }
}

bool GameSession::PlaySwap(const Swap& swap, bool& charged, std::string& error) {
    charged = false;
    Board* b = board();
    if (!b) {
        error = "the board disappeared";
        return false;
    }
    int movesBefore = b->moveLeft;
    Vec2 from, to;
    if (!SwapGesturePoints(swap.i, swap.j, swap.direction, from, to, error)) return false;
    // The finger moves at frame pace whatever the clock, as a player's would.
    FingerDrag finger(from, to);
    turnDepth_ = 0;
    while (finger.Step()) {
        Engine::Tick(kFrameSeconds);
        ++steps_;
        Track();
        if (!(b = board())) {
            error = "the board disappeared";
            return false;
        }
        error = CheckCounters(*b);
        if (!error.empty()) return false;
    }
    if (!Settle(error)) return false;
    b = board();
    charged = b->moveLeft < movesBefore;
    return true;
}

}  // namespace pondara::sim
