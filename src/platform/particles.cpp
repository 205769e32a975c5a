#include "platform/particles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/auto_tween.h"
#include "platform/engine.h"
#include "platform/engine_context.h"
#include "platform/templates.h"
#include "platform/time.h"

namespace pondara {

namespace {

struct ParticleWorld {
    // Enabled systems in the order they were enabled; an entry whose ticket its system no longer
    // holds stands for nothing and is dropped at the next simulation.
    struct Entry {
        Ref<ParticleSystem> system;
        uint64_t ticket;
    };
    std::vector<Entry> systems;
    uint64_t nextTicket = 1;
    bool untidy = false;
    uint64_t seedBase = 0x5eed0f9a27c1ULL;
    uint64_t seedCount = 0;
};
[[gnu::always_inline]] inline ParticleWorld& W() { return ContextState<ParticleWorld>(); }

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

Vec2 JsonRange(const nlohmann::json& p, const char* key, Vec2 fallback) {
    auto it = p.find(key);
    if (it == p.end()) return fallback;
    if (it->is_number()) {
        float v = it->get<float>();
        return {v, v};
    }
    return JsonVec2(*it, fallback);
}

// Steps of motion kept waiting at most (a few seconds of frames).
constexpr size_t kMostPendingSteps = 512;

const Sprite* DefaultParticle() {
    static auto s = Sprite::Solid(Color::White());
    return s.get();
}

}  // namespace

// ---------------------------------------------------------------- ParticleSystem

void ParticleSystem::Load(const nlohmann::json& p) {
    if (!p.is_object()) return;
    auto num = [&](const char* key, float fallback) {
        auto it = p.find(key);
        return it != p.end() && it->is_number() ? it->get<float>() : fallback;
    };
    auto flag = [&](const char* key, bool fallback) {
        auto it = p.find(key);
        return it != p.end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    if (auto it = p.find("image"); it != p.end() && it->is_string()) sprite = Sprites::Load(it->get<std::string>());
    burst = std::max(0, static_cast<int>(num("burst", static_cast<float>(burst))));
    rate = std::max(0.f, num("rate", rate));
    duration = std::max(0.f, num("duration", duration));
    loop = flag("loop", loop);
    lifetime = JsonRange(p, "lifetime", lifetime);
    speed = JsonRange(p, "speed", speed);
    angle = JsonRange(p, "angle", angle);
    size = JsonRange(p, "size", size);
    endSize = num("endSize", endSize);
    if (p.contains("colorStart")) colorStart = JsonColor(p["colorStart"], colorStart);
    if (p.contains("colorEnd")) colorEnd = JsonColor(p["colorEnd"], colorEnd);
    gravity = num("gravity", gravity);
    rotation = JsonRange(p, "rotation", rotation);
    spin = JsonRange(p, "spin", spin);
    radius = std::max(0.f, num("radius", radius));
    if (auto it = p.find("layer"); it != p.end() && it->is_string())
        layer = SortingLayers::Find(it->get<std::string>());
    order = static_cast<int>(num("order", static_cast<float>(order)));
    stepRate = std::max(0.f, num("stepRate", stepRate));
    playOnEnable = flag("playOnAwake", playOnEnable);
    maxParticles = std::max(1, static_cast<int>(num("maxParticles", static_cast<float>(maxParticles))));
}

std::unique_ptr<Component> ParticleSystem::CopySettings() const {
    // Loaded and not yet played: no particle, no pending step, the stream not yet seeded by Play.
    if (typeid(*this) != typeid(ParticleSystem)) return nullptr;
    return std::make_unique<ParticleSystem>(*this);
}

void ParticleSystem::Play() {
    auto& w = W();
    random_.Seed(SplitMix(w.seedBase + w.seedCount++));
    emitting_ = true;
    burstPending_ = true;
    time_ = 0;
    accumulator_ = 0;
    Engine::MarkChanged();
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    burstPending_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    if (!ages_.empty()) Engine::MarkChanged();
    particles_.clear();
    undrawn_.clear();
    pendingSteps_.clear();
    ages_.clear();
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
    // Reading is what makes the motion worth working out; the result is the same either way.
    const_cast<ParticleSystem*>(this)->CatchUp();
    return particles_;
}

void ParticleSystem::DrawPending() {
    // The draws a particle's birth made, in their order (the life among them is already known).
    for (auto& u : undrawn_) {
        RandomStream& r = u.stream;
        for (size_t k = 0; k < u.count; ++k) {
            Particle& p = particles_[u.index + k];
            float a = r.Range(u.angle.x, u.angle.y) * Mathf::Deg2Rad;
            float v = r.Range(u.speed.x, u.speed.y);
            if (u.radius > 0) {
                float d = u.radius * std::sqrt(r.Value());
                float t = r.Range(0.f, 2 * Mathf::PI);
                p.position += Vec2{std::cos(t) * d, std::sin(t) * d};
            }
            p.velocity = {std::cos(a) * v, std::sin(a) * v};
            r.Skip(1);
            p.startSize = r.Range(u.size.x, u.size.y);
            p.rotation = r.Range(u.rotation.x, u.rotation.y);
            p.spin = r.Range(u.spin.x, u.spin.y);
        }
    }
    undrawn_.clear();
    emissionOpen_ = false;
}

void ParticleSystem::CatchUp() {
    DrawPending();
    if (pendingSteps_.empty()) return;
    const auto steps = static_cast<uint32_t>(pendingSteps_.size());
    // Step by step, in the order stepping every frame would take: the same sums to the last bit.
    for (auto& p : particles_) {
        for (uint32_t k = p.moved; k < steps && p.age < p.life; ++k) {
            float dt = pendingSteps_[k];
            p.age += dt;
            p.velocity.y += gravity * dt;
            p.position += p.velocity * dt;
            p.rotation += p.spin * dt;
        }
        p.moved = 0;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    pendingSteps_.clear();
}

void ParticleSystem::Spawn(Vec2 origin) {
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        CatchUp();  // the dead ones still listed do not count
        if (static_cast<int>(particles_.size()) >= maxParticles) return;
    }
    // Of the birth's draws (direction, speed, the spot on the disc, life, size, rotation, spin)
    // only the life decides anything unseen; the others are made when someone looks.
    Particle p;
    p.position = origin;
    // Born right after the last one of this emission: its draws follow that one's.
    if (emissionOpen_ && !undrawn_.empty() && undrawn_.back().index + undrawn_.back().count == particles_.size())
        ++undrawn_.back().count;
    else
        undrawn_.push_back({particles_.size(), 1, random_, angle, speed, size, rotation, spin, radius});
    emissionOpen_ = true;
    random_.Skip(radius > 0 ? 4 : 2);
    p.life = std::max(0.01f, random_.Range(lifetime.x, lifetime.y));
    random_.Skip(3);
    p.moved = static_cast<uint32_t>(pendingSteps_.size());
    particles_.push_back(p);
    // Born now, at age 0, with whoever else is.
    for (auto& g : ages_)
        if (g.age == 0.f) {
            g.longestLife = std::max(g.longestLife, p.life);
            return;
        }
    ages_.push_back({0.f, p.life});
}

void ParticleSystem::SpawnMany(Vec2 origin, int count) {
    // What `count` calls of Spawn make when none of them meets the limit, in one go: one entry
    // of undrawn draws, the same draws of the stream, one age group for them all.
    undrawn_.push_back(
        {particles_.size(), static_cast<size_t>(count), random_, angle, speed, size, rotation, spin, radius});
    particles_.reserve(particles_.size() + static_cast<size_t>(count));
    const int before = radius > 0 ? 4 : 2;
    const auto moved = static_cast<uint32_t>(pendingSteps_.size());
    float longest = 0;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        random_.Skip(before);
        p.life = std::max(0.01f, random_.Range(lifetime.x, lifetime.y));
        random_.Skip(3);
        p.moved = moved;
        longest = std::max(longest, p.life);
        particles_.push_back(p);
    }
    for (auto& g : ages_)
        if (g.age == 0.f) {
            g.longestLife = std::max(g.longestLife, longest);
            return;
        }
    ages_.push_back({0.f, longest});
}

void ParticleSystem::Emit(int count) {
    if (count > 0) {
        Vec2 origin = transform().position().xy();
        if (static_cast<size_t>(maxParticles) >= particles_.size() + static_cast<size_t>(count))
            SpawnMany(origin, count);
        else
            for (int i = 0; i < count; ++i) Spawn(origin);
    }
    // The settings stay as they are for one emission; the next may come with others.
    emissionOpen_ = false;
    if (count > 0) Engine::MarkChanged();
}

void ParticleSystem::Simulate(float dt) {
    if (stepRate > 0) {
        unstepped_ += dt;
        // A hair early rather than a frame late when frames divide the step evenly.
        if (unstepped_ < 1.f / stepRate - 1e-4f) return;
        dt = unstepped_;
        unstepped_ = 0;
    }
    if (!ages_.empty()) {
        // Only the lives move on now; the motion waits in the log for someone to look.
        pendingSteps_.push_back(dt);
        for (auto& g : ages_) g.age += dt;
        std::erase_if(ages_, [](const AgeGroup& g) { return g.age >= g.longestLife; });
        if (ages_.empty()) {
            particles_.clear();
            undrawn_.clear();
            pendingSteps_.clear();
        } else if (pendingSteps_.size() >= kMostPendingSteps) {
            CatchUp();  // an endless emitter nobody looks at keeps a bounded log
        }
        Engine::MarkChanged();
    }
    if (!emitting_) return;
    if (burstPending_) {
        burstPending_ = false;
        Emit(burst);
    }
    time_ += dt;
    if (rate > 0) {
        accumulator_ += rate * dt;
        int n = static_cast<int>(accumulator_);
        accumulator_ -= static_cast<float>(n);
        Emit(n);
    }
    if (time_ >= duration) {
        if (loop && duration > 0) {
            time_ = std::fmod(time_, duration);
            burstPending_ = burst > 0;
        } else {
            emitting_ = false;
        }
    }
}

// The effects system's list of enabled systems, kept without searching it.
struct ParticleList {
    static void Join(ParticleSystem& s) {
        if (s.listed_.value) return;
        auto& w = W();
        s.listed_.value = w.nextTicket++;
        w.systems.push_back({Ref<ParticleSystem>(&s), s.listed_.value});
    }
    static void Leave(ParticleSystem& s) {
        if (!s.listed_.value) return;
        s.listed_.value = 0;
        W().untidy = true;
    }
    static bool Listed(const ParticleWorld::Entry& e, ParticleSystem*& s) {
        s = e.system.get();
        return s && s->listed_.value == e.ticket;
    }
    // Drops the entries that stand for nothing, keeping the order of the others.
    static void Tidy() {
        auto& w = W();
        if (!w.untidy) return;
        w.untidy = false;
        std::erase_if(w.systems, [](const ParticleWorld::Entry& e) {
            ParticleSystem* s = nullptr;
            return !Listed(e, s);
        });
    }
};

void ParticleSystem::OnEnable() {
    ParticleList::Join(*this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    ParticleList::Leave(*this);
    Stop(true);
}

void ParticleSystem::SubmitDraw(const Graphics::WorldView& view) {
    if (ages_.empty()) return;
    CatchUp();
    const Sprite* s = sprite ? sprite.get() : DefaultParticle();
    for (const auto& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.f, 1.f);
        float worldSize = endSize >= 0 ? Mathf::Lerp(p.startSize, endSize, t) : p.startSize;
        float px = worldSize * view.pixelsPerUnit;
        if (px <= 0.f) continue;
        Vec2 at = view.WorldToScreen(Vec3{p.position.x, p.position.y, 0});
        DrawCommand c;
        c.sprite = s;
        c.screen = {at.x - px * 0.5f, at.y - px * 0.5f, px, px};
        c.angle = -p.rotation;
        c.tint = Color::Lerp(colorStart, colorEnd, t);
        c.layer = layer;
        c.order = order;
        Graphics::Submit(c);
    }
}

// ---------------------------------------------------------------- pooled spawner

namespace {

// Marks an instance the spawner manages, with what it needs to reuse it.
class PooledEffect : public Component {
public:
    std::string path;
    float lifetime = -1;
    float age = 0;
    Vec3 restScale{1, 1, 1};
    float restRotation = 0;
    bool inPool = false;
    // The emitter or auto tween found still playing at the last look: most looks end there.
    Ref<Component> playing;
};

struct Pools {
    std::map<std::string, std::vector<Ref<GameObject>>, std::less<>> idle;
    std::vector<Ref<PooledEffect>> active;
};
[[gnu::always_inline]] inline Pools& P() { return ContextState<Pools>(); }

// Without particles or auto tweens an effect has nothing that ends it; it stays this long.
constexpr float kFallbackLifetime = 2.f;

// Whether an emitter or an auto tween on an active object at or under `go` still plays; `any`
// is set when there is one at all. Stops at the first that plays, which goes into `found`.
bool StillPlaying(const GameObject& go, bool& any, Component*& found) {
    if (!go.activeInHierarchy()) return false;
    for (const auto& owned : go.components()) {
        Component* c = owned.get();
        if (auto* s = ComponentCast<ParticleSystem>(c)) {
            any = true;
            if (s->isAlive()) {
                found = c;
                return true;
            }
        }
        if (auto* t = ComponentCast<AutoTween>(c)) {
            any = true;
            if (!t->finished()) {
                found = c;
                return true;
            }
        }
    }
    for (size_t i = 0; i < go.children().size(); ++i)
        if (StillPlaying(*go.children()[i], any, found)) return true;
    return false;
}

// Whether `c` would still be found playing by a walk over the effect's tree: it is on an active
// object at or under the effect's own, and not done.
bool StillPlays(const PooledEffect& e, Component* c) {
    const GameObject* on = c->gameObject();
    if (!on->activeInHierarchy()) return false;
    const GameObject* o = on;
    while (o && o != e.gameObject()) o = o->parentObject();
    if (!o) return false;
    if (auto* s = ComponentCast<ParticleSystem>(c)) return s->isAlive();
    if (auto* t = ComponentCast<AutoTween>(c)) return !t->finished();
    return false;
}

bool Finished(PooledEffect& e) {
    if (e.lifetime >= 0) return e.age >= e.lifetime;
    if (Component* last = e.playing.get(); last && StillPlays(e, last)) return false;
    bool any = false;
    Component* found = nullptr;
    if (StillPlaying(*e.gameObject(), any, found)) {
        e.playing = Ref<Component>(found);
        return false;
    }
    e.playing.reset();
    return any || e.age >= kFallbackLifetime;
}

void ReturnToPool(PooledEffect& e) {
    GameObject* go = e.gameObject();
    e.inPool = true;
    Tweens::Kill(go);
    go->SetActive(false);
    P().idle[e.path].emplace_back(go);
}

void EffectsPhase() {
    float dt = Time::deltaTime();
    // Simulating neither adds nor removes systems (only enabling and disabling do), so the list
    // is walked as it stands. The scratch lists keep their storage from frame to frame.
    static std::vector<Ref<PooledEffect>> still, list;
    ParticleList::Tidy();
    const auto& systems = W().systems;
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* s = nullptr;
        if (ParticleList::Listed(systems[i], s) && s->isActiveAndEnabled()) s->Simulate(dt);
    }

