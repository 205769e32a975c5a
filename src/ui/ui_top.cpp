#include "ui/ui_top.h"

#include <string>

#include <nlohmann/json.hpp>

#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/level_loader.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/script_commands.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/audio_manager.h"
#include "ui/hud_layout.h"
#include "ui/ui_target.h"

namespace pondara {

namespace {

void SetLabel(const Ref<Text>& label, int value) {
    if (Text* t = label.get()) t->SetText(std::to_string(value));
}

}  // namespace

// ---- counts that later asks can join

template <typename Goal>
bool UITop::Count<Goal>::Joinable(float duration) const {
    return newest.open && frame == Time::frameCount() && length == duration && Tweens::IsActive(uid);
}

template <typename Goal>
uint64_t UITop::Count<Goal>::Open(const Goal& goal, float duration) {
    if (newest.open) previous = newest;
    newest = {++lastSeq, goal, true};
    frame = Time::frameCount();
    length = duration;
    return newest.seq;
}

template <typename Goal>
void UITop::Count<Goal>::Settle(uint64_t seq, Goal& goal) {
    for (Slot* slot : {&newest, &previous}) {
        if (!slot->open || slot->seq != seq) continue;
        goal = slot->goal;
        slot->open = false;
    }
}

// ---- scene start

void UITop::Start() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) Debug::LogError("UITop: no level loaded, the top bar shows empty values");

    if (Text* t = levelText.get()) t->SetText("Level " + std::to_string(loader ? loader->level : 0));
    if (Text* t = scoreText.get()) t->SetText("0");

    moves = loader ? loader->moves : 0;
    if (Configure::instance && Configure::instance->beginFiveMoves) moves += Configure::instance->plusMoves;
    ShowMoves();

    if (loader) {
        star1 = loader->score1Star;
        star2 = loader->score2Star;
        star3 = loader->score3Star;
        cakeNumber = loader->cake;
    }
    if (Image* bar = progess.get()) bar->SetFillAmount(0);
    SetCakeStage(1);
}

// ---- score

void UITop::UpdateScoreAmount(int score) { StartUpdateScore(score); }

void UITop::StartUpdateScore(int target) {
    SetLabel(scoreText, start);
    // Pieces ending in one tween pass each ask for a count; those counts would all step
    // together from the next frame on and the newest would be drawn over the others, so they
    // are one count whose target moves on.
    if (scoreCount_.Joinable(duration)) {
        scoreCount_.newest.goal = target;
        return;
    }
    uint64_t seq = scoreCount_.Open(target, duration);
    // A tween, not a routine waking every frame: a headless clock can then jump over the count.
    // `start` is re-read at each step: an earlier count that ends meanwhile moves it up.
    scoreCount_.uid = Tweens::Custom(this, duration,
                                     [this, seq, target](float, float raw) mutable {
                                         scoreCount_.Settle(seq, target);
                                         if (raw >= 1.f) {
                                             start = target;
                                             SetLabel(scoreText, target);
                                             return;
                                         }
                                         float shown =
                                             Mathf::Lerp(static_cast<float>(start), static_cast<float>(target), raw);
                                         SetLabel(scoreText, static_cast<int>(shown));
                                     })
                          .SetEase(Ease::Linear)
                          .uid();
}

// ---- moves

void UITop::ShowMoves() { SetLabel(movesText, moves); }

std::optional<Vec3> UITop::MovesCounterPosition() const {
    if (!movesText) return std::nullopt;
    return movesText->transform().position();
}

void UITop::DecreaseMoves(bool effect) {
    if (effect) PlayMovesRing();
    if (moves > 0) {
        moves -= 1;
        ShowMoves();
    }
}

void UITop::Set2Moves() {
    PlayMovesRing();
    moves = 2;
    ShowMoves();
}

void UITop::Set5Moves() {
    PlayMovesRing();
    moves = 5;
    ShowMoves();
}

