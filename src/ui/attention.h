#pragma once

namespace pondara {

// How long a loop that only draws the eye (a bobbing title, a pulsing button, a turning glow)
// runs before it rests: a screen left alone comes to rest, and its window can sleep.
inline constexpr float kAttentionSeconds = 8.f;

}  // namespace pondara
