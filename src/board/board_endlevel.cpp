// The end of a level: the bonus auto-play once the targets are met, and saving the result.
#include <algorithm>
#include <cmath>
#include <optional>

#include "board/board.h"
#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/remote_settings.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/widgets/text.h"

namespace pondara {

// Tested from the highest threshold down, and reaching one exactly is enough: with 100, 200 and
// 300, a score of 200 or 299 earns two stars.
int Board::StarsForScore(int value, int score1Star, int score2Star, int score3Star) {
    if (value >= score3Star) return 3;
    if (value >= score2Star) return 2;
    if (value >= score1Star) return 1;
    return 0;
}

// The stars are worked out before the progress store is looked for, so `star` is right even when
// nothing can be saved.
void Board::SaveLevelInfo() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return;
    star = StarsForScore(score, loader->score1Star, loader->score2Star, loader->score3Star);
    GameData* data = GameData::instance;
    Configure* cfg = Configure::instance;
    if (!data) {
        Debug::LogError("SaveLevelInfo: no progress store; the result is not saved");
        return;
    }
    data->SaveLevelStatistics(loader->level, score, star);
    // The next level opens only if it ships: past the last one there is nothing to load.
    int lastLevel = LevelLoader::ShippedLevelCount();
    // A maxLevel of 0 sets no limit. With 40 levels shipped and a maxLevel of 30, level 30 is the
    // last.
    if (cfg && cfg->maxLevel > 0) lastLevel = std::min(lastLevel, cfg->maxLevel);
    // Only a win on the newest opened level opens another: replaying level 5 with 8 open changes
    // nothing.
    if (loader->level == data->GetOpendedLevel() && loader->level < lastLevel)
        data->SaveOpendedLevel(loader->level + 1);
    // Paid on each saved result with at least one star, replays included.
    if (star >= 1 && cfg) {
        int bonus = star == 1 ? cfg->bonus1Star : star == 2 ? cfg->bonus2Star : cfg->bonus3Star;
        data->playerCoin = data->GetPlayerCoin() + bonus;
        data->SaveGameData(data->PrepareGameData());
    }
}

void Board::EndBrokenLevel(const std::string& why) {
    // Several routines can give up on the same level; only the first call opens the popup.
    if (levelEnded_) return;
    Debug::LogError("The level can not go on and is lost: " + why);
    HideHint();
    state = GAME_STATE::OPENING_POPUP;
    levelEnded_ = true;
    BoardPopups::Open(losePopup);
    BoardSound::Play("UIPopupLose");
}