void UITop::PlayMovesRing() {
    Text* label = movesText.get();
    if (!label) return;
    GameObject* ring = Effects::Spawn(Configure::RingExplosion(), label->transform().position());
    if (!ring) return;
    // The effect's own layer sits under the interface; lift it just above the canvas that holds
    // the label so the ring is seen over the top bar.
    SortingLayer layer = Layers::UI;
    int order = 10;
    if (Canvas* canvas = label->gameObject()->GetComponentInParent<Canvas>()) {
        if (Canvas* root = canvas->rootCanvas()) {
            layer = root->sortingLayer;
            order = root->sortingOrder + 10;
        }
    }
    for (SpriteRenderer* r : ring->GetComponentsInChildren<SpriteRenderer>(true)) {
        r->sortingLayer = layer;
        r->sortingOrder = order;
    }
    for (ParticleSystem* p : ring->GetComponentsInChildren<ParticleSystem>(true)) {
        p->layer = layer;
        p->order = order + 1;
    }
}

// ---- progress bar, star marks, cake

void UITop::UpdateProgressBar(int score) {
    float s = static_cast<float>(score);
    if (score < star1) {
        progress = s / static_cast<float>(star1) * progress1;
    } else if (score < star2) {
        progress = progress1 + (s - static_cast<float>(star1)) /
                                   (static_cast<float>(star2) - static_cast<float>(star1)) * (progress2 - progress1);
        if (!greeting1) {
            greeting1 = true;
            LightStar(1);
        }
    } else if (score < star3) {
        progress = progress2 + (s - static_cast<float>(star2)) /
                                   (static_cast<float>(star3) - static_cast<float>(star2)) * (progress3 - progress2);
        if (!greeting2) {
            greeting2 = true;
            LightStar(2);
        }
    } else {
        progress = progress3;
        if (!greeting3) {
            greeting3 = true;
            LightStar(3);
        }
    }
    StartUpdateProgress(progress);
}

void UITop::LightStar(int index) {
    const Ref<GameObject>& mark = index == 1 ? _star_01_On : index == 2 ? _star_02_On : _star_03_On;
    if (GameObject* go = mark.get()) go->SetActive(true);
    if (AudioManager::instance) AudioManager::instance->PlayStarOnPlay();
    SetCakeStage(index + 1);
    if (Image* c = cake.get()) {
        GameObject* go = c->gameObject();
        // A punch captures the scale it starts from; one started mid-punch would settle on that
        // swollen scale for good, so the running one is finished first.
        Tweens::Kill(go, true);
        Tweens::PunchScale(go, {0.5f, 0.5f, 0.f}, 2.f);
    }
}

void UITop::StartUpdateProgress(float target) {
    Image* bar = progess.get();
    float from = bar ? bar->fillAmount : 0.f;
    // As with the score: of the fills asked for before any has stepped, only the newest shows.
    FillGoal goal{from, target};
    if (progressCount_.Joinable(duration)) {
        progressCount_.newest.goal = goal;
        return;
    }
    uint64_t seq = progressCount_.Open(goal, duration);
    // Lands on the target at the end, so the bar shows the score.
    progressCount_.uid =
        Tweens::Custom(this, duration,
                       [this, seq, goal](float, float raw) mutable {
                           progressCount_.Settle(seq, goal);
                           if (Image* b = progess.get())
                               b->SetFillAmount(raw >= 1.f ? goal.to : Mathf::Lerp(goal.from, goal.to, raw));
                       })
            .SetEase(Ease::Linear)
            .uid();
}

std::string UITop::CakePicturePath(int32_t number, int stage) {
    return Configure::Cake("cake_" + std::to_string(number) + "_" + std::to_string(stage));
}

void UITop::SetCakeStage(int stage) {
    Image* c = cake.get();
    if (!c) return;
    // A missing picture keeps the one shown (and logs its path once, in the loader).
    if (auto sprite = Sprites::Load(CakePicturePath(cakeNumber, stage))) c->SetSprite(std::move(sprite));
}

// ---- the HUD tree

namespace {

constexpr float kBarHeight = 160;  // the top bar, canvas units
const Color kNavy = Color::Rgb(20, 52, 104);
const Color kOutline = Color::Rgb(10, 34, 74);

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box, Vec2 pos,
            Vec2 anchor, bool outlined) {
    Text* t = Ui::CreateText(name, parent, text, size, box, pos, anchor);
    t->bold = true;
    if (outlined) {
        t->color = Color::White();
        t->outlineColor = kOutline;
        t->outlineWidth = size * 0.08f;
    } else {
        t->color = kNavy;
    }
    return t;
}

