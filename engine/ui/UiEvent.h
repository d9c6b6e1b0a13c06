#pragma once
// The listener list of a widget (a button's click, a slider's change):
// scene bindings and code add listeners; the widget invokes them in order.
// A listener added or removed during Invoke takes effect from the next one.

#include <functional>
#include <vector>

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) {
        const auto snapshot = listeners_;  // listeners may edit the list
        for (const auto& fn : snapshot) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};
