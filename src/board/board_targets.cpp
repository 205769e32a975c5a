// Targets: which destroyed piece or removed layer counts for which slot, the icons that fly to the
// heads-up display, and the praise banner after a big turn.
#include "board/board.h"

#include <algorithm>

#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/level_loader.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace pondara {

namespace {
// The first slot of `type` (and colour, when given) that still needs a unit; 0 when none.
int SlotFor(const Board& b, const LevelLoader& loader, TARGET_TYPE type, int color = -1) {
    // Slots are tried in order, so two slots with the same target fill one after the other. They
    // count from 1, which leaves 0 free to mean none.
    for (int k = 1; k <= 4; ++k)
        if (loader.TargetType(k) == type && (color < 0 || loader.TargetColor(k) == color) && b.TargetLeft(k) > 0)
            return k;
    return 0;
}

// Where a flying icon is at `t` of its 0.4 flight: straight at its slot, easing in and out.
Vec3 AlongStraightFlight(Vec3 from, Vec3 to, float t) {
    // The clamp makes a step that overshoots 0.4 land exactly on the slot. At t = 0.1, u is 0.25
    // and the icon has covered about 0.16 of the way; at 0.2 it is halfway.
    float u = std::clamp(t / 0.4f, 0.f, 1.f);
    return Vec3::Lerp(from, to, u * u * (3 - 2 * u));
}
}  // namespace

// Works in three steps: the piece's kind gives a target, the target gives a slot, and only then
// are the icon's name and picture chosen. A piece of a kind not named in the chain counts for
// nothing.
void Board::CollectItem(Item* item) {
    LevelLoader* loader = LevelLoader::instance;
    if (!item || !loader) return;
    // The slot first: most pieces count for none, and need no icon.
    TARGET_TYPE target = TARGET_TYPE::NONE;
    // Only cookies are matched by colour; for the other kinds -1 makes SlotFor ignore it.
    int color = -1;
    if (item->IsCookie()) {
        target = TARGET_TYPE::COOKIE;
        color = item->color;
    } else if (item->IsGingerbread()) {
        target = TARGET_TYPE::GINGERBREAD;
    } else if (item->IsMarshmallow()) {
        target = TARGET_TYPE::MARSHMALLOW;
    } else if (item->IsChocolate()) {
        target = TARGET_TYPE::CHOCOLATE;
    } else if (item->IsColumnBreaker() || item->IsRowBreaker()) {
        // Both breaker directions count for the same target.
        target = TARGET_TYPE::COLUMN_ROW_BREAKER;
    } else if (item->type == ITEM_TYPE::COOKIE_RAINBOW) {
        target = TARGET_TYPE::RAINBOW;
    } else if (item->IsRockCandy()) {
        target = TARGET_TYPE::ROCK_CANDY;
    } else {
        return;
    }
    int slot = SlotFor(*this, *loader, target, color);
    if (slot == 0) return;
    std::string name, icon;
    switch (target) {
        case TARGET_TYPE::COOKIE:
            name = "Flying Cookie";
            icon = Configure::CookiePrefab(item->color);
            break;
        case TARGET_TYPE::GINGERBREAD:
            name = "Flying Gingerbread";
            icon = Configure::GingerbreadGeneric();
            break;
        case TARGET_TYPE::MARSHMALLOW:
            name = "Flying Marshmallow";
            icon = Configure::Marshmallow();
            break;
        case TARGET_TYPE::CHOCOLATE:
            name = "Flying Chocolate";
            icon = Configure::Chocolate1();
            break;
        case TARGET_TYPE::COLUMN_ROW_BREAKER:
            name = "Flying Column Row Breaker";
            icon = Configure::ColumnRowBreaker();
            break;
        case TARGET_TYPE::RAINBOW:
            name = "Flying Rainbow";
            icon = Configure::CookieRainbow();
            break;
        // Rock candy is the one target left here, since the chain above returns for every kind it
        // does not name.
        default:
            name = "Flying Rock Candy";
            icon = Configure::RockCandyGeneric();
            break;
    }
    // The count falls at once, not when the icon lands, so the next piece destroyed already sees
    // the smaller need. The display follows later, at the end of CollectItemAnim.
    TargetLeft(slot) -= 1;
    SendFlyingIcon(item, name, icon, slot, 1.f);
}

// Called once for each layer removed, so every layer takes one unit. The icon is the single-layer
// waffle whichever layer went.
void Board::CollectWaffle(Waffle* waffle) {
    LevelLoader* loader = LevelLoader::instance;
    if (!waffle || !loader) return;
    int slot = SlotFor(*this, *loader, TARGET_TYPE::WAFFLE);
    if (slot == 0) return;
    TargetLeft(slot) -= 1;
    SendFlyingIcon(waffle, "Flying Waffle", Configure::Waffle1(), slot, 0.75f);
}

