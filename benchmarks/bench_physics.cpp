// Physics costs the game pays every frame: the tank's fixed step (fish bodies seeking, seaweed
// triggers) and the board's point query on a touch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/time.h"

namespace pondara {
namespace {

// Seeks a point that jumps around, with a speed cap: about what a koi does in a step.
class Seeker : public Component {
public:
    Rigidbody2D* rb = nullptr;
    Vec2 target{};
    void FixedUpdate() override {
        if ((rb->position() - target).magnitude() < 0.5f) target = {Random::Range(-3.f, 3.f), Random::Range(-5.f, 5.f)};
        Vec2 v = rb->velocity() + (target - rb->position()).normalized() * (10.f * Time::fixedDeltaTime());
        if (v.magnitude() > 3.5f) v = v.normalized() * 3.5f;
        rb->SetVelocity(v);
        rb->MoveRotation(std::atan2(v.y, v.x) * Mathf::Rad2Deg);
    }
};

void BuildTank(int fish, int weeds) {
    Engine::Reset();
    Physics2D::Reset();
    Random::InitState(7);
    for (int i = 0; i < weeds; ++i) {
        GameObject* weed = GameObject::Create("Weed" + std::to_string(i));
        weed->tag = "ItemRongReu";
        weed->transform().localPosition = {-3.f + (i % 6) * 1.2f, -5.f + (i / 6) * 3.f, 0};
        auto* box = weed->AddComponent<BoxCollider2D>();
        box->size = {0.8f, 1.6f};
        box->isTrigger = true;
    }
    for (int i = 0; i < fish; ++i) {
        GameObject* koi = GameObject::Create("Koi" + std::to_string(i));
        koi->tag = "FishKoi";
        koi->transform().localPosition = {static_cast<float>(i % 3), static_cast<float>(i / 3), 0};
        auto* rb = koi->AddComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        koi->AddComponent<CircleCollider2D>()->radius = 0.3f;
        koi->AddComponent<Seeker>()->rb = rb;
    }
}

// One fixed step of the tank (fish FixedUpdate included), per iteration.
void BM_TankFixedStep(benchmark::State& state) {
    BuildTank(static_cast<int>(state.range(0)), 18);
    Engine::Advance(1.0);  // bodies built, everyone swimming
    for (auto _ : state) Engine::Tick(Time::fixedDeltaTime());
    state.SetLabel(std::to_string(state.range(0)) + " koi, 18 seaweed triggers");
    Engine::Reset();
    Physics2D::Reset();
}
BENCHMARK(BM_TankFixedStep)->Arg(6)->Arg(60)->Unit(benchmark::kMicrosecond);

// A touch on a 9 × 9 board: one point query over the pieces' colliders.
void BM_BoardOverlapPoint(benchmark::State& state) {
    Engine::Reset();
    Physics2D::Reset();
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            GameObject* piece = GameObject::Create("Item");
            piece->transform().localPosition = {(j - 4) * 0.96f, (4 - i) * 0.96f, 0};
            piece->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
        }
    Physics2D::SyncTransforms();
    Random::InitState(3);
    int hits = 0;
    for (auto _ : state) {
        Vec2 p{Random::Range(-4.5f, 4.5f), Random::Range(-4.5f, 4.5f)};
        hits += Physics2D::OverlapPoint(p) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
    Engine::Reset();
    Physics2D::Reset();
}
BENCHMARK(BM_BoardOverlapPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pondara