// One target slot: a round backing, the icon, the amount under it and the tick that replaces
// the amount once the target is met. All three share the slot container, as UITarget expects.
void BuildTargetSlot(Transform* row, int k, UITarget* ui) {
    GameObject* slot = Ui::CreateElement("Target " + std::to_string(k), row, {60, 128});
    Transform* st = &slot->transform();
    Image* back = Ui::CreateImage("Slot", st, "Art/UI/target_slot", {60, 60}, {0, -6}, {0.5f, 1});
    back->raycastTarget = false;
    Image* icon =
        Ui::CreateImage("target" + std::to_string(k), st, std::shared_ptr<Sprite>(), {48, 48}, {0, -12}, {0.5f, 1});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    Text* amount = Label("target" + std::to_string(k) + "Amount", st, "0", 30, {70, 38}, {0, 8}, {0.5f, 0}, true);
    Image* tick =
        Ui::CreateImage("target" + std::to_string(k) + "Tick", st, "Art/UI/tick", {38, 38}, {0, 8}, {0.5f, 0});
    tick->raycastTarget = false;
    tick->gameObject()->SetActive(false);
    Ref<Image> iconRef(icon), tickRef(tick);
    Ref<Text> amountRef(amount);
    switch (k) {
        case 1:
            ui->target1 = iconRef;
            ui->target1Amount = amountRef;
            ui->target1Tick = tickRef;
            break;
        case 2:
            ui->target2 = iconRef;
            ui->target2Amount = amountRef;
            ui->target2Tick = tickRef;
            break;
        case 3:
            ui->target3 = iconRef;
            ui->target3Amount = amountRef;
            ui->target3Tick = tickRef;
            break;
        default:
            ui->target4 = iconRef;
            ui->target4Amount = amountRef;
            ui->target4Tick = tickRef;
            break;
    }
}

}  // namespace