void Board::CollectCage(Cage* cage) {
    LevelLoader* loader = LevelLoader::instance;
    if (!cage || !loader) return;
    int slot = SlotFor(*this, *loader, TARGET_TYPE::CAGE);
    if (slot == 0) return;
    TargetLeft(slot) -= 1;
    SendFlyingIcon(cage, "Flying Cage", Configure::Cage1(), slot, 0.75f);
}

// The source is used only during this call, and the flight gets just the icon and the slot, so
// callers may destroy the source right afterwards. Without a source the icon starts at the board's
// own position.
void Board::SendFlyingIcon(Component* from, const std::string& name, const std::string& iconTemplate, int slot,
                           float scale) {
    GameObject* icon = GameObject::Create(name);
    icon->transform().SetPosition(from ? from->transform().position() : transform().position());
    icon->transform().localScale = {scale, scale, 1};
    auto* r = icon->AddComponent<SpriteRenderer>();
    r->sprite = BoardArt::TemplateSprite(iconTemplate);
    r->size = {0.86f, 0.86f};
    r->sortingLayer = Layers::UILayer;
    StartCoroutine(CollectItemAnim(icon->ref(), slot));
}

// Flies one icon to its slot and then updates the display. DestroyMatches waits for flyingItems to
// reach 0 before it judges the turn, so each raise of the counter needs its matching drop.
Routine Board::CollectItemAnim(Ref<GameObject> icon, int order) {
    co_await FixedStep();
    flyingItems += 1;
    GameObject* go = icon.get();
    Vec3 start = go ? go->transform().localPosition : Vec3{};
    // Any order other than 1, 2 or 3 takes the fourth target.
    Ref<GameObject> slotTarget = order == 1 ? target1 : order == 2 ? target2 : order == 3 ? target3 : target4;
    // If the slot's object is missing the icon stays where it is, but the flight still runs its
    // time and reports.
    Vec3 end = slotTarget ? slotTarget->transform().position() : start;
    // Drawn though the path is straight: the board's later random draws depend on them.
    (void)Random::Range(-2.f, 2.f);
    (void)Random::Range(-1.f, 0.f);
    float startTime = Time::fixedTime();
    // A larger value makes a longer flight, so icons that set off together arrive spread out. The
    // first gets 2.25 and needs 0.4 * 2.25 = 0.9 seconds; the fourth gets 3 and needs 1.2.
    float speed = 2.f + 0.25f * static_cast<float>(flyingItems);
    float reached = 0;
    while (reached < 0.4f) {
        // The icon can vanish between steps, so it is looked up anew each time. Leaving by break
        // and not by return keeps the display update and the counter drop below.
        go = icon.get();
        if (!go) break;
        reached = (Time::fixedTime() - startTime) / speed;
        Vec3 at = AlongStraightFlight(start, end, reached);
        go->transform().localPosition = {at.x, at.y, 0};
        co_await FixedStep();
    }
    BoardSound::Play("collectTarget");
    if (UITarget) UITarget->UpdateTargetAmount(order);
    if (GameObject* done = icon.get()) Object::Destroy(done);
    flyingItems -= 1;
}

void Board::ShowTextNotifiGood() {
    struct Band {
        int from;
        const char* sound;
        const char* name;
    };
    // The bands must stay in falling order because the first one reached wins: a count of 22
    // misses 27 and takes the 21 band. Below 9 nothing is shown.
    static const Band bands[] = {{27, "AmazingSound", "Amazing"},
                                 {21, "ExcellentSound", "Execelen"},
                                 {15, "GreatSound", "Great"},
                                 {9, "GoodSound", "Good"}};
    for (size_t k = 0; k < 4; ++k) {
        if (countResult < bands[k].from) continue;
        BoardSound::Play(bands[k].sound);
        Debug::Log(std::string("result: ") + bands[k].name);
        // The sprites are listed the other way round, from the weakest praise up: the 27 band (k =
        // 0) uses index 3 and the 9 band index 0.
        size_t spriteIndex = 3 - k;
        // A list that is too short gives no sprite, and the banner then shows with the picture it
        // already had.
        spriteResultCurrent = spriteIndex < listSprite.size() ? listSprite[spriteIndex] : nullptr;
        if (GameObject* banner = ResultText.get()) {
            banner->SetActive(true);
            if (auto* r = banner->GetComponent<SpriteRenderer>(); r && spriteResultCurrent)
                r->SetSprite(spriteResultCurrent);
        }
        StartCoroutine(WaitHideResultText());
        return;
    }
}

Routine Board::WaitHideResultText() {
    co_await Wait(1.8);
    // The banner is looked up after the wait, as it may be gone by then.
    if (GameObject* banner = ResultText.get()) banner->SetActive(false);
}

}  // namespace pondara
