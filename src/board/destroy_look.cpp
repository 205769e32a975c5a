/*
 * Works out how a destroyed piece looks at a given moment and writes that onto its pictures. The
 * curves depend on time or distance alone; Popping records a piece's scale and opacities once,
 * then applies a curve to them on each Show call. It keeps no clock, so the caller supplies the
 * elapsed seconds.
 */
#include "board/destroy_look.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/sprite_renderer.h"

namespace pondara::DestroyLook {

namespace {
constexpr float kSwellShare = 0.3f;  // of the pop spent swelling
constexpr float kSwellScale = 1.22f;
constexpr float kFlinchSeconds = 0.3f, kFlinchDepth = 0.16f;
constexpr float kBeamStart = 0.05f, kBeamHalfLength = 8.f, kBeamSeconds = 0.6f, kCellPitch = 0.96f;
constexpr float kRingSecondsPerCell = 0.05f;
}  // namespace

PopFrame PopAt(float t) {
    if (t < 0) return {1, 1};
    // Past kPopSeconds u stays at 1, which gives scale 0 and alpha 0, so the piece remains hidden
    // however long its cell is still held.
    float u = std::min(1.f, t / kPopSeconds);
    if (u < kSwellShare) {
        float s = u / kSwellShare;
        return {1 + (kSwellScale - 1) * (1 - (1 - s) * (1 - s)), 1};
    }
    float s = (u - kSwellShare) / (1 - kSwellShare);
    return {kSwellScale * (1 - s * s), 1 - s};
}

PopFrame FlinchAt(float t) {
    if (t < 0 || t >= kFlinchSeconds) return {1, 1};
    float u = t / kFlinchSeconds;
    // A full sine wave that fades out: the piece dips to 0.88 at a quarter of the time, overshoots
    // to 1.04 at three quarters and ends at 1.
    return {1 - kFlinchDepth * std::sin(u * 3.14159265f * 2) * (1 - u), 1};
}

float BeamReachSeconds(float cells) {
    // Inverse of scale(u) = start + (1 - start) * (1 - (1 - u)^3).
    float need = (std::fabs(cells) * kCellPitch / kBeamHalfLength - kBeamStart) / (1 - kBeamStart);
    // Four cells away need is (0.48 - 0.05) / 0.95 = 0.453, reached after about 0.11 s. The clamp
    // gives 0 s at the source and 0.6 s beyond the beam's end.
    need = std::clamp(need, 0.f, 1.f);
    return kBeamSeconds * (1 - std::cbrt(1 - need));
}

float RingReachSeconds(float cells) { return kRingSecondsPerCell * std::fabs(cells); }

Popping::Popping(GameObject* piece, float delay, bool flinchOnly) : delay_(delay), flinchOnly_(flinchOnly) {
    if (!piece) return;
    transform_ = &piece->transform();
    baseScale_ = transform_->localScale;
    parts_.reserve(2);  // a piece shows its own picture or one colour child's
    Collect(*piece);
}

void Popping::Collect(GameObject& o) {
    // The pictures of the parts that are shown.
    if (!o.activeSelf() || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (auto* r = ComponentCast<SpriteRenderer>(c.get())) parts_.push_back({Ref<SpriteRenderer>(r), r->color.a});
    for (const auto& child : o.children()) Collect(*child);
}

void Popping::Show(float seconds) {
    if (!transform_) return;
    // A flinch ignores the delay. Both looks start from the recorded base, so repeated calls do
    // not compound.
    PopFrame f = flinchOnly_ ? FlinchAt(seconds) : PopAt(seconds - delay_);
    transform_->localScale = {baseScale_.x * f.scale, baseScale_.y * f.scale, baseScale_.z};
    for (const Part& part : parts_)
        if (SpriteRenderer* r = part.renderer.get()) r->color.a = part.alpha * f.alpha;
}

}  // namespace pondara::DestroyLook
