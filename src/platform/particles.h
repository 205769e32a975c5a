#pragma once
// Particle effects: a simple emitter component, and a pooled spawner for effect templates
// ("Effects/Rainbow"): finished instances go back to a pool per path and are reused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/random.h"

namespace pondara {

// Particles live in world space: once emitted they no longer follow the emitter, and their sizes
// are world units (the emitter's scale does not change them). Simulated after Update with the
// frame's time, from a random stream of their own (never the game's).
//
// Emission and the particles' lives are kept up every step; their motion is worked out only when
// something looks (drawing, particles(), particleCount()), by replaying the steps since then one
// by one, so what is read is exactly what stepping every frame gives. A new particle draws only
// its life at birth; its direction, speed, size and spin are drawn from the same place in its
// stream, with the settings of its birth, when first looked at. Headless, nothing looks, and a
// burst costs a few additions per step until its last particle dies. The motion settings
// (gravity) are read when the motion is worked out: change them only while no particle flies.
class ParticleSystem : public Component, public WorldDrawable {
public:
    std::shared_ptr<Sprite> sprite;  // null: soft white squares
    int burst = 10;                  // emitted at once when playing starts (and each loop)
    float rate = 0;                  // per second while emitting
    float duration = 1;              // seconds of emission
    bool loop = false;
    Vec2 lifetime{0.5f, 1.f};  // seconds, min..max
    Vec2 speed{1.f, 2.f};      // world units per second
    Vec2 angle{0.f, 360.f};    // degrees, counter-clockwise from +x
    Vec2 size{0.1f, 0.2f};     // world units
    float endSize = -1;        // world units at the end of life; negative keeps the start size
    Color colorStart = Color::White();
    Color colorEnd{1, 1, 1, 0};
    float gravity = 0;        // vertical acceleration, world units/s², positive is up
    Vec2 rotation{0.f, 0.f};  // start rotation, degrees
    Vec2 spin{0.f, 0.f};      // degrees per second
    float radius = 0;         // emitted from a disc of this radius around the emitter
    SortingLayer layer = SortingLayers::Default();
    int order = 0;
    bool playOnEnable = true;
    int maxParticles = 1000;
    // Moves per second, 0 = every frame. Slow drifting ones (bubbles) look the same moved a
    // little less often, and the frames in between draw nothing new.
    float stepRate = 0;

    // {"image", "burst", "rate", "duration", "loop", "lifetime": [min, max], "speed", "angle",
    //  "size", "endSize", "colorStart", "colorEnd", "gravity", "rotation", "spin", "radius", "layer", "order",
    //  "playOnAwake", "stepRate"}
    void Load(const nlohmann::json& params) override;
    std::unique_ptr<Component> CopySettings() const override;
    bool ResetToSettings(const Component& prototype) override { return AssignSettings(*this, prototype); }

    void Play();
    // Stops emitting; particles in the air live on unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    // New particles live this long (the wheels shorten their sparkles as a spin slows).
    void SetStartLifetime(float seconds) { lifetime = {seconds, seconds}; }
    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still in the air.
    bool isAlive() const { return emitting_ || !ages_.empty(); }
    int particleCount() const { return static_cast<int>(particles().size()); }

    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1, startSize = 0.1f, rotation = 0, spin = 0;
        uint32_t moved = 0;  // steps of the pending log already applied
    };
    // The particles in the air, moved up to now.
    const std::vector<Particle>& particles() const;

    // Advances emission and every particle (the effects system calls it after Update).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void SubmitDraw(const Graphics::WorldView& view) override;

private:
    void Spawn(Vec2 origin);
    void SpawnMany(Vec2 origin, int count);
    // Replays the pending steps on every particle and drops those that died meanwhile.
    void CatchUp();
    // Makes the draws of the particles born since the last look.
    void DrawPending();

    // Particles that share an age live and die together with it: one entry per distinct age,
    // with the longest life among them. Empty exactly when no particle is alive.
    struct AgeGroup {
        float age = 0, longestLife = 0;
    };
    // What the start draws of particles born one after another in one emission need: where the
    // stream stood at the first one's birth and the settings then. Each particle's draws follow
    // the one before it's in the stream.
    struct Undrawn {
        size_t index;
        size_t count;
        RandomStream stream;
        Vec2 angle, speed, size, rotation, spin;
        float radius;
    };
    std::vector<Particle> particles_;  // in emission order; may hold dead ones until CatchUp
    std::vector<Undrawn> undrawn_;     // born since the last look, in emission order
    std::vector<float> pendingSteps_;  // step times not yet applied to the particles' motion
    std::vector<AgeGroup> ages_;
    RandomStream random_;
    bool emitting_ = false;
    bool burstPending_ = false;
    bool emissionOpen_ = false;  // the last entry of undrawn_ is this emission's (see Emit)
    float time_ = 0;
    float accumulator_ = 0;
    float unstepped_ = 0;  // frame time not yet simulated (with a stepRate)
    // Which entry of the effects system's list stands for this one while enabled (0: none). A
    // copy or an assignment of settings is not in the list.
    struct ListTicket {
        uint64_t value = 0;
        ListTicket() = default;
        ListTicket(const ListTicket&) {}
        ListTicket& operator=(const ListTicket&) { return *this; }
    };
    ListTicket listed_;
    friend struct ParticleList;
};

namespace Effects {
// An instance of the effect template at `worldPos` (under `parent` if given), taken from the
// pool of that path when one has finished, else made. It goes back to the pool when its
// particles and auto tweens are done, or after `lifetime` seconds when that is not negative.
// Null (and the template's log line) when the template does not exist.
GameObject* Spawn(const std::string& templatePath, Vec3 worldPos, Transform* parent = nullptr, float lifetime = -1);
// Returns an instance to its pool now.
void Despawn(GameObject* instance);
// Instances of a path waiting in the pool, and in play.
int PooledCount(const std::string& templatePath);
int ActiveCount(const std::string& templatePath);
// Whether the object (or one above it) is an instance the spawner manages.
bool IsPooled(const GameObject* go);
// Forgets every pool (the instances themselves belong to their scenes).
void ClearPools();
// Seeds the particles' own random stream (tests, replays).
void SeedRandom(uint64_t seed);
// Registers the simulation with the engine (idempotent).
void Install();
}  // namespace Effects

}  // namespace pondara
