#pragma once
// What the board tells the level's interface, as interfaces the board owns: the interface's
// components (UITop, UITarget) implement them, and the scene builder hands them to the board.
#include <optional>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace pondara {

// Moves, score and the star bar.
class BoardHud {
public:
    virtual void DecreaseMoves(bool effect) = 0;
    virtual void UpdateProgressBar(int score) = 0;
    virtual void UpdateScoreAmount(int score) = 0;
    // Where the moves counter shows, in the world (a bonus star leaves from there).
    virtual std::optional<Vec3> MovesCounterPosition() const = 0;

protected:
    ~BoardHud() = default;
};

// The targets' counters.
class BoardTargetsHud {
public:
    // Shows how much the target in slot `target` (1..4) still needs.
    virtual void UpdateTargetAmount(int target) = 0;

protected:
    ~BoardTargetsHud() = default;
};

// A weak link to a component that implements one of those interfaces: null once it is destroyed.
template <class Interface>
class HudLink {
public:
    HudLink() = default;
    HudLink(std::nullptr_t) {}
    template <class T>
    HudLink(T* component) : component_(component), interface_(component) {}

    Interface* get() const { return component_ ? interface_ : nullptr; }
    Interface* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Ref<Component> component_;
    Interface* interface_ = nullptr;
};

}  // namespace pondara