    auto& active = P().active;
    still.clear();
    list.swap(active);
    active.clear();
    for (auto& r : list) {
        PooledEffect* e = r.get();
        if (!e || e->inPool || e->isDestroyPending() || e->gameObject()->isDestroyPending()) continue;
        if (!e->gameObject()->activeInHierarchy()) {
            still.push_back(r);
            continue;
        }
        e->age += dt;
        if (Finished(*e))
            ReturnToPool(*e);
        else
            still.push_back(r);
    }
    // Spawns made during this pass were appended to `active` meanwhile.
    still.insert(still.end(), active.begin(), active.end());
    active.swap(still);
    still.clear();
    list.clear();
}

}  // namespace

namespace Effects {

GameObject* Spawn(const std::string& templatePath, Vec3 worldPos, Transform* parent, float lifetime) {
    Install();
    auto& pools = P();
    GameObject* go = nullptr;
    PooledEffect* effect = nullptr;
    auto& idle = pools.idle[templatePath];
    while (!idle.empty() && !go) {
        GameObject* candidate = idle.back().get();
        idle.pop_back();
        if (!candidate || candidate->isDestroyPending()) continue;
        effect = candidate->GetComponent<PooledEffect>();
        if (effect) go = candidate;
    }
    if (go) {
        Transform& t = go->transform();
        if (t.parent() != parent) t.SetParent(parent, false);
        t.localScale = effect->restScale;
        t.localRotation = effect->restRotation;
        t.SetPosition(worldPos);
        go->SetActive(true);
    } else {
        const Prefab* prefab = Templates::Load(templatePath);
        if (!prefab) return nullptr;
        go = Templates::Instantiate(prefab, worldPos, parent);
        if (!go) return nullptr;
        effect = go->AddComponent<PooledEffect>();
        effect->path = templatePath;
        effect->restScale = go->transform().localScale;
        effect->restRotation = go->transform().localRotation;
    }
    effect->inPool = false;
    effect->playing.reset();
    effect->age = 0;
    effect->lifetime = lifetime;
    pools.active.emplace_back(effect);
    Engine::MarkChanged();
    return go;
}

void Despawn(GameObject* instance) {
    if (!instance) return;
    auto* e = instance->GetComponent<PooledEffect>();
    if (!e) {
        Object::Destroy(instance);
        return;
    }
    if (!e->inPool) ReturnToPool(*e);
}

bool IsPooled(const GameObject* go) {
    for (; go; go = go->parentObject())
        if (go->GetComponent<PooledEffect>()) return true;
    return false;
}

int PooledCount(const std::string& templatePath) {
    auto it = P().idle.find(templatePath);
    if (it == P().idle.end()) return 0;
    int n = 0;
    for (auto& r : it->second)
        if (r.get()) ++n;
    return n;
}

int ActiveCount(const std::string& templatePath) {
    int n = 0;
    for (auto& r : P().active)
        if (PooledEffect* e = r.get(); e && !e->inPool && e->path == templatePath) ++n;
    return n;
}

void ClearPools() {
    P().idle.clear();
    P().active.clear();
}

void SeedRandom(uint64_t seed) {
    W().seedBase = seed;
    W().seedCount = 0;
}

void Install() {
    static bool installed = false;  // the engine's systems serve every game
    if (installed) return;
    installed = true;
    Engine::AddSystem(EnginePhase::AfterUpdate, EffectsPhase);
}

}  // namespace Effects

}  // namespace pondara
