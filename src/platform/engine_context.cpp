#include "platform/engine_context.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine.h"

namespace pondara {

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() {
    if (!made_.empty()) {
        // Torn down as its own game, with OnDisable / OnDestroy, then back to the one that was.
        EngineContext& was = MakeCurrent(*this);
        Engine::Reset();
        Clear();
        if (&was != this) MakeCurrent(was);
    }
    auto& bindings = Bindings();
    for (size_t i = 0; i < parked_.size(); ++i)
        if (parked_[i]) bindings[i].destroy(parked_[i]);
}

EngineContext& EngineContext::Root() {
    // Never destroyed: the process's own game lives as long as the process, like its statics did.
    static EngineContext* root = new EngineContext;
    if (!current_) current_ = root;
    return *current_;
}

size_t EngineContext::NewSlotId() {
    static size_t next = 0;
    if (next >= kMaxSlots) {
        std::fprintf(stderr, "EngineContext: more than %zu kinds of state\n", kMaxSlots);
        std::abort();
    }
    return next++;
}

std::vector<EngineContext::Binding>& EngineContext::Bindings() {
    // Never destroyed: each binding's first value lives as long as the variable it belongs to.
    static auto* bindings = new std::vector<Binding>;
    return *bindings;
}

void EngineContext::BindErased(Binding binding) {
    binding.initial = binding.copy(binding.variable);
    Bindings().push_back(binding);
}

void* EngineContext::Create(size_t id, void* (*make)(), void (*destroy)(void*)) {
    void* object = make();
    slots_[id] = {object, destroy};
    made_.push_back(id);
    return object;
}

void EngineContext::Clear() {
    // A destructor that asks for state already gone gets it made again; that is cleared too.
    for (size_t guard = 0; !made_.empty() && guard < 8 * kMaxSlots; ++guard) {
        size_t id = made_.back();
        made_.pop_back();
        Slot slot = slots_[id];
        slots_[id] = {};
        if (slot.object) slot.destroy(slot.object);
    }
}

EngineContext& EngineContext::MakeCurrent(EngineContext& next) {
    EngineContext& was = Current();
    if (&next == &was) return was;
    auto& bindings = Bindings();
    was.parked_.resize(bindings.size(), nullptr);
    next.parked_.resize(bindings.size(), nullptr);
    for (size_t i = 0; i < bindings.size(); ++i) {
        Binding& b = bindings[i];
        if (!next.parked_[i]) next.parked_[i] = b.copy(b.initial);
        b.swap(b.variable, next.parked_[i]);
        was.parked_[i] = next.parked_[i];
        next.parked_[i] = nullptr;
    }
    current_ = &next;
    // Caches keyed by the hierarchy version were built for the other game.
    Engine::NoteRemoval();
    return was;
}

EngineContext::Scope::Scope() : mine_(std::make_unique<EngineContext>()), previous_(&Current()) { MakeCurrent(*mine_); }

EngineContext::Scope::~Scope() {
    MakeCurrent(*previous_);
    mine_.reset();
}

}  // namespace pondara
