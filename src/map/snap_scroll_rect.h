#pragma once
// The map's pages: a horizontal (or vertical) scroll view that snaps to whole pages. A short flick
// moves one page its way, a slow drag settles on the nearest page, and the view glides there.
// When the map opens it jumps to the page of the highest opened level and clears the clouds up
// to it.
#include <functional>
#include <string>
#include <vector>

#include "platform/event_system.h"
#include "platform/object.h"

namespace pondara {

class ScrollRect;
class Text;
class LevelControl;

struct ScaleItem {
    bool enabled = false;
    float scaleNormal = 1.0f;
    float scaleTo = 1.2f;
    float time = 0.3f;
};

class SnapScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    int screens = 1;
    std::vector<float> points;
    int speed = 10;
    float stepSize = 0;
    Ref<ScrollRect> scroll;
    bool lerp = false;
    float target = 0;
    int index = 0;
    std::vector<Ref<GameObject>> indicators;
    std::vector<Ref<GameObject>> indicators_Back;
    Ref<Text> tabName;
    std::string tabNamePrefix;
    ScaleItem scaleItem;
    std::function<void(int)> onPageChanged;
    std::vector<Ref<GameObject>> _backGround;
    std::vector<Ref<GameObject>> _may;  // cloud covers
    Ref<LevelControl> _levelControl;    // kept for the scene's sake
    int level = 0;
    float beginDragTimer = 0;
    int direction = 1;

    // Seconds a drag may last and still count as a flick.
    static constexpr float kFlickSeconds = 0.15f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void MoveToPage(int pageIndex);
    void SetPage(int pageIndex);
    void ToPageMap(int pageIndex) { MoveToPage(pageIndex); }
    void NextPage() { MoveToPage(index + 1); }
    void PreviousPage() { MoveToPage(index - 1); }
    void InitPoints(int count);
    void UpdateIndicator();
    void ScaleEffect(int pageIndex, bool immediate);
    int FindNearest_SlowSwipe(float f, const std::vector<float>& array) const;
    int FindNearest_FastSwipe(float f, const std::vector<float>& array) const;

    // The page that holds `openedLevel` (ten levels a page, nine pages at most).
    static int PageOfLevel(int openedLevel);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    // The scrolling axis's normalized position, or nothing when the view scrolls neither way.
    bool ScrollPosition(float& out) const;
    void SetScrollPosition(float value);
    void SettleAfterFlick();
};

}  // namespace pondara