GameObject* BuildLevelHud(Transform* canvas) {
    GameObject* hud = Ui::CreateStretched("Level HUD", canvas);
    Transform* root = &hud->transform();
    // Where each panel stands depends on the screen's shape; HudLayout places them every time
    // it changes, so the positions here only build the tree.
    auto* layout = hud->AddComponent<HudLayout>();

    // Top bar: level and score, moves in the white box, the targets beside them.
    GameObject* bar = Ui::CreateElement("Top Bar", root, {0, kBarHeight}, {0, 0}, {0.5f, 1});
    Image* barImage = bar->AddComponent<Image>();
    barImage->sprite = Sprites::Load("Art/UI/top_bar");
    Transform* bt = &bar->transform();

    auto* top = bar->AddComponent<UITop>();
    top->levelText = Label("Level Text", bt, "Level", 30, {230, 40}, {-230, -24}, {0.5f, 1}, true);
    top->scoreText = Label("Score Text", bt, "0", 50, {240, 64}, {-230, -66}, {0.5f, 1}, true);
    Image* movesBox = Ui::CreateImage("Moves Box", bt, "Art/UI/moves_panel", {187, 120}, {0, -20}, {0.5f, 1});
    movesBox->raycastTarget = false;
    Text* caption = Label("Moves Caption", bt, "MOVES", 24, {170, 30}, {0, -32}, {0.5f, 1}, false);
    top->movesText = Label("Moves Text", bt, "0", 68, {170, 80}, {0, -60}, {0.5f, 1}, false);

    // A card behind the targets where they stand on their own (wide screens).
    Image* targetsCard = Ui::CreateImage("Targets Card", root, "Art/UI/hud_card", {440, 200}, {0, 0}, {0.5f, 1});
    targetsCard->raycastTarget = false;
    targetsCard->gameObject()->SetActive(false);
    GameObject* targets = Ui::CreateElement("Targets", root, {262, 136}, {228, -4}, {0.5f, 1});
    auto* row = targets->AddComponent<LayoutGroup>();
    row->SetAxis(LayoutGroup::Axis::Horizontal);
    row->SetSpacing(4);
    row->SetFitContent(true);  // shrinks round the shown slots, so they stay centred in their zone
    auto* uiTarget = targets->AddComponent<UITarget>();
    for (int k = 1; k <= 4; ++k) BuildTargetSlot(&targets->transform(), k, uiTarget);

    // Under the bar: the cake and the three-band progress bar with its star marks.
    Image* panel =
        Ui::CreateImage("Progress Panel", root, "Art/UI/panel_dark", {600, 80}, {14, -kBarHeight - 6}, {0.5f, 1});
    panel->raycastTarget = false;
    Transform* pt = &panel->transform();
    Image* barBack = Ui::CreateImage("Progress Back", pt, "Art/UI/progress_bg", {452, 36}, {46, 0});
    Transform* bb = &barBack->transform();
    Image* fill = Ui::CreateImage("Progress Fill", bb, "Art/UI/progress_fill", {442, 27}, {0, 0});
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0);
    top->progess = fill;

    const float thresholds[3] = {top->progress1, top->progress2, top->progress3};
    Ref<GameObject>* lit[3] = {&top->_star_01_On, &top->_star_02_On, &top->_star_03_On};
    for (int s = 0; s < 3; ++s) {
        // The last mark would hang off the end; keep every mark over the bar.
        float x = -221 + 442 * thresholds[s];
        if (x > 200) x = 200;
        float size = s == 2 ? 58.f : 50.f;
        Image* off =
            Ui::CreateImage("Star " + std::to_string(s + 1), bb, "Art/UI/progress_star_off", {size, size}, {x, 2});
        Image* on = Ui::CreateImage("Star " + std::to_string(s + 1) + " On", &off->transform(),
                                    "Art/UI/progress_star_on", {size, size}, {0, 0});
        on->gameObject()->SetActive(false);
        *lit[s] = on->gameObject()->ref();
    }

    Image* cake = Ui::CreateImage("Cake", pt, std::shared_ptr<Sprite>(), {118, 118}, {-6, 10}, {0, 0.5f});
    cake->preserveAspect = true;
    cake->raycastTarget = false;
    top->cake = cake;

    layout->topBar = bar->ref();
    layout->levelText = top->levelText->gameObject()->ref();
    layout->scoreText = top->scoreText->gameObject()->ref();
    layout->movesBox = movesBox->gameObject()->ref();
    layout->movesCaption = caption->gameObject()->ref();
    layout->movesText = top->movesText->gameObject()->ref();
    layout->targetsCard = targetsCard->gameObject()->ref();
    layout->targets = targets->ref();
    layout->progressPanel = panel->gameObject()->ref();
    return hud;
}

}  // namespace pondara

namespace pondara {

nlohmann::json DumpLevelHud() {
    UITop* top = GameObject::FindObjectOfType<UITop>();
    UITarget* slots = GameObject::FindObjectOfType<UITarget>();
    if (!top && !slots) return nullptr;
    nlohmann::json out = nlohmann::json::object();
    if (top) {
        auto text = [](const Ref<Text>& t) { return t ? t->text : std::string(); };
        out["level"] = text(top->levelText);
        out["score"] = text(top->scoreText);
        out["moves"] = text(top->movesText);
        out["fill"] = top->progess ? top->progess->fillAmount : 0.f;
        int lit = 0;
        for (const Ref<GameObject>* mark : {&top->_star_01_On, &top->_star_02_On, &top->_star_03_On})
            if (*mark && (*mark)->activeSelf()) ++lit;
        out["starsLit"] = lit;
        out["cake"] = top->cake && top->cake->sprite ? top->cake->sprite->path : std::string();
    }
    if (slots) {
        nlohmann::json list = nlohmann::json::array();
        for (int k = 1; k <= 4; ++k) {
            Image* icon = slots->Icon(k);
            GameObject* slot = icon ? icon->gameObject()->parentObject() : nullptr;
            if (!slot || !slot->activeSelf()) continue;
            Text* amount = slots->Amount(k);
            Image* tick = slots->Tick(k);
            list.push_back({{"slot", k},
                            {"amount", amount ? amount->text : std::string()},
                            {"done", tick && tick->gameObject()->activeSelf()}});
        }
        out["targets"] = list;
    }
    return out;
}

}  // namespace pondara
