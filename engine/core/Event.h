#pragma once
// Static events of the game: parameterless or one-flag notifications that
// components join while enabled and leave while disabled.
//
// Raising is safe while subscribers come and go: a subscriber that joins
// during a raise is first called on the next raise, and one that leaves
// during a raise is not called after it left.

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns its id for Unsubscribe(id).
    int Subscribe(Handler handler) {
        subs_.push_back(Sub{nextId_, std::move(handler), nullptr, {}, false});
        ++live_;
        return nextId_++;
    }

    /// Adds obj->method; leaving takes the same pair. A scene object or component
    /// that is destroyed without leaving is skipped rather than called.
    template <class T>
    int Subscribe(T* obj, void (T::*method)(Args...)) {
        Handler fn;
        if constexpr (std::is_base_of_v<Object, T>)
            fn = [obj, method, life = obj->Life()](Args... a) {
                if (life.alive()) (obj->*method)(a...);
            };
        else
            fn = [obj, method](Args... a) { (obj->*method)(a...); };
        Sub s{nextId_, std::move(fn), obj, KeyOf(method), true};
        subs_.push_back(std::move(s));
        ++live_;
        return nextId_++;
    }

    void Unsubscribe(int id) {
        for (auto& s : subs_)
            if (!s.removed && s.id == id) {
                Remove(s);
                return;
            }
    }

    /// Removes the most recent subscription of obj->method, if any.
    template <class T>
    void Unsubscribe(T* obj, void (T::*method)(Args...)) {
        const auto key = KeyOf(method);
        for (auto it = subs_.rbegin(); it != subs_.rend(); ++it)
            if (!it->removed && it->keyed && it->owner == obj && it->key == key) {
                Remove(*it);
                return;
            }
    }

    bool HasSubscribers() const { return live_ > 0; }
    int SubscriberCount() const { return live_; }

    /// Calls every subscriber present when the raise began, in joining order.
    void Invoke(Args... args) {
        const size_t n = subs_.size();
        ++raising_;
        for (size_t i = 0; i < n; ++i) {
            // A deque keeps elements in place while handlers add subscribers.
            if (!subs_[i].removed) subs_[i].fn(args...);
        }
        if (--raising_ == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    void Clear() {
        for (auto& s : subs_) Remove(s);
        if (raising_ == 0) Compact();
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Sub {
        int id;
        Handler fn;
        const void* owner;
        Key key;
        bool keyed;
        bool removed = false;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    void Remove(Sub& s) {
        if (s.removed) return;
        s.removed = true;
        --live_;
        if (raising_ == 0) Compact();
    }

    void Compact() {
        std::erase_if(subs_, [](const Sub& s) { return s.removed; });
        live_ = static_cast<int>(subs_.size());
    }

    std::deque<Sub> subs_;
    int nextId_ = 1;
    int live_ = 0;
    int raising_ = 0;
};
