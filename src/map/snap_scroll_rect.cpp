/*
 * Snaps a scroll view to evenly spaced pages held as normalized positions from 0 to 1. The end of
 * a drag turns the view's position into a page index and passes it to MoveToPage, which sets the
 * target and the lerp flag; Update then closes the gap frame by frame. SetPage shares the same
 * index and target but jumps there at once. Awake has to run before Start, because Start's jump
 * reads the points that Awake lays out.
 */
#include "map/snap_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "level/game_data.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"

namespace pondara {

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

// Taking one off before dividing keeps the last level of a page on it: 20 gives 19 / 10 = 1, while
// 21 gives 2. Level 95 would give 9 and is held at 8.
int SnapScrollRect::PageOfLevel(int openedLevel) {
    if (openedLevel <= 10) return 0;
    return std::min(8, (openedLevel - 1) / 10);
}

void SnapScrollRect::Awake() {
    scroll = GetComponent<ScrollRect>();
    if (screens != 0) InitPoints(screens);
}

void SnapScrollRect::Start() {
    level = GameData::instance ? GameData::instance->openedLevel : 1;
    int page = PageOfLevel(level);
    for (int i = 0; i <= page && i < static_cast<int>(_may.size()); ++i) Show(_may[i], false);
    // UpdateIndicator only reaches backgrounds that have an indicator at the same place, so the
    // opening page's background is shown here directly.
    if (page < static_cast<int>(_backGround.size())) Show(_backGround[page], true);
    // Opening on the page at once: a glide across the whole map each time it opens would be slow.
    SetPage(page);
}

// Five pages give a step of 0.25 and the points 0, 0.25, 0.5, 0.75 and 1. Below two pages a single
// point at 0 remains, which avoids dividing by zero.
void SnapScrollRect::InitPoints(int count) {
    screens = count;
    points.assign(std::max(count, 1), 0.f);
    if (count < 2) return;
    stepSize = 1.f / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) points[i] = static_cast<float>(i) * stepSize;
}

void SnapScrollRect::MoveToPage(int pageIndex) {
    // The clamp is what lets NextPage and PreviousPage step past either end and simply stay on the
    // last or first page.
    index = std::clamp(pageIndex, 0, std::max(screens - 1, 0));
    target = index < static_cast<int>(points.size()) ? points[index] : 0.f;
    lerp = true;
    if (ScrollRect* s = scroll.get()) s->StopMovement();
    UpdateIndicator();
    // Listeners hear of the page as the glide begins, not when it arrives, and also when the index
    // has not changed.
    if (onPageChanged) onPageChanged(index);
    if (scaleItem.enabled) ScaleEffect(index, false);
}

void SnapScrollRect::SetPage(int pageIndex) {
    index = std::clamp(pageIndex, 0, std::max(screens - 1, 0));
    target = index < static_cast<int>(points.size()) ? points[index] : 0.f;
    lerp = false;
    if (ScrollRect* s = scroll.get()) s->StopMovement();
    SetScrollPosition(target);
    UpdateIndicator();
    if (onPageChanged) onPageChanged(index);
    if (scaleItem.enabled) ScaleEffect(index, true);
}

void SnapScrollRect::UpdateIndicator() {
    for (size_t i = 0; i < indicators.size(); ++i) {
        bool current = static_cast<int>(i) == index;
        Show(indicators[i], current);
        if (i < _backGround.size()) Show(_backGround[i], current);
        if (i < indicators_Back.size()) Show(indicators_Back[i], current);
    }
    if (Text* t = tabName.get()) t->SetText(tabNamePrefix + std::to_string(index + 1));
}

// Matches the content's children to pages by their order, so child k has to be page k.
void SnapScrollRect::ScaleEffect(int pageIndex, bool immediate) {
    ScrollRect* s = scroll.get();
    if (!s || !s->content) return;
    Transform& content = s->content->transform();
    for (int k = 0; k < content.childCount(); ++k) {
        float f = k == pageIndex ? scaleItem.scaleTo : scaleItem.scaleNormal;
        GameObject* child = content.GetChild(k)->gameObject();
        if (immediate)
            child->transform().localScale = {f, f, f};
        else
            Tweens::Scale(child, {f, f, f}, scaleItem.time);
    }
}

