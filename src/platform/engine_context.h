#pragma once
// Who owns a game's state. Every file keeps its own state type private and reaches this game's
// instance through `ContextState<T>()`: the current context creates it on first use. A tool
// that holds several games gives each one a context (`EngineContext::Scope`) and switches
// between them; `Engine::Reset` gives the current context fresh contents.
//
// What every game shares stays process-wide on purpose: the log file, the application's identity
// and data folder, the window, renderer and audio device, loaded textures, fonts and sounds,
// parsed data (templates, animator controllers) and everything registered once at start-up
// (object factories, scenes, script commands, the engine's frame systems).
//
// A few class statics are read on every frame (the clock, the random stream in use, the game's
// `instance` pointers): they stay plain variables, bound with `Bind`, and a switch of contexts
// swaps their values. One thread only, like the engine.
#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace pondara {

class EngineContext {
public:
    static constexpr size_t kMaxSlots = 64;

    EngineContext();
    // Tears its game down as `Engine::Reset` does (while current), unless it never made anything.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // Inlined where they are asked for: the frame loop reaches its state thousands of times a frame.
    [[gnu::always_inline]] static EngineContext& Current() { return current_ ? *current_ : Root(); }

    // This context's instance of `T`, made on first use.
    template <class T>
    [[gnu::always_inline]] T& Get() {
        if (void* p = slots_[SlotOf<T>()].object) [[likely]]
            return *static_cast<T*>(p);
        return Made<T>();
    }

    // Destroys everything this context made, last made first (while it is current, so that
    // destructors reach their own game). What is asked for afterwards is made again, fresh.
    void Clear();

    // A fresh context, current from construction to destruction; then the previous one is again.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        EngineContext& context() { return *mine_; }

    private:
        std::unique_ptr<EngineContext> mine_;
        EngineContext* previous_;
    };
    // Makes `context` current, for a tool that keeps its contexts itself (each must outlive its
    // time as current). Returns the one that was.
    static EngineContext& MakeCurrent(EngineContext& context);

    // Binds a process-wide variable to the contexts: each context has its own value, which starts
    // as the variable's value at the time of binding. Call once per variable, at start-up.
    template <class T>
    static bool Bind(T& variable) {
        BindErased({&variable, [](const void* v) -> void* { return new T(*static_cast<const T*>(v)); },
                    [](void* v, void* saved) { std::swap(*static_cast<T*>(v), *static_cast<T*>(saved)); },
                    [](void* saved) { delete static_cast<T*>(saved); }, nullptr});
        return true;
    }

private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    struct Binding {
        void* variable;
        void* (*copy)(const void*);
        void (*swap)(void*, void*);
        void (*destroy)(void*);
        void* initial;
    };

    template <class T>
    static size_t SlotOf() {
        static const size_t id = NewSlotId();
        return id;
    }
    template <class T>
    static void* Make() {
        return new T();
    }
    // Out of the way of the inlined lookups.
    template <class T>
    [[gnu::noinline]] T& Made() {
        return *static_cast<T*>(Create(SlotOf<T>(), &Make<T>, &Destroy<T>));
    }
    template <class T>
    static void Destroy(void* p) {
        delete static_cast<T*>(p);
    }
    static size_t NewSlotId();
    static EngineContext& Root();
    static void BindErased(Binding binding);
    static std::vector<Binding>& Bindings();
    void* Create(size_t id, void* (*make)(), void (*destroy)(void*));
    void SwapBound();

    std::array<Slot, kMaxSlots> slots_{};
    std::vector<size_t> made_;   // slot ids in the order they were made
    std::vector<void*> parked_;  // bound values of this context while another one is current

    static inline EngineContext* current_ = nullptr;
};

// This game's instance of a file's state.
template <class T>
[[gnu::always_inline]] inline T& ContextState() {
    return EngineContext::Current().Get<T>();
}

}  // namespace pondara
