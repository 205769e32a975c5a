// Which part of a picture a fill amount shows, as triangles (progress bars, radial timers).
#include <algorithm>
#include <cmath>

#include "platform/graphics.h"

namespace pondara {

// Positions and texture coordinates come from the same fractions, so a partial fill cuts the
// picture off instead of squeezing it. `None` ignores `amount`.
std::vector<FillVertex> FillGeometry(const Rect& rect, FillMethod method, float amount) {
    std::vector<FillVertex> out;
    float a = method == FillMethod::None ? 1.f : std::clamp(amount, 0.f, 1.f);
    if (a <= 0.f || rect.w <= 0 || rect.h <= 0) return out;
    auto vertex = [&](float u, float v) { return FillVertex{{rect.x + u * rect.w, rect.y + v * rect.h}, {u, v}}; };
    auto quad = [&](float u0, float v0, float u1, float v1) {
        FillVertex tl = vertex(u0, v0), tr = vertex(u1, v0), br = vertex(u1, v1), bl = vertex(u0, v1);
        out = {tl, tr, br, tl, br, bl};
    };
    switch (method) {
        case FillMethod::None: quad(0, 0, 1, 1); break;
        case FillMethod::Horizontal: quad(0, 0, a, 1); break;
        // v grows downwards, so filling from the bottom starts at 1 - a: an amount of 0.25 shows v
        // from 0.75 to 1.
        case FillMethod::Vertical: quad(0, 1 - a, 1, 1); break;
        case FillMethod::Radial360: {
            // A fan about the centre, clockwise from 12 o'clock, following the rect's edge.
            float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
            // Follows the ray at `theta` to whichever side it meets first; the huge value rules
            // out sides the ray runs parallel to.
            auto edge = [&](float theta) {
                float dx = std::sin(theta), dy = -std::cos(theta);
                float t = std::min(std::fabs(dx) > 1e-7f ? hw / std::fabs(dx) : 1e30f,
                                   std::fabs(dy) > 1e-7f ? hh / std::fabs(dy) : 1e30f);
                return vertex(0.5f + dx * t / rect.w, 0.5f + dy * t / rect.h);
            };
            float end = a * 2 * Mathf::PI;
            float corner = std::atan2(hw, hh);
            std::vector<float> angles{0.f};
            // Corners inside the sweep become fan points, or a triangle would cut straight across
            // them. A square at 0.5 gets the angles 0, π/4, 3π/4 and π, so three triangles.
            for (float c : {corner, Mathf::PI - corner, Mathf::PI + corner, 2 * Mathf::PI - corner})
                if (c < end) angles.push_back(c);
            angles.push_back(end);
            FillVertex centre = vertex(0.5f, 0.5f);
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                // Skips the empty sliver left when the sweep ends almost on a corner.
                if (angles[i + 1] - angles[i] < 1e-6f) continue;
                out.push_back(centre);
                out.push_back(edge(angles[i]));
                out.push_back(edge(angles[i + 1]));
            }
            break;
        }
    }
    return out;
}

}  // namespace pondara
