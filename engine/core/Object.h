#pragma once
// Base of everything that lives in a world (game objects and components),
// and Ref<T>, the reference that turns empty once its target is destroyed.
//
// Raw pointers are fine for calls within a frame; anything kept across frames
// that may outlive its target (static instances, links between scene and
// persistent objects) is held as a Ref.

#include <cstddef>
#include <memory>

/// Shared between an object and every Ref to it; cleared when the object is freed.
struct ObjectLife {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& LifeToken() const { return life_; }

private:
    std::shared_ptr<ObjectLife> life_;
};

/// A reference that reads as null once its object has been destroyed
/// (at the end of the frame in which Destroy took effect), never dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->LifeToken();
    }

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};