// The strict comparison gives a tie to the lower page: 0.125 between points 0 and 0.25 picks page
// 0. An empty array also gives 0.
int SnapScrollRect::FindNearest_SlowSwipe(float f, const std::vector<float>& array) const {
    int best = 0;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < array.size(); ++i) {
        float d = std::fabs(array[i] - f);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Walks from the current page in the flick's direction, which must be 1 or -1 for the loop to
// advance. With points 0.25 apart the threshold is 0.05: from page 1 going up, position 0.27 is
// within it and stays on page 1, while 0.35 goes on to page 2, the first point beyond it. If no
// point fits, the end page in that direction is used.
int SnapScrollRect::FindNearest_FastSwipe(float f, const std::vector<float>& array) const {
    const int length = static_cast<int>(array.size());
    if (length < 2) return 0;
    float threshold = (array[1] - array[0]) * 0.2f;
    int result = direction == 1 ? length - 1 : 0;
    for (int i = index; i >= 0 && i < length; i += direction) {
        if (std::abs(i - index) < 2 && std::fabs(array[i] - f) < threshold) return i;
        if (direction == 1 && array[i] > f) return i;
        if (direction == -1 && array[i] < f) return i;
    }
    return result;
}

bool SnapScrollRect::ScrollPosition(float& out) const {
    const ScrollRect* s = scroll.get();
    if (!s) return false;
    if (s->horizontal) {
        out = s->horizontalNormalizedPosition();
        return true;
    }
    if (s->vertical) {
        out = s->verticalNormalizedPosition();
        return true;
    }
    return false;
}

void SnapScrollRect::SetScrollPosition(float value) {
    ScrollRect* s = scroll.get();
    if (!s) return;
    if (s->horizontal)
        s->SetHorizontalNormalizedPosition(value);
    else
        s->SetVerticalNormalizedPosition(value);
}

void SnapScrollRect::Update() {
    if (!lerp) return;
    float position = 0;
    if (!ScrollPosition(position)) {
        lerp = false;
        return;
    }
    ScrollRect* s = scroll.get();
    // The glide alone moves the view: no leftover fling or spring of the scroll view.
    s->StopMovement();
    // A share of the remaining distance, so the glide slows as it nears the page. With elasticity
    // 0.1 and speed 10, a 0.02 second frame covers 2% of it; the cap at 1 keeps a long frame from
    // overshooting.
    float fraction = std::min(1.f, s->elasticity * static_cast<float>(speed) * Time::deltaTime());
    float next = position + (target - position) * fraction;
    // Shrinking steps might never land exactly, so the last bit is closed in one go and the glide
    // ends.
    if (std::fabs(next - target) < 1e-4f) {
        next = target;
        lerp = false;
    }
    SetScrollPosition(next);
}

void SnapScrollRect::OnBeginDrag(PointerEventData&) { beginDragTimer = Time::time(); }

// The finger takes over from a running glide, which would otherwise keep pulling the view to its
// target.
void SnapScrollRect::OnDrag(PointerEventData&) { lerp = false; }

void SnapScrollRect::OnEndDrag(PointerEventData&) {
    float elapsed = Time::time() - beginDragTimer;
    if (elapsed > kFlickSeconds) {
        float position = 0;
        if (ScrollPosition(position)) index = FindNearest_SlowSwipe(position, points);
        MoveToPage(index);
        return;
    }
    const ScrollRect* s = scroll.get();
    // Content moving right brings earlier pages into view, hence -1.
    direction = s && s->velocity.x > 0 ? -1 : 1;
    // The short wait lets the fling carry the view on before its position is read.
    Invoke([this] { SettleAfterFlick(); }, 0.1f);
}

void SnapScrollRect::SettleAfterFlick() {
    float position = 0;
    // The search starts at the index from before the flick, so it must not change until here.
    if (ScrollPosition(position)) index = FindNearest_FastSwipe(position, points);
    MoveToPage(index);
}

}  // namespace pondara
