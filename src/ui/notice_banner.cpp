/*
 * Shows posted notices one at a time on a strip that starts hidden. Ensure makes the canvas and
 * the component, Awake builds the strip, and Update moves pending notices into the queue and shows
 * the next one when the current one's time is up. An empty showing_ marks the strip as free.
 */
#include "ui/notice_banner.h"

#include "level/draw_layers.h"
#include "platform/engine_context.h"
#include "platform/player_notice.h"
#include "platform/script_commands.h"
#include "platform/time.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"

namespace pondara {

NoticeBanner* NoticeBanner::instance = nullptr;

NoticeBanner* NoticeBanner::Ensure() {
    // Awake sets instance and OnDestroy clears it, so later calls get the same banner while it
    // lives.
    if (instance) return instance;
    // Above every popup and the loading cover: a notice matters more than what it covers.
    GameObject* canvas = Ui::CreateCanvas("NoticeCanvas", Layers::UILayer, 1000);
    Object::DontDestroyOnLoad(canvas);
    return canvas->AddComponent<NoticeBanner>();
}

void NoticeBanner::Awake() {
    instance = this;
    Transform* canvas = &gameObject()->transform();
    strip_ = Ui::CreateElement("Notice", canvas, {680, 130}, {0, -70}, {0.5f, 1.0f});
    Image* back = strip_->AddComponent<Image>();
    back->color = Color{0.05f, 0.09f, 0.2f, 0.88f};
    back->raycastTarget = false;
    label_ = Ui::CreateText("NoticeText", &strip_->transform(), "", 28, {640, 120});
    label_->wrap = true;
    label_->color = Color::White();
    strip_->SetActive(false);
}

void NoticeBanner::Update() {
    for (auto& text : PlayerNotice::TakePending()) queue_.push_back(std::move(text));
    if (!showing_.empty()) {
        // Unscaled time, so that a notice still runs out while the game's time is slowed or
        // stopped.
        left_ -= Time::unscaledDeltaTime();
        if (left_ > 0) return;
        showing_.clear();
        strip_->SetActive(false);
    }
    // Also reached in the frame in which a notice ends, so a waiting one follows without a gap.
    if (queue_.empty()) return;
    Show(queue_.front());
    queue_.pop_front();
}

void NoticeBanner::Show(const std::string& text) {
    showing_ = text;
    left_ = kShowSeconds;
    label_->SetText(text);
    strip_->SetActive(true);
}

void NoticeBanner::OnDestroy() {
    // Leaves the pointer alone if another banner has taken it over.
    if (instance == this) instance = nullptr;
}

namespace {
// --dump-state gains "notices": every notice posted this run, in order.
const bool kNoticesSection = [] {
    StateDump::Register("notices", [] { return nlohmann::json(PlayerNotice::Posted()); });
    return true;
}();
}  // namespace

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(NoticeBanner::instance);
}  // namespace

}  // namespace pondara