// Runs in three stages: the completed popup, a star flying to one random piece for each move left,
// then destroying specials until none remain. Only then is the result saved and the win popup
// opened.
Routine Board::PreWinAutoPlay() {
    bonusPhase_ = true;
    HideHint();
    dropTime = 1;
    state = GAME_STATE::OPENING_POPUP;
    co_await Wait(0.5);
    if (GameObject* effect = _winEffect.get()) effect->SetActive(true);
    BoardSound::Play("BonusTime");
    BoardPopups::Open(completedPopup);
    BoardSound::Play("UIPopupCompleted");
    co_await Wait(1.0);
    BoardPopups::Close("CompletedPopup(Clone)");
    co_await Wait(0.5);

    state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    // An earlier piece's destruction may take later ones with it, so they are held by reference. A
    // move is counted off for each picked piece, even one that has gone.
    std::vector<Ref<Item>> bonus;
    for (Item* p : GetRandomItems(moveLeft)) bonus.emplace_back(p);
    for (const auto& ref : bonus) {
        if (Item* p = ref.get()) {
            p->SetRandomNextType();
            p->nextSound = false;
        }
        moveLeft -= 1;
        if (UITop) UITop->DecreaseMoves(true);
        std::optional<Vec3> counter = UITop ? UITop->MovesCounterPosition() : std::nullopt;
        Vec3 from = counter ? *counter : transform().position() + Vec3{0, 6, 0};
        GameObject* starObject = Templates::Instantiate(Templates::Load(Configure::StarGold()), from);
        Ref<GameObject> flying = starObject ? starObject->ref() : Ref<GameObject>();
        float elapsed = 0;
        for (;;) {
            Item* p = ref.get();
            GameObject* s = flying.get();
            if (!p || !s) break;
            float t = std::min(1.f, elapsed / 0.2f);
            // Read anew each frame, so the star follows a piece that moves. The flight stops early
            // if either of them disappears.
            Vec3 to = p->transform().position();
            // The sine term bends the path and is zero at both ends: after 0.1 s t is 0.5 and the
            // star is one unit right of and above the straight line.
            s->transform().SetPosition(Vec3::Lerp(from, to, t) + Vec3{1, 1, 0} * std::sin(Mathf::PI * t));
            if (t >= 1.f) break;
            co_await NextFrame();
            elapsed += Time::deltaTime();
        }
        if (GameObject* s = flying.get()) Object::Destroy(s);
        if (Item* p = ref.get()) p->Destroy(false);
        co_await Wait(0.1);
    }
    co_await Wait(0.5);

    // Resolving runs can leave new specials behind, so the board is checked again after
    // DestroyMatches() until it holds none.
    for (;;) {
        // The list is rebuilt after each special, because its destruction and the fall that
        // follows can remove or move others.
        for (auto specials = GetAllSpecialItems(); !specials.empty(); specials = GetAllSpecialItems()) {
            Item* p = specials[static_cast<size_t>(Random::Range(0, static_cast<int>(specials.size())))];
            if (p->type == ITEM_TYPE::COOKIE_RAINBOW && LevelLoader::instance)
                p->DestroyItemsSameColor(LevelLoader::instance->RandomColor());
            p->Destroy(false);
            // Drop() must wait for the destruction to end, since it fills only cells that are
            // already empty.
            co_await Until([this] { return destroyingItems == 0; }, 0.1);
            co_await EndOfFrame();
            Drop();
            co_await Until([this] { return droppingItems == 0; }, 0.1);
            co_await EndOfFrame();
        }
        co_await DestroyMatches();
        if (GetAllSpecialItems().empty()) break;
    }
    co_await Until([this] { return destroyingItems == 0; }, 0.1);
    co_await EndOfFrame();
    co_await Until([this] { return droppingItems == 0; }, 0.1);
    co_await EndOfFrame();
    co_await Wait(0.5);

    state = GAME_STATE::OPENING_POPUP;
    levelEnded_ = true;
    bonusPhase_ = false;
    // A tap during the bonus play may have sped up the engine; normal speed returns before the
    // popup.
    Engine::SetSpeedUp(1);
    // Must come before the popup opens, as it sets the stars the result reports.
    SaveLevelInfo();
    BoardSound::Play("UIPopupWin");
    if (GameObject* effect = _winEffect.get()) effect->SetActive(false);
    BoardPopups::Open(winPopup);

    _numberShowAdsWinRemote = RemoteSettings::GetInt("NumberShowAdsWin", 0);
    Debug::Log("_numberShowAdsWinRemote " + std::to_string(_numberShowAdsWinRemote));
    // The count is kept in the preferences, so it carries over between levels: wins one and two
    // are only stored, the third resets it to 0 and starts the ad routine.
    _numberShowAdsWin = PlayerPrefs::GetInt("numbershowAdsWin", 0) + 1;
    Debug::Log("Wins" + std::to_string(_numberShowAdsWin));
    PlayerPrefs::SetInt("numbershowAdsWin", _numberShowAdsWin);
    if (_numberShowAdsWin >= 3) {
        PlayerPrefs::SetInt("numbershowAdsWin", 0);
        StartCoroutine(ShowPopupAds());
    }
}

}  // namespace pondara
