#pragma once
// Where the level HUD's panels stand. A portrait screen (or one not much wider than square) keeps
// the top bar across the top, the progress bar under it and the booster bar along the bottom. A
// wide one (a landscape phone, a desktop window) puts the level, score and moves on a card left of
// the board with the progress bar under it, the targets on a card to the right with the boosters
// under them, so that the board can take the whole height. The layout follows the window when it
// changes shape.
#include <optional>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace pondara {

class HudLayout : public Component {
public:
    // Canvas units one side column takes on a wide screen, margins included.
    static constexpr float kSideColumn = 500;
    // The root canvas's size (canvas units) on a screen of this many pixels.
    static Vec2 CanvasSizeFor(Vec2 screenPx);
    // Whether a canvas of this size is wide enough for the columns beside a board of fair size.
    static bool IsWide(Vec2 canvasSize);

    // The camera that shows a board of `boardSize` world units centred at `boardCenterY` between
    // the two columns of a wide screen, as large as the height and the room between them allow.
    struct BoardView {
        float orthographicSize = 0;
        float centerY = 0;
    };
    static BoardView WideBoardView(Vec2 screenPx, Vec2 boardSize, float boardCenterY);

    Ref<GameObject> topBar, levelText, scoreText, movesBox, movesCaption, movesText;
    Ref<GameObject> targetsCard, targets, progressPanel;
    // The booster bar: its children are the pause button and the booster places, in that order.
    Ref<GameObject> boosterBar;

    bool wide() const { return wide_; }
    // On a wide screen, the empty part of the left column under the progress bar (world units,
    // x, y the lower-left corner), where words such as a tutorial's can stand beside the board.
    std::optional<Rect> FreeSideArea() const;
    // Lays the panels out for one of the two shapes at once.
    void Apply(bool wide);
    void LateUpdate() override;

private:
    bool applied_ = false;
    float builtTypeSizes_[4] = {};
    bool wide_ = false;
};

}  // namespace pondara
