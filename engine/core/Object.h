#pragma once
// Base of everything that lives in a world (game objects and components),
// and Ref<T>, the reference that turns empty once its target is destroyed.
//
// Raw pointers are fine for calls within a frame; anything kept across frames
// that may outlive its target (static instances, links between scene and
// persistent objects) is held as a Ref.

#include <cstddef>
#include <cstdint>
#include <utility>

/// Shared by an object and every handle to it; `alive` clears when the object
/// is freed. Counted by hand: everything runs on the main thread.
struct ObjectLife {
    uint32_t refs = 1;
    bool alive = true;
};

/// A counted hold on an object's life record.
class LifeHandle {
public:
    LifeHandle() = default;
    explicit LifeHandle(ObjectLife* life) : life_(life) {
        if (life_) ++life_->refs;
    }
    LifeHandle(const LifeHandle& o) : LifeHandle(o.life_) {}
    LifeHandle(LifeHandle&& o) noexcept : life_(std::exchange(o.life_, nullptr)) {}
    LifeHandle& operator=(LifeHandle o) noexcept {
        std::swap(life_, o.life_);
        return *this;
    }
    ~LifeHandle() { Release(life_); }

    bool alive() const { return life_ && life_->alive; }
    void reset() { Release(std::exchange(life_, nullptr)); }

    static void Release(ObjectLife* life) {
        if (life && --life->refs == 0) delete life;
    }

private:
    ObjectLife* life_ = nullptr;
};

class Object {
public:
    Object() = default;
    virtual ~Object() {
        if (life_) {
            life_->alive = false;
            LifeHandle::Release(life_);
        }
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A new hold on this object's life record (made on first use, so objects
    /// nobody refers to cost no allocation).
    LifeHandle Life() const {
        if (!life_) life_ = new ObjectLife;
        return LifeHandle(life_);
    }

private:
    mutable ObjectLife* life_ = nullptr;
};

/// A reference that reads as null once its object has been destroyed
/// (at the end of the frame in which Destroy took effect), never dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->Life();
    }

    T* get() const { return life_.alive() ? ptr_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    LifeHandle life_;
};
