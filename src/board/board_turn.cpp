// The turn cycle: the destroy-matches routine, the end of a turn, the level start and the
// advertisement counters.
#include "board/board.h"

#include <algorithm>

#include "level/configure.h"
#include "level/level_loader.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/remote_settings.h"
#include "platform/time.h"

namespace pondara {

namespace {
// Drives a turn from the first destroyed run to the decision about what follows. DestroyMatches
// destroys, drops and checks again until the board is still, and the last such routine running
// hands over to EndOfTurn, which goes on, wins or loses. The matching counter, the board's state
// and lockSwap tie overlapping routines together. When a popup holds the board, turnEndPending_
// notes the decision as still owed, and DeferredEndOfTurn carries out the same closing steps.
// StartTargetPopup opens a level and gives the board to the player.
float SwapTime() { return Configure::instance ? Configure::instance->swapTime : 0.2f; }
}  // namespace

// Returns a reference so that callers can count a slot down in place. Anything other than 1, 2 or
// 3 means the fourth slot, so k has to be kept within 1 to 4.
int32_t& Board::TargetLeft(int k) {
    switch (k) {
        case 1: return target1Left;
        case 2: return target2Left;
        case 3: return target3Left;
        default: return target4Left;
    }
}

// The cast only lets both versions share one switch; the value is returned by copy, so a const
// board is not changed.
int32_t Board::TargetLeft(int k) const { return const_cast<Board*>(this)->TargetLeft(k); }

// Slots the level does not use have to stand at 0, or it could not be completed.
bool Board::IsLevelCompleted() const {
    return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}

Routine Board::DestroyMatches() {
    // Counts the cascade routines under way. Every way out of this routine must lower it exactly
    // once, or no later routine would find itself the last.
    matching += 1;
    int cascadeRounds = 0;
    // A cascade that neither ends nor settles (pieces that never finish going) must not hold the
    // board for good either.
    const double startedAt = Time::timeAsDouble();
    auto overdue = [this, startedAt] {
        // Outside the bonus phase the time runs from the last rest if that was earlier, so
        // routines that follow each other share one limit. One started at 100 with rest last seen
        // at 90 is measured from 90.
        double since = bonusPhase_ ? startedAt : std::min(startedAt, restSeenAt_);
        return cascadeGaveUp_ || Time::timeAsDouble() - since > kMaxCascadeSeconds;
    };
    auto giveUp = [this](const std::string& why) {
        cascadeGaveUp_ = true;
        EndBrokenLevel(why);
    };
    for (;;) {
        if (cascadeGaveUp_) break;  // another cascade routine has ended the level
        countResult += static_cast<int32_t>(DestroyStandingRuns());
        // The time limit is part of the wait itself; otherwise a piece that never finishes would
        // keep the routine here and the check below would not be reached.
        co_await Until([this, overdue] { return destroyingItems == 0 || overdue(); }, 0.1);
        co_await EndOfFrame();
        if (overdue()) {
            // The overdue test is also true when another routine has given up, so the flag is
            // checked to keep the level from being ended twice.
            if (!cascadeGaveUp_) giveUp(Format("the cascade did not settle within %.0f seconds", kMaxCascadeSeconds));
            break;
        }
        Drop();
        co_await Until([this, overdue] { return droppingItems == 0 || overdue(); }, 0.1);
        co_await EndOfFrame();
        if (overdue()) {
            if (!cascadeGaveUp_) giveUp(Format("the cascade did not settle within %.0f seconds", kMaxCascadeSeconds));
            break;
        }
        // Collectibles are looked at only when no run is left, and each one taken brings another
        // drop and another check.
        if (AnyMatch() || CollectCollectible()) {
            dropTime += 1;
            ++cascadeRounds;
            ++cascadeRoundsSinceRest_;
            if ((bonusPhase_ ? cascadeRounds : cascadeRoundsSinceRest_) >= kMaxCascadeRounds) {
                // Only a broken level refills into runs this long; the checker refuses such colours.
                giveUp(Format("the cascade did not end after %d rounds", kMaxCascadeRounds));
                break;
            }
            continue;
        }
        break;
    }
    // The level has already been ended, so the turn is not judged and the swap lock is not
    // released.
    if (cascadeGaveUp_) {
        matching -= 1;
        co_return;
    }
    co_await Until([this] { return flyingItems == 0; }, 0.1);
    co_await EndOfFrame();
    // Only the last routine closes the turn. With two running, the first to arrive sees 2, lowers
    // it to 1 and leaves; the second sees 1 and goes on.
    if (matching > 1) {
        matching -= 1;
        co_return;
    }
    int32_t swapsBefore = swapsStarted_;
    if (state == GAME_STATE::WAITING_USER_SWAP) {
        co_await EndOfTurn();
    } else if (state == GAME_STATE::OPENING_POPUP) {
        // A popup the player opened holds the board: decide when it is back.
        turnEndPending_ = true;
    }
    matching -= 1;
    Debug::Log("count: " + std::to_string(countResult));
    co_await Wait(0.2);
    if (!isCheckSwap && !IsLevelCompleted()) {
        ShowTextNotifiGood();
        countResult = 0;
    }
    // The board may have taken touches meanwhile (another routine let go first): a swap begun
    // since then is still moving and keeps its lock.
    if (swapsStarted_ == swapsBefore) lockSwap = false;
}

// Chooses by moves and targets: moves left with all targets met starts the bonus play, moves left
// otherwise continues the level, and no moves left opens the win or the lose popup.
Routine Board::EndOfTurn() {
    if (moveLeft > 0 && IsLevelCompleted()) {
        StartCoroutine(PreWinAutoPlay());
    } else if (moveLeft > 0) {
        // Climbing comes before adding, because a gingerbread that leaves at the top makes
        // GenerateGingerbread skip.
        if (MoveGingerbread()) {
            // The climb's tweens last one swap time, so runs are looked for only after the pieces
            // have arrived.
            co_await Wait(SwapTime());
            co_await Wait(0.2);
            isCheckSwap = true;
            StartCoroutine(DestroyMatches());
            isCheckSwap = false;
        }
        if (GenerateGingerbread()) {
            co_await Wait(0.2);
            isCheckSwap = true;
            StartCoroutine(DestroyMatches());
            isCheckSwap = false;
        }
        // An active tutorial step takes the place of the usual hint.
        if (TutorialLink::current && TutorialLink::current->help())
            TutorialLink::current->Show();
        else
            StartCoroutine(CheckHint());
    } else if (moveLeft == 0 && IsLevelCompleted()) {
        SaveLevelInfo();
        state = GAME_STATE::OPENING_POPUP;
        levelEnded_ = true;
        BoardPopups::Open(winPopup);
        BoardSound::Play("UIPopupWin");
        WinAdsCounter();
    } else if (moveLeft == 0) {
        // The state is changed before the popup opens, so a cascade that settles now does not
        // judge the turn again.
        state = GAME_STATE::OPENING_POPUP;
        levelEnded_ = true;
        BoardPopups::Open(losePopup);
        BoardSound::Play("UIPopupLose");
        LoseAdsCounter();
    }
}

Routine Board::DeferredEndOfTurn() {
    // Runs like the closing steps of the routine that settled while the board was held.
    lockSwap = true;
    // While this is raised, a cascade that settles meanwhile sees more than one routine and leaves
    // the turn to this one.
    matching += 1;
    int32_t swapsBefore = swapsStarted_;
    co_await EndOfTurn();
    matching -= 1;
    co_await Wait(0.2);
    if (swapsStarted_ == swapsBefore) lockSwap = false;
}

void Board::WinAdsCounter() {
    _numberShowAdsWinRemote = RemoteSettings::GetInt("NumberShowAdsWin", 0);
    Debug::Log("_numberShowAdsWinRemote " + std::to_string(_numberShowAdsWinRemote));
    _numberShowAdsWin = PlayerPrefs::GetInt("numbershowAdsWin", 0) + 1;
    Debug::Log("Wins Move = 0 " + std::to_string(_numberShowAdsWin));
    PlayerPrefs::SetInt("numbershowAdsWin", _numberShowAdsWin);
    if (_numberShowAdsWin >= 1) {
        PlayerPrefs::SetInt("numbershowAdsWin", 0);
        StartCoroutine(ShowPopupAds());
    }
}

void Board::LoseAdsCounter() {
    _numberShowAdsLoseRemote = RemoteSettings::GetInt("NumberShowAdsLose", 0);
    _numberShowAdsLose = PlayerPrefs::GetInt("numbershowAdsLose", 0) + 1;
    Debug::Log("Lose" + std::to_string(_numberShowAdsLose));
    PlayerPrefs::SetInt("numbershowAdsLose", _numberShowAdsLose);
    if (_numberShowAdsLose >= 1) {
        PlayerPrefs::SetInt("numbershowAdsLose", 0);
        StartCoroutine(ShowPopupAds());
    }
}

// The short wait lets the win or lose popup, opened just before, come first. Without an ads link
// nothing is shown.
Routine Board::ShowPopupAds() {
    co_await Wait(0.1);
    if (AdsLink::current) {
        AdsLink::current->ShowInterstitial();
        AdsLink::current->ShowBanner();
    }
}

// Holds the board in OPENING_POPUP for 0.5 + 1.0 + 0.5 = 2 seconds around the target popup. The
// state goes to WAITING_USER_SWAP before the tutorial or the hint starts.
Routine Board::StartTargetPopup() {
    state = GAME_STATE::OPENING_POPUP;
    co_await Wait(0.5);
    BoardSound::Play("PopupTargetAudio");
    BoardPopups::Open(targetPopup);
    co_await Wait(1.0);
    BoardPopups::Close("TargetPopup(Clone)");
    co_await Wait(0.5);
    state = GAME_STATE::WAITING_USER_SWAP;
    if (TutorialLink::current && TutorialLink::current->help())
        TutorialLink::current->Show();
    else
        StartCoroutine(CheckHint());
    if (Configure::instance && Configure::instance->beginFiveMoves) StartCoroutine(Plus5MovesPopup());
}

Routine Board::Plus5MovesPopup() {
    // Cleared before the popup opens, so one setting of the flag shows it once.
    if (Configure::instance) Configure::instance->beginFiveMoves = false;
    BoardPopups::Open(plus5MovesPopup);
    co_await Wait(1.0);
    BoardPopups::Close("Plus5MovesPopup(Clone)");
}

}  // namespace pondara
