#pragma once
// How a destroyed piece looks while the board still holds its cell: it pops at once (a quick
// swell, then shrink and fade) and stays invisible until the cell is freed. Only the picture
// changes; counters, scores and timing stay with the destruction itself, whose own tween drives
// the picture (a tween of its own would be one more timed moment for a jumping clock).
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace pondara {

class GameObject;
class SpriteRenderer;
class Transform;

namespace DestroyLook {
// Seconds the pop takes once it starts.
constexpr float kPopSeconds = 0.26f;

// Scale and opacity of a popping piece `t` seconds after its pop began (t < 0: not yet).
struct PopFrame {
    float scale;
    float alpha;
};
PopFrame PopAt(float t);
// A layered obstacle that loses one layer only flinches (its thinner self replaces it later).
PopFrame FlinchAt(float t);

// When a blast `cells` away from its source reaches a piece: the stripe beam grows from 5 % to
// its full 16 units along an out-cubic curve in 0.6 s, and a piece pops as the beam passes it.
float BeamReachSeconds(float cells);
// A bomb's ring spreads at a steady pace.
float RingReachSeconds(float cells);

// The look of one piece being destroyed: the scale and opacities it had when it began.
class Popping {
public:
    Popping(GameObject* piece, float delay, bool flinchOnly);
    // Shows the piece `seconds` after its destruction started.
    void Show(float seconds);

private:
    Transform* transform_ = nullptr;
    Vec3 baseScale_{1, 1, 1};
    struct Part {
        Ref<SpriteRenderer> renderer;
        float alpha;
    };
    void Collect(GameObject& o);

    std::vector<Part> parts_;
    float delay_ = 0;
    bool flinchOnly_ = false;
};
}  // namespace DestroyLook

}  // namespace pondara
