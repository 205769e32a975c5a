#pragma once
// Weak references to engine objects. A Ref reads as null once its target has been destroyed, so
// "if it still exists" is a plain null test and a stale pointer is never followed.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace pondara {

class Object;

// One liveness cell per object, shared by every Ref to it; the object clears it when it dies.
// Objects live on the main thread only, so the count is a plain integer (the frame loop copies
// Refs by the thousand; an atomic count was a visible share of a headless frame).
class AliveCell {
public:
    AliveCell() = default;
    AliveCell(std::nullptr_t) {}
    static AliveCell For(Object* target) {
        AliveCell cell;
        cell.block_ = new Block{target, 1};
        return cell;
    }
    AliveCell(const AliveCell& o) : block_(o.block_) {
        if (block_) ++block_->count;
    }
    AliveCell(AliveCell&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
    AliveCell& operator=(AliveCell o) noexcept {
        std::swap(block_, o.block_);
        return *this;
    }
    ~AliveCell() { reset(); }
    void reset() {
        if (block_ && --block_->count == 0) delete block_;
        block_ = nullptr;
    }
    explicit operator bool() const { return block_ != nullptr; }
    Object*& operator*() const { return block_->target; }
    // Whether anyone but the object holds it.
    bool shared() const { return block_ && block_->count > 1; }

private:
    struct Block {
        Object* target;
        long count;
        // A cell comes and goes with every object: freed ones wait for the next object.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    Block* block_ = nullptr;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in object.h, where Object is complete
    template <class U>
    Ref(const Ref<U>& other) : cell_(other.cell_) {
        static_assert(std::is_base_of_v<T, U>, "Ref conversion only toward a base class");
    }

    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { cell_.reset(); }

private:
    template <class U>
    friend class Ref;
    AliveCell cell_;
};

}  // namespace pondara
